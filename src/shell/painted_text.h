#pragma once

#include <QFontMetrics>
#include <QRect>
#include <QFontMetricsF>
#include <QPointer>
#include <QString>

#include <functional>

class QPainter;
class QWidget;

/// Custom-painted views (delegates, drawn widgets) paint their texts through
/// here, so a layout check can tell a text painted cut from one painted whole:
/// nothing in the application listens, and a listener sees every text painted
/// this way, with what it needed and what it got.
///
/// A view that cuts a text on purpose (a long medicine name in a narrow
/// column, the whole name in its tooltip) says so with `elideOk`.
namespace PaintedText {

struct Painted
{
    QPointer<const QWidget> widget;
    QString text;
    int needed = 0;
    int available = 0;
    bool elideOk = false;
};

using Listener = std::function<void(const Painted &)>;

/// Installs the one listener (none clears it).
void setListener(Listener listener);
/// Whether a listener is installed (a painter measures nothing for none).
bool listening();

/// `text` cut to `width` pixels with "…" as `metrics` measures it, told to the
/// listener (as needing no room when it fits).
QString elided(const QWidget *widget, const QFontMetrics &metrics, const QString &text, int width,
    bool elideOk = false, Qt::TextElideMode mode = Qt::ElideRight);

QString elided(const QWidget *widget, const QFontMetricsF &metrics, const QString &text, qreal width,
    bool elideOk = false, Qt::TextElideMode mode = Qt::ElideRight);

/// The part of `widget` its painter shows: a view's viewport, or the widget.
QRect visibleArea(const QWidget *widget);

/// Draws `text` whole in `rect` and tells the listener whether it fits both
/// the rect and the part of `widget` on view, so a text drawn past the
/// visible edge (an amount at the right of a row wider than its list) is
/// found cut.
void drawWhole(QPainter &painter, const QWidget *widget, const QRect &rect, int flags, const QString &text);

/// For a view that lays its own text out: tells the listener that `text`
/// needs `needed` pixels and has `available`.
void report(const QWidget *widget, const QString &text, int needed, int available, bool elideOk = false);

} // namespace PaintedText
