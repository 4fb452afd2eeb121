#include "focus_in_view.h"

#include "application_filter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

namespace
{

QPointer<FocusInView> &installedRule()
{
    static QPointer<FocusInView> rule;
    return rule;
}

/// Watches a list kept with a field: opening or growing while the field has
/// the focus brings both into view.
class OpenListWatch final : public QObject
{
public:
    OpenListWatch(QWidget *list, QWidget *field)
        : QObject(list)
        , _field(field)
    {
        list->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Resize) && _field && _field->hasFocus())
            FocusInView::reveal(_field);
        return false;
    }

private:
    QPointer<QWidget> _field;
};

/// The open list kept with `field`, if any.
QWidget *openListOf(const QWidget *field)
{
    const QVariant v = field->property("focusInViewList");
    auto *list = qobject_cast<QWidget *>(v.value<QObject *>());
    return list && list->isVisible() ? list : nullptr;
}

/// Lays out what is pending between `area`'s content and `widget`, so the
/// positions read are where they will be painted.
void settleLayouts(QScrollArea *area, QWidget *widget)
{
    QList<QWidget *> chain;
    for (QWidget *w = widget; w && w != area; w = w->parentWidget())
        chain.prepend(w);
    for (QWidget *w : std::as_const(chain))
        if (QLayout *l = w->layout())
            l->activate();
}

/// Scrolls `bar` the least so that [from, to] (in the view's coordinates, the
/// view `extent` long) lies inside it with `room` around; the start wins when
/// both cannot.
void scrollToShow(QScrollBar *bar, int from, int to, int extent, int room)
{
    if (bar->maximum() <= bar->minimum())
        return;
    int delta = 0;
    if (to > extent - room)
        delta = to - (extent - room);
    if (from - delta < room)
        delta = from - room;
    if (delta != 0)
        bar->setValue(bar->value() + delta);
}

/// Brings `rect` (in `area`'s content coordinates) into `area`'s view.
void showInArea(QScrollArea *area, const QRect &rect)
{
    QWidget *content = area->widget();
    const QRect inView = rect.translated(content->pos());
    const QSize view = area->viewport()->size();
    const int room = FocusInView::margin;
    scrollToShow(area->verticalScrollBar(), inView.top(), inView.bottom() + 1, view.height(),
        std::min(room, std::max(0, (view.height() - rect.height()) / 2)));
    scrollToShow(area->horizontalScrollBar(), inView.left(), inView.right() + 1, view.width(),
        std::min(room, std::max(0, (view.width() - rect.width()) / 2)));
}

} // namespace

FocusInView::FocusInView(QObject *parent)
    : QObject(parent)
{
}

void FocusInView::install()
{
    installOnApplication(installedRule(), [](QApplication *app) { return new FocusInView(app); });
}

bool FocusInView::isInstalled()
{
    return !installedRule().isNull();
}

void FocusInView::keepWith(QWidget *field, QWidget *list)
{
    field->setProperty("focusInViewList", QVariant::fromValue<QObject *>(list));
    new OpenListWatch(list, field);
}

void FocusInView::reveal(QWidget *widget)
{
    if (FocusInView *rule = installedRule())
        rule->_schedule(widget);
}

bool FocusInView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()
        && static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason)
        _schedule(static_cast<QWidget *>(watched));
    return QObject::eventFilter(watched, event);
}

void FocusInView::_schedule(QWidget *widget)
{
    _pending = widget;
    if (_posted)
        return;
    _posted = true;
    // After what the same turn still does: rows shown, lists filled, layouts asked for.
    QMetaObject::invokeMethod(this, &FocusInView::_revealPending, Qt::QueuedConnection);
}

void FocusInView::_revealPending()
{
    _posted = false;
    QWidget *widget = _pending;
    _pending = nullptr;
    if (!widget || !widget->isVisible())
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget *list = openListOf(widget);
    // Innermost form first; each one out shows what the inner one shows.
    QWidget *shown = widget;
    QRect rect = widget->rect();
    if (list)
        rect = rect.united(QRect(widget->mapFromGlobal(list->mapToGlobal(QPoint(0, 0))), list->size()));
    // Up to the window, itself included (a scroll area shown as a window of its own).
    for (QWidget *up = widget->parentWidget(); up; up = up->isWindow() ? nullptr : up->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(up);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(shown))
            continue;
        settleLayouts(area, widget);
        QWidget *content = area->widget();
        showInArea(area, QRect(shown->mapTo(content, rect.topLeft()), rect.size()));
        // What the next form out must show: the part of this one's view it fills.
        const QRect inView
            = QRect(shown->mapTo(area->viewport(), rect.topLeft()), rect.size()).intersected(area->viewport()->rect());
        shown = area->viewport();
        rect = inView.isEmpty() ? area->viewport()->rect() : inView;
    }
}
