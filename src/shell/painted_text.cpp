#include "painted_text.h"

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

QString elided(const QWidget *widget, const QFontMetrics &metrics, const QString &text, int width, bool elideOk,
    Qt::TextElideMode mode)
{
    const int available = std::max(0, width);
    const QString shown = metrics.elidedText(text, mode, available);
    if (listener())
        report(widget, text, shown == text ? 0 : metrics.horizontalAdvance(text), available, elideOk);
    return shown;
}

QString elided(const QWidget *widget, const QFontMetricsF &metrics, const QString &text, qreal width, bool elideOk,
    Qt::TextElideMode mode)
{
    const qreal available = std::max<qreal>(0, width);
    const QString shown = metrics.elidedText(text, mode, available);
    if (listener())
        report(widget, text, shown == text ? 0 : int(std::ceil(metrics.horizontalAdvance(text))), int(available),
            elideOk);
    return shown;
}

} // namespace PaintedText
