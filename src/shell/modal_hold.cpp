/*
 * Tracks which dialogs are open over a view and holds back one piece of work until none is. A
 * dialog counts either through an entry in a shared list, written before its event loop starts, or
 * because it is visible and its parent chain reaches the view. Pending work lives in a waiting
 * object that is a child of the view, so it dies with the view; that object listens for dialogs
 * hiding or being destroyed, then counts again from the event loop.
 */
#include "modal_hold.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace
{

struct MarkedDialog {
    QPointer<QDialog> dialog;
    QPointer<QWidget> asker;
};

std::vector<MarkedDialog> &markedDialogs()
{
    static std::vector<MarkedDialog> marked;
    return marked;
}

// Also sweeps out entries whose dialog or asker has died, so the list cleans itself whenever a
// dialog is marked or finishes.
void forgetMarked(const QDialog *dialog)
{
    auto &marked = markedDialogs();
    std::erase_if(marked, [dialog](const MarkedDialog &m) { return !m.dialog || !m.asker || m.dialog == dialog; });
}

bool insideOf(const QWidget *widget, const QWidget *view)
{
    // parentWidget() crosses windows, so a dialog over a dialog of the view counts.
    for (; widget; widget = widget->parentWidget()) {
        if (widget == view)
            return true;
    }
    return false;
}

/// The dialogs open over `view` now.
QList<QDialog *> dialogsOver(const QWidget *view)
{
    QList<QDialog *> out;
    // Marked dialogs count without being visible, since `run` marks before `exec` shows anything.
    // A dialog parented to the asker's window would also escape the parent walk below when `view`
    // lies deeper in that window.
    for (const MarkedDialog &m : markedDialogs()) {
        if (m.dialog && m.asker && insideOf(m.asker, view))
            out.append(m.dialog);
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *dialog = qobject_cast<QDialog *>(window);
        // Modal or closing on a click outside: either hangs on the view it came from.
        if (dialog && dialog->isVisible() && insideOf(dialog->parentWidget(), view) && !out.contains(dialog))
            out.append(dialog);
    }
    return out;
}

/// The pending `apply` of one view, asked again each time a dialog over the
/// view closes, hides or goes.
class FreeWait final : public QObject
{
public:
    explicit FreeWait(QWidget *view)
        : QObject(view)
        , _view(view)
    {
        setObjectName(QStringLiteral("modalHoldWait"));
        all().append(this);
    }
    ~FreeWait() override { all().removeAll(this); }
    Q_DISABLE_COPY_MOVE(FreeWait)

    static QList<FreeWait *> &all()
    {
        static QList<FreeWait *> waits;
        return waits;
    }
    static FreeWait *of(const QWidget *view)
    {
        // The class has no Q_OBJECT, so the lookup goes by object name and the cast confirms the
        // type.
        return dynamic_cast<FreeWait *>(
            view->findChild<QObject *>(QStringLiteral("modalHoldWait"), Qt::FindDirectChildrenOnly));
    }

    std::function<void()> apply;

    void watch()
    {
        for (QDialog *dialog : dialogsOver(_view)) {
            if (_watched.contains(dialog))
                continue;
            _watched.append(dialog);
            dialog->installEventFilter(this);
            connect(dialog, &QObject::destroyed, this, [this] { schedule(); });
        }
    }

    void schedule()
    {
        // Several closings in one pass of the event loop end in a single check.
        if (_scheduled)
            return;
        _scheduled = true;
        // Once the closing dialog has finished its own handling.
        QTimer::singleShot(0, this, [this] {
            _scheduled = false;
            check();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            schedule();
        return QObject::eventFilter(watched, event);
    }

private:
    void check()
    {
        if (!dialogsOver(_view).isEmpty()) {
            // Another dialog may have opened since the last look; unwatched, its closing would go
            // unnoticed.
            watch();
            return;
        }
        // The work is moved out, and the wait unlisted, renamed and set to be deleted, before the
        // work runs: it may delete the view, and this object with it, or call `whenFree` again,
        // which must not find a wait already on its way out.
        std::function<void()> run = std::move(apply);
        all().removeAll(this);
        setObjectName(QString());
        deleteLater();
        if (run)
            run();
    }

    QWidget *_view;
    QList<QPointer<QDialog>> _watched;
    bool _scheduled = false;
};

} // namespace

namespace ModalHold
{

QWidget *parentFor(QWidget *asker)
{
    return asker ? asker->window() : nullptr;
}

void mark(QDialog *dialog, QWidget *asker)
{
    if (!dialog || !asker)
        return;
    // Keeps one entry per dialog: marking it again replaces the asker.
    forgetMarked(dialog);
    markedDialogs().push_back({ dialog, asker });
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] { forgetMarked(dialog); });
}

bool run(QDialog *dialog, QWidget *asker)
{
    const QPointer<QDialog> guard(dialog);
    const QPointer<QWidget> askerGuard(asker);
    mark(dialog, asker);
    // exec() answers Rejected when the dialog is deleted in its loop.
    const int result = dialog->exec();
    if (guard)
        forgetMarked(guard);
    // This only posts timers, so the list does not change under the loop.
    for (FreeWait *wait : FreeWait::all())
        wait->schedule();
    return guard && askerGuard && result == QDialog::Accepted;
}

bool isOpenOver(const QWidget *view)
{
    return view && !dialogsOver(view).isEmpty();
}

void whenFree(QWidget *view, std::function<void()> apply)
{
    if (!view)
        return;
    FreeWait *wait = FreeWait::of(view);
    if (!isOpenOver(view)) {
        // A wait still pending is dropped with its older work, which the newer `apply` supersedes.
        delete wait;
        if (apply)
            apply();
        return;
    }
    if (!wait)
        wait = new FreeWait(view);
    wait->apply = std::move(apply);
    wait->watch();
}

bool deferWhileOpen(QWidget *view, std::function<void()> again)
{
    if (!isOpenOver(view))
        return false;
    whenFree(view, std::move(again));
    return true;
}

} // namespace ModalHold
