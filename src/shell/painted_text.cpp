#include "painted_text.h"

#include "clean_text.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace PaintedText {

namespace {

Listener &listener()
{
    static Listener l;
    return l;
}

} // namespace

void setListener(Listener l)
{
    listener() = std::move(l);
}

bool listening()
{
    return bool(listener());
}

void report(const QWidget *widget, const QString &text, int needed, int available, bool elideOk)
{
    if (listener())
        listener()(Painted { widget, text, needed, available, elideOk });
}

// Custom painters draw the backend's names as they came (they are keys too):
// the direction marks and control characters go here, where they are drawn.
QString elided(const QWidget *widget, const QFontMetrics &metrics, const QString &raw, int width, bool elideOk,
    Qt::TextElideMode mode)
{
    const QString text = CleanText::shown(raw);
    const int available = std::max(0, width);
    const QString shown = metrics.elidedText(text, mode, available);
    if (listener())
        report(widget, text, shown == text ? 0 : metrics.horizontalAdvance(text), available, elideOk);
    return shown;
}

QString elided(const QWidget *widget, const QFontMetricsF &metrics, const QString &raw, qreal width, bool elideOk,
    Qt::TextElideMode mode)
{
    const QString text = CleanText::shown(raw);
    const qreal available = std::max<qreal>(0, width);
    const QString shown = metrics.elidedText(text, mode, available);
    if (listener())
        report(widget, text, shown == text ? 0 : int(std::ceil(metrics.horizontalAdvance(text))), int(available),
            elideOk);
    return shown;
}

QRect visibleArea(const QWidget *widget)
{
    if (!widget)
        return QRect();
    // A view's painter paints on its viewport, in the viewport's coordinates.
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(widget))
        return area->viewport()->rect();
    return widget->rect();
}

void drawWhole(QPainter &painter, const QWidget *widget, const QRect &rect, int flags, const QString &raw)
{
    const QString text = CleanText::shown(raw);
    painter.drawText(rect, flags, text);
    if (!listener())
        return;
    const QFontMetrics metrics(painter.font());
    const int needed = metrics.horizontalAdvance(text);
    QRect drawn = metrics.boundingRect(rect, flags, text);
    drawn.setWidth(std::max(drawn.width(), needed));
    // The painter transforms nothing here: the text lands where it is drawn.
    const QRect shown = widget ? drawn.intersected(visibleArea(widget)) : drawn;
    const int available = std::min(rect.width(), shown.width());
    report(widget, text, needed > available ? needed : 0, available);
}

} // namespace PaintedText
