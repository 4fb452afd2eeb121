/*
 * Posts sales requests to a single server path, told apart by their `action` field, and turns the
 * answers into typed results. Most calls go through `_post`, where `_check` turns an answer
 * without success into a failed future. Calls that build records then parse inside `readAnswer`,
 * so a malformed record fails the call instead of throwing out of it. Creating a sale comes in two
 * forms, one checked like the rest and one that hands back the answer for the caller to judge.
 */
#include "sales_service.h"

#include "made_up_answer.h"
#include "write_outcome.h"

#include "sale_readers.h"

#include "api_service.h"
#include "json_read.h"
#include "read_answer.h"

#include <QJsonArray>

namespace {

const QString kPath = QStringLiteral("/sales.php");

// Builds a new body with the action first and the keys of `rest` copied after it; `rest` itself
// stays unchanged.
OrderedJson withAction(const QString &action, const OrderedJson &rest = OrderedJson::object())
{
    OrderedJson body = OrderedJson::object({{QStringLiteral("action"), action}});
    for (const QString &key : rest.keys())
        body.insert(key, rest.value(key));
    return body;
}

QList<QJsonObject> objectsOf(const QJsonValue &list)
{
    QList<QJsonObject> out;
    // A missing value or one that is not an array becomes an empty array here, so it reads as no
    // records rather than as a failure. Entries that are not objects are dropped as well.
    const QJsonArray array = list.toArray();
    for (const QJsonValue &v : array) {
        if (v.isObject())
            out.append(v.toObject());
    }
    return out;
}

/// Reads a record and turns a wrong JSON kind or an out-of-range number into
/// a failure of the call that carries no message of its own.
template <typename T, typename Read>
Future<T> readAnswer(Read read)
{
    // `read` runs at once, inside this call, so whatever it captures by reference need only live
    // until the return. Only `SaleReadError` is turned into a failed future; other exceptions pass
    // through.
    try {
        return Future<T>::resolved(read());
    } catch (const Sales::SaleReadError &) {
        return Future<T>::failed(SalesService::unreadableRecord());
    }
}

} // namespace

// The one failure used for answers that arrive but cannot be read as expected, shared by
// `readAnswer`, `nextInvoiceNo` and `detail`. What the reader objected to is not carried along.
ApiException SalesService::unreadableRecord()
{
    return ApiException(QString());
}

// Gives nothing for a success, otherwise the failure to pass on. The made-up test comes before the
// message is read, so such an answer ends as an invalid response and not as an error built from
// its fields. The outcome lets callers tell a change that was refused from one that may have been
// stored.
std::optional<ApiException> SalesService::_check(const QJsonObject &answer)
{
    if (Json::isSuccess(answer))
        return std::nullopt;
    // An empty body or a bare array says nothing: no list, no figure, no change made.
    if (MadeUpAnswer::isMadeUp(answer))
        return ApiException::invalidResponse();
    const QJsonValue message = answer.value(QStringLiteral("message"));
    // Only "success" false refuses; another "success" may follow a stored change.
    const auto outcome = WriteOutcomes::of(answer) == WriteOutcome::Refused ? ApiException::Outcome::Refused
                                                                            : ApiException::Outcome::Unknown;
    return ApiException(Json::isPresent(answer, QStringLiteral("message")) ? Json::textForm(message)
                                                                            : QStringLiteral("Request failed"),
        std::nullopt, outcome);
}

Future<QJsonObject> SalesService::_post(const OrderedJson &body) const
{
    return ApiService::instance().post(kPath, body).map([](const QJsonObject &answer) {
        // Whatever is resolved from here has passed `_check`, so the reading steps chained onto it
        // need not test for success again.
        if (auto failure = _check(answer))
            return Future<QJsonObject>::failed(*failure);
        return Future<QJsonObject>::resolved(answer);
    });
}

Future<QString> SalesService::nextInvoiceNo() const
{
    return _post(withAction(QStringLiteral("next_invoice_no"))).map([](const QJsonObject &answer) {
        const std::optional<QString> no = Sales::_invoiceNo(answer.value(QStringLiteral("invoice_no")));
        // A number that cannot be read fails the call, so the caller does not receive an empty
        // invoice number as if it were real.
        return no ? Future<QString>::resolved(*no) : Future<QString>::failed(unreadableRecord());
    });
}

Future<QList<SaleCustomer>> SalesService::customers() const
{
    const OrderedJson body = OrderedJson::object({{QStringLiteral("action"), QStringLiteral("customers")},
                                                  {QStringLiteral("limit"), 100}});
    return _post(body).map([](const QJsonObject &answer) {
        return readAnswer<QList<SaleCustomer>>([&] {
            QList<SaleCustomer> out;
            // One customer that cannot be read fails the whole call, so a partly read list is not
            // returned.
            for (const QJsonObject &o : objectsOf(answer.value(QStringLiteral("customers"))))
                out.append(SaleCustomer::fromJson(o));
            return out;
        });
    });
}

Future<QJsonObject> SalesService::create(const QString &customerName, const QString &customerPhone,
                                         std::optional<int> patientId, const QString &paymentMethod,
                                         double paidAmount, double discount, const QList<OrderedJson> &items) const
{
    return createUnchecked(customerName, customerPhone, patientId, paymentMethod, paidAmount, discount, items)
        .map([](const QJsonObject &answer) {
            // The same test as in `_post`, applied here because `createUnchecked` leaves it out.
            if (auto failure = _check(answer))
                return Future<QJsonObject>::failed(*failure);
            return Future<QJsonObject>::resolved(answer);
        });
}

// Builds and posts the sale but does not run `_check`: a resolved future means only that an answer
// came back, not that the sale was stored. A caller has to test the answer itself, as `create`
// does.
Future<QJsonObject> SalesService::createUnchecked(const QString &customerName, const QString &customerPhone,
                                                  std::optional<int> patientId, const QString &paymentMethod,
                                                  double paidAmount, double discount,
                                                  const QList<OrderedJson> &items) const
{
    OrderedJson body = OrderedJson::object({{QStringLiteral("action"), QStringLiteral("create")},
                                            {QStringLiteral("customer_name"), customerName}});
    if (!customerPhone.isEmpty())
        body.insert(QStringLiteral("customer_phone"), customerPhone);
    // An id of 0 or below is treated like a missing one, and the field is left out of the body.
    if (patientId && *patientId > 0)
        body.insert(QStringLiteral("patient_id"), *patientId);
    body.insert(QStringLiteral("payment_method"), paymentMethod);
    body.insert(QStringLiteral("paid_amount"), paidAmount);
    body.insert(QStringLiteral("discount"), discount);
    OrderedJson list = OrderedJson::array();
    // Items go out in the order given, each as the caller built it.
    for (const OrderedJson &item : items)
        list.append(item);
    body.insert(QStringLiteral("items"), list);
    return ApiService::instance().post(kPath, body);
}

Future<SalesService::Detail> SalesService::detail(int invoiceId) const
{
    const OrderedJson body = OrderedJson::object({{QStringLiteral("action"), QStringLiteral("detail")},
                                                  {QStringLiteral("invoice_id"), invoiceId}});
    return _post(body).map([](const QJsonObject &answer) {
        const QJsonValue invoice = answer.value(QStringLiteral("invoice"));
        // A detail needs its invoice, so anything but an object fails the call, whereas a missing
        // `items` list just gives an invoice with no items.
        if (!invoice.isObject())
            return Future<Detail>::failed(unreadableRecord());
        return readAnswer<Detail>([&] {
            Detail d{SaleInvoice::fromJson(invoice.toObject()), {}};
            for (const QJsonObject &o : objectsOf(answer.value(QStringLiteral("items"))))
                d.second.append(SaleInvoiceItem::fromJson(o));
            return d;
        });
    });
}

Future<QList<SaleInvoice>> SalesService::_invoices(const OrderedJson &body) const
{
    return _post(body).map([](const QJsonObject &answer) {
        // Shared by `list` and `exportAll`, so both refuse repeated bills. The throw below is
        // caught by this `readAnswer` and fails the call like a malformed record. The test covers
        // one answer and does not look at bills from an earlier page.
        return readAnswer<QList<SaleInvoice>>([&] {
            QList<SaleInvoice> out;
            for (const QJsonObject &o : objectsOf(answer.value(QStringLiteral("invoices"))))
                out.append(SaleInvoice::fromJson(o));
            // A bill listed twice would be counted and summed twice.
            if (ReadAnswer::repeatsId(out, [](const SaleInvoice &i) { return i.invoiceId; }))
                throw Sales::SaleReadError(QStringLiteral("invoices"));
            return out;
        });
    });
}

Future<QList<SaleInvoice>> SalesService::list(const SaleFilters &filters, int offset) const
{
    // The filters go in first, then the page: `kPageSize` as the limit, and the offset as the
    // caller gives it.
    OrderedJson body = withAction(QStringLiteral("list"), filters.toBody());
    body.insert(QStringLiteral("limit"), kPageSize);
    body.insert(QStringLiteral("offset"), offset);
    return _invoices(body);
}

Future<SalesHistorySummary> SalesService::summary(const SaleFilters &filters) const
{
    return _post(withAction(QStringLiteral("summary"), filters.toBody())).map([](const QJsonObject &answer) {
        // The figures are read from the top level of the answer, not from a nested object. The
        // filters are sent in the same form as for `list`.
        return readAnswer<SalesHistorySummary>([&] { return SalesHistorySummary::fromJson(answer); });
    });
}

Future<QList<SaleInvoice>> SalesService::exportAll(const SaleFilters &filters) const
{
    // Unlike `list`, this sends no limit or offset, only the filters.
    return _invoices(withAction(QStringLiteral("export"), filters.toBody()));
}

Future<QJsonObject> SalesService::cancel(int invoiceId) const
{
    const OrderedJson body = OrderedJson::object({{QStringLiteral("action"), QStringLiteral("cancel")},
                                                  {QStringLiteral("invoice_id"), invoiceId}});
    // The checked answer is returned as it came. On failure, only a refused outcome says that the
    // cancellation was turned down; an unknown one leaves open whether it was stored.
    return _post(body);
}
