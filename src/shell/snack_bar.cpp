/*
 * Shows one message bar at a time along the bottom of a window. showIn drops the bar held in
 * g_current and makes the next, whose constructor places it, shows it and starts the timer that
 * deletes it. A filter on the window places it again on each resize.
 */
#include "snack_bar.h"
#include "app_theme.h"

#include <QEvent>
#include <QPointer>

namespace {
// Becomes null by itself when the timer or the window deletes the bar.
QPointer<SnackBar> g_current;
}

SnackBar::SnackBar(const QString &message, QWidget *window) : QLabel(message, window)
{
    setObjectName(QStringLiteral("snackBar"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    AppTheme::setSheet(this,
        QStringLiteral("QLabel#snackBar { background: @snackBackground; color: white; font-size: 14px;"
                       " padding: 14px 16px; }"));
    window->installEventFilter(this);
    _timer.setSingleShot(true);
    _timer.setInterval(durationMs);
    connect(&_timer, &QTimer::timeout, this, &QObject::deleteLater);
    _place();
    QLabel::show();
    raise();
    _timer.start();
}

SnackBar::~SnackBar() = default;

SnackBar *SnackBar::showIn(QWidget *window, const QString &message)
{
    if (g_current) {
        // deleteLater waits for the event loop, so the old bar is hidden first.
        g_current->hide();
        g_current->deleteLater();
        g_current = nullptr;
    }
    if (!window)
        return nullptr;
    g_current = new SnackBar(message, window);
    return g_current;
}

SnackBar *SnackBar::current()
{
    return g_current && g_current->isVisible() ? g_current.data() : nullptr;
}

bool SnackBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        _place();
    return QLabel::eventFilter(watched, event);
}

void SnackBar::_place()
{
    QWidget *window = parentWidget();
    // A message that wraps makes the bar taller, and it grows upwards.
    const int height = heightForWidth(window->width());
    setGeometry(0, window->height() - height, window->width(), height);
}
