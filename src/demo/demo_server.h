#pragma once

#include "api_transport.h"
#include "demo_pharmacy.h"
#include "demo_reply.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

/// The demo's stand-in for the backend: answers each request from the demo
/// pharmacy and applies its changes, as the server would.
class DemoServer
{
public:
    explicit DemoServer(DemoPharmacy pharmacy);

    DemoReply answer(const ApiRequest &request, const QDateTime &now);

    /// An uploaded logo by the address it is shown from; none when unknown.
    std::optional<QByteArray> image(const QUrl &url) const;

    DemoPharmacy &pharmacy() { return _pharmacy; }
    const DemoPharmacy &pharmacy() const { return _pharmacy; }

    /// Every endpoint path the demo answers.
    static QStringList paths();

    /// What of the pharmacy a request needs built to be answered: its account
    /// (the login, profile and texts, and the logos it uploaded), its clinic's
    /// records too, or the whole pharmacy.
    enum class Part { account, clinic, whole };
    static Part partFor(const ApiRequest &request);

private:
    DemoPharmacy _pharmacy;
};
