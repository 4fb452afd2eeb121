/*
 * Calls InventoryService and StockActionService against a fake HTTP backend and checks both sides
 * of the exchange: the raw query or body that was sent, and the value or error that the future
 * carries. A test first registers a reply for a method and path, then makes the call, waits with
 * settle and compares. Requests reach the backend because init points the shared ApiService at it.
 * In the tables, an empty error text means that the call is expected to succeed.
 */
#include "api_service.h"
#include "backend_test_support.h"
#include "fake_backend.h"
#include "inventory_service.h"
#include "stock_action_service.h"
#include "stock_reading.h"
#include "test_platform.h"

#include <QTest>

using Reply = FakeBackend::Reply;

// A slot ending in _data fills the table for the slot of the same name. QtTest runs init, the test
// and cleanup again for each row, so rows share neither replies nor recorded requests.
class TestInventoryService : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Declared after env, so it is also destroyed before it, in the same order as in cleanup.
    std::unique_ptr<FakeBackend> backend;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        // ApiService is a shared instance that outlives a single test, so it must be pointed at
        // the new backend each time.
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
    }
    void cleanup()
    {
        // The backend goes first, while the environment it was created in still exists.
        backend.reset();
        env.reset();
    }

    // Arguments that are empty or not set are left out of the query. The ones given follow the
    // action in a fixed order: search, filter, within_days.
    void fetchStock_sendsOnlyTheGivenParameters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("withinDays"); // -1: none
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("no arguments") << ""
                                      << "" << -1 << QByteArray("action=stock_list");
        QTest::newRow("search only") << ""
                                     << "dolo" << -1 << QByteArray("action=stock_list&search=dolo");
        // The plus sign and the ampersand must be encoded: a bare plus can be read as a blank, and
        // a bare ampersand would end the search value after "a+b ".
        QTest::newRow("search is fully encoded")
            << ""
            << "a+b & c" << -1 << QByteArray("action=stock_list&search=a%2Bb%20%26%20c");
        QTest::newRow("expiring within 30")
            << "expiring"
            << "" << 30 << QByteArray("action=stock_list&filter=expiring&within_days=30");
        // Zero days is a real value and is sent; only an unset number leaves the parameter out.
        QTest::newRow("all three") << "expiring"
                                   << "x" << 0
                                   << QByteArray("action=stock_list&search=x&filter=expiring&within_days=0");
    }
    void fetchStock_sendsOnlyTheGivenParameters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, search);
        QFETCH(int, withinDays);
        QFETCH(QByteArray, query);
        backend->on("GET", "/bulk_inventory.php", Reply::json(QByteArray(R"({"success":true,"items":[]})")));
        // The int column cannot hold "not set", so -1 is turned into an empty optional here.
        auto f = InventoryService().fetchStock(
            filter, search, withinDays < 0 ? std::nullopt : std::optional<int>(withinDays));
        QVERIFY(settle(f));
        QVERIFY(!f.isFailed());
        // lastRequest alone would not show a request that was sent twice.
        QCOMPARE(backend->requests().size(), 1);
        QCOMPARE(backend->requests().first().method, QByteArray("GET"));
        QCOMPARE(backend->lastRequest().rawQuery, query);
    }

    // One bad batch makes the whole list fail, whereas an element that is no object is just
    // skipped.
    void fetchStock_readsItemsOrTheFailure_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("error"); // empty: no failure
        // The stock id may come as a number or as text; only the bare 5 is dropped, which leaves
        // two.
        QTest::newRow("two objects, a number skipped")
            << QByteArray(R"({"items":[{"stock_id":1},5,{"stock_id":"2"}]})") << 2 << "";
        // Must be a failure: read as an empty list, it would look as if there were no stock.
        QTest::newRow("a refusal is no empty stock")
            << QByteArray(R"({"success":false,"message":"Session expired"})") << 0 << "Session expired";
        QTest::newRow("a refusal beside items")
            << QByteArray(R"({"success":false,"message":"No access","items":[{"stock_id":1}]})") << 0 << "No access";
        // Only a real true counts as success. The text "true" is treated as a refusal, although
        // items are there, and the message becomes the error.
        QTest::newRow("success as text") << QByteArray(R"({"success":"true","message":"odd","items":[]})") << 0
                                         << "odd";
        // An explicit success may leave the items out and gives an empty list. The next row has
        // neither success nor items, and there the fixed text is used instead of the answer's
        // message.
        QTest::newRow("success without items is no stock") << QByteArray(R"({"success":true})") << 0 << "";
        QTest::newRow("items missing") << QByteArray(R"({"message":"x"})") << 0 << "Invalid response from server";
        QTest::newRow("items null") << QByteArray(R"({"items":null})") << 0 << "Invalid response from server";
        // 3 and "3" are the same id once read. The duplicate refuses the whole answer instead of
        // being dropped.
        QTest::newRow("a stock id twice") << QByteArray(R"({"items":[{"stock_id":3},{"stock_id":2},{"stock_id":"3"}]})")
                                          << 0 << "Invalid response from server";
        QTest::newRow("items of the wrong kind")
            << QByteArray(R"({"items":"none"})") << 0 << "Invalid response from server";
        QTest::newRow("negative stock is shown as it is")
            << QByteArray(R"({"items":[{"stock_id":1,"current_quantity":-25}]})") << 1 << "";
        // The smallest int has no positive counterpart in int, so it is refused, although other
        // negative quantities such as -25 pass. The sound first batch does not save the answer.
        QTest::newRow("quantity at the int minimum")
            << QByteArray(R"({"items":[{"stock_id":1},{"stock_id":2,"current_quantity":-2147483648}]})") << 0
            << "Invalid response from server";
        // A finite number in JSON, but far outside what an int can hold.
        QTest::newRow("quantity of 1e300 tabs") << QByteArray(R"({"items":[{"stock_id":1,"current_quantity":1e300}]})")
                                                << 0 << "Invalid response from server";
        QTest::newRow("negative stock id")
            << QByteArray(R"({"items":[{"stock_id":-7}]})") << 0 << "Invalid response from server";
        // The price comes as text and is still checked as a number: 2e12 is above the limit of
        // 1e12.
        QTest::newRow("price past 10^12 rupees")
            << QByteArray(R"({"items":[{"stock_id":1,"sales_price":"2e12"}]})") << 0 << "Invalid response from server";
    }
    void fetchStock_readsItemsOrTheFailure()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, count);
        QFETCH(QString, error);
        backend->on("GET", "/bulk_inventory.php", Reply::json(answer));
        // The temporary service is gone at the end of this statement, before the reply is in, so
        // the future must be able to settle without it.
        auto f = InventoryService().fetchStock();
        QVERIFY(settle(f));
        // The failure state is compared first, because the count says nothing about a row that
        // expects an error.
        QCOMPARE(f.isFailed(), !error.isEmpty());
        if (f.isFailed())
            QCOMPARE(f.error().message, error);
        else
            QCOMPARE(f.value().size(), count);
    }

    // The stock list is read from the answer's text where it can be: however
    // the answer comes, it reads as the parsed answer reads it.
    void fetchStock_readsAsTheParsedAnswer_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("firstName");
        // The bytes C3 A9 and E2 82 B9 are the UTF-8 forms of the accented e and the rupee sign.
        // The second batch holds a nested object, so the list is more than flat fields.
        const QByteArray list
            = "{\"items\":[{\"stock_id\":1,\"item_name\":\"Caf\xC3\xA9 \xE2\x82\xB9\",\"sales_price\":\"12.50\"},"
              "{\"stock_id\":2,\"location\":{\"rack\":\"A\"}}]}";
        const QString name = QStringLiteral("Caf\u00e9 \u20b9");
        QTest::newRow("JSON") << QByteArray("application/json") << list << name;
        // The three bytes in front of the list must neither stop the reading nor end up in the
        // name.
        QTest::newRow("byte-order mark first") << QByteArray("application/json") << "\xEF\xBB\xBF" + list << name;
        QTest::newRow("UTF-8 page") << QByteArray("text/html; charset=UTF-8") << list << name;
        // No charset is named and the single byte E9 is not valid UTF-8 here, so it has to be read
        // as Latin-1.
        QTest::newRow("Latin-1 page") << QByteArray("text/html")
                                      << QByteArray("{\"items\":[{\"stock_id\":1,\"item_name\":\"Caf\xE9\"}]}")
                                      << QStringLiteral("Caf\u00e9");
        // Both values are the same, so this row does not settle which of two different ones would
        // win.
        QTest::newRow("a field twice") << QByteArray("application/json")
                                       << QByteArray("{\"items\":[{\"item_name\":\"A\",\"item_name\":\"A\"}]}")
                                       << QStringLiteral("A");
    }
    void fetchStock_readsAsTheParsedAnswer()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, firstName);
        // Filled field by field, because the rows need their own content type and exact bytes.
        Reply reply;
        reply.contentType = contentType;
        reply.body = body;
        backend->on("GET", "/bulk_inventory.php", reply);
        auto f = InventoryService().fetchStock();
        QVERIFY(settle(f));
        QVERIFY(!f.isFailed());
        const auto parsed = parsedStockReading(body, contentType);
        // The reading is a variant that can hold something other than a list; std::get would throw
        // in that case.
        QVERIFY(std::holds_alternative<QList<StockBatch>>(parsed));
        // Two empty lists would compare as equal, and first() below needs an element.
        QVERIFY(!f.value().isEmpty());
        compareBatches(f.value(), std::get<QList<StockBatch>>(parsed));
        // The name is also checked against a written-out value, so the test still fails if both
        // readings are wrong in the same way.
        QCOMPARE(f.value().first().itemName(), firstName);
    }

    // These three lists need a real true in "success". A refusal gives the answer's message or,
    // without a usable one, a text fixed for the operation. An answer with a wrong type or an
    // impossible value gives "Invalid response from server".
    void checkedLists_raiseMessageOrFixedText_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("error");
        // The bills leave an empty search out, unlike the labels further down.
        const QByteArray billsQuery("action=purchase_bills&limit=30");
        QTest::newRow("bills: only success") << "bills" << QByteArray(R"({"success":true})") << billsQuery << 0 << "";
        // The text "x" is no bill and is skipped, so one remains.
        QTest::newRow("bills: list") << "bills" << QByteArray(R"({"success":true,"bills":[{"invoice_no":"A1"},"x"]})")
                                     << billsQuery << 1 << "";
        QTest::newRow("bills: false without message")
            << "bills" << QByteArray(R"({"success":false})") << billsQuery << 0 << "Search failed";
        QTest::newRow("bills: false with message")
            << "bills" << QByteArray(R"({"success":false,"message":"DB down"})") << billsQuery << 0 << "DB down";
        QTest::newRow("bills: success as text is no success")
            << "bills" << QByteArray(R"({"success":"true","bills":[]})") << billsQuery << 0 << "Search failed";
        // A null message counts as missing and leads to the fixed text; the number in the next row
        // counts as a malformed answer.
        QTest::newRow("bills: success 1 is no success")
            << "bills" << QByteArray(R"({"success":1,"message":null})") << billsQuery << 0 << "Search failed";
        QTest::newRow("bills: numeric message is malformed")
            << "bills" << QByteArray(R"({"success":false,"message":5})") << billsQuery << 0
            << "Invalid response from server";
        // Inside the raw string these are JSON escapes, which the JSON parser turns into two
        // direction characters. They show nothing on screen, so the message counts as empty.
        QTest::newRow("bills: message of direction marks only")
            << "bills" << QByteArray(R"({"success":false,"message":"\u202e\u2066"})") << billsQuery << 0
            << "Search failed";
        // The first and third bill agree in number and merchant, which refuses the whole list.
        QTest::newRow("bills: one bill twice")
            << "bills"
            << QByteArray(R"({"success":true,"bills":[{"invoice_no":"A1","merchant_name":"Apex"},)"
                          R"({"invoice_no":"A2","merchant_name":"Apex"},{"invoice_no":"A1","merchant_name":"Apex"}]})")
            << billsQuery << 0 << "Invalid response from server";
        // The number alone does not make a duplicate: A1 from Apex and A1 from Zen both stay.
        QTest::newRow("bills: one number from two merchants")
            << "bills"
            << QByteArray(R"({"success":true,"bills":[{"invoice_no":"A1","merchant_name":"Apex"},)"
                          R"({"invoice_no":"A1","merchant_name":"Zen"}]})")
            << billsQuery << 2 << "";
        QTest::newRow("bills: bills as text is malformed") << "bills" << QByteArray(R"({"success":true,"bills":"x"})")
                                                           << billsQuery << 0 << "Invalid response from server";
        // Both names are sent even when empty, so the query has the same form in each of the item
        // rows.
        const QByteArray itemsQuery("action=purchase_bill_items&invoice_no=&merchant_name=");
        // Two items without any fields are both kept; they do not count as duplicates of each
        // other.
        QTest::newRow("bill items: empty names still sent")
            << "items" << QByteArray(R"({"success":true,"items":[{},{}]})") << itemsQuery << 2 << "";
        // Unlike a stock quantity, a quantity on a bill must not be negative, and one such line
        // refuses the good one too.
        QTest::newRow("bill items: negative quantity")
            << "items" << QByteArray(R"({"success":true,"items":[{"qty":5},{"qty":-2}]})") << itemsQuery << 0
            << "Invalid response from server";
        QTest::newRow("bill items: rate past 10^12")
            << "items" << QByteArray(R"({"success":true,"items":[{"rate":1e15}]})") << itemsQuery << 0
            << "Invalid response from server";
        QTest::newRow("bills: negative strips") << "bills" << QByteArray(R"({"success":true,"bills":[{"strips":-1}]})")
                                                << billsQuery << 0 << "Invalid response from server";
        QTest::newRow("bill items: fixed text")
            << "items" << QByteArray(R"({"success":false})") << itemsQuery << 0 << "Could not load bill items";
        const QByteArray labelsQuery("action=barcode_labels&search=");
        QTest::newRow("labels: search always sent")
            << "labels" << QByteArray(R"({"success":true,"items":[{"stock_id":3}]})") << labelsQuery << 1 << "";
        QTest::newRow("labels: fixed text")
            << "labels" << QByteArray(R"({"success":false})") << labelsQuery << 0 << "Search failed";
    }
    // The three futures may carry different value types, so each branch copies its outcome into
    // failed, message and size, and the checks are written once below. The value is read only
    // after a success and the error only after a failure.
    void checkedLists_raiseMessageOrFixedText()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, query);
        QFETCH(int, count);
        QFETCH(QString, error);
        backend->on("GET", "/bulk_inventory.php", Reply::json(answer));
        InventoryService service;
        bool failed = false;
        QString message;
        // No row expects -1, so a size that was never set cannot pass as a count.
        int size = -1;
        if (operation == QLatin1String("bills")) {
            auto f = service.purchaseBills(QString());
            QVERIFY(settle(f));
            failed = f.isFailed();
            message = failed ? f.error().message : QString();
            size = failed ? -1 : int(f.value().size());
        } else if (operation == QLatin1String("items")) {
            auto f = service.purchaseBillItems(QString(), QString());
            QVERIFY(settle(f));
            failed = f.isFailed();
            message = failed ? f.error().message : QString();
            size = failed ? -1 : int(f.value().size());
        } else {
            auto f = service.barcodeLabels(QString());
            QVERIFY(settle(f));
            failed = f.isFailed();
            message = failed ? f.error().message : QString();
            size = failed ? -1 : int(f.value().size());
        }
        // Checked for the refused answers as well, since the request does not depend on what comes
        // back.
        QCOMPARE(backend->lastRequest().rawQuery, query);
        QCOMPARE(failed, !error.isEmpty());
        QCOMPARE(message, error);
        if (!failed)
            QCOMPARE(size, count);
    }

    // The search goes between action and limit, and its blank is sent as %20, not as a plus.
    void purchaseBills_sendsSearchBeforeLimit()
    {
        backend->on("GET", "/bulk_inventory.php", Reply::json(QByteArray(R"({"success":true,"bills":[]})")));
        auto f = InventoryService().purchaseBills(QStringLiteral("Sun Pharma"));
        QVERIFY(settle(f));
        QCOMPARE(backend->lastRequest().rawQuery, QByteArray("action=purchase_bills&search=Sun%20Pharma&limit=30"));
    }

    // Blanks, tabs and line ends are removed inside the code as well as around it, so "8901", a
    // tab and "234" become 8901234.
    void barcodeLookup_sendsTheCleanedCode()
    {
        // Name, manufacturer and category are nested under "medicine", while batch and expiry
        // stand beside it.
        backend->on("GET", "/bulk_inventory.php",
            Reply::json(QByteArray(R"({"success":true,"found":true,"medicine":{"name":"Dolo 650",)"
                                   R"("manufacturer":"Micro","category":"Tablet"},"batch":"B1",)"
                                   R"("exp":"2028-07-31 00:00:00"})")));
        auto f = InventoryService().barcodeLookup(QStringLiteral("  8901\t234\r\n "));
        QVERIFY(settle(f));
        QCOMPARE(backend->lastRequest().rawQuery, QByteArray("action=barcode_lookup&barcode=8901234"));
        const BarcodeLookupResult r = f.value();
        QVERIFY(r.isMatch());
        QCOMPARE(r.medicineName(), QStringLiteral("Dolo 650"));
        QCOMPARE(r.manufacturer(), QStringLiteral("Micro"));
        QCOMPARE(r.category(), QStringLiteral("Tablet"));
        QCOMPARE(r.batch(), QStringLiteral("B1"));
        // The stored expiry has a time of day; only its date is kept.
        QCOMPARE(r.expiry(), std::optional<QDate>(QDate(2028, 7, 31)));
    }

    // Both fields must be a real true, so a found of 1 is no match. The test reads a value in each
    // row: a lookup without success gives a result that is no match, not an error.
    void barcodeLookup_matchNeedsBothTrueValues_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("match");
        QTest::newRow("both true") << QByteArray(R"({"success":true,"found":true})") << true;
        QTest::newRow("not found") << QByteArray(R"({"success":true,"found":false})") << false;
        QTest::newRow("found as 1") << QByteArray(R"({"success":true,"found":1})") << false;
        QTest::newRow("success false") << QByteArray(R"({"success":false,"found":true})") << false;
    }
    void barcodeLookup_matchNeedsBothTrueValues()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, match);
        backend->on("GET", "/bulk_inventory.php", Reply::json(answer));
        auto f = InventoryService().barcodeLookup(QStringLiteral("123"));
        QVERIFY(settle(f));
        QCOMPARE(f.value().isMatch(), match);
    }

    // The length counts after trimming: "  d  " is five characters long but leaves one, so nothing
    // is sent, while " do " leaves two and is sent as "do".
    void autocomplete_needsTwoCharacters_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("sent"); // empty: no request
        QTest::newRow("one letter between blanks") << "  d  " << QByteArray();
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("two letters") << " do " << QByteArray("action=autocomplete&q=do");
    }
    void autocomplete_needsTwoCharacters()
    {
        QFETCH(QString, query);
        QFETCH(QByteArray, sent);
        // The same reply is registered for the rows without a request, so a call sent by mistake
        // would get suggestions and fail the empty check.
        backend->on("GET", "/bulk_inventory.php",
            Reply::json(QByteArray(R"({"suggestions":[{"name":"Dolo"},"x",{"name":650}]})")));
        auto f = InventoryService().autocomplete(query);
        QVERIFY(settle(f));
        if (sent.isEmpty()) {
            // The future can settle at once when nothing is sent. The pause gives a stray request
            // time to arrive before the list of requests is checked.
            QTest::qWait(50);
            QVERIFY(backend->requests().isEmpty());
            QVERIFY(f.value().isEmpty());
        } else {
            QCOMPARE(backend->lastRequest().rawQuery, sent);
            // The bare "x" is skipped; the numeric name is kept and turned into text.
            QCOMPARE(f.value().size(), 2);
            QCOMPARE(f.value().at(1).name, QStringLiteral("650"));
        }
    }

    // An empty invoice number or date leaves its key out instead of sending an empty text. The
    // bodies are compared byte by byte, which also fixes the key order.
    void quickAdd_bodyKeepsOrderAndLeavesOutEmptyTexts_data()
    {
        QTest::addColumn<QString>("invoiceNo");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("all given")
            << "INV-9"
            << "2025-03-31"
            << QByteArray(R"({"action":"quick_add","items":[{"item_name":"A"}],)"
                          R"("merchant_name":"Sun","purchase_date":"2025-03-31","invoice_no":"INV-9"})");
        QTest::newRow("no invoice number") << ""
                                           << "2025-03-31"
                                           << QByteArray(R"({"action":"quick_add","items":[{"item_name":"A"}],)"
                                                         R"("merchant_name":"Sun","purchase_date":"2025-03-31"})");
        QTest::newRow("no date") << "INV-9"
                                 << ""
                                 << QByteArray(R"({"action":"quick_add","items":[{"item_name":"A"}],)"
                                               R"("merchant_name":"Sun","invoice_no":"INV-9"})");
    }
    void quickAdd_bodyKeepsOrderAndLeavesOutEmptyTexts()
    {
        QFETCH(QString, invoiceNo);
        QFETCH(QString, date);
        QFETCH(QByteArray, body);
        // The reply is a refusal on purpose: quickAdd passes the answer on as it came and does not
        // turn it into a failure.
        backend->on("POST", "/bulk_inventory.php", Reply::json(QByteArray(R"({"success":false,"message":"x"})")));
        // OrderedJson keeps the keys in the order given, which the body comparison relies on.
        // QJsonObject would sort them.
        const QList<OrderedJson> items { OrderedJson::object({ { QStringLiteral("item_name"), "A" } }) };
        auto f = InventoryService().quickAdd(items, invoiceNo, QStringLiteral("Sun"), date);
        QVERIFY(settle(f));
        QVERIFY(!f.isFailed()); // the caller checks "success"
        QCOMPARE(f.value().value(QStringLiteral("message")).toString(), QStringLiteral("x"));
        QCOMPARE(backend->lastRequest().body, body);
    }

    // The original ids, number and merchant go ahead of the new values. The new invoice number is
    // empty here, so the body has orig_invoice_no but no invoice_no.
    void updatePurchaseBill_bodyKeepsOrder()
    {
        backend->on("POST", "/bulk_inventory.php", Reply::json(QByteArray(R"({"success":true})")));
        const QList<OrderedJson> items { OrderedJson::object({ { QStringLiteral("item_name"), "A" } }) };
        // The new number and merchant come before the old ones in the argument list. All four are
        // strings, so a mix-up would compile; only the body check below shows it.
        auto f = InventoryService().updatePurchaseBill(items, QStringLiteral(""), QStringLiteral("Sun"),
            QStringLiteral("OLD-1"), QStringLiteral("Sun Old"), { 11, 12 }, QStringLiteral("2025-04-01"));
        QVERIFY(settle(f));
        QCOMPARE(backend->lastRequest().body,
            QByteArray(R"({"action":"update_purchase_bill","orig_purchase_ids":[11,12],)"
                       R"("orig_invoice_no":"OLD-1","orig_merchant_name":"Sun Old",)"
                       R"("items":[{"item_name":"A"}],"merchant_name":"Sun","purchase_date":"2025-04-01"})"));
    }

    void saveBarcodes_sendsPairsInOrder()
    {
        backend->on("POST", "/bulk_inventory.php", Reply::json(QByteArray(R"({"success":true})")));
        // The ids are not in ascending order, so the body shows that the pairs go out as given and
        // are not sorted.
        auto f = InventoryService().saveBarcodes({ { 345, QStringLiteral("P12-345") }, { 7, QStringLiteral("X") } });
        QVERIFY(settle(f));
        QCOMPARE(backend->lastRequest().body,
            QByteArray(R"({"action":"save_barcode","items":[{"purchase_id":345,"barcode":"P12-345"},)"
                       R"({"purchase_id":7,"barcode":"X"}]})"));
    }

    // Both changes succeed only with a real success in the answer. An empty object is refused too,
    // unlike in fetchStock, which accepts items without a success field.
    void stockChanges_checkSuccess_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        const QByteArray updateBody(
            R"({"action":"update_stock","stock_id":5,"item_name":"Dolo","current_quantity":40})");
        // An empty note is sent as an empty text, while a note that is not set leaves the key out.
        // A counted quantity of 0 is sent like any other count.
        const QByteArray adjustBody(
            R"({"action":"adjust_stock","changes":[{"stock_id":5,"counted_qty":12,)"
            R"("reason":"damaged","note":""},{"stock_id":6,"counted_qty":0,"reason":"Physical count"}]})");
        QTest::newRow("update ok") << "update" << QByteArray(R"({"success":true})") << updateBody << "";
        QTest::newRow("update refused with message")
            << "update" << QByteArray(R"({"success":false,"message":"Batch locked"})") << updateBody << "Batch locked";
        QTest::newRow("update refused without message")
            << "update" << QByteArray(R"({"success":false})") << updateBody << "Request failed";
        QTest::newRow("adjust ok") << "adjust" << QByteArray(R"({"success":true})") << adjustBody << "";
        QTest::newRow("adjust without success") << "adjust" << QByteArray(R"({})") << adjustBody << "Request failed";
    }
    void stockChanges_checkSuccess()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        backend->on("POST", "/stock_actions.php", Reply::json(answer));
        // Both operations return the same kind of future, so it is declared here and the checks
        // below serve both.
        Future<Done> f;
        if (operation == QLatin1String("update")) {
            // The fields carry an action of their own. The expected body has update_stock, first
            // and only once, so the service's action must win over the one passed in.
            OrderedJson fields
                = OrderedJson::object({ { QStringLiteral("stock_id"), 5 }, { QStringLiteral("item_name"), "Dolo" },
                    { QStringLiteral("action"), "drop_all" }, { QStringLiteral("current_quantity"), 40 } });
            f = InventoryService().updateStock(fields);
        } else {
            // The first change has a note that is given but empty, the second has none; the body
            // has to keep the two apart.
            f = InventoryService().adjustStock({ { 5, 12, QStringLiteral("damaged"), QString(QLatin1String("")) },
                { 6, 0, QStringLiteral("Physical count"), std::nullopt } });
        }
        QVERIFY(settle(f));
        QCOMPARE(backend->lastRequest().body, body);
        QCOMPARE(f.isFailed(), !error.isEmpty());
        if (f.isFailed())
            QCOMPARE(f.error().message, error);
    }

    // A missing count reads as 0, a fraction is cut off, so 12.7 gives 12, and a number beyond int
    // is refused.
    void stockActions_readCountsAndCheckSuccess_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("error");
        QTest::newRow("merged 12.7 truncates")
            << "merge" << QByteArray(R"({"success":true,"merged_qty":12.7})") << 12 << "";
        QTest::newRow("merged missing") << "merge" << QByteArray(R"({"success":true})") << 0 << "";
        // A negative merged quantity is passed on as it is, but a negative number of updated
        // entries is refused, see the row with -3.
        QTest::newRow("merged negative") << "merge" << QByteArray(R"({"success":true,"merged_qty":-4})") << -4 << "";
        QTest::newRow("merged huge") << "merge" << QByteArray(R"({"success":true,"merged_qty":1e30})") << 0
                                     << "Invalid response from server";
        QTest::newRow("updated negative")
            << "price" << QByteArray(R"({"success":true,"updated":-3})") << 0 << "Invalid response from server";
        QTest::newRow("merge refused") << "merge" << QByteArray(R"({"success":false,"message":"No"})") << 0 << "No";
        QTest::newRow("merge refused silently")
            << "merge" << QByteArray(R"({"success":false})") << 0 << "Request failed";
        QTest::newRow("updated 3") << "price" << QByteArray(R"({"success":true,"updated":3})") << 3 << "";
        QTest::newRow("updated missing") << "price" << QByteArray(R"({"success":true})") << 0 << "";
        // A text in place of true is a refusal, and without a message the fixed text is used.
        QTest::newRow("price refused") << "price" << QByteArray(R"({"success":"yes"})") << 0 << "Request failed";
    }
    void stockActions_readCountsAndCheckSuccess()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, answer);
        QFETCH(int, result);
        QFETCH(QString, error);
        backend->on("POST", "/stock_actions.php", Reply::json(answer));
        // The price update is the only other operation in the table, so one flag picks the call
        // here and the expected body below.
        const bool merge = operation == QLatin1String("merge");
        // Batch 4 is the one to keep, and 5 and 6 are merged into it; for the price, 5 and 6 are
        // the batches to change.
        auto f
            = merge ? StockActionService().mergeBatches(4, { 5, 6 }) : StockActionService().updatePrice({ 5, 6 }, 120);
        QVERIFY(settle(f));
        // The price was passed as 120 but is written as 120.0, whereas ids stay whole numbers.
        QCOMPARE(backend->lastRequest().body,
            merge ? QByteArray(R"({"action":"merge_batches","keep_stock_id":4,"merge_stock_ids":[5,6]})")
                  : QByteArray(R"({"action":"update_price","stock_ids":[5,6],"mrp":120.0})"));
        QCOMPARE(f.isFailed(), !error.isEmpty());
        if (f.isFailed())
            QCOMPARE(f.error().message, error);
        else
            QCOMPARE(f.value(), result);
    }

    // An HTTP error status must end in a failed future that carries the server's own message
    // together with the status code, so that a caller can tell it from a refusal inside a normal
    // answer.
    void transportFailure_reachesTheCaller()
    {
        backend->on("GET", "/bulk_inventory.php", Reply::json(QByteArray(R"({"message":"Server busy"})"), 503));
        auto f = InventoryService().fetchStock();
        QVERIFY(settle(f));
        QVERIFY(f.isFailed());
        QCOMPARE(f.error().message, QStringLiteral("Server busy"));
        QCOMPARE(f.error().statusCode, std::optional<int>(503));
    }
};

// An event loop without a GUI is enough here, since the tests use only network calls and timers.
QTEST_GUILESS_MAIN(TestInventoryService)
#include "test_inventory_service.moc"
