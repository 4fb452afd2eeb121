#include "built_in_fonts.h"

#include "font_family_rename.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>
#include <QtGlobal>

namespace
{

// What the screens draw with, registered before the first frame.
const QStringList &screenFiles()
{
    static const QStringList files = {
        QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"),
        QStringLiteral(":/fonts/NotoSans-Regular.ttf"),
        QStringLiteral(":/fonts/NotoSans-Bold.ttf"),
        QStringLiteral(":/fonts/NotoColorEmoji-WavingHand.ttf"),
    };
    return files;
}

// What only documents draw with, registered when the first one is made.
const QStringList &documentFiles()
{
    static const QStringList files = {
        QStringLiteral(":/fonts/DejaVuSans.ttf"),
        QStringLiteral(":/fonts/DejaVuSans-Bold.ttf"),
        QStringLiteral(":/fonts/NotoSansDevanagari-Regular.ttf"),
        QStringLiteral(":/fonts/NotoSansDevanagari-Bold.ttf"),
        QStringLiteral(":/fonts/NotoSansBengali-Regular.ttf"),
        QStringLiteral(":/fonts/NotoSansBengali-Bold.ttf"),
        QStringLiteral(":/fonts/LiberationSans-Regular.ttf"),
        QStringLiteral(":/fonts/LiberationSans-Bold.ttf"),
        QStringLiteral(":/fonts/LiberationMono-Regular.ttf"),
    };
    return files;
}

QStringList &registered()
{
    static QStringList families;
    return families;
}

} // namespace

// The resource macro declares a function of the global namespace.
static void initFontResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(fonts);
        return true;
    }();
    Q_UNUSED(done);
}

namespace BuiltInFonts
{

namespace
{

// Under its own name a built-in face is never confused with an installed
// face of the usual name, on any machine: whoever asks for the usual name
// asks for the built-in file.
const QString kPrefix = FontFamilyRename::builtInPrefix();

// The families of the built-in files, as their files name them.
const QStringList &usualFamilies()
{
    static const QStringList names = { QStringLiteral("Noto Sans"), QStringLiteral("Material Icons"),
        QStringLiteral("Noto Color Emoji"), QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans Devanagari"),
        QStringLiteral("Noto Sans Bengali"), QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Mono") };
    return names;
}

} // namespace

QString face(const QString &usualFamily)
{
    return usualFamilies().contains(usualFamily) ? kPrefix + usualFamily : usualFamily;
}

/// The file's bytes from the executable in place when its resource is stored
/// uncompressed: reading it as a file would copy all of it first.
static QByteArray fileBytes(const QString &file)
{
    const QResource resource(file);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size());
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

static void registerFiles(const QStringList &files)
{
    initFontResources();
    for (const QString &file : files) {
        // The screens' faces come renamed from the build and are registered
        // in place; any other is renamed here.
        QByteArray font = fileBytes(file);
        QString usual = FontFamilyRename::familyOf(font);
        if (usual.startsWith(kPrefix)) {
            usual.remove(0, kPrefix.size());
        } else {
            const FontFamilyRename::Renamed renamed = FontFamilyRename::withPrefix(font, kPrefix);
            font = renamed.font;
            usual = renamed.originalFamily;
        }
        const int id = font.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(font);
        const QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (names.isEmpty() || !usualFamilies().contains(usual)) {
            qWarning("Built-in font %s could not be registered", qPrintable(file));
            continue;
        }
        for (const QString &name : names) {
            if (!registered().contains(name))
                registered().append(name);
        }
    }
}

void registerScreenFaces()
{
    static const bool done = [] {
        registerFiles(screenFiles());
        return true;
    }();
    Q_UNUSED(done);
}

void registerAll()
{
    static const bool done = [] {
        registerScreenFaces();
        registerFiles(documentFiles());
        return true;
    }();
    Q_UNUSED(done);
}

QStringList families()
{
    return registered();
}

QString interfaceFamily()
{
    return face(QStringLiteral("Noto Sans"));
}

QString documentFamily()
{
    return face(QStringLiteral("DejaVu Sans"));
}

QString iconFamily()
{
    return face(QStringLiteral("Material Icons"));
}

QString emojiFamily()
{
    return face(QStringLiteral("Noto Color Emoji"));
}

QString iconFontFile()
{
    return QStringLiteral(":/fonts/MaterialIcons-Regular.ttf");
}

void useInterfaceFace()
{
    registerScreenFaces();
    QFont font = QGuiApplication::font();
    font.setFamilies({ interfaceFamily(), emojiFamily() });
    QGuiApplication::setFont(font);
}

} // namespace BuiltInFonts
