/*
 * Runs SalesService over HTTP against a fake backend and checks both directions: the exact bytes
 * of each request, and how answers become values or failures. The service sends through the shared
 * ApiService instance, so each case first starts its own backend, points that instance at it and
 * sets up the answer before calling. Failures come in two kinds: a refusal by the backend carries
 * a message, while an answer of the wrong shape leaves the message empty.
 */
#include "sales_service.h"

#include "api_service.h"
#include "fake_backend.h"
#include "test_platform.h"

#include <QTest>

namespace {

// Keeps the event loop running while it waits, so network replies can still be delivered. It
// returns false on a timeout, and callers wrap it in QVERIFY so that an unfinished future is not
// read.
template <typename T>
bool waitFor(const Future<T> &f)
{
    return QTest::qWaitFor([&] { return f.isFinished(); }, TestWait::acrossProcessMs);
}

} // namespace

class TestSalesService : public QObject
{
    Q_OBJECT

private slots:
    // The number in the first column selects the call in the switch of bodies(), so the two lists
    // have to be kept in step.
    void bodies_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("next invoice number") << 0 << QByteArray(R"({"action":"next_invoice_no"})");
        QTest::newRow("customers") << 1 << QByteArray(R"({"action":"customers","limit":100})");
        QTest::newRow("detail") << 2 << QByteArray(R"({"action":"detail","invoice_id":41})");
        // Filters that are not set are left out of the body instead of being sent empty. The
        // caller gives only the offset; the page size of 50 comes from the service.
        QTest::newRow("list without filters")
            << 3 << QByteArray(R"({"action":"list","limit":50,"offset":100})");
        QTest::newRow("list with filters")
            << 4 << QByteArray(R"({"action":"list","search":"para","payment_method":"credit","min_total":10.0,)"
                               R"("due_only":true,"limit":50,"offset":0})");
        // Takes the same filters as the list but no limit or offset, since the sums cover all
        // matching bills and not one page.
        QTest::newRow("summary") << 5 << QByteArray(R"({"action":"summary","search":"para","payment_method":"credit",)"
                                                    R"("min_total":10.0,"due_only":true})");
        QTest::newRow("export") << 6 << QByteArray(R"({"action":"export"})");
        QTest::newRow("cancel") << 7 << QByteArray(R"({"action":"cancel","invoice_id":41})");
        // An empty phone and an absent patient id leave their keys out; they are not sent as "" or
        // null.
        QTest::newRow("create walk-in")
            << 8 << QByteArray(R"({"action":"create","customer_name":"Walk-in","payment_method":"cash",)"
                               R"("paid_amount":56.0,"discount":0.0,"items":[{"stock_id":7,"qty":10}]})");
        QTest::newRow("create for a patient")
            << 9 << QByteArray(R"({"action":"create","customer_name":"Ravi","customer_phone":"01711111111",)"
                               R"("patient_id":5,"payment_method":"credit","paid_amount":0.0,"discount":2.5,"items":[]})");
        // Patient id 0 is treated as no patient, so the key is missing just as it is for a
        // walk-in.
        QTest::newRow("create with patient id 0")
            << 10 << QByteArray(R"({"action":"create","customer_name":"Ravi","payment_method":"upi",)"
                                R"("paid_amount":1.0,"discount":0.0,"items":[]})");
    }
    void bodies()
    {
        QFETCH(int, which);
        QFETCH(QByteArray, body);
        TestEnvironment env;
        FakeBackend backend;
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        // This answer only lets the calls finish; the case looks at nothing but what was sent.
        backend.on("POST", QStringLiteral("/sales.php"),
                   FakeBackend::Reply::json(QByteArray(R"({"success":true,"invoice":{}})")));
        SalesService service;
        SaleFilters filters;
        filters.search = QStringLiteral("para");
        filters.paymentMethod = QStringLiteral("credit");
        filters.minTotal = 10;
        filters.dueOnly = true;
        // The returned futures are dropped on purpose. The request has to go out even if nobody
        // holds on to the result.
        switch (which) {
        case 0: service.nextInvoiceNo(); break;
        case 1: service.customers(); break;
        case 2: service.detail(41); break;
        case 3: service.list(SaleFilters{}, 100); break;
        case 4: service.list(filters, 0); break;
        case 5: service.summary(filters); break;
        case 6: service.exportAll(SaleFilters{}); break;
        case 7: service.cancel(41); break;
        case 8:
            service.create(QStringLiteral("Walk-in"), QString(), std::nullopt, QStringLiteral("cash"), 56.0, 0.0,
                           {OrderedJson::object({{QStringLiteral("stock_id"), 7}, {QStringLiteral("qty"), 10}})});
            break;
        case 9:
            service.create(QStringLiteral("Ravi"), QStringLiteral("01711111111"), 5, QStringLiteral("credit"), 0.0, 2.5, {});
            break;
        case 10: service.create(QStringLiteral("Ravi"), QString(), 0, QStringLiteral("upi"), 1.0, 0.0, {}); break;
        }
        // The request arrives some time after the call returns. Without this wait first() would be
        // asked of an empty list.
        QVERIFY(backend.waitForRequests(1));
        QCOMPARE(backend.requests().first().path, QStringLiteral("/sales.php"));
        // Compared as bytes, so the key order and the form of whole amounts, such as 10.0, are
        // part of what is checked.
        QCOMPARE(backend.requests().first().body, body);
    }

    // Only the JSON value true counts as success. A refusal uses the backend's message when there
    // is one and "Request failed" otherwise.
    void check_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("failure");
        QTest::newRow("true passes") << QByteArray(R"({"success":true})") << QString();
        QTest::newRow("one refused") << QByteArray(R"({"success":1})") << "Request failed";
        // The text "true" is still a refusal, and the message that came with it is passed on.
        QTest::newRow("text true refused") << QByteArray(R"({"success":"true","message":"odd"})") << "odd";
        QTest::newRow("false with message") << QByteArray(R"({"success":false,"message":"No stock"})") << "No stock";
        QTest::newRow("false without message") << QByteArray(R"({"success":false})") << "Request failed";
        QTest::newRow("missing") << QByteArray(R"({})") << "Request failed";
    }
    void check()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, failure);
        TestEnvironment env;
        FakeBackend backend;
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        backend.on("POST", QStringLiteral("/sales.php"), FakeBackend::Reply::json(answer));
        // The service is a temporary, gone before the answer arrives, so a pending request must
        // not depend on the object that started it.
        const auto f = SalesService().customers();
        QVERIFY(waitFor(f));
        QCOMPARE(f.isFailed(), !failure.isEmpty());
        if (f.isFailed()) {
            QCOMPARE(f.error().message, failure);
            // The refusal is read from the body of an answered request, so there is no HTTP status
            // to report with it.
            QVERIFY(!f.error().statusCode.has_value());
        } else {
            // A successful answer without a customers key reads as an empty list, not as a
            // failure.
            QVERIFY(f.value().isEmpty());
        }
    }

    // Each answer is queued just before the call meant to use it, and that call is awaited before
    // the next one is queued, so answers and requests stay paired.
    void customersAndDetail_readTheAnswer()
    {
        TestEnvironment env;
        FakeBackend backend;
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        SalesService service;
        // An entry that is not an object is skipped: "x" drops out of three entries, which leaves
        // Ravi at 0 and Asha at 1.
        backend.queue("POST", QStringLiteral("/sales.php"),
                      FakeBackend::Reply::json(QByteArray(
                          R"({"success":true,"customers":[{"name":"Ravi","phone":"017","bills":3},"x",{"name":"Asha"}]})")));
        const auto customers = service.customers();
        QVERIFY(waitFor(customers));
        QCOMPARE(customers.value().size(), 2);
        QCOMPARE(customers.value().at(1).name, QStringLiteral("Asha"));

        // The null among the items is skipped in the same way, so two of the three remain.
        backend.queue("POST", QStringLiteral("/sales.php"),
                      FakeBackend::Reply::json(QByteArray(
                          R"({"success":true,"invoice":{"invoice_id":41,"invoice_no":"S-41","grand_total":56},)"
                          R"("items":[{"item_name":"Paracip","qty_tabs":10},null,{"item_name":"Zinc"}]})")));
        const auto detail = service.detail(41);
        QVERIFY(waitFor(detail));
        QCOMPARE(detail.value().first.invoiceNo, QStringLiteral("S-41"));
        QCOMPARE(detail.value().second.size(), 2);
        QCOMPARE(detail.value().second.first().qtyTabs, 10);

        // A detail without its invoice has nothing to show, so this fails, unlike a customer
        // answer that lacks its list.
        backend.queue("POST", QStringLiteral("/sales.php"), FakeBackend::Reply::json(QByteArray(R"({"success":true})")));
        const auto noInvoice = service.detail(41);
        QVERIFY(waitFor(noInvoice));
        QVERIFY(noInvoice.isFailed());

        // The invoice number is a JSON number where text is expected. One such bill makes the
        // whole list fail instead of being skipped or converted.
        backend.queue("POST", QStringLiteral("/sales.php"),
                      FakeBackend::Reply::json(QByteArray(R"({"success":true,"invoices":[{"invoice_no":17}]})")));
        const auto wrongKind = service.list(SaleFilters{}, 0);
        QVERIFY(waitFor(wrongKind));
        QVERIFY(wrongKind.isFailed());
        // A type error, not a backend failure: no message of its own, so each
        // caller shows its fallback text.
        QVERIFY(wrongKind.error().message.isEmpty());
        QVERIFY(!wrongKind.error().statusCode);
        QVERIFY(noInvoice.error().message.isEmpty());

        // The amount has the right type but lies outside the accepted range, which counts as an
        // invalid answer too and leaves the message empty.
        backend.queue("POST", QStringLiteral("/sales.php"),
                      FakeBackend::Reply::json(QByteArray(R"({"success":true,"invoices":[{"grand_total":1e13}]})")));
        const auto outOfRange = service.exportAll(SaleFilters{});
        QVERIFY(waitFor(outOfRange));
        QVERIFY(outOfRange.isFailed());
        QVERIFY(outOfRange.error().message.isEmpty());

        backend.queue("POST", QStringLiteral("/sales.php"),
                      FakeBackend::Reply::json(QByteArray(R"({"success":true,"invoice_no":"S-42"})")));
        const auto next = service.nextInvoiceNo();
        QVERIFY(waitFor(next));
        QCOMPARE(next.value(), QStringLiteral("S-42"));
    }

    // An invoice number must be JSON text of 1 to 32 characters without control, direction or
    // broken characters. Anything else is refused whole, not trimmed or repaired.
    void nextInvoiceNo_readsPrintableTextOnly_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("number"); // empty: an invalid answer
        QTest::newRow("text") << QByteArray(R"({"success":true,"invoice_no":"S-42"})") << "S-42";
        // The escaped sign takes two UTF-16 units, so the text is 33 units long but only 32
        // characters. A limit based on QString::size() would wrongly refuse it.
        QTest::newRow("32 characters, a sign beyond the BMP counted once")
            << "{\"success\":true,\"invoice_no\":\"\\ud83d\\udc8a" + QByteArray(31, '1') + "\"}"
            << QStringLiteral("\U0001F48A") + QString(31, u'1');
        QTest::newRow("33 characters") << "{\"success\":true,\"invoice_no\":\"" + QByteArray(33, '1') + "\"}" << "";
        QTest::newRow("a number") << QByteArray(R"({"success":true,"invoice_no":1e308})") << "";
        // Even a plain 42 is refused, because numbers are not turned into text.
        QTest::newRow("a whole number") << QByteArray(R"({"success":true,"invoice_no":42})") << "";
        QTest::newRow("empty") << QByteArray(R"({"success":true,"invoice_no":""})") << "";
        QTest::newRow("missing") << QByteArray(R"({"success":true})") << "";
        // In the raw literal the escape reaches the JSON parser as written, so the NUL appears
        // only in the decoded text.
        QTest::newRow("a NUL inside") << QByteArray(R"({"success":true,"invoice_no":"a\u0000b"})") << "";
        QTest::newRow("a tab inside") << QByteArray(R"({"success":true,"invoice_no":"S\t42"})") << "";
        // The character is invisible but changes the direction in which the text after it is laid
        // out, so the number could be displayed differently from what is stored.
        QTest::newRow("a direction isolate") << QByteArray(R"({"success":true,"invoice_no":"\u2067S-42"})") << "";
        // Half of a surrogate pair stands for no character and could not be encoded again
        // correctly.
        QTest::newRow("an unpaired surrogate") << QByteArray(R"({"success":true,"invoice_no":"S\ud83d"})") << "";
    }
    void nextInvoiceNo_readsPrintableTextOnly()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, number);
        TestEnvironment env;
        FakeBackend backend;
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        backend.on("POST", QStringLiteral("/sales.php"), FakeBackend::Reply::json(answer));
        const auto next = SalesService().nextInvoiceNo();
        QVERIFY(waitFor(next));
        // An empty number in the table marks an answer that must fail, so success and failure
        // share one table.
        QCOMPARE(next.isFailed(), number.isEmpty());
        if (next.isFailed())
            QVERIFY(next.error().message.isEmpty()); // the caller's own failure
        else
            QCOMPARE(next.value(), number);
    }

    // A bill listed twice would count and sum twice in the history and its export.
    void billLists_refuseABillListedTwice_data()
    {
        QTest::addColumn<QByteArray>("invoices");
        QTest::addColumn<int>("count"); // -1: an invalid answer
        QTest::newRow("distinct") << QByteArray(R"([{"invoice_id":1},{"invoice_id":2}])") << 2;
        // The repeated bill is not next to its first entry, so comparing neighbours would miss it.
        QTest::newRow("one twice") << QByteArray(R"([{"invoice_id":1},{"invoice_id":2},{"invoice_id":1}])") << -1;
        // Bills without an id are not taken as copies of each other, although both lack the same
        // key.
        QTest::newRow("bills without ids") << QByteArray(R"([{"invoice_no":"A"},{"invoice_no":"B"}])") << 2;
    }
    void billLists_refuseABillListedTwice()
    {
        QFETCH(QByteArray, invoices);
        QFETCH(int, count);
        TestEnvironment env;
        FakeBackend backend;
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        backend.on("POST", QStringLiteral("/sales.php"),
                   FakeBackend::Reply::json(R"({"success":true,"invoices":)" + invoices + "}"));
        // Both calls are started before the loop body runs, so the one standing answer serves two
        // requests. The paged list and the export must apply the same rule.
        for (const auto &f : {SalesService().list(SaleFilters{}, 0), SalesService().exportAll(SaleFilters{})}) {
            QVERIFY(waitFor(f));
            QCOMPARE(f.isFailed(), count < 0);
            if (!f.isFailed())
                QCOMPARE(f.value().size(), count);
        }
    }
};

// Here too a QCoreApplication is enough; the event loop it supports is what carries the network
// replies.
QTEST_GUILESS_MAIN(TestSalesService)
#include "test_sales_service.moc"
