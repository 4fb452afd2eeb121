/*
 * Sends a write and sorts its outcome into done, refused or unknown. A send goes to _go at once,
 * or asks first when the same request is still in doubt. _go disables the held controls, starts
 * the request and handles the answer, and _finish then gives the controls back and reports the
 * outcome. Doubts sit in a holder keyed by the kind of write and the request: an unknown outcome
 * adds one, and a done write or a list that shows the record releases it.
 */
#include "write_sender.h"

#include "app_context.h"
#include "confirm_question.h"
#include "toast.h"
#include "unknown_writes.h"

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

QString WriteWording::unknownText() const
{
    return QStringLiteral("No clear answer from the server: %1 may have been %2. Check %3 before %4 again.")
        .arg(thing, happened, where, retrying);
}

QString WriteWording::askAgainText() const
{
    return QStringLiteral("The last try got no clear answer, so %1 may already be %2. Check %3 first.\n\n"
                          "Send it again?")
        .arg(thing, happened, where);
}

QString WriteWording::seenText() const
{
    QString out = QStringLiteral("%1 shows in %2: it was %3.").arg(thing, where, happened);
    // `thing` is worded for the middle of a sentence ("the bill"), so its first letter is raised
    // where it opens one.
    if (!out.isEmpty())
        out[0] = out.at(0).toUpper();
    return out;
}

void WriteSender::listShown(QWidget *view, const QString &list, const QStringList &marks)
{
    AppContext *context = AppContext::installed();
    if (!context)
        return;
    // The holder is told what the list showed even without a view; only the toast needs one.
    for (const QString &told : context->unknownWrites()->shown(list, marks)) {
        if (view)
            showSuccess(view, told);
    }
}

WriteSender::WriteSender(QWidget *view, WriteWording wording)
    : QObject(view)
    , _view(view)
    , _wording(std::move(wording))
{
    setObjectName(QStringLiteral("writeSender"));
}

WriteSender::~WriteSender() = default;

std::shared_ptr<UnknownWrites> WriteSender::_unknownWrites() const
{
    if (AppContext *context = AppContext::installed())
        return context->unknownWrites();
    // Made once and kept, so that a doubt held by one send is found by wouldAsk before the next.
    if (!_ownUnknownWrites)
        _ownUnknownWrites = std::make_shared<UnknownWrites>();
    return _ownUnknownWrites;
}

QString WriteSender::_scope() const
{
    // The separator keeps the parts distinct: "ab" + "c" and "a" + "bc" would otherwise give one
    // key. Wordings that differ only in `retrying` or `refusedFallback` share their doubts.
    return _wording.thing + u'\x1f' + _wording.happened + u'\x1f' + _wording.where;
}

bool WriteSender::wouldAsk(const QByteArray &request) const
{
    return _unknownWrites()->holds(_scope(), request);
}

void WriteSender::holdWhileSending(const QList<QWidget *> &controls)
{
    for (QWidget *c : controls)
        _controls.append(c);
}

void WriteSender::holdOpen(QDialog *dialog)
{
    _dialogs.append(dialog);
    dialog->installEventFilter(this);
}

bool WriteSender::eventFilter(QObject *watched, QEvent *event)
{
    if (!_sending || !qobject_cast<QDialog *>(watched))
        return QObject::eventFilter(watched, event);
    // Leaving now would drop the outcome of a write that may be stored.
    if (event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    // QDialog answers Esc with reject, so the key is taken before it gets there.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

Future<bool> WriteSender::askSendAgain()
{
    Future<bool> answer;
    // Opened once the key that sent is handled: a dialog hands an Enter that
    // its field ignored to its default button, and the question's default
    // button, "Cancel", would be a child of the dialog by then.
    QTimer::singleShot(0, this, [this, answer]() mutable {
        // The view may have gone before this turn of the event loop; with nobody to ask, the
        // answer is not to send.
        if (!_view) {
            answer.resolve(false);
            return;
        }
        askConfirmation(_view, QStringLiteral("Send again?"), _wording.askAgainText(), QStringLiteral("Send again"))
            .then(this, [answer](bool again) mutable { answer.resolve(again); });
    });
    return answer;
}

void WriteSender::send(const QByteArray &request, Start start, Steps steps, Resend resend)
{
    // A second press during a write or an open question is dropped, not queued.
    if (_sending || _asking)
        return;
    if (resend == Resend::Ask && wouldAsk(request)) {
        _asking = true;
        _setSending(true);
        askSendAgain().then(this, [this, request, start, steps](bool again) {
            _asking = false;
            // The controls come back whatever the answer. On a yes _go disables them again, so
            // sendingChanged gives true, false, true; a no ends here without `finished`.
            _setSending(false);
            if (again)
                _go(request, start, steps);
        });
        return;
    }
    _go(request, std::move(start), std::move(steps));
}

void WriteSender::_go(const QByteArray &request, Start start, Steps steps)
{
    _setSending(true);
    // The answer may come after the sender or the view is deleted. These pointers turn null then,
    // so each use below has to check them.
    QPointer<WriteSender> self(this);
    QPointer<QWidget> view = _view;
    // Where the toasts go once the view has gone; a dialog's success goes to
    // its parent, since the dialog closes.
    auto *dialog = qobject_cast<QDialog *>(_view.data());
    QPointer<QWidget> successTarget = dialog && dialog->parentWidget() ? dialog->parentWidget() : _view.data();
    QPointer<QWidget> window = _view ? _view->window() : nullptr;
    // A dialog is its own window and would be no fallback once it is gone, so its parent's window
    // is taken.
    if (window == _view && dialog && dialog->parentWidget())
        window = dialog->parentWidget()->window();
    // setWording may change the member while the write is in flight; the copy keeps this write's
    // own words.
    const WriteWording wording = _wording;
    // Held by the application, so an outcome that lands after the view went is still remembered.
    const std::shared_ptr<UnknownWrites> doubts = _unknownWrites();
    const QString scope = _scope();
    // What the list held when the write went, so that a later read can tell the write's own record.
    std::optional<UnknownWrites::Evidence> evidence;
    if (steps.mark)
        evidence = doubts->evidenceFor(*steps.mark, wording.seenText());

    // The preferred widget comes first, then the view, then the window. Null means all are gone,
    // and no toast shows.
    auto target = [view, window](QPointer<QWidget> preferred) -> QWidget * {
        if (preferred)
            return preferred;
        return view ? view.data() : window.data();
    };
    auto unknown = [self, view, target, wording, steps, request, doubts, scope, evidence] {
        // Recorded before anything that needs a living widget or sender, so the doubt is kept even
        // when both have gone.
        doubts->hold(scope, request, evidence);
        if (QWidget *t = target(view))
            showError(t, wording.unknownText());
        if (steps.reload)
            steps.reload();
        if (!self)
            return;
        self->_finish(request, WriteOutcome::Unknown);
        // `view` is tested again because a slot on `finished` may have deleted it.
        if (view && steps.unknown)
            steps.unknown();
    };

    // The null context leaves the handlers untied to the sender and the view, as a late answer
    // must still be recorded and told.
    start().then(
        nullptr,
        [self, view, successTarget, target, steps, unknown, request, wording, doubts, scope](
            const QJsonObject &answer) {
            std::optional<ApiException> failure = WriteOutcomes::failureOf(answer, wording.refusedFallback);
            // `check` is asked only when the answer itself reports no failure.
            if (!failure && steps.check)
                failure = steps.check(answer);
            // Tested before the refusal: a write that may be stored must not be reported as turned
            // down.
            if (failure && failure->isUnknownOutcome()) {
                unknown();
                return;
            }
            if (failure) {
                if (view && steps.refused) {
                    // The controls are given back first, so what the view's own step enables,
                    // disables or focuses is not overwritten afterwards.
                    if (self)
                        self->_finish(request, WriteOutcome::Refused);
                    steps.refused(*failure);
                    return;
                }
                if (QWidget *t = target(view))
                    showError(t, failure->message.isEmpty() ? wording.refusedFallback : failure->message);
                if (self)
                    self->_finish(request, WriteOutcome::Refused);
                return;
            }
            if (steps.doneText) {
                if (QWidget *t = target(successTarget))
                    showSuccess(t, steps.doneText(answer));
            }
            // Only a done write releases the doubt here. A refusal leaves it, since it tells
            // nothing about the earlier try.
            doubts->release(scope, request);
            if (self)
                self->_finish(request, WriteOutcome::Done);
            // Runs after _finish, because a dialog that closes itself in this step would have its
            // close event ignored while `_sending` is still true.
            if (view && steps.done)
                steps.done(answer);
            if (steps.reload)
                steps.reload();
        },
        [self, view, target, steps, unknown, request, wording](const ApiException &e) {
            // A failed Future is sorted like a failed answer: unknown first, and the rest are
            // refusals.
            if (e.isUnknownOutcome()) {
                unknown();
                return;
            }
            if (self)
                self->_finish(request, WriteOutcome::Refused);
            if (view && steps.refused) {
                steps.refused(e);
                return;
            }
            if (QWidget *t = target(view))
                showError(t, e.message.isEmpty() ? wording.refusedFallback : e.message);
        });
}

void WriteSender::_finish(const QByteArray &request, WriteOutcome outcome)
{
    Q_UNUSED(request);
    // Cleared before the signal, so a slot on `finished` finds isSending() false and may send
    // again.
    _setSending(false);
    emit finished(outcome);
}

void WriteSender::_setSending(bool sending)
{
    // A repeated true would record the controls as already disabled and lose the state they had
    // before the write.
    if (_sending == sending)
        return;
    _sending = sending;
    if (sending) {
        _enabledBefore.clear();
        for (const QPointer<QWidget> &c : std::as_const(_controls)) {
            // A control that is gone still gets an entry, which keeps both lists matched by index.
            _enabledBefore.append(c && c->isEnabled());
            if (c)
                c->setEnabled(false);
        }
    } else {
        // A control added during the write has no recorded state and is left as it is.
        for (qsizetype i = 0; i < _controls.size() && i < _enabledBefore.size(); ++i) {
            if (_controls.at(i))
                _controls.at(i)->setEnabled(_enabledBefore.at(i));
        }
    }
    emit sendingChanged(sending);
}
