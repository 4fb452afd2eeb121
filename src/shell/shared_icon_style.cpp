#include "shared_icon_style.h"

#include <QApplication>
#include <QHash>
#include <QPointer>

void SharedIconStyle::install()
{
    static QPointer<QStyle> installed;
    if (installed || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    auto *style = new SharedIconStyle;
    QApplication::setStyle(style);
    installed = style;
}

QIcon SharedIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const
{
    // Only the icons whose picture depends on nothing but the style: the
    // clear button's is the same for every field.
    if (standardIcon != SP_LineEditClearButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    static QHash<int, QIcon> icons;
    const auto it = icons.constFind(standardIcon);
    if (it != icons.constEnd())
        return *it;
    return *icons.insert(standardIcon, QProxyStyle::standardIcon(standardIcon, option, widget));
}
