/*
 * Feeds JSON to the sale record types and checks the values they end up with, then checks the JSON
 * that SaleFilters sends back out. Reading follows three outcomes: a missing or null value takes a
 * default, an unreadable number becomes zero, and a text key of the wrong kind or a number out of
 * range throws SaleReadError. The low-level readers come first, since the records' number handling
 * is easiest to follow from them. Most tests are driven by tables, where a row gives the input and
 * the expected result.
 */
#include "payment_breakdown.h"
#include "sale_customer.h"
#include "sale_filters.h"
#include "sale_invoice.h"
#include "sale_invoice_item.h"
#include "sale_readers.h"
#include "sales_history_summary.h"
#include "sales_summary.h"

#include "test_platform.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// Text that does not parse, or is not an object, gives an empty object without complaint. A typing
// slip in a test's JSON would therefore show up as default values and not as a parse error.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}
} // namespace

// Lets the filter test use SaleFilters as a column type. The macro has to stand at global scope,
// outside the namespace above.
Q_DECLARE_METATYPE(SaleFilters)

class TestSaleRecords : public QObject
{
    Q_OBJECT

private slots:
    // Both readers take numbers and numeric text and give zero for anything else they cannot read.
    // The integer reader does not truncate: 12.5 gives 0, not 12, and 1e12 gives 0 because it does
    // not fit an int.
    void readers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("asInt");
        QTest::addColumn<double>("asDouble");
        QTest::newRow("integer") << QByteArray("7") << 7 << 7.0;
        QTest::newRow("integer text") << QByteArray("\"42\"") << 42 << 42.0;
        QTest::newRow("real") << QByteArray("12.5") << 0 << 12.5;
        QTest::newRow("real text") << QByteArray("\"12.50\"") << 0 << 12.5;
        QTest::newRow("empty text") << QByteArray("\"\"") << 0 << 0.0;
        QTest::newRow("word") << QByteArray("\"abc\"") << 0 << 0.0;
        QTest::newRow("null") << QByteArray("null") << 0 << 0.0;
        QTest::newRow("boolean") << QByteArray("true") << 0 << 0.0;
        QTest::newRow("beyond int") << QByteArray("1e12") << 0 << 1e12;
    }
    void readers()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, asInt);
        QFETCH(double, asDouble);
        // The value is wrapped in an object because QJsonDocument does not parse a bare value such
        // as 7 or null.
        const QJsonValue v = QJsonDocument::fromJson("{\"v\":" + json + "}").object().value(QStringLiteral("v"));
        QCOMPARE(Sales::_asInt(v), asInt);
        QCOMPARE(Sales::_asDouble(v), asDouble);
    }

    // An empty record must still be a usable bill: a completed cash sale to a walk-in customer,
    // with zero amounts and no patient.
    void invoiceFromEmptyObject_givesDefaults()
    {
        TestEnvironment env;
        const SaleInvoice s = SaleInvoice::fromJson(QJsonObject());
        QCOMPARE(s.invoiceId, 0);
        QVERIFY(s.invoiceNo.isEmpty() && s.saleDate.isEmpty() && s.customerPhone.isEmpty());
        QCOMPARE(s.customerName, QStringLiteral("Walk-in"));
        // A missing patient id is no value at all, which is different from the zero that an
        // unreadable id gives in the next test.
        QVERIFY(!s.patientId.has_value());
        QCOMPARE(s.subtotal + s.discount + s.gstAmount + s.grandTotal + s.paidAmount + s.dueAmount, 0.0);
        QCOMPARE(s.paymentMethod, QStringLiteral("cash"));
        QCOMPARE(s.status, QStringLiteral("completed"));
        QCOMPARE(s.itemCount, 0);
        QVERIFY(!s.isCancelled());
    }

    // Mixes numbers sent as text, a null and unreadable values in one bill; none of them may make
    // the read fail.
    void invoiceFromOddValues()
    {
        TestEnvironment env;
        const SaleInvoice s = SaleInvoice::fromJson(
            obj(R"({"invoice_id":"12","invoice_no":"INV-7","sale_date":"2026-12-16 10:05:00","patient_id":"abc",
                   "grand_total":"1499.50","items":3.5,"status":"cancelled","customer_name":null,"paid_amount":100})"));
        QCOMPARE(s.invoiceId, 12);
        QCOMPARE(s.saleDate, QStringLiteral("2026-12-16 10:05:00"));
        // The key is present but "abc" is no number, so the id is set and holds zero.
        QCOMPARE(s.patientId, std::optional<int>(0));
        QCOMPARE(s.grandTotal, 1499.5);
        QCOMPARE(s.paidAmount, 100.0);
        // 3.5 is not a whole number, so the line count reads as zero and not as three.
        QCOMPARE(s.itemCount, 0);
        QCOMPARE(s.customerName, QStringLiteral("Walk-in"));
        QVERIFY(s.isCancelled());
        // The status is compared with its case: "Cancelled" does not count as cancelled.
        QVERIFY(!SaleInvoice::fromJson(obj(R"({"status":"Cancelled"})")).isCancelled());
    }

    // A text key that holds a number, list or boolean throws instead of being converted. Null is
    // let through and gives the default, as the customer name in the test above shows.
    void textKeysOfAnotherKind_failTheRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("invoice number as number") << QByteArray(R"({"invoice_no":12})");
        QTest::newRow("customer as list") << QByteArray(R"({"customer_name":[]})");
        QTest::newRow("method as boolean") << QByteArray(R"({"payment_method":true})");
    }
    void textKeysOfAnotherKind_failTheRead()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(Sales::SaleReadError, SaleInvoice::fromJson(obj(json.constData())));
    }

    // Values that are readable but senseless must throw and not slip into a record. Ids and counts
    // may not be negative or exceed int, and amounts may not exceed 10^12. Each row names the
    // record type to read and whether the read has to fail.
    void numbersOutOfRange_failTheRead_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("fails");
        QTest::newRow("negative bill id") << "invoice" << QByteArray(R"({"invoice_id":-7})") << true;
        QTest::newRow("negative patient id") << "invoice" << QByteArray(R"({"patient_id":"-3"})") << true;
        QTest::newRow("total past 10^12") << "invoice" << QByteArray(R"({"grand_total":1.5e12})") << true;
        QTest::newRow("total text past 10^12") << "invoice" << QByteArray(R"({"due_amount":"1e300"})") << true;
        QTest::newRow("negative line count") << "invoice" << QByteArray(R"({"items":-1})") << true;
        // The plain integer reader would turn a value this large into zero; the record has to
        // refuse it, so that it cannot pass for a missing id.
        QTest::newRow("id past int") << "invoice" << QByteArray(R"({"invoice_id":"99999999999"})") << true;
        // The bound itself is allowed: 1e12 passes, 1.5e12 above does not.
        QTest::newRow("amounts at the bound") << "invoice" << QByteArray(R"({"discount":1e12,"subtotal":1e12})")
                                              << false;
        // This value still fits an int, so a check for int overflow alone would let it through.
        QTest::newRow("lowest int tabs") << "item" << QByteArray(R"({"qty_tabs":-2147483648})") << true;
        // There is no qty_tabs here, so the count comes from qty, and the range rule must hold for
        // that fallback too.
        QTest::newRow("1e300 tabs") << "item" << QByteArray(R"({"qty":1e300})") << true;
        QTest::newRow("pack of a million") << "item" << QByteArray(R"({"units_per_pack":1000000})") << true;
        QTest::newRow("pack of a thousand") << "item" << QByteArray(R"({"units_per_pack":1000})") << false;
        QTest::newRow("negative strips") << "item" << QByteArray(R"({"display_qty":-2})") << true;
        QTest::newRow("price past 10^12") << "item" << QByteArray(R"({"mrp":2e12})") << true;
        QTest::newRow("negative bill count") << "summary" << QByteArray(R"({"bills":-1})") << true;
        QTest::newRow("revenue past 10^12") << "summary" << QByteArray(R"({"revenue":"5e15"})") << true;
        QTest::newRow("negative cancelled") << "summary" << QByteArray(R"({"cancelled":-4})") << true;
        // One bad entry inside by_payment is enough to fail the whole summary.
        QTest::newRow("share of negative bills")
            << "summary" << QByteArray(R"({"by_payment":[{"method":"upi","bills":-3}]})") << true;
        QTest::newRow("customer bills past int") << "customer" << QByteArray(R"({"bills":1e10})") << true;
        QTest::newRow("sane summary") << "summary" << QByteArray(R"({"bills":3,"revenue":"1499.50","cancelled":0})")
                                      << false;
    }
    void numbersOutOfRange_failTheRead()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QFETCH(bool, fails);
        const QJsonObject o = obj(json.constData());
        bool failed = false;
        // Only SaleReadError counts as a refused read; another exception would escape and fail the
        // test in its own right.
        try {
            if (record == QLatin1String("invoice"))
                SaleInvoice::fromJson(o);
            else if (record == QLatin1String("item"))
                SaleInvoiceItem::fromJson(o);
            else if (record == QLatin1String("summary"))
                SalesHistorySummary::fromJson(o);
            else
                SaleCustomer::fromJson(o);
        } catch (const Sales::SaleReadError &) {
            failed = true;
        }
        QCOMPARE(failed, fails);
    }

    // The first item covers the fallbacks and the second the order of preference. A pack size of
    // zero or less is raised to 1 and not refused, unlike a size that is too large.
    void itemFromJson()
    {
        TestEnvironment env;
        const SaleInvoiceItem a = SaleInvoiceItem::fromJson(
            obj(R"({"item_name":"Paracip 500","batch_number":77,"qty_tabs":null,"qty":6,"unit":"STRIP",
                   "units_per_pack":0,"display_qty":"2","mrp":"3.55","line_total":21.3})"));
        QCOMPARE(a.itemName, QStringLiteral("Paracip 500"));
        // The batch number may arrive as a number and is turned into text, where the invoice's
        // text keys would throw.
        QCOMPARE(a.batchNumber, QStringLiteral("77"));
        QVERIFY(a.expiryDate.isEmpty());
        // qty_tabs is null, so qty supplies the 6.
        QCOMPARE(a.qtyTabs, 6);
        QCOMPARE(a.unit, QStringLiteral("strip"));
        QCOMPARE(a.unitsPerPack, 1);
        QCOMPARE(a.displayQty, 2);
        QCOMPARE(a.mrp, 3.55);
        QCOMPARE(a.lineTotal, 21.3);
        const SaleInvoiceItem b = SaleInvoiceItem::fromJson(obj(R"({"qty_tabs":4,"qty":9,"units_per_pack":-3,"unit":"box"})"));
        // With both keys present qty_tabs wins, so the 9 in qty is ignored.
        QCOMPARE(b.qtyTabs, 4);
        QCOMPARE(b.unitsPerPack, 1);
        // A unit other than the known ones falls back to "tab".
        QCOMPARE(b.unit, QStringLiteral("tab"));
        QCOMPARE(b.displayQty, 0);
        QCOMPARE(SaleInvoiceItem::fromJson(QJsonObject()).unitsPerPack, 1);
    }

    // The label speaks of strips only if the unit is "strip", a pack holds more than one tab and
    // the strip count is above zero. In the other cases it gives the tab count alone, so 0 strips
    // with 12 tabs reads "12 tabs". The singular is used for exactly one.
    void qtyLabel_data()
    {
        QTest::addColumn<int>("displayQty");
        QTest::addColumn<int>("qtyTabs");
        QTest::addColumn<int>("unitsPerPack");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("label");
        QTest::newRow("two strips") << 2 << 20 << 10 << "strip" << "2 strips (20 tabs)";
        QTest::newRow("one strip") << 1 << 15 << 15 << "strip" << "1 strip (15 tabs)";
        QTest::newRow("single tab") << 1 << 1 << 10 << "tab" << "1 tab";
        QTest::newRow("tabs of a strip pack") << 5 << 5 << 10 << "tab" << "5 tabs";
        QTest::newRow("no tabs") << 0 << 0 << 1 << "tab" << "0 tabs";
        QTest::newRow("strip of a one-tab pack") << 3 << 3 << 1 << "strip" << "3 tabs";
        QTest::newRow("strip count unknown reads in tabs") << 0 << 12 << 10 << "strip" << "12 tabs";
        QTest::newRow("strip count negative reads in tabs") << -1 << 1 << 10 << "strip" << "1 tab";
    }
    void qtyLabel()
    {
        QFETCH(int, displayQty);
        QFETCH(int, qtyTabs);
        QFETCH(int, unitsPerPack);
        QFETCH(QString, unit);
        QFETCH(QString, label);
        SaleInvoiceItem it;
        it.displayQty = displayQty;
        it.qtyTabs = qtyTabs;
        it.unitsPerPack = unitsPerPack;
        it.unit = unit;
        QCOMPARE(it.qtyLabel(), label);
    }

    // The totals follow the same reading rules: numeric text is accepted, and null or "x" gives
    // zero.
    void summariesAndCustomers()
    {
        TestEnvironment env;
        const SalesSummary s = SalesSummary::fromJson(
            obj(R"({"bills":"4","revenue":"1200.5","gst":60,"discount":null,"collected":1000,"due":"x","items_sold":9})"));
        QCOMPARE(s.bills, 4);
        QCOMPARE(s.revenue, 1200.5);
        QCOMPARE(s.gst, 60.0);
        QCOMPARE(s.discount, 0.0);
        QCOMPARE(s.collected, 1000.0);
        QCOMPARE(s.due, 0.0);
        QCOMPARE(s.itemsSold, 9);

        // A null method becomes cash, while a number in its place throws.
        QCOMPARE(PaymentBreakdown::fromJson(obj(R"({"method":null,"bills":2})")).method, QStringLiteral("cash"));
        QVERIFY_THROWS_EXCEPTION(Sales::SaleReadError, PaymentBreakdown::fromJson(obj(R"({"method":5})")));

        const SaleCustomer c = SaleCustomer::fromJson(obj(R"({"name":"Ravi","bills":"3"})"));
        QCOMPARE(c.name, QStringLiteral("Ravi"));
        QVERIFY(c.phone.isEmpty());
        QCOMPARE(c.bills, 3);

        // Entries of the wrong kind in the two lists, the 7 and the 3, are skipped without failing
        // the read, so one entry is left in each.
        const SalesHistorySummary h = SalesHistorySummary::fromJson(
            obj(R"({"bills":2,"cancelled":"1","by_payment":[{"method":"upi","bills":1,"revenue":50},7],
                   "sold_by_options":["Counter 1",3]})"));
        QCOMPARE(h.summary.bills, 2);
        QCOMPARE(h.cancelled, 1);
        QCOMPARE(h.byPayment.size(), 1);
        QCOMPARE(h.byPayment.first().method, QStringLiteral("upi"));
        QCOMPARE(h.soldByOptions, QStringList{QStringLiteral("Counter 1")});
        const SalesHistorySummary empty = SalesHistorySummary::fromJson(QJsonObject());
        QVERIFY(empty.byPayment.isEmpty() && empty.soldByOptions.isEmpty());
    }

    // Only filters that are set go into the body; empty texts, negative amounts and an unset
    // due_only are left out, so a default SaleFilters gives "{}".
    void filtersBody_data()
    {
        QTest::addColumn<SaleFilters>("filters");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("nothing set") << SaleFilters{} << QByteArray("{}");
        // Values are given by position, so this line depends on the order in which SaleFilters
        // declares its fields.
        SaleFilters all{QStringLiteral("2026-12-01"), QStringLiteral("2026-12-16"), QStringLiteral("para"),
                        QStringLiteral("upi"), QStringLiteral("completed"), QStringLiteral("Ravi"),
                        QStringLiteral("Counter 1"), 100, 2500.5, true};
        QTest::newRow("everything set")
            << all
            << QByteArray(R"({"date_from":"2026-12-01","date_to":"2026-12-16","search":"para","payment_method":"upi",)"
                          R"("status":"completed","customer":"Ravi","sold_by":"Counter 1","min_total":100.0,)"
                          R"("max_total":2500.5,"due_only":true})");
        SaleFilters some;
        some.search = QStringLiteral("a+b");
        // A negative limit means no limit, so max_total must not be sent.
        some.maxTotal = -5;
        QTest::newRow("negative amount is not set") << some << QByteArray(R"({"search":"a+b"})");
    }
    void filtersBody()
    {
        QFETCH(SaleFilters, filters);
        QFETCH(QByteArray, body);
        // The comparison is byte for byte, so the order of the keys matters, and so does writing
        // the whole amount 100 as "100.0".
        QCOMPARE(filters.toBody().toJson(), body);
    }
};


QTEST_GUILESS_MAIN(TestSaleRecords)
#include "test_sale_records.moc"
