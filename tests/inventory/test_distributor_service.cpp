/*
 * Checks what the distributor and purchase return services post and how they turn the backend's
 * answers into values or errors. A test registers a JSON reply on a fake backend, calls a service
 * method, lets settle run the returned future to its end, and compares the recorded body and the
 * outcome. Answers are read by mixed rules: some numbers may come as text and list entries that
 * are no objects are skipped, while a text field holding a number or an amount out of range fails
 * the whole answer.
 */
#include "api_service.h"
#include "backend_test_support.h"
#include "distributor_service.h"
#include "fake_backend.h"
#include "return_service.h"
#include "test_platform.h"

#include <QTest>

using Reply = FakeBackend::Reply;

class TestDistributorService : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
    }
    void cleanup()
    {
        backend.reset();
        env.reset();
    }

    void list_readsLenientNumbersAndStrictTexts()
    {
        // Of the three elements the bare 4 is skipped, which leaves two. In the first, "7",
        // "1250.50" and "3" are read as numbers and the null name as an empty text. In the second,
        // the id 2.5 and the bills true are no whole numbers and become 0 without failing the
        // list.
        backend->on("POST", "/distributors.php",
            Reply::json(QByteArray(R"({"success":true,"distributors":[{"distributor_id":"7","name":null,)"
                                   R"("phone":"98","due":"1250.50","paid":300,"bills":"3","purchased":9},)"
                                   R"(4,{"distributor_id":2.5,"name":"Sun","bills":true}]})")));
        // The service is a temporary that is gone after this statement, so the call in flight must
        // not depend on it.
        auto f = DistributorService().list();
        QVERIFY(settle(f));
        QCOMPARE(backend->lastRequest().body, QByteArray(R"({"action":"list"})"));
        QVERIFY(!f.isFailed());
        const auto list = f.value();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].id, 7);
        QCOMPARE(list[0].name, QString());
        QCOMPARE(list[0].phone, QStringLiteral("98"));
        QCOMPARE(list[0].address, QString());
        QCOMPARE(list[0].due, 1250.5);
        QCOMPARE(list[0].paid, 300.0);
        QCOMPARE(list[0].bills, 3);
        QCOMPARE(list[1].id, 0);
        QCOMPARE(list[1].name, QStringLiteral("Sun"));
        QCOMPARE(list[1].bills, 0);
    }

    void list_failures_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error"); // empty: an empty list
        // A success without a list, or with null for it, counts as an empty list and not as a
        // failure.
        QTest::newRow("no distributors key") << QByteArray(R"({"success":true})") << "";
        QTest::newRow("distributors null") << QByteArray(R"({"success":true,"distributors":null})") << "";
        QTest::newRow("false without message") << QByteArray(R"({"success":false})") << "Request failed";
        QTest::newRow("false with null message")
            << QByteArray(R"({"success":false,"message":null})") << "Request failed";
        QTest::newRow("false with message")
            << QByteArray(R"({"success":false,"message":"Not allowed"})") << "Not allowed";
        // Success has to be the JSON value true; the text "true" counts as a refusal, here without
        // a message.
        QTest::newRow("success as text") << QByteArray(R"({"success":"true","distributors":[]})") << "Request failed";
        // A message that is no text makes the answer itself malformed, so the fallback for a
        // refusal is not used.
        QTest::newRow("numeric message is malformed")
            << QByteArray(R"({"success":false,"message":3})") << "Invalid response from server";
        QTest::newRow("list as text") << QByteArray(R"({"success":true,"distributors":"x"})")
                                      << "Invalid response from server";
        QTest::newRow("negative bill count fails the list")
            << QByteArray(R"({"success":true,"distributors":[{"name":"A","bills":-1}]})")
            << "Invalid response from server";
        QTest::newRow("due past 10^12 rupees fails the list")
            << QByteArray(R"({"success":true,"distributors":[{"name":"A","due":1e13}]})")
            << "Invalid response from server";
        // The first entry is good, yet the second takes the whole list down. Elements that are no
        // objects are skipped, but a wrongly typed name inside an object is not.
        QTest::newRow("numeric name fails the list")
            << QByteArray(R"({"success":true,"distributors":[{"name":"A"},{"name":5}]})")
            << "Invalid response from server";
    }
    void list_failures()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        backend->on("POST", "/distributors.php", Reply::json(answer));
        auto f = DistributorService().list();
        QVERIFY(settle(f));
        // One column says both whether the call fails and with what text: an empty error means it
        // must succeed.
        QCOMPARE(f.isFailed(), !error.isEmpty());
        if (f.isFailed()) {
            QCOMPARE(f.error().message, error);
            QCOMPARE(f.error().statusCode, std::optional<int>());
        } else {
            QVERIFY(f.value().isEmpty());
        }
    }

    void ensure_readsIdAndKeptName_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // Rows that expect an error fill id and name with 0 and an empty text, which the test then
        // does not compare.
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        // The fraction is cut, not rounded: 12.9 gives 12. With no name in the answer the result
        // keeps the one that was sent, spaces included.
        QTest::newRow("12.9 without name") << QByteArray(R"({"success":true,"distributor_id":12.9})") << 12 << " Sun "
                                           << "";
        QTest::newRow("backend's name") << QByteArray(R"({"success":true,"distributor_id":4,"name":"SUN PHARMA"})") << 4
                                        << "SUN PHARMA"
                                        << "";
        // A missing id is read as 0 and is no failure, unlike the ids of a wrong kind or range
        // below.
        QTest::newRow("missing id") << QByteArray(R"({"success":true})") << 0 << " Sun "
                                    << "";
        QTest::newRow("non-text name") << QByteArray(R"({"success":true,"distributor_id":4,"name":5})") << 4 << " Sun "
                                       << "";
        // Stricter than the list, which reads the id "7" as 7.
        QTest::newRow("id as text is malformed") << QByteArray(R"({"success":true,"distributor_id":"4"})") << 0 << ""
                                                 << "Invalid response from server";
        // 1e40 is far beyond what an int can hold, so it is refused rather than converted.
        QTest::newRow("huge id is malformed") << QByteArray(R"({"success":true,"distributor_id":1e40})") << 0 << ""
                                              << "Invalid response from server";
        QTest::newRow("negative id is no new id") << QByteArray(R"({"success":true,"distributor_id":-7})") << 0 << ""
                                                  << "Invalid response from server";
        QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Name taken"})") << 0 << ""
                                 << "Name taken";
    }
    void ensure_readsIdAndKeptName()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(QString, error);
        backend->on("POST", "/distributors.php", Reply::json(answer));
        auto f = DistributorService().ensure(QStringLiteral(" Sun "));
        QVERIFY(settle(f));
        // ensure trims nothing and, called without a phone, still sends the key with an empty
        // text.
        QCOMPARE(backend->lastRequest().body, QByteArray(R"({"action":"ensure","name":" Sun ","phone":""})"));
        QCOMPARE(f.isFailed(), !error.isEmpty());
        if (f.isFailed()) {
            QCOMPARE(f.error().message, error);
        } else {
            QCOMPARE(f.value().id, id);
            QCOMPARE(f.value().name, name);
        }
    }

    void actions_sendTheirBodiesInOrder_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("body");
        // The bodies are compared as bytes, so both the key order and the way numbers are written
        // are fixed. The empty phone stays in the body.
        QTest::newRow("add") << "add" << QByteArray(R"({"action":"add","name":"Sun","phone":"","address":"Pune"})");
        QTest::newRow("update")
            << "update"
            << QByteArray(R"({"action":"update","distributor_id":9,"name":"Sun","phone":"","address":"Pune"})");
        QTest::newRow("delete") << "delete" << QByteArray(R"({"action":"delete","distributor_id":9})");
        // The 500 passed to pay is written as 500.0, while 1250.5 in the next row keeps its one
        // decimal.
        QTest::newRow("pay, everything") << "pay full"
                                         << QByteArray(R"({"action":"pay","distributor_id":9,"amount":500.0,)"
                                                       R"("pay_date":"2025-04-07","method":"upi","note":"April"})");
        // pay leaves out an empty date or note, whereas add and update send their empty texts.
        QTest::newRow("pay without date and note")
            << "pay bare" << QByteArray(R"({"action":"pay","distributor_id":9,"amount":1250.5,"method":"cash"})");
        QTest::newRow("purchases") << "purchases" << QByteArray(R"({"action":"purchases","distributor_id":9})");
        QTest::newRow("ledger") << "ledger" << QByteArray(R"({"action":"ledger","distributor_id":9})");
    }
    void actions_sendTheirBodiesInOrder()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, body);
        // One answer serves all the operations: add reads distributor_id, purchases reads bills
        // and ledger gives back an object that holds totals.
        backend->on("POST", "/distributors.php",
            Reply::json(QByteArray(R"({"success":true,"distributor_id":31,"bills":[1,{"total":5},{"total":6}],)"
                                   R"("totals":{"due":10}})")));
        DistributorService s;
        bool finished = false;
        if (operation == QLatin1String("add")) {
            auto f = s.add(QStringLiteral("Sun"), QString(), QStringLiteral("Pune"));
            QVERIFY(settle(f));
            QCOMPARE(f.value(), 31);
            finished = true;
        } else if (operation == QLatin1String("update")) {
            auto f = s.update(9, QStringLiteral("Sun"), QString(), QStringLiteral("Pune"));
            // Update, delete and pay have no value to check here, so finished records that the
            // call settled without an error.
            finished = settle(f) && !f.isFailed();
        } else if (operation == QLatin1String("delete")) {
            auto f = s.remove(9);
            finished = settle(f) && !f.isFailed();
        } else if (operation == QLatin1String("pay full")) {
            auto f = s.pay(9, 500, QStringLiteral("2025-04-07"), QStringLiteral("upi"), QStringLiteral("April"));
            finished = settle(f) && !f.isFailed();
        } else if (operation == QLatin1String("pay bare")) {
            auto f = s.pay(9, 1250.5, QString(), QStringLiteral("cash"), QString());
            finished = settle(f) && !f.isFailed();
        } else if (operation == QLatin1String("purchases")) {
            auto f = s.purchases(9);
            QVERIFY(settle(f));
            QCOMPARE(f.value().size(), 2); // the number entry is skipped
            // From 1, {5} and {6} the bare number drops out, so index 1 is the entry with total 6.
            QCOMPARE(f.value().at(1).value(QStringLiteral("total")).toInt(), 6);
            finished = true;
        } else {
            // Any operation name not matched above ends up here, so a new row needs its own
            // branch.
            auto f = s.ledger(9);
            QVERIFY(settle(f));
            QCOMPARE(f.value().value(QStringLiteral("totals")).toObject().value(QStringLiteral("due")).toInt(), 10);
            finished = true;
        }
        QVERIFY(finished);
        QCOMPARE(backend->requests().size(), 1);
        QCOMPARE(backend->lastRequest().body, body);
    }

    void pay_refusesAnAmountThatIsNoNumber()
    {
        // JSON has no way to write infinity. The error comes back through the future like any
        // other, and nothing is posted.
        auto f = DistributorService().pay(9, qInf(), QString(), QStringLiteral("cash"), QString());
        QVERIFY(settle(f));
        QVERIFY(f.isFailed());
        QTest::qWait(50);
        QVERIFY(backend->requests().isEmpty());
    }

    void returns_listAndCreate()
    {
        // The "x" is skipped, so one return is left. Its qty "12" and amount "54" are read from
        // text, and the null batch number stays an empty optional instead of becoming an empty
        // text.
        backend->on("POST", "/purchase_returns.php",
            Reply::json(QByteArray(R"({"success":true,"returns":[{"return_id":1,"distributor_name":"Sun",)"
                                   R"("item_name":"Dolo","batch_number":null,"qty":"12","rate":4.5,)"
                                   R"("amount":"54","reason":"expired","return_date":"2025-03-01"},"x"]})")));
        auto list = ReturnService().list();
        QVERIFY(settle(list));
        QCOMPARE(backend->lastRequest().body, QByteArray(R"({"action":"list"})"));
        QCOMPARE(list.value().size(), 1);
        const PurchaseReturn r = list.value().first();
        QCOMPARE(r.distributorName, QStringLiteral("Sun"));
        QCOMPARE(r.batchNumber, std::optional<QString>());
        QCOMPARE(r.qty, 12);
        QCOMPARE(r.rate, 4.5);
        QCOMPARE(r.amount, 54.0);
        QCOMPARE(r.reason, QStringLiteral("expired"));
        QCOMPARE(r.returnDate, std::optional<QString>(QStringLiteral("2025-03-01")));

        // Takes the place of the list answer on the same path for the calls that follow.
        backend->on("POST", "/purchase_returns.php", Reply::json(QByteArray(R"({"success":true,"amount":1200})")));
        auto created = ReturnService().create(5, 25, QStringLiteral("damaged"), QStringLiteral("2025-04-07"));
        QVERIFY(settle(created));
        QCOMPARE(backend->lastRequest().body,
            QByteArray(R"({"action":"create","stock_id":5,"qty":25,"reason":"damaged","return_date":"2025-04-07"})"));
        QCOMPARE(created.value().value(QStringLiteral("amount")).toInt(), 1200);

        // An empty date leaves return_date out of the body altogether.
        auto undated = ReturnService().create(5, 1, QStringLiteral("other"), QString());
        QVERIFY(settle(undated));
        QCOMPARE(
            backend->lastRequest().body, QByteArray(R"({"action":"create","stock_id":5,"qty":1,"reason":"other"})"));
    }

    void returns_failures_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        QTest::newRow("false without message") << QByteArray(R"({"success":false})") << "Request failed";
        QTest::newRow("false with message")
            << QByteArray(R"({"success":false,"message":"Batch gone"})") << "Batch gone";
        QTest::newRow("returns as object")
            << QByteArray(R"({"success":true,"returns":{}})") << "Invalid response from server";
        QTest::newRow("numeric reason") << QByteArray(R"({"success":true,"returns":[{"reason":1}]})")
                                        << "Invalid response from server";
        // This is the lowest 32-bit int, so it fits the type and is refused for its sign.
        QTest::newRow("negative quantity")
            << QByteArray(R"({"success":true,"returns":[{"qty":-2147483648}]})") << "Invalid response from server";
    }
    void returns_failures()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        backend->on("POST", "/purchase_returns.php", Reply::json(answer));
        auto f = ReturnService().list();
        QVERIFY(settle(f));
        QVERIFY(f.isFailed());
        QCOMPARE(f.error().message, error);
    }
};

// The services need an event loop but no widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestDistributorService)
#include "test_distributor_service.moc"
