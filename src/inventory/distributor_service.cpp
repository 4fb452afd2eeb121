/*
 * Turns each distributor operation into a JSON body whose "action" names it, posts that to one
 * path and converts the answer into a typed future. Apart from payments, requests go through two
 * helpers that apply the success check, one keeping the answer and one dropping it. payAnswer
 * posts straight through ApiService so that its answer arrives unjudged, and pay puts the check on
 * top of it. An answer that passes the check but has the wrong shape becomes a failed future. The
 * methods share no state, so they need no order.
 */
#include "distributor_service.h"

#include "api_service.h"
#include "json_read.h"
#include "service_answer.h"

#include <cmath>

namespace
{

const QString kPath = QStringLiteral("/distributors.php");

Future<QJsonObject> send(const OrderedJson &body)
{
    return ServiceAnswer::checkedPost(kPath, body);
}

Future<Done> sendForNothing(const OrderedJson &body)
{
    return ServiceAnswer::checkedPostDone(kPath, body);
}

// "distributor_id" of an add or ensure: a JSON number truncated toward zero,
// missing or null 0; any other kind, a negative id or one past the int range
// is a malformed answer (a negative one would read as "no id, a new one").
std::optional<int> newId(const QJsonObject &answer)
{
    const QJsonValue v = answer.value(QStringLiteral("distributor_id"));
    if (v.isUndefined() || v.isNull())
        return 0;
    if (!v.isDouble())
        return std::nullopt;
    // The reader reports a number it can't accept through ok(), not through the returned int, so
    // ok() has to be asked after the conversion.
    Json::Checked c;
    const int id = c.truncatedCount(v);
    return c.ok() ? std::optional<int>(id) : std::nullopt;
}

// Starts the body for an action on an existing distributor. update and pay insert their own fields
// into the result; remove, purchases and ledger send it as it is.
OrderedJson withId(const char *action, int distributorId)
{
    return OrderedJson::object({ { QStringLiteral("action"), QString::fromLatin1(action) },
        { QStringLiteral("distributor_id"), distributorId } });
}

} // namespace

Future<QList<DistributorModel>> DistributorService::list() const
{
    return send(OrderedJson::object({ { QStringLiteral("action"), "list" } })).map([](const QJsonObject &answer) {
        return ServiceAnswer::strictList<DistributorModel>(answer, QStringLiteral("distributors"));
    });
}

Future<EnsuredDistributor> DistributorService::ensure(const QString &name) const
{
    const OrderedJson body = OrderedJson::object(
        { { QStringLiteral("action"), "ensure" }, { QStringLiteral("name"), name }, { QStringLiteral("phone"), "" } });
    // The name is captured by value because the answer arrives after this method has returned,
    // when the caller's string may be gone.
    return send(body).map([name](const QJsonObject &answer) {
        const auto id = newId(answer);
        if (!id)
            return Future<EnsuredDistributor>::failed(ServiceAnswer::malformed());
        // A "name" that is missing or no text falls back to the name that was sent; an empty text
        // counts as a text and is kept.
        const QJsonValue kept = answer.value(QStringLiteral("name"));
        return Future<EnsuredDistributor>::resolved({ *id, kept.isString() ? kept.toString() : name });
    });
}

Future<int> DistributorService::add(const QString &name, const QString &phone, const QString &address) const
{
    const OrderedJson body = OrderedJson::object({ { QStringLiteral("action"), "add" },
        { QStringLiteral("name"), name }, { QStringLiteral("phone"), phone }, { QStringLiteral("address"), address } });
    return send(body).map([](const QJsonObject &answer) {
        const auto id = newId(answer);
        // An answer without an id resolves to 0 here, since newId reads a missing or null id as 0.
        return id ? Future<int>::resolved(*id) : Future<int>::failed(ServiceAnswer::malformed());
    });
}

Future<Done> DistributorService::update(
    int distributorId, const QString &name, const QString &phone, const QString &address) const
{
    OrderedJson body = withId("update", distributorId);
    body.insert(QStringLiteral("name"), name);
    body.insert(QStringLiteral("phone"), phone);
    body.insert(QStringLiteral("address"), address);
    return sendForNothing(body);
}

Future<Done> DistributorService::remove(int distributorId) const
{
    return sendForNothing(withId("delete", distributorId));
}

Future<Done> DistributorService::pay(
    int distributorId, double amount, const QString &payDate, const QString &method, const QString &note) const
{
    // A refusal found by the check turns into a failure here, while a request that failed in
    // payAnswer skips both steps and keeps its own error.
    return payAnswer(distributorId, amount, payDate, method, note).map([](const QJsonObject &answer) {
        return ServiceAnswer::checked(answer).map([](const QJsonObject &) { return Done {}; });
    });
}

Future<QJsonObject> DistributorService::payAnswer(
    int distributorId, double amount, const QString &payDate, const QString &method, const QString &note) const
{
    // A payment that is no finite amount would reach the ledger as null.
    if (!std::isfinite(amount))
        return Future<QJsonObject>::failed(ApiException(QStringLiteral("Enter a valid amount")));
    OrderedJson body = withId("pay", distributorId);
    body.insert(QStringLiteral("amount"), amount);
    if (!payDate.isEmpty())
        body.insert(QStringLiteral("pay_date"), payDate);
    body.insert(QStringLiteral("method"), method);
    if (!note.isEmpty())
        body.insert(QStringLiteral("note"), note);
    return ApiService::instance().post(kPath, body);
}

Future<QList<QJsonObject>> DistributorService::purchases(int distributorId) const
{
    return send(withId("purchases", distributorId)).map([](const QJsonObject &answer) {
        const auto bills = ServiceAnswer::objectList(answer, QStringLiteral("bills"));
        // The test is on the optional, not on the list: a distributor with an empty "bills"
        // resolves to an empty list and does not fail.
        return bills ? Future<QList<QJsonObject>>::resolved(*bills)
                     : Future<QList<QJsonObject>>::failed(ServiceAnswer::malformed());
    });
}

Future<QJsonObject> DistributorService::ledger(int distributorId) const
{
    // Only the success check is applied; totals and sections inside the answer are left for the
    // reader to pick out.
    return send(withId("ledger", distributorId));
}
