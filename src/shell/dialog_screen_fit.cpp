#include "dialog_screen_fit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// The window frame and title bar that the platform adds around the client
// area, with a little of the desktop left showing.
constexpr int kFrameWidth = 32;
constexpr int kFrameHeight = 48;

QScreen *screenOf(const QWidget *widget)
{
    if (const QWidget *parent = widget->parentWidget())
        if (QScreen *s = parent->window()->screen())
            return s;
    if (QScreen *s = widget->screen())
        return s;
    return QGuiApplication::primaryScreen();
}

class DialogFitter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *dialog = qobject_cast<QDialog *>(watched);
            if (dialog && dialog->isWindow())
                fitDialogToScreen(dialog);
        }
        return false;
    }
};

} // namespace

QSize dialogRoomOnScreen(const QWidget *widget)
{
    const QScreen *screen = screenOf(widget);
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize free = screen->availableGeometry().size();
    return QSize(std::max(320, free.width() - kFrameWidth), std::max(240, free.height() - kFrameHeight));
}

void fitDialogToScreen(QWidget *dialog)
{
    dialog->ensurePolished();
    const QSize room = dialogRoomOnScreen(dialog);
    QSize wanted = dialog->size()
                       .expandedTo(dialog->sizeHint())
                       .boundedTo(dialog->maximumSize())
                       .expandedTo(dialog->minimumSize());
    // Text that wraps (a long name in a narrow dialog) needs more lines at the
    // width the dialog opens at than its size hint, taken at another width, counts.
    if (const QLayout *layout = dialog->layout(); layout && layout->hasHeightForWidth())
        wanted.setHeight(std::max(wanted.height(), layout->totalHeightForWidth(wanted.width())));
    const QSize size = wanted.boundedTo(room);
    if (size != dialog->size())
        dialog->resize(size);
}

void installDialogScreenFit()
{
    static DialogFitter *fitter = nullptr;
    if (fitter || !qApp)
        return;
    fitter = new DialogFitter(qApp);
    qApp->installEventFilter(fitter);
}
