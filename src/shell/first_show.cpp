/*
 * Watches a view for one event type, then stops watching and queues the start work.
 */
#include "first_show.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

FirstShow::FirstShow(QWidget *view, std::function<void()> start, QEvent::Type after)
    : QObject(view)
    , _view(view)
    , _start(std::move(start))
    , _after(after)
{
    view->installEventFilter(this);
}

FirstShow::~FirstShow() = default;

bool FirstShow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _view && event->type() == _after) {
        // Removed before queuing, so a later show cannot start the work again.
        _view->removeEventFilter(this);
        // With the view as context, Qt drops the call if the view is destroyed first.
        QTimer::singleShot(0, _view, _start);
    }
    return QObject::eventFilter(watched, event);
}
