#pragma once

#include "write_sender.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>

class QWidget;

/// How an entry form (a sale, a purchase bill) sends the save the clerk just
/// confirmed. The confirmation already asked whether to send the same save
/// again, so the sender never asks a second time. A refusal shows the
/// server's message and an unknown outcome tells the form; after either the
/// form opens again. A done save is the form's own to finish.
namespace EntryFormSend
{

struct Steps {
    std::function<QString(const QJsonObject &answer)> doneText {};
    std::function<void(const QJsonObject &answer)> done {};
    /// The save got no clear answer: it may be stored (the toast is shown already).
    std::function<void()> unknown {};
    /// After a refusal or an unknown outcome.
    std::function<void()> reopen {};
    /// Shown for a refusal that carries no message; none shows the refusal as it came.
    QString refusedFallback {};
    /// How the saved record shows in its list (see WriteSender::Steps::mark).
    std::optional<WriteMark> mark {};
};

void send(WriteSender *sender, QWidget *form, const QByteArray &request, WriteSender::Start start, Steps steps);

} // namespace EntryFormSend
