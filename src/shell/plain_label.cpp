/*
 * Builds a label owned by the parent given, touching font and colour only when asked to.
 */
#include "plain_label.h"

#include "app_theme.h"

#include <QLabel>

namespace PlainLabel
{

QLabel *create(const QString &objectName, QWidget *parent, int pointSize, int weight, const char *colorRole)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    if (pointSize > 0 || weight > 0) {
        // Starts from the label's own font, so a weight of 700 with size 0 keeps the size it had.
        QFont f = label->font();
        if (pointSize > 0)
            f.setPointSize(pointSize);
        if (weight > 0)
            f.setWeight(static_cast<QFont::Weight>(weight));
        label->setFont(f);
    }
    if (colorRole)
        AppTheme::setSheet(label, QStringLiteral("color: @%1;").arg(QLatin1String(colorRole)));
    return label;
}

} // namespace PlainLabel
