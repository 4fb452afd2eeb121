#pragma once

#include "future.h"
#include "unknown_writes.h"
#include "write_outcome.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QWidget;

/// How the messages of one kind of write name it.
///   {"the bill", "stored", "Purchase Bills", "saving", "Save failed"}.unknownText()
///   -> "No clear answer from the server: the bill may have been stored. Check Purchase Bills before saving again."
struct WriteWording {
    QString thing;
    QString happened;
    QString where;
    QString retrying;
    /// Shown on a refusal that carries no message of its own.
    QString refusedFallback;

    QString unknownText() const;
    QString askAgainText() const;
    /// "The bill shows in Purchase Bills: it was stored."
    QString seenText() const;
};

/// The one way a view sends a write: once, with its send controls disabled
/// and its dialog held open until the outcome is known, and never again by
/// itself when the outcome is unknown.
///
/// Done runs the view's own steps. A refusal shows the server's message and
/// keeps the form; the same request may go again at once. An unknown outcome
/// says where to check, reloads the list that would show the write and keeps
/// the form; the next send of the same request first asks, with not sending
/// as the default answer, until a send of it is done; the doubt outlives the
/// sender (it is held by the application's context), so clearing the form,
/// leaving the section or reopening the dialog does not forget it. A changed
/// request (another `request` key) sends without asking.
///
/// When the view goes away while a write is in flight (a section change),
/// the success or unknown toast still shows on its window and `reload` runs.
class WriteSender final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WriteSender)

public:
    WriteSender(QWidget *view, WriteWording wording);
    ~WriteSender() override;

    using Start = std::function<Future<QJsonObject>()>;

    /// Every step starts empty, so a view names only the steps it has in a
    /// designated initialiser and the compiler does not flag the others.
    struct Steps {
        /// The success toast's text; shown by the sender, also when the view has gone.
        std::function<QString(const QJsonObject &answer)> doneText {};
        /// The view's own work after a done write; runs only while the view lives.
        std::function<void(const QJsonObject &answer)> done {};
        /// Reloads the list that holds the write, after done and after an
        /// unknown outcome; guards its own captures (it may outlive the view).
        std::function<void()> reload {};
        /// Shows a refusal the view's own way instead of an error toast.
        std::function<void(const ApiException &refusal)> refused {};
        /// The dialog's own work after an unknown outcome (the toast is shown already).
        std::function<void()> unknown {};
        /// The failure that a done answer still stands for (a missing record): treated as unknown.
        std::function<std::optional<ApiException>(const QJsonObject &answer)> check {};
        /// How the record the write makes shows in its list, taken when it
        /// goes: a read of that list showing it releases an unknown outcome.
        std::optional<WriteMark> mark {};
    };

    enum class Resend { Ask, AlreadyAsked };

    /// Disabled while a write is in flight, then as they were.
    void holdWhileSending(const QList<QWidget *> &controls);
    /// The dialog refuses Esc, its close button and a click outside while a write is in flight.
    void holdOpen(QDialog *dialog);

    bool isSending() const { return _sending; }
    /// Whether sending `request` now would first ask (its last send had an
    /// unknown outcome, from this sender or an earlier one of the same kind).
    bool wouldAsk(const QByteArray &request) const;
    /// The question before a resend; true only when the user chose to send again.
    Future<bool> askSendAgain();

    /// `request` names what is sent: the request body, or the form's values.
    void send(const QByteArray &request, Start start, Steps steps, Resend resend = Resend::Ask);

    const WriteWording &wording() const { return _wording; }
    /// For a form whose next send is another kind of write (an added patient's details).
    void setWording(WriteWording wording) { _wording = std::move(wording); }

    /// The answer for a `start` whose service already checked its answer.
    static QJsonObject doneAnswer() { return QJsonObject { { QStringLiteral("success"), true } }; }

    /// A whole, unfiltered read of `list` showed records with these marks:
    /// the writes in doubt that it shows landed are released, and the clerk
    /// is told on `view`.
    static void listShown(QWidget *view, const QString &list, const QStringList &marks);

signals:
    void sendingChanged(bool sending);
    /// After the outcome was handled.
    void finished(WriteOutcome outcome);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _go(const QByteArray &request, Start start, Steps steps);
    void _setSending(bool sending);
    void _finish(const QByteArray &request, WriteOutcome outcome);
    /// The application's holder, or this sender's own where no context is installed.
    std::shared_ptr<UnknownWrites> _unknownWrites() const;
    /// The kind of write, as the holder keys it.
    QString _scope() const;

    QPointer<QWidget> _view;
    WriteWording _wording;
    QList<QPointer<QWidget>> _controls;
    QList<bool> _enabledBefore;
    QList<QPointer<QDialog>> _dialogs;
    bool _sending = false;
    bool _asking = false;
    mutable std::shared_ptr<UnknownWrites> _ownUnknownWrites;
};
