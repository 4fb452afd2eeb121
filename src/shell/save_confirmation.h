#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>

class QDialog;
class QWidget;
class WriteSender;

/// The steps between a form that passed its checks and its write: first,
/// when the same write got no clear answer before, whether to send it again
/// (not sending is the default); then the form's own confirmation; then the
/// send. The form is held from the start until the send begins or the clerk
/// declines, so nothing typed meanwhile slips into what was confirmed.
class SaveConfirmation final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaveConfirmation)

public:
    struct Steps {
        /// Locks the form; runs first.
        std::function<void()> hold {};
        /// The confirmation to show; opened window-modal and deleted on close.
        std::function<QDialog *()> dialog {};
        /// The confirmation was accepted.
        std::function<void()> send {};
        /// Either question was declined: the form opens again.
        std::function<void()> release {};
    };

    /// Lives as long as `view`, the form that saves through `sender`.
    SaveConfirmation(WriteSender *sender, QWidget *view);
    ~SaveConfirmation() override;

    /// From `begin` until the send starts or the clerk declines.
    bool isConfirming() const { return _confirming; }
    /// `request` is the key the sender knows the write by.
    void begin(const QByteArray &request, Steps steps);

private:
    void _confirm(const Steps &steps);
    void _release(const Steps &steps);

    QPointer<WriteSender> _sender;
    QWidget *_view = nullptr;
    bool _confirming = false;
    QPointer<QWidget> _focusBefore;
};
