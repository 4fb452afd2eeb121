#include "update_view_parts.h"

#include "app_theme.h"
#include "material_icons.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace UpdateViewParts
{

int percent(double progress)
{
    return qBound(0, int(std::lround(progress * 100)), 100);
}

QLabel *label(const QString &objectName, QWidget *parent, const QColor &color, int pixelSize, int weight)
{
    auto *l = new QLabel(parent);
    l->setObjectName(objectName);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QString style;
    if (color.isValid())
        style += QStringLiteral("color: %1;").arg(color.name());
    if (pixelSize > 0)
        style += QStringLiteral("font-size: %1px;").arg(pixelSize);
    if (weight > 0)
        style += QStringLiteral("font-weight: %1;").arg(weight);
    if (!style.isEmpty())
        l->setStyleSheet(style);
    return l;
}

QPushButton *button(const QString &text, char32_t glyph, bool outlined, const QString &objectName, QWidget *parent)
{
    // A button reads "&" as the mark of its shortcut letter; these texts mean the character.
    auto *b = new QPushButton(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")), parent);
    b->setObjectName(objectName);
    const AppTheme::Colors &c = AppTheme::current();
    b->setIcon(MaterialIcons::icon(glyph, outlined ? c.primary : c.onPrimary, 18));
    if (outlined)
        b->setProperty("variant", QStringLiteral("outlined"));
    b->setMinimumHeight(38);
    return b;
}

QLabel *glyph(char32_t codepoint, const QColor &color, int pixelSize, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setPixmap(MaterialIcons::pixmap(codepoint, color, pixelSize));
    l->setFixedSize(pixelSize, pixelSize);
    return l;
}

} // namespace UpdateViewParts
