/*
 * Places the demo server behind the ApiService singleton and keeps a record of the requests that
 * pass. DemoFixture builds the pharmacy, wraps its transport in the recorder and installs that
 * until it is destroyed. Each request is noted before it is passed on, and its status and body are
 * filled in when the answer arrives.
 */
#pragma once

#include "api_service.h"
#include "api_transport.h"
#include "auth_service.h"
#include "backend_test_support.h"
#include "demo_transport.h"
#include "test_platform.h"

#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>

/// Every request on its way to the demo's server, and the status it got.
class RecordingTransport final : public ApiTransport
{
public:
    explicit RecordingTransport(DemoTransport &demo)
        : _demo(demo)
    {
    }

    struct Seen {
        QString path;
        QString action;
        int status = 0;
        QByteArray body;
    };
    QList<Seen> seen;

    void send(const ApiRequest &request, QObject *context, std::function<void(ApiTransportResult)> done) override
    {
        QString action = QUrlQuery(request.url).queryItemValue(QStringLiteral("action"));
        if (request.kind == ApiRequest::Kind::Post)
            action = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("action")).toString();
        // An index stays right when later requests make the list grow, where a reference might
        // not. The list must not be cleared while an answer is outstanding.
        const qsizetype at = seen.size();
        seen.append({ request.path, action, 0, {} });
        _demo.send(request, context, [this, at, done = std::move(done)](ApiTransportResult r) {
            seen[at].status = r.status;
            seen[at].body = r.body;
            done(std::move(r));
        });
    }

private:
    DemoTransport &_demo;
};

/// The demo pharmacy behind the backend client, logged in, with answers that come at once.
struct DemoFixture {
    // Order matters: demo reads the clock in env, and recorder refers to demo.
    TestEnvironment env;
    DemoTransport demo { DemoPharmacy::build(env.clock.now().date(), DemoSize::Standard, env.clock.now().time()),
        env.clock };
    RecordingTransport recorder { demo };

    DemoFixture()
    {
        demo.setDelayRange(0, 1);
        ApiService::instance().setTransport(&recorder);
    }
    ~DemoFixture() { ApiService::instance().setTransport(nullptr); }

    DemoPharmacy &pharmacy() { return demo.server().pharmacy(); }

    bool logIn()
    {
        const auto answer = AuthService::instance().login(pharmacy().mobile, pharmacy().password);
        return settle(answer) && !answer.isFailed() && answer.value().value(QStringLiteral("success")).toBool();
    }
};
