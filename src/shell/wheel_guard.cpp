#include "wheel_guard.h"

#include "application_filter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QWheelEvent>

namespace
{

QPointer<WheelGuard> &installed()
{
    static QPointer<WheelGuard> guard;
    return guard;
}

bool isGuarded(const QObject *o)
{
    return qobject_cast<const QComboBox *>(o) || qobject_cast<const QAbstractSpinBox *>(o);
}

} // namespace

WheelGuard::WheelGuard(QObject *parent)
    : QObject(parent)
{
}

void WheelGuard::install()
{
    installOnApplication(installed(), [](QApplication *app) { return new WheelGuard(app); });
}

bool WheelGuard::isInstalled()
{
    return !installed().isNull();
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish && isGuarded(watched)) {
        // A wheel would otherwise hand such a field the focus first, and the
        // turn with it.
        auto *w = static_cast<QWidget *>(watched);
        if (w->focusPolicy() == Qt::WheelFocus)
            w->setFocusPolicy(Qt::StrongFocus);
    } else if (event->type() == QEvent::Wheel && isGuarded(watched)) {
        auto *w = static_cast<QWidget *>(watched);
        if (!w->hasFocus()) {
            // What holds the field scrolls instead. A wheel sent on by hand
            // is not passed up by Qt, so walk up to the first taker.
            event->ignore();
            for (QWidget *up = w->parentWidget(); up; up = up->parentWidget()) {
                event->accept();
                QCoreApplication::sendEvent(up, event);
                if (event->isAccepted() || up->isWindow())
                    break;
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
