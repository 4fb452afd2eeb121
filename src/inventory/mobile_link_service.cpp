/*
 * Turns the three phone link actions into POSTs of an ordered JSON body and maps the answers to
 * typed futures. Creating and polling first look for a failure reported in the answer, then read
 * its fields, so a caller gets either a complete value or a failed future. Disconnecting ignores
 * the answer's content. No session is kept here: the caller passes the session id back in for
 * polling and disconnecting.
 */
#include "mobile_link_service.h"

#include "api_service.h"
#include "service_answer.h"

namespace
{

const QString kPath = QStringLiteral("/mobile_link.php");

} // namespace

Future<MobileLinkSession> MobileLinkService::create() const
{
    return ApiService::instance()
        .post(kPath, OrderedJson::object({ { QStringLiteral("action"), "create" } }))
        .map([](const QJsonObject &answer) {
            // This check must come before the parse: `fromJson` accepts absent fields, so an error
            // answer without them would pass as a session with empty texts.
            if (auto failure = ServiceAnswer::failureOf(answer, QStringLiteral("Failed to create link")))
                return Future<MobileLinkSession>::failed(*failure);
            const auto session = MobileLinkSession::fromJson(answer);
            return session ? Future<MobileLinkSession>::resolved(*session)
                           : Future<MobileLinkSession>::failed(ServiceAnswer::malformed());
        });
}

Future<LinkPoll> MobileLinkService::poll(const QString &sessionId) const
{
    const OrderedJson body
        = OrderedJson::object({ { QStringLiteral("action"), "poll" }, { QStringLiteral("session_id"), sessionId } });
    return ApiService::instance().post(kPath, body).map([](const QJsonObject &answer) {
        if (auto failure = ServiceAnswer::failureOf(answer, QStringLiteral("Link polling failed")))
            return Future<LinkPoll>::failed(*failure);
        LinkPoll poll;
        const QJsonValue status = answer.value(QStringLiteral("session_status"));
        // Only an absent key counts as closed. An explicit null is neither undefined nor a string,
        // so it fails the answer.
        if (status.isUndefined())
            poll.status = QStringLiteral("closed");
        else if (status.isString())
            poll.status = status.toString();
        else
            return Future<LinkPoll>::failed(ServiceAnswer::malformed());

        // A null "scans", like a missing one, is a poll with nothing scanned.
        auto scans = ServiceAnswer::readEach<LinkScan>(answer, QStringLiteral("scans"));
        if (!scans)
            return Future<LinkPoll>::failed(ServiceAnswer::malformed());
        poll.scans = std::move(*scans);
        return Future<LinkPoll>::resolved(poll);
    });
}

Future<Done> MobileLinkService::disconnect(const QString &sessionId) const
{
    const OrderedJson body = OrderedJson::object(
        { { QStringLiteral("action"), "disconnect" }, { QStringLiteral("session_id"), sessionId } });
    // The `map` drops whatever was answered and the `recover` turns an ApiException into the same
    // Done, so the caller's next step runs after a failed request too.
    return ApiService::instance()
        .post(kPath, body)
        .map([](const QJsonObject &) { return Done {}; })
        .recover([](const ApiException &) { return Done {}; });
}
