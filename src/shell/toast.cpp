/*
 * Turns a message from a view into a ToastCard on the view's main window, or into a SnackBar when
 * that window is not visible. The three show functions choose colour, icon and seconds, and
 * _showToast decides where the message goes.
 */
#include "toast.h"
#include "app_theme.h"

#include "material_icons.h"
#include "snack_bar.h"
#include "toast_card.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

namespace toast_detail {

/// The application window that `context` is drawn in: a dialog's toast goes
/// to the corner of the window the dialog belongs to.
QWidget *overlayWindow(QWidget *context)
{
    if (!context)
        return nullptr;
    QWidget *window = context->window();
    // window() stops at each dialog, so the loop goes on from its parent: a dialog opened from a
    // dialog still ends at the main window.
    while (window && window->parentWidget())
        window = window->parentWidget()->window();
    return window && window->isVisible() ? window : nullptr;
}

void _showToast(QWidget *context, const QString &message, const QColor &color, char32_t icon, int seconds)
{
    QWidget *window = overlayWindow(context);
    if (!window) {
        QWidget *fallback = QApplication::activeWindow();
        if (!fallback) {
            const auto windows = QApplication::topLevelWidgets();
            for (QWidget *w : windows) {
                // Toast cards are top-level widgets as well and must not carry the bar. If no
                // window fits, fallback stays null and showIn shows nothing.
                if (w->isVisible() && !w->parentWidget() && !qobject_cast<ToastCard *>(w)) {
                    fallback = w;
                    break;
                }
            }
        }
        SnackBar::showIn(fallback, message);
        return;
    }
    // No pointer is kept: the card shows itself when built and deletes itself when dismissed.
    new ToastCard(message, color, icon, seconds, window);
}

} // namespace toast_detail

void showSuccess(QWidget *context, const QString &message)
{
    toast_detail::_showToast(context, message, AppTheme::current().successStrong, MaterialIcons::Glyph::checkCircle, 3);
}

void showError(QWidget *context, const QString &message)
{
    toast_detail::_showToast(context, message, AppTheme::current().dangerStrong, MaterialIcons::Glyph::error, 4);
}

void showInfo(QWidget *context, const QString &message)
{
    toast_detail::_showToast(context, message, AppTheme::current().primary, MaterialIcons::Glyph::info, 2);
}

QString savedToastText(const QString &what, const QString &path)
{
    return what + QStringLiteral(": ") + QFileInfo(path).fileName();
}
