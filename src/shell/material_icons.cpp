/*
 * Draws icons as glyphs of the built-in icon font. `loaded` sets the font up once on first use;
 * `paint` draws a glyph after `hasGlyph` confirms it, `pixmap` paints onto a transparent square,
 * and the icon functions wrap such pixmaps and keep them through `KeptIcons`.
 */
#include "material_icons.h"

#include "built_in_fonts.h"
#include "kept_icons.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QRawFont>
#include <QToolButton>

#include <functional>

namespace {

struct LoadedFont
{
    QString family;
    QRawFont raw;
};

const LoadedFont &loaded()
{
    static const LoadedFont font = [] {
        LoadedFont f;
        const QString path = MaterialIcons::fontPath();
        // The empty result is kept for the whole run: `hasGlyph` then answers false for every
        // code, `paint` draws nothing and pixmaps stay transparent.
        if (path.isEmpty())
            return f;
        BuiltInFonts::registerScreenFaces();
        if (BuiltInFonts::families().contains(BuiltInFonts::iconFamily())) {
            f.family = BuiltInFonts::iconFamily();
            // The registered face, not the file read a second time, in the
            // size and hinting most icons are drawn in (the login form's),
            // so the glyph check loads no face of its own.
            QFont face(f.family);
            face.setPixelSize(20);
            face.setHintingPreference(QFont::PreferNoHinting);
            f.raw = QRawFont::fromFont(face);
        }
        // Font matching may hand back another family in place of the one asked for; comparing
        // names catches that, and the file is read directly instead.
        if (!f.raw.isValid() || f.raw.familyName() != f.family)
            f.raw = QRawFont(path, 24);
        return f;
    }();
    return font;
}

} // namespace

namespace MaterialIcons {

QString fontPath()
{
    BuiltInFonts::registerScreenFaces();
    return QFile::exists(BuiltInFonts::iconFontFile()) ? BuiltInFonts::iconFontFile() : QString();
}

QFont font(int pixelSize)
{
    QFont f;
    const LoadedFont &l = loaded();
    if (!l.family.isEmpty())
        f = QFont(l.family);
    f.setPixelSize(pixelSize);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

bool hasGlyph(char32_t codepoint)
{
    const LoadedFont &l = loaded();
    // Asks the raw face, because a `QFont` may borrow a missing glyph from another family and hide
    // that it is missing.
    return l.raw.isValid() && l.raw.supportsCharacter(static_cast<uint>(codepoint));
}

QString text(char32_t codepoint)
{
    // A code above U+FFFF becomes two UTF-16 units here, which a single `QChar` could not hold.
    return QString::fromUcs4(&codepoint, 1);
}

void paint(QPainter &painter, const QRectF &rect, char32_t codepoint, const QColor &color, int pixelSize)
{
    if (!hasGlyph(codepoint))
        return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(pixelSize));
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, text(codepoint));
    painter.restore();
}

QPixmap pixmap(char32_t codepoint, const QColor &color, int pixelSize, qreal devicePixelRatio)
{
    // Zero or less stands for the application's own ratio, or 1 when there is no application
    // object.
    if (devicePixelRatio <= 0)
        devicePixelRatio = qApp ? qApp->devicePixelRatio() : 1.0;
    // A size of 20 at ratio 2 gives 40 by 40 real pixels. With the ratio set before the painter
    // opens, drawing still uses coordinates from 0 to 20.
    QPixmap pm(QSize(pixelSize, pixelSize) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paint(p, QRectF(0, 0, pixelSize, pixelSize), codepoint, color, pixelSize);
    return pm;
}

namespace
{

// One icon per glyph, colours and size for the whole run.
QIcon remembered(char32_t codepoint, QRgb off, QRgb on, int pixelSize, const std::function<QIcon()> &make)
{
    return KeptIcons::icon(
        QStringLiteral("glyph/%1/%2/%3/%4").arg(uint(codepoint)).arg(off).arg(on).arg(pixelSize), make);
}

} // namespace

QIcon icon(char32_t codepoint, const QColor &color, int pixelSize)
{
    // The lambda holds its arguments by reference, so it must run before this call returns. The
    // one colour fills both places of the key.
    return remembered(codepoint, color.rgba(), color.rgba(), pixelSize, [&] {
        QIcon i;
        i.addPixmap(pixmap(codepoint, color, pixelSize, 1.0));
        i.addPixmap(pixmap(codepoint, color, pixelSize, 2.0));
        return i;
    });
}

QIcon toggleIcon(char32_t codepoint, const QColor &off, const QColor &on, int pixelSize)
{
    // Keyed apart from plain icons: "toggle" sets the top bit of the size.
    return remembered(codepoint, off.rgba(), on.rgba(), pixelSize | (1 << 30), [&] {
        QIcon i;
        for (const qreal dpr : {1.0, 2.0}) {
            // Off and On follow a button's checked state, so the colour changes without setting a
            // new icon.
            i.addPixmap(pixmap(codepoint, off, pixelSize, dpr), QIcon::Normal, QIcon::Off);
            i.addPixmap(pixmap(codepoint, on, pixelSize, dpr), QIcon::Normal, QIcon::On);
        }
        return i;
    });
}

QToolButton *iconButton(char32_t codepoint, const QColor &color, const QString &tip, const QString &objectName,
                        QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setProperty("iconButton", true);
    b->setIcon(icon(codepoint, color, 18));
    b->setIconSize(QSize(18, 18));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    // A click leaves the keyboard focus where it was, and Tab passes the button by.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace MaterialIcons
