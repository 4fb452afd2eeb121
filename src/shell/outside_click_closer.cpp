#include "outside_click_closer.h"

#include <QDialog>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

namespace
{

/// An invisible cover over the blocked window: it takes the window's mouse
/// input, rejects the dialog on a press, and hands the activation back to the
/// dialog when the window is brought forward.
class OutsideClickBarrier final : public QWidget
{
public:
    OutsideClickBarrier(QDialog *dialog, QWidget *window)
        : QWidget(window)
        , _dialog(dialog)
        , _window(window)
    {
        setObjectName(QStringLiteral("outsideClickBarrier"));
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(window->rect());
        raise();
        show();
        window->installEventFilter(this);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        // Closing rather than rejecting outright lets a dialog that is saving refuse, as it refuses its close button.
        if (_dialog)
            _dialog->close();
    }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
    void wheelEvent(QWheelEvent *event) override { event->accept(); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == _window) {
            if (event->type() == QEvent::Resize) {
                setGeometry(_window->rect());
            } else if (event->type() == QEvent::WindowActivate && _dialog && _dialog->isVisible()) {
                // Keys typed while the blocked window is active belong to the dialog.
                QTimer::singleShot(0, _dialog, [dialog = _dialog] {
                    dialog->raise();
                    dialog->activateWindow();
                });
            }
        }
        return false;
    }

private:
    QPointer<QDialog> _dialog;
    QWidget *_window;
};

} // namespace

void openClosingOnClickOutside(QDialog *dialog)
{
    QWidget *window = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!window) {
        dialog->open();
        return;
    }
    dialog->setModal(false);
    dialog->setWindowModality(Qt::NonModal);
    auto *barrier = new OutsideClickBarrier(dialog, window);
    QObject::connect(dialog, &QDialog::finished, barrier, &QObject::deleteLater);
    QObject::connect(dialog, &QObject::destroyed, barrier, &QObject::deleteLater);
    dialog->setResult(0);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

Future<bool> openForAcceptance(QDialog *dialog)
{
    Future<bool> accepted;
    QObject::connect(dialog, &QDialog::finished, dialog,
        [accepted](int result) mutable { accepted.resolve(result == QDialog::Accepted); });
    openClosingOnClickOutside(dialog);
    return accepted;
}
