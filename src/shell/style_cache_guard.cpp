#include "style_cache_guard.h"

#include "application_filter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>

namespace
{

QPointer<StyleCacheGuard> &installed()
{
    static QPointer<StyleCacheGuard> guard;
    return guard;
}

/// A sheet of its own makes an inner widget one the style styles, and the
/// style's first look at it after that has its records of it dropped when
/// it goes: the entry filed before included. What the sheet changes of its
/// look is never seen, the widget being on its way out.
void forget(QWidget *inner)
{
    if (!inner || inner->testAttribute(Qt::WA_StyleSheet) || !inner->styleSheet().isEmpty()
        || !inner->style()->inherits("QStyleSheetStyle"))
        return;
    inner->setStyleSheet(QStringLiteral("/* going */"));
    // The new sheet polishes a widget that was polished before; one that
    // never was (a list never opened) is polished here. Either polish is
    // the look that ties it to the style's records.
    inner->ensurePolished();
}

void forgetInnerWidgetsOf(QWidget *control)
{
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // The list's frame is made when first needed, and is a window of
        // its own: a direct child. Asking the box for its view would make it.
        for (QObject *child : combo->children()) {
            if (child->isWidgetType() && static_cast<QWidget *>(child)->isWindow())
                forget(static_cast<QWidget *>(child));
        }
        forget(combo->lineEdit());
    } else if (auto *field = qobject_cast<QAbstractSpinBox *>(control)) {
        forget(field->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly));
    }
}

} // namespace

StyleCacheGuard::StyleCacheGuard(QObject *parent)
    : QObject(parent)
{
}

void StyleCacheGuard::install()
{
    installOnApplication(installed(), [](QApplication *app) { return new StyleCacheGuard(app); });
}

bool StyleCacheGuard::isInstalled()
{
    return !installed().isNull();
}

void StyleCacheGuard::forgetInnerWidgets(QWidget *tree)
{
    forgetInnerWidgetsOf(tree);
    for (QWidget *control : tree->findChildren<QWidget *>())
        forgetInnerWidgetsOf(control);
}

bool StyleCacheGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::DeferredDelete && watched->isWidgetType())
        forgetInnerWidgets(static_cast<QWidget *>(watched));
    return false;
}
