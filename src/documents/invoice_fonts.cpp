#include "invoice_fonts.h"

#include "built_in_fonts.h"

#include <QHash>
#include <QMutex>

#include <algorithm>

namespace Invoice
{

QStringList fontFamilies()
{
    BuiltInFonts::registerAll();
    return { BuiltInFonts::face(QStringLiteral("DejaVu Sans")),
        BuiltInFonts::face(QStringLiteral("Noto Sans Devanagari")),
        BuiltInFonts::face(QStringLiteral("Noto Sans Bengali")) };
}

QFont font(const PagedDocument &doc, const Paged::TextStyle &style, double letterSpacing, const QString &text)
{
    // Indic text is shaped by the first family, so the one that carries its
    // script goes first (its Latin letters and digits match the rest well).
    int script = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x0900 && u <= 0x097F) {
            script = 1;
            break;
        }
        if (u >= 0x0980 && u <= 0x09FF) {
            script = 2;
            break;
        }
    }
    // One font object per text style: building one resolves its families
    // afresh, which costs more than laying out the short texts it draws.
    const QFont base = doc.font(style);
    const QPaintDevice &device = doc.device();
    const QString key = base.key() + QLatin1Char('|') + style.family + QLatin1Char('|') + QString::number(letterSpacing)
        + QLatin1Char('|') + QString::number(script) + QLatin1Char('|') + QString::number(style.size) + QLatin1Char('|')
        + QString::number(device.logicalDpiY());
    // Invoices are also drawn on a pooled thread while the window draws others.
    static QMutex guard;
    static QHash<QString, QFont> cache;
    const QMutexLocker lock(&guard);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;

    QFont f = base;
    QStringList families = fontFamilies();
    if (script > 0)
        families.move(script, 0);
    if (!style.family.isEmpty() && style.family != families.first())
        families.prepend(BuiltInFonts::face(style.family));
    f.setFamilies(families);
    // Qt scales absolute letter spacing by the device's resolution, while
    // the document works in points on a high-resolution writer: give it the
    // spacing in the same shrunken unit as the font size, or a 2-point
    // spacing comes out thirty points wide.
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing * f.pointSizeF() / std::max(0.1, style.size));
    // Resolved for the device's resolution, so that every layout made with
    // it shares its font engines rather than resolving them afresh.
    f = QFont(f, &device);
    if (cache.size() > 512)
        cache.clear();
    cache.insert(key, f);
    return f;
}

} // namespace Invoice
