/*
 * Checks how report answers from the server are turned into records, and how the two providers
 * that hold those records behave when answers fail, arrive late or outlive the session. The reader
 * tests feed raw JSON straight to the fromJson functions, while the provider tests go through
 * ApiService to a fake backend whose replies are queued with chosen delays. Each provider test
 * follows the same path: queue replies, start loads, settle the futures, then compare the held
 * figures, error, loading flag and period. Dates come from a fixed test clock, so every expected
 * range is a literal.
 */
#include "data/business_report_provider.h"
#include "data/report_provider.h"
#include "reports_registration.h"

#include "api_service.h"
#include "app_context.h"
#include "backend_test_support.h"
#include "fake_backend.h"
#include "platform.h"
#include "test_platform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using Reply = FakeBackend::Reply;

// Qt Test stores column values in QVariant, so the optional doctor id must be a known metatype
// before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(std::optional<int>)

namespace
{

// Text that is not valid JSON, or whose top level is not an object, comes back as an empty object.
// A typo in a test row would therefore be read as an answer with no keys rather than reported
// here.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Ids run upward from firstId, so bookings(2, 100) gives 100 and 101. They have to differ within
// one list because the reader refuses a report that repeats a booking id.
QJsonArray bookings(int count, int firstId = 1)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject { { "booking_id", firstId + i }, { "status", "completed" }, { "consultation_fee", 500 },
            { "paid_amount", 200 }, { "booking_date", "2025-06-02" } });
    return list;
}

// The total is passed apart from the row count so that a test can set either. Keep total at or
// above count, since the reader refuses more bookings than a stated total. A distinct firstId
// shows which of two replies ended up in the provider, and delayMs lets a later request be
// answered first.
Reply reportReply(int count, int total, int firstId = 1, int delayMs = 0)
{
    Reply r = Reply::json(QJsonObject { { "success", true }, { "summary", QJsonObject { { "total", total } } },
        { "bookings", bookings(count, firstId) } });
    r.delayMs = delayMs;
    return r;
}

// The bill count doubles as the mark that tells replies apart. The answer carries no invoices, so
// only the summary figures are worth checking after it.
Reply salesReply(int bills, int delayMs = 0)
{
    Reply r = Reply::json(QJsonObject {
        { "success", true }, { "summary", QJsonObject { { "bills", bills }, { "revenue", bills * 100 } } } });
    r.delayMs = delayMs;
    return r;
}

// The message is pasted into the JSON unescaped, so it must not contain quotes or backslashes.
Reply failure(const QByteArray &message, int status, int delayMs = 0)
{
    Reply r = Reply::json(QByteArray(R"({"success":false,"message":")") + message + "\"}", status);
    r.delayMs = delayMs;
    return r;
}

// List order is kept, so comparing the result checks the order of the bookings as well as which
// ones are held.
QList<int> ids(const QList<BookingModel> &list)
{
    QList<int> out;
    for (const BookingModel &b : list)
        out.append(b.bookingId);
    return out;
}

} // namespace

// Qt Test runs init and cleanup around every test function, and around every row of a data-driven
// one, so no queued reply or recorded request carries over to the next case.
class TestReportHolders : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Declared after env, so that default destruction would also release the backend first, the
    // same order cleanup uses.
    std::unique_ptr<FakeBackend> backend;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        // A Tuesday in mid-June. From it the presets give 4 to 10 June for the last 7 days, Monday
        // 2 to Sunday 8 June for last week and 1 to 31 May for last month. Changing this date
        // breaks the literal dates and labels below.
        env->clock.current = QDateTime(QDate(2025, 6, 10), QTime(14, 30));
        backend = std::make_unique<FakeBackend>();
        // The backend must exist by now because its address is known only from the object. Each
        // new backend needs this call again, as ApiService is shared by the whole process.
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
    }
    void cleanup()
    {
        backend.reset();
        env.reset();
    }

    // In rows marked unreadable, the values after the second column are placeholders: reportReader
    // returns before it compares them.
    void reportReader_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("capped");
        QTest::addColumn<bool>("hasSource");

        // The total arrives as the text "3" and is still read as 3. Two bookings are held against
        // it, so the list counts as capped without any flag.
        QTest::newRow("fewer than total is capped")
            << QByteArray(R"({"summary":{"total":"3"},"bookings":[{},{}]})") << true << 2 << 3 << true << false;
        QTest::newRow("whole list, flag false")
            << QByteArray(R"({"summary":{"total":2},"bookings":[{},{}],"list_capped":false})") << true << 2 << 2
            << false << false;
        QTest::newRow("flag only as the JSON true")
            << QByteArray(R"({"summary":{"total":1},"bookings":[{}],"list_capped":1})") << true << 1 << 1 << false
            << false;
        // The flag is enough by itself: there is no summary, so the total is 0, yet the list is
        // capped.
        QTest::newRow("flag true") << QByteArray(R"({"bookings":[{}],"list_capped":true})") << true << 1 << 0 << true
                                   << false;
        // A missing summary makes no claim about the total, so two bookings beside the resulting 0
        // are accepted. A total of 0 that is actually sent is refused further down.
        QTest::newRow("no summary: zeros, never capped")
            << QByteArray(R"({"bookings":[{},{}]})") << true << 2 << 0 << false << false;
        // A count with a fraction is read as 0 instead of refusing the report. The list is empty
        // here, so that 0 does not contradict the rows.
        QTest::newRow("unreadable counts are 0")
            << QByteArray(R"({"summary":{"total":"12.5"},"bookings":[]})") << true << 0 << 0 << false << false;
        // What counts is that the key is present in some booking, here the second one, not that it
        // holds a value.
        QTest::newRow("a null source marks channels")
            << QByteArray(R"({"bookings":[{},{"booking_source":null}]})") << true << 2 << 0 << false << true;
        QTest::newRow("summary not an object") << QByteArray(R"({"summary":[1]})") << false << 0 << 0 << false << false;
        QTest::newRow("bookings not a list") << QByteArray(R"({"bookings":{}})") << false << 0 << 0 << false << false;
        QTest::newRow("an entry not an object")
            << QByteArray(R"({"bookings":[1]})") << false << 0 << 0 << false << false;
        // The mobile is a number where text is expected. One such booking refuses the whole
        // report; it is not merely skipped.
        QTest::newRow("a booking the record refuses")
            << QByteArray(R"({"bookings":[{"patient_mobile":98765}]})") << false << 0 << 0 << false << false;
        QTest::newRow("date_to not a text")
            << QByteArray(R"({"date_to":20250601})") << false << 0 << 0 << false << false;
        // One booking repeated to thousands of rows would be counted and summed each time.
        QByteArray repeated = R"({"summary":{"total":5000,"pending":5000},"bookings":[)";
        // The total is 5000 as well, so the row count agrees with the summary and the repeated id
        // is what gets the answer refused. The comma goes before every entry except the first.
        for (int i = 0; i < 5000; ++i)
            repeated += QByteArray(i ? "," : "") + R"({"booking_id":7,"status":"pending","consultation_fee":400})";
        QTest::newRow("one booking repeated") << repeated + "]}" << false << 0 << 0 << false << false;
        QTest::newRow("more bookings than the total")
            << QByteArray(R"({"summary":{"total":1},"bookings":[{"booking_id":1},{"booking_id":2}]})") << false << 0
            << 0 << false << false;
        QTest::newRow("bookings beside a total of 0")
            << QByteArray(R"({"summary":{"total":0},"bookings":[{"booking_id":1}]})") << false << 0 << 0 << false
            << false;
        QTest::newRow("a negative fee")
            << QByteArray(R"({"bookings":[{"booking_id":1,"consultation_fee":-700}]})") << false << 0 << 0 << false
            << false;
        // The amount is sent as text, which shows that the sign is checked on the converted number
        // too.
        QTest::newRow("a negative paid amount")
            << QByteArray(R"({"bookings":[{"booking_id":1,"consultation_fee":500,"paid_amount":"-250"}]})") << false
            << 0 << 0 << false << false;
        QTest::newRow("a negative count")
            << QByteArray(R"({"summary":{"total":2,"pending":-4},"bookings":[]})") << false << 0 << 0 << false
            << false;
        // The boundary beside the negative rows: 0 is a valid fee, and the booking is kept.
        QTest::newRow("a fee of 0 is a free visit")
            << QByteArray(R"({"summary":{"total":1},"bookings":[{"booking_id":1,"consultation_fee":0}]})") << true
            << 1 << 1 << false << false;
    }
    // QTEST compares against the column of the given name and needs the same type, hence the cast
    // of the list size to int.
    void reportReader()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, readable);
        const auto data = ReportData::fromJson(parse(answer));
        QCOMPARE(data.has_value(), readable);
        if (!data)
            return;
        QTEST(int(data->bookings.size()), "held");
        QTEST(data->summary.total, "total");
        QTEST(data->listCapped, "capped");
        QTEST(data->hasSource, "hasSource");
    }

    // Covers how the invoice count is chosen: the sent count when it can be read, otherwise the
    // number of rows. As above, the last two columns of unreadable rows are not compared.
    void salesReader_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("invoiceCount");
        QTest::addColumn<bool>("capped");

        // Thirty-nine objects with a trailing comma plus a last one without, which makes a valid
        // list of 40.
        const QByteArray forty = "[" + QByteArray("{},").repeated(39) + "{}]";
        QTest::newRow("count missing: the rows") << "{\"invoices\":" + forty + "}" << true << 40 << false;
        // 250 bills are claimed and 40 are listed, so the count stays 250 and the list is marked
        // as capped.
        QTest::newRow("count as text above the rows")
            << "{\"invoice_count\":\"250\",\"invoices\":" + forty + "}" << true << 250 << true;
        // Count and rows agree at 40, so here the capped mark can come only from the flag.
        QTest::newRow("flag true with every row")
            << "{\"invoices_capped\":true,\"invoice_count\":40,\"invoices\":" + forty + "}" << true << 40 << true;
        QTest::newRow("unreadable count: the rows")
            << QByteArray(R"({"invoice_count":"x","invoices":[{}]})") << true << 1 << false;
        QTest::newRow("invoices a number") << QByteArray(R"({"invoices":5})") << false << 0 << false;
        QTest::newRow("summary a list") << QByteArray(R"({"summary":[]})") << false << 0 << false;
        QTest::newRow("a text key holding a number")
            << QByteArray(R"({"daily":[{"date":20250601}]})") << false << 0 << false;
        QTest::newRow("date_from not a text") << QByteArray(R"({"date_from":1})") << false << 0 << false;
        // The count of 2 matches the two rows, which leaves the shared invoice number as the
        // reason for refusal.
        QTest::newRow("a bill listed twice")
            << QByteArray(R"({"invoice_count":2,"invoices":[{"invoice_no":"INV-1"},{"invoice_no":"INV-1"}]})") << false
            << 0 << false;
        QTest::newRow("more bills than the count")
            << QByteArray(R"({"invoice_count":1,"invoices":[{"invoice_no":"INV-1"},{"invoice_no":"INV-2"}]})")
            << false << 0 << false;
        QTest::newRow("a negative total")
            << QByteArray(R"({"invoices":[{"invoice_no":"INV-1","grand_total":-55}]})") << false << 0 << false;
        QTest::newRow("a negative revenue")
            << QByteArray(R"({"summary":{"revenue":-10}})") << false << 0 << false;
        QTest::newRow("a negative bill count")
            << QByteArray(R"({"daily":[{"date":"2025-06-01","bills":-4}]})") << false << 0 << false;
    }
    void salesReader()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, readable);
        const auto data = SalesReportData::fromJson(parse(answer));
        QCOMPARE(data.has_value(), readable);
        if (!data)
            return;
        QTEST(data->invoiceCount, "invoiceCount");
        QTEST(data->invoicesCapped, "capped");
    }

    // Checks the defaults and conversions of single fields: numbers sent as text are converted,
    // and missing keys fall back to fixed values.
    void salesAndInventoryRecords()
    {
        const auto sales = SalesReportData::fromJson(parse(R"({"summary":{"revenue":"1234.50","bills":4},
            "invoices":[{"status":"Cancelled"},{"status":"cancelled","grand_total":"99.5"},{}],
            "by_payment":[{"bills":2}],"daily":[{"date":"2025-06-01","bills":"3","revenue":10}],
            "top_medicines":[{"item_name":"Dolo","qty_sold":"7","revenue":70}]})"));
        QVERIFY(sales);
        QCOMPARE(sales->summary.revenue, 1234.5);
        QCOMPARE(sales->summary.bills, 4);
        // The status comparison is case-sensitive: "Cancelled" is not taken as cancelled, while
        // "cancelled" is.
        QVERIFY(!sales->invoices[0].isCancelled());
        QVERIFY(sales->invoices[1].isCancelled());
        QCOMPARE(sales->invoices[1].grandTotal, 99.5);
        QCOMPARE(sales->invoices[2].paymentMethod, QStringLiteral("cash"));
        QCOMPARE(sales->invoices[2].status, QStringLiteral("completed"));
        QCOMPARE(sales->byPayment[0].method, QStringLiteral("cash"));
        QCOMPARE(sales->daily[0].bills, 3);
        QCOMPARE(sales->topMedicines[0].qtySold, 7);

        const auto stock = InventoryReportData::fromJson(parse(R"({"summary":{"skus":"12","stock_value":"5000.5"},
            "by_category":[{"skus":2}],"low_stock":[{"units_per_pack":0},{},{"units_per_pack":"x"},{"units_per_pack":10}],
            "expiring":[{"expiry_date":"2026-01-31"}],"out_of_stock":[{"expiry_date":null}]})"));
        QVERIFY(stock);
        QCOMPARE(stock->summary.skus, 12);
        QCOMPARE(stock->summary.stockValue, 5000.5);
        QCOMPARE(stock->byCategory[0].category, QStringLiteral("Uncategorised"));
        QList<int> packs;
        for (const StockAlertRow &r : stock->lowStock)
            packs.append(r.unitsPerPack);
        // Pack sizes of 0, missing and "x" all become 1, and 10 is kept. The size is thus at least
        // 1 in these cases, which matters to any code that divides by it.
        QCOMPARE(packs, (QList<int> { 1, 1, 1, 10 }));
        QCOMPARE(stock->expiring[0].expiryDate, std::optional<QString>(QStringLiteral("2026-01-31")));
        QCOMPARE(stock->outOfStock[0].expiryDate, std::optional<QString>());
        // A field of the wrong type or an entry that is not an object refuses the whole inventory
        // report, unlike an unreadable pack size, which only falls back.
        QVERIFY(!InventoryReportData::fromJson(parse(R"({"low_stock":[{"manufacturer":5}]})")));
        QVERIFY(!InventoryReportData::fromJson(parse(R"({"top_value":[3]})")));
    }

    // An id of 0 and no id both mean every doctor, so an empty doctorParam stands for a query
    // without doctor_id.
    void requests_carryTheirKeysAsSent_data()
    {
        QTest::addColumn<std::optional<int>>("doctor");
        QTest::addColumn<QString>("doctorParam");
        QTest::newRow("all doctors") << std::optional<int>() << QString();
        QTest::newRow("doctor 0 is all doctors") << std::optional<int>(0) << QString();
        QTest::newRow("one doctor") << std::optional<int>(4) << QStringLiteral("4");
    }
    void requests_carryTheirKeysAsSent()
    {
        QFETCH(std::optional<int>, doctor);
        QFETCH(QString, doctorParam);
        backend->on("GET", "/reports.php", reportReply(0, 0));
        backend->on("POST", "/sales_reports.php", salesReply(1));
        ReportProvider reports;
        // Without a pharmacy id the preset only moves the period and nothing is sent. The
        // setDoctor call below then sends the first request, using the period chosen here.
        QVERIFY(settle(reports.setPreset(QStringLiteral("Last 7 Days"), std::nullopt)));
        QVERIFY(backend->requestsTo(QStringLiteral("/reports.php")).isEmpty());
        QVERIFY(settle(reports.setDoctor(doctor, 12)));
        const FakeBackend::Request get = backend->requestsTo(QStringLiteral("/reports.php")).last();
        // The raw query is compared whole, so key order and date format count too. Both end dates
        // are included: 4 to 10 June makes seven days.
        const QByteArray expected = "pharmacy_id=12&date_from=2025-06-04&date_to=2025-06-10"
            + (doctorParam.isEmpty() ? QByteArray() : "&doctor_id=" + doctorParam.toUtf8());
        QCOMPARE(get.rawQuery, expected);

        BusinessReportProvider business;
        QVERIFY(settle(business.loadAll(12, reports.start(), reports.end())));
        QList<QByteArray> bodies;
        for (const FakeBackend::Request &r : backend->requestsTo(QStringLiteral("/sales_reports.php")))
            bodies.append(r.body);
        // loadAll sends two requests whose arrival order is not relied on. Sorting puts the
        // inventory body first, because "inventory" comes before "sales" in the first key.
        std::sort(bodies.begin(), bodies.end());
        QCOMPARE(bodies,
            (QList<QByteArray> { R"({"action":"inventory","pharmacy_id":"12"})",
                R"({"action":"sales","pharmacy_id":"12","date_from":"2025-06-04","date_to":"2025-06-10"})" }));
    }

    void bookingReport_refusalAndWrongShapeKeepTheFigures()
    {
        ReportProvider reports;
        backend->queue("GET", "/reports.php", reportReply(2, 2));
        QVERIFY(settle(reports.load(12)));
        QCOMPARE(ids(reports.bookings()), (QList<int> { 1, 2 }));
        // Taken while the default period is held, to be compared after a load for another period
        // has been refused.
        const QString firstLabel = reports.heldRangeLabel();

        // A refusal can come with an ordinary status, so success being false is what makes this a
        // failure, and the server's own message is shown.
        backend->queue("GET", "/reports.php", Reply::json(QByteArray(R"({"success":false,"message":"Plan expired"})")));
        QVERIFY(settle(reports.setPreset(QStringLiteral("Last Month"), 12)));
        QCOMPARE(reports.error(), std::optional<QString>(QStringLiteral("Plan expired")));
        QCOMPARE(ids(reports.bookings()), (QList<int> { 1, 2 }));
        // The held figures keep the label of the period they belong to.
        QCOMPARE(reports.heldRangeLabel(), firstLabel);
        // The two labels part here: rangeLabel follows the period just chosen, May, while
        // heldRangeLabel stays with the figures still on display.
        QCOMPARE(reports.rangeLabel(), QStringLiteral("01/05/2025 \u2192 31/05/2025"));

        // With no message in the refusal, the provider's own fixed text is used.
        backend->queue("GET", "/reports.php", Reply::json(QByteArray(R"({"success":false})")));
        QVERIFY(settle(reports.load(12)));
        QCOMPARE(reports.error(), std::optional<QString>(QStringLiteral("Failed to load report")));

        backend->queue("GET", "/reports.php", Reply::json(QByteArray(R"({"bookings":{}})")));
        auto f = reports.load(12);
        // Checked before the future settles: starting a load raises the loading flag and clears
        // the previous error at once, without waiting for the answer.
        QVERIFY(reports.isLoading());
        QCOMPARE(reports.error(), std::optional<QString>());
        QVERIFY(settle(f));
        QCOMPARE(reports.error(), std::optional<QString>(QStringLiteral("Failed to load report")));
        QVERIFY(!reports.isLoading());
        QCOMPARE(reports.bookings().size(), 2);

        backend->queue("GET", "/reports.php", failure("Server down", 500));
        QVERIFY(settle(reports.load(12)));
        QCOMPARE(reports.error(), std::optional<QString>(QStringLiteral("Server down")));
    }

    void bookingReport_overtakenAnswerOrFailureDropped_data()
    {
        QTest::addColumn<bool>("olderFails");
        QTest::newRow("older answer last") << false;
        QTest::newRow("older failure last") << true;
    }
    // The first request is answered after 600 ms and the second without delay, so the older result
    // lands last. It must change neither the bookings nor the error, and its future yields false.
    void bookingReport_overtakenAnswerOrFailureDropped()
    {
        QFETCH(bool, olderFails);
        ReportProvider reports;
        backend->queue(
            "GET", "/reports.php", olderFails ? failure("Old failure", 500, 600) : reportReply(1, 1, 100, 600));
        backend->queue("GET", "/reports.php", reportReply(2, 2, 1));
        auto first = reports.setPreset(QStringLiteral("Last Month"), 12);
        // Replies are handed out in queue order, so the first request has to reach the backend
        // before the second is sent. Otherwise the two could swap replies and the test would prove
        // nothing.
        QVERIFY(backend->waitForRequestsTo(QStringLiteral("/reports.php"), 1));
        auto second = reports.setPreset(QStringLiteral("Last Week"), 12);
        QVERIFY(settle(second));
        QVERIFY(second.value());
        QCOMPARE(ids(reports.bookings()), (QList<int> { 1, 2 }));
        QVERIFY(settle(first, 8000));
        QVERIFY(!first.value());
        QCOMPARE(ids(reports.bookings()), (QList<int> { 1, 2 }));
        QCOMPARE(reports.error(), std::optional<QString>());
        QVERIFY(!reports.isLoading());
        // The held period must be that of the newer request, since the figures shown belong to it.
        QCOMPARE(reports.heldPeriod(), std::optional<DateRange>(reports.period()));
    }

    void bookingReport_staysLoadingUntilTheNewestAnswers_data()
    {
        QTest::addColumn<bool>("olderFails");
        QTest::newRow("older answer first") << false;
        QTest::newRow("older failure first") << true;
    }
    // The reverse timing: the overtaken request finishes at about 300 ms, while the newest one is
    // still waiting for its 1500 ms reply.
    void bookingReport_staysLoadingUntilTheNewestAnswers()
    {
        QFETCH(bool, olderFails);
        ReportProvider reports;
        backend->queue(
            "GET", "/reports.php", olderFails ? failure("Old failure", 500, 300) : reportReply(1, 1, 100, 300));
        backend->queue("GET", "/reports.php", reportReply(2, 2, 1, 1500));
        auto first = reports.setPreset(QStringLiteral("Last Month"), 12);
        QVERIFY(backend->waitForRequestsTo(QStringLiteral("/reports.php"), 1));
        auto second = reports.setPreset(QStringLiteral("Last Week"), 12);
        QVERIFY(settle(first));
        QVERIFY(!first.value());
        // An overtaken result must not lower the loading flag, or the screen would look finished
        // with no figures. Its failure is not shown either, and its booking 100 is not taken in.
        QVERIFY(reports.isLoading());
        QCOMPARE(reports.error(), std::optional<QString>());
        QVERIFY(reports.bookings().isEmpty());
        QVERIFY(settle(second, 8000));
        QVERIFY(!reports.isLoading());
        QCOMPARE(ids(reports.bookings()), (QList<int> { 1, 2 }));
    }

    void salesReport_overtakenAnswerOrFailureDropped_data()
    {
        QTest::addColumn<bool>("olderFails");
        QTest::newRow("older answer last") << false;
        QTest::newRow("older failure last") << true;
    }
    // The same race for the sales report. The older reply carries 9 bills and the newer one 3, so
    // the bill count shows which was kept.
    void salesReport_overtakenAnswerOrFailureDropped()
    {
        QFETCH(bool, olderFails);
        BusinessReportProvider business;
        backend->queue(
            "POST", "/sales_reports.php", olderFails ? failure("Old failure", 500, 600) : salesReply(9, 600));
        backend->queue("POST", "/sales_reports.php", salesReply(3));
        const DateRange may = presetRange(QStringLiteral("Last Month"), env->clock.now());
        const DateRange week = presetRange(QStringLiteral("Last Week"), env->clock.now());
        auto first = business.loadSales(12, may.start, may.end);
        QVERIFY(backend->waitForRequestsTo(QStringLiteral("/sales_reports.php"), 1));
        auto second = business.loadSales(12, week.start, week.end);
        QVERIFY(settle(second));
        QVERIFY(business.salesLoading() == false);
        QVERIFY(settle(first, 8000));
        QVERIFY(!first.value());
        QCOMPARE(business.sales()->summary.bills, 3);
        QCOMPARE(business.salesError(), std::optional<QString>());
        // Last week runs Monday to Sunday, 2 to 8 June, and the label must not show May, the
        // period of the dropped request.
        QCOMPARE(business.salesRangeLabel(), QStringLiteral("02/06/2025 \u2192 08/06/2025"));
    }

    // A failed load leaves both the report and its period in place, so the 3 bills are still shown
    // as last week's although May was asked for.
    void salesReport_refusalKeepsTheReportAndItsPeriod()
    {
        BusinessReportProvider business;
        const DateRange week = presetRange(QStringLiteral("Last Week"), env->clock.now());
        backend->queue("POST", "/sales_reports.php", salesReply(3));
        QVERIFY(settle(business.loadSales(12, week.start, week.end)));
        backend->queue(
            "POST", "/sales_reports.php", Reply::json(QByteArray(R"({"success":false,"message":"No access"})")));
        const DateRange may = presetRange(QStringLiteral("Last Month"), env->clock.now());
        QVERIFY(settle(business.loadSales(12, may.start, may.end)));
        QCOMPARE(business.salesError(), std::optional<QString>(QStringLiteral("No access")));
        QCOMPARE(business.sales()->summary.bills, 3);
        QCOMPARE(business.salesPeriod(), std::optional<DateRange>(week));

        backend->queue("POST", "/sales_reports.php", Reply::json(QByteArray(R"({"invoices":7})")));
        QVERIFY(settle(business.loadSales(12, may.start, may.end)));
        QCOMPARE(business.salesError(), std::optional<QString>(QStringLiteral("Failed to load sales report")));
        QCOMPARE(business.sales()->summary.bills, 3);

        backend->queue("POST", "/sales_reports.php", Reply::json(QByteArray(R"({"success":false})")));
        // Inventory goes to the same address as sales but keeps its own error and data. Nothing
        // was held before, so the report stays empty, and the earlier sales error is left
        // untouched.
        QVERIFY(settle(business.loadInventory(12)));
        QCOMPARE(business.inventoryError(), std::optional<QString>(QStringLiteral("Failed to load inventory report")));
        QVERIFY(!business.inventory());
        QCOMPARE(business.salesError(), std::optional<QString>(QStringLiteral("Failed to load sales report")));
    }

    // The providers come from the context and not from local variables, because registerReports is
    // what ties them to the end of the session.
    void sessionEnd_resetsBothHoldersAndDropsAnswersInFlight()
    {
        AppContext context;
        registerReports(context);
        ReportProvider &reports = context.provider<ReportProvider>();
        BusinessReportProvider &business = context.provider<BusinessReportProvider>();
        backend->queue("GET", "/reports.php", reportReply(2, 2));
        // Sets a doctor filter as well as loading bookings, so that the reset has something to
        // undo in both.
        QVERIFY(settle(reports.setDoctor(4, 12)));
        QCOMPARE(reports.bookings().size(), 2);

        backend->queue("GET", "/reports.php", reportReply(3, 3, 10, 500));
        // Two equal replies, one for each request loadAll sends, so it does not matter which of
        // them arrives first.
        backend->queue("POST", "/sales_reports.php", salesReply(5, 500));
        backend->queue("POST", "/sales_reports.php", salesReply(5, 500));
        auto inFlight = reports.setPreset(QStringLiteral("Last Week"), 12);
        auto businessInFlight = business.loadAll(12, reports.start(), reports.end());
        // Waits until both business requests have reached the backend, so the session ends while
        // their delayed answers are still on the way.
        QVERIFY(backend->waitForRequestsTo(QStringLiteral("/sales_reports.php"), 2));
        emit context.sessionEnded();
        // Read directly after the signal, with no event loop in between: the reset has to be
        // complete when emit returns.
        QVERIFY(reports.bookings().isEmpty());
        QCOMPARE(reports.doctorId(), std::optional<int>());
        QCOMPARE(reports.preset(), QStringLiteral("This Month"));
        QVERIFY(!reports.isLoading());
        QVERIFY(!business.salesLoading() && !business.inventoryLoading());

        // The futures still finish after the reset, and waiting for them lets the late answers
        // arrive. Only then do the checks below show that those answers did not refill the
        // providers.
        QVERIFY(settle(inFlight, 8000));
        QVERIFY(settle(businessInFlight, 8000));
        QVERIFY(!inFlight.value());
        QVERIFY(reports.bookings().isEmpty());
        QCOMPARE(reports.heldPeriod(), std::optional<DateRange>());
        QVERIFY(!business.sales() && !business.inventory());
    }
};

// Runs the tests with a core application, which supplies the event loop for network replies
// without needing a display. The moc include after it is required because the Q_OBJECT class is
// defined in a source file.
QTEST_GUILESS_MAIN(TestReportHolders)
#include "test_report_holders.moc"
