#include "built_in_fonts.h"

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

/// The face from the executable in place when its resource is stored
/// uncompressed: registering a file by name would copy all of it first.
static int addFont(const QString &file)
{
    const QResource resource(file);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size()));
    return QFontDatabase::addApplicationFont(file);
}

static void registerFiles(const QStringList &files)
{
    initFontResources();
    for (const QString &file : files) {
        const int id = addFont(file);
        const QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (names.isEmpty()) {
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
    return QStringLiteral("Noto Sans");
}

QString documentFamily()
{
    return QStringLiteral("DejaVu Sans");
}

QString iconFamily()
{
    return QStringLiteral("Material Icons");
}

QString emojiFamily()
{
    return QStringLiteral("Noto Color Emoji");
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
