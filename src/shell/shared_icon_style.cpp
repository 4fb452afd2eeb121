#include "shared_icon_style.h"

#include <QApplication>
#include <QPointer>
#include <QStyleOption>

namespace
{

// A new colour per frame (a fade, say) would otherwise grow the table for
// the whole run; the looks of the application are a few dozen.
constexpr qsizetype kMostPalettes = 256;

/// Calls `draw` with `option`, or with a copy of it that carries the shared
/// palette of its colours when its kind is one the copy keeps whole and the
/// style caches pictures of. A kind not listed is passed as it is: drawn the
/// same, only cached under its own palette. Item views' cells are not
/// listed: the style keeps no picture of them, and they are drawn by the
/// hundred.
template <typename Draw>
void withPalette(const SharedIconStyle &style, const QStyleOption *option, const Draw &draw)
{
    const auto as = [&]<typename Option>(const Option *) {
        if (option->version != Option::Version)
            return false;
        Option copy(*static_cast<const Option *>(option));
        copy.palette = style.sharedPalette(option->palette);
        draw(static_cast<const QStyleOption *>(&copy));
        return true;
    };
    bool done = false;
    switch (option->type) {
    case QStyleOption::SO_Default:
        done = as(static_cast<const QStyleOption *>(nullptr));
        break;
    case QStyleOption::SO_Button:
        done = as(static_cast<const QStyleOptionButton *>(nullptr));
        break;
    case QStyleOption::SO_ToolButton:
        done = as(static_cast<const QStyleOptionToolButton *>(nullptr));
        break;
    case QStyleOption::SO_ComboBox:
        done = as(static_cast<const QStyleOptionComboBox *>(nullptr));
        break;
    case QStyleOption::SO_SpinBox:
        done = as(static_cast<const QStyleOptionSpinBox *>(nullptr));
        break;
    case QStyleOption::SO_Slider:
        done = as(static_cast<const QStyleOptionSlider *>(nullptr));
        break;
    case QStyleOption::SO_Header:
        done = as(static_cast<const QStyleOptionHeader *>(nullptr))
            || as(static_cast<const QStyleOptionHeaderV2 *>(nullptr));
        break;
    case QStyleOption::SO_MenuItem:
        done = as(static_cast<const QStyleOptionMenuItem *>(nullptr));
        break;
    case QStyleOption::SO_Frame:
        done = as(static_cast<const QStyleOptionFrame *>(nullptr));
        break;
    default:
        break;
    }
    if (!done)
        draw(option);
}

} // namespace

void SharedIconStyle::install()
{
    static QPointer<QStyle> installed;
    if (installed || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    auto *style = new SharedIconStyle;
    QApplication::setStyle(style);
    installed = style;
}

SharedIconStyle::SharedIconStyle(QStyle *base)
    : QProxyStyle(base)
{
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

QPalette SharedIconStyle::sharedPalette(const QPalette &palette) const
{
    Colours colours;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            if (role == QPalette::NoRole)
                continue;
            const QBrush &brush = palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
            if (brush.style() != Qt::SolidPattern)
                return palette;
            colours.rgba[group * QPalette::NColorRoles + role] = brush.color().rgba();
        }
    }
    auto it = _palettes.constFind(colours);
    if (it == _palettes.constEnd()) {
        if (_palettes.size() >= kMostPalettes)
            _palettes.clear();
        it = _palettes.insert(colours, palette);
    }
    QPalette shared = *it;
    shared.setCurrentColorGroup(palette.currentColorGroup());
    return shared;
}

void SharedIconStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
    const QWidget *widget) const
{
    if (!option)
        return QProxyStyle::drawPrimitive(element, option, painter, widget);
    withPalette(*this, option, [&](const QStyleOption *o) {
        QProxyStyle::drawPrimitive(element, o, painter, widget);
    });
}

void SharedIconStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
    const QWidget *widget) const
{
    if (!option)
        return QProxyStyle::drawControl(element, option, painter, widget);
    withPalette(*this, option, [&](const QStyleOption *o) {
        QProxyStyle::drawControl(element, o, painter, widget);
    });
}

void SharedIconStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
    QPainter *painter, const QWidget *widget) const
{
    if (!option)
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    withPalette(*this, option, [&](const QStyleOption *o) {
        QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex *>(o), painter, widget);
    });
}
