/*
 * Covers the way from an edited sale form to a bill ready to confirm: checkSale takes rows and
 * form fields and gives back either an error text or a snapshot, and confirmationLines turns that
 * snapshot into label and value pairs. The other cases cover picking a batch for a scan, ranking
 * stock suggestions and building the customer drop-down. Expiry is judged against a date passed in
 * as an argument, so the results do not depend on the day the tests run.
 */
#include "customer_options.h"
#include "sale_rules.h"
#include "sale_snapshot.h"

#include "test_platform.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// The unit follows the pack size, as it does when a row is filled from stock. GST is fixed at 12,
// so 10 tabs at 5 make 50 + 6 = 56, the sum many expectations below rest on.
SaleRow stockRow(int stockId, int available, const QString &mrp, const QString &qty, int pack = 1)
{
    SaleRow r;
    r.stockId = stockId;
    r.availableTabs = available;
    r.unitsPerPack = pack;
    r.unit = pack > 1 ? QStringLiteral("strip") : QStringLiteral("tab");
    r.mrpText = mrp;
    r.qtyText = qty;
    r.gstPercent = 12;
    return r;
}

// The pointers lead into the caller's list, so they hold only while that list lives and is not
// changed.
QList<const SaleRow *> ptrs(const QList<SaleRow> &rows)
{
    QList<const SaleRow *> out;
    for (const SaleRow &r : rows)
        out.append(&r);
    return out;
}

StockBatch batch(const char *json)
{
    return StockBatch(QJsonDocument::fromJson(QByteArray(json)).object());
}

} // namespace

// Test tables store their cells through Qt's meta-type system, which must know the list type. The
// macro belongs at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(QList<SaleRow>)

class TestSaleSnapshot : public QObject
{
    Q_OBJECT

private slots:
    // Each row breaks one rule and names the message expected for it; an empty error means that
    // the sale passes.
    void checks_data()
    {
        QTest::addColumn<QList<SaleRow>>("rows");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<bool>("newPatient");
        QTest::addColumn<QString>("error");
        const QList<SaleRow> one{stockRow(1, 100, QStringLiteral("5"), QStringLiteral("10"))};
        QTest::newRow("only blank rows") << QList<SaleRow>{SaleRow()} << "" << "" << false
                                         << "Add at least one medicine from stock";
        // A chosen batch without a quantity does not count as an item, so the form is treated as
        // if it were empty.
        QTest::newRow("batch without quantity") << QList<SaleRow>{stockRow(1, 10, QStringLiteral("5"), QString())}
                                                << "" << "" << false << "Add at least one medicine from stock";
        // Each row fits the 25 in stock alone, but together they ask for 40. The check must add up
        // by batch, not go row by row.
        QTest::newRow("two rows over one batch")
            << QList<SaleRow>{stockRow(3, 25, QStringLiteral("1"), QStringLiteral("20")),
                              stockRow(3, 25, QStringLiteral("1"), QStringLiteral("20"))}
            << "" << "" << false << "Quantity exceeds stock in one or more rows";
        QTest::newRow("negative mrp") << QList<SaleRow>{stockRow(1, 10, QStringLiteral("-5"), QStringLiteral("1"))} << ""
                                      << "" << false << "MRP cannot be negative";
        QTest::newRow("new patient without name") << one << "" << "" << true << "Please enter patient name";
        QTest::newRow("negative discount") << one << "-1" << "" << false << "Enter a discount of 0 or more";
        // The limit is 50 + 6 = 56 and includes its end: 56.01 is refused, while the next row's 56
        // passes and brings the bill down to zero.
        QTest::newRow("discount above subtotal and gst") << one << "56.01" << "" << false
                                                         << "Discount cannot exceed Subtotal + GST";
        QTest::newRow("discount equal to subtotal and gst") << one << "56" << "" << false << "";
        QTest::newRow("negative paid") << one << "" << "-2" << false << "Enter a paid amount of 0 or more";
        // A comma is accepted only where it groups thousands, so "1,00" is refused instead of
        // being read as 100 or as 1.
        QTest::newRow("paid by the money rule") << one << "" << "1,00" << false
                                                << "Enter the paid amount as a number, such as 500 or 1,000";
        QTest::newRow("a stray comma in the discount") << one << "₹ 1,0,00" << "" << false
                                                         << "Enter the discount as a number, such as 500 or 1,000";
        QTest::newRow("fine") << one << "" << "" << false << "";
    }
    void checks()
    {
        QFETCH(QList<SaleRow>, rows);
        QFETCH(QString, discount);
        QFETCH(QString, paid);
        QFETCH(bool, newPatient);
        QFETCH(QString, error);
        TestEnvironment env;
        SaleFormInput form;
        form.discountText = discount;
        form.paidText = paid;
        // The remaining form fields keep their defaults. That leaves the patient name empty, which
        // is what the new patient row relies on.
        form.newPatient = newPatient;
        const SaleCheck check = checkSale(ptrs(rows), form);
        QCOMPARE(check.error, error);
        // A snapshot exists exactly when there is no error, so callers can test either one.
        QCOMPARE(check.snapshot.has_value(), error.isEmpty());
    }

    // The meaning of an empty paid field depends on the method: for upi it means the full total,
    // for credit it means nothing paid yet.
    void confirmation_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("lines");
        // 100 - 56 = 44 comes back as change, and the due amount stops at zero instead of going
        // negative. The Change line is left out of the two cases without an overpayment.
        QTest::newRow("overpaid shows change")
            << "100" << "cash"
            << QStringList{"Invoice=auto", "Customer=Walk-in", "Items=1 item(s)", "Subtotal=₹50.00", "Discount=₹0.00",
                           "GST=₹6.00", "Grand Total=₹56.00", "Paid=₹100.00", "Due=₹0.00", "Change=₹44.00",
                           "Payment=CASH"};
        QTest::newRow("empty paid is the total")
            << "" << "upi"
            << QStringList{"Invoice=auto", "Customer=Walk-in", "Items=1 item(s)", "Subtotal=₹50.00", "Discount=₹0.00",
                           "GST=₹6.00", "Grand Total=₹56.00", "Paid=₹56.00", "Due=₹0.00", "Payment=UPI"};
        QTest::newRow("credit with empty paid owes all")
            << "" << "credit"
            << QStringList{"Invoice=auto", "Customer=Walk-in", "Items=1 item(s)", "Subtotal=₹50.00", "Discount=₹0.00",
                           "GST=₹6.00", "Grand Total=₹56.00", "Paid=₹0.00", "Due=₹56.00", "Payment=CREDIT"};
    }
    void confirmation()
    {
        QFETCH(QString, paid);
        QFETCH(QString, method);
        QFETCH(QStringList, lines);
        TestEnvironment env;
        // The trailing blank row stands for the unused line of a form. It must not reach the
        // snapshot, hence one item at the end.
        const QList<SaleRow> rows{stockRow(1, 100, QStringLiteral("5"), QStringLiteral("10")), SaleRow()};
        SaleFormInput form;
        form.paidText = paid;
        form.paymentMethod = method;
        const SaleCheck check = checkSale(ptrs(rows), form);
        // QVERIFY leaves the case when it fails, so the snapshot is not dereferenced when it is
        // missing.
        QVERIFY(check.snapshot);
        QStringList got;
        for (const auto &[label, value] : confirmationLines(*check.snapshot))
            got.append(label + QLatin1Char('=') + value);
        QCOMPARE(got, lines);
        QCOMPARE(check.snapshot->items.size(), 1);
    }

    // The order of preference is a barcode or batch number equal to the code, then a record with
    // the same name, then the first one in stock. Expiry matters only where the code itself
    // matched nothing.
    void scannedStock_prefersTheMatchingRecord_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("stockId");
        // Record 9 carries the same barcode and comes first, but it has no stock. Record 2 wins
        // even though its barcode is padded with blanks.
        QTest::newRow("barcode of the second batch") << "8901" << "Paracip" << 2;
        QTest::newRow("batch number of the third") << "B-3" << "Paracip" << 3;
        // The name is compared without regard to case or outer blanks, so "zinc" finds " Zinc ".
        QTest::newRow("name match without code match") << "999" << "zinc" << 4;
        QTest::newRow("first in stock otherwise") << "999" << "" << 1;
        // Batch 5 comes first in the list but ran out on 30 November, before the 16 December used
        // as today, so batch 6 is taken.
        QTest::newRow("an unexpired batch of the name before an expired one") << "999" << "Dolo" << 6;
        // A direct hit on the batch number outranks the expiry rule: the clerk is holding that
        // very pack.
        QTest::newRow("the expired batch itself when it was scanned") << "D-5" << "Dolo" << 5;
    }
    void scannedStock_prefersTheMatchingRecord()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(int, stockId);
        TestEnvironment env;
        const QList<StockBatch> records{
            batch(R"({"stock_id":9,"item_name":"Paracip","barcode":"8901","current_quantity":0})"),
            batch(R"({"stock_id":1,"item_name":"Paracip","batch_number":"B-1","current_quantity":"5"})"),
            batch(R"({"stock_id":2,"item_name":"Paracip","barcode":" 8901 ","current_quantity":5})"),
            batch(R"({"stock_id":3,"item_name":"Paracip","batch_number":"B-3","current_quantity":5})"),
            batch(R"({"stock_id":4,"item_name":" Zinc ","current_quantity":5})"),
            batch(R"({"stock_id":5,"item_name":"Dolo","batch_number":"D-5","current_quantity":5,"expiry_date":"2026-11-30"})"),
            batch(R"({"stock_id":6,"item_name":"Dolo","batch_number":"D-6","current_quantity":5,"expiry_date":"2027-11-30"})"),
        };
        const QDate today(2026, 12, 16);
        const auto picked = SaleRules::pickScannedStock(records, code, name, today);
        QVERIFY(picked);
        QCOMPARE(picked->stockId(), stockId);
        // The only record offered here has a quantity of 0, so there is nothing to pick, not even
        // on a matching barcode.
        QVERIFY(!SaleRules::pickScannedStock({records.first()}, code, name, today));
        // A scan that matches nothing never falls back on an expired batch while another is in hand.
        const auto fallback = SaleRules::pickScannedStock({records[5], records[4]}, QStringLiteral("999"), QString(), today);
        QCOMPARE(fallback->stockId(), 4);
    }

    void suggestions_inStockSortedAndCapped()
    {
        TestEnvironment env;
        QList<StockBatch> records;
        // The names run from "Med J" down to "Med A" while the ids rise from 10 to 19, so input
        // order is the reverse of name order. The month stays within 1 to 9, which keeps the
        // one-digit slot in the date valid.
        for (int i = 0; i < 10; ++i)
            records.append(batch(QStringLiteral(R"({"stock_id":%1,"item_name":"Med %2","current_quantity":3,"expiry_date":"2027-0%3-01"})")
                                     .arg(i + 10).arg(QChar(u'J' - i)).arg(i % 9 + 1).toUtf8().constData()));
        // Zero, negative and unreadable quantities all mean not in stock. Being named "a", these
        // three would head the list if they were let through.
        records.append(batch(R"({"stock_id":1,"item_name":"a","current_quantity":0})"));
        records.append(batch(R"({"stock_id":2,"item_name":"a","current_quantity":-4})"));
        records.append(batch(R"({"stock_id":3,"item_name":"a","current_quantity":"many"})"));
        // "B" and "b" count as the same name, which leaves the expiry date to decide between them.
        records.append(batch(R"({"stock_id":5,"item_name":"B","current_quantity":1})"));
        records.append(batch(R"({"stock_id":6,"item_name":"b","current_quantity":1,"expiry_date":"2026-01-31"})"));
        const QList<StockBatch> got = SaleRules::suggestionsFrom(records, QDate(2025, 12, 16));
        QCOMPARE(got.size(), 8);
        QCOMPARE(got.at(0).stockId(), 6); // same name: the dated batch before the undated
        QCOMPARE(got.at(1).stockId(), 5);
        QCOMPARE(got.at(2).stockId(), 19); // "Med A"
        // Of the 8 places two go to "b" and "B", which leaves six for "Med A" to "Med F", ids 19
        // down to 14. The other four are cut off.
        QCOMPARE(got.at(7).stockId(), 14);
    }

    // Within one name the unexpired dated batches come first, soonest expiry leading, then the
    // undated ones, then the expired ones, again by date.
    void suggestions_expiredBatchesAfterTheUnexpired_data()
    {
        QTest::addColumn<QStringList>("expiries");
        QTest::addColumn<QList<int>>("order");
        // Batches 1, 2, 3 … of one medicine, offered on 16/12/2026.
        QTest::newRow("expired earliest") << QStringList { "2026-11-19", "2027-05-31" } << QList<int> { 2, 1 };
        // Batch 4 expires on the very day of the offer and still counts as unexpired, so it leads.
        // Batch 1 ended one day earlier and goes to the back, behind batch 3 from 2025.
        QTest::newRow("two expired, two not") << QStringList { "2026-12-15", "2027-01-31", "2025-06-30", "2026-12-16" }
                                              << QList<int> { 4, 2, 3, 1 };
        QTest::newRow("undated after dated, before expired")
            << QStringList { "", "2026-01-31", "2027-01-31" } << QList<int> { 3, 1, 2 };
        QTest::newRow("all expired, earliest first") << QStringList { "2026-10-31", "2026-08-31" } << QList<int> { 2, 1 };
    }
    void suggestions_expiredBatchesAfterTheUnexpired()
    {
        QFETCH(QStringList, expiries);
        QFETCH(QList<int>, order);
        TestEnvironment env;
        QList<StockBatch> records;
        for (int i = 0; i < expiries.size(); ++i) {
            // An empty entry leaves the key out of the record altogether, so the batch has no
            // expiry date rather than an empty one.
            const QString expiry = expiries[i].isEmpty() ? QString() : QStringLiteral(R"(,"expiry_date":"%1")").arg(expiries[i]);
            records.append(batch(QStringLiteral(R"({"stock_id":%1,"item_name":"Diclofenac 75","current_quantity":4%2})")
                                     .arg(i + 1).arg(expiry).toUtf8().constData()));
        }
        QList<int> got;
        for (const StockBatch &b : SaleRules::suggestionsFrom(records, QDate(2026, 12, 16)))
            got.append(b.stockId());
        QCOMPARE(got, order);
    }

    void dropOptions()
    {
        TestEnvironment env;
        const QList<SaleCustomer> customers{{QStringLiteral("Ravi Kumar"), QStringLiteral("0171"), 3},
                                            {QStringLiteral("  "), QStringLiteral("0"), 1},
                                            {QStringLiteral("Asha"), QString(), 1}};
        // A single letter gives the counter sale first and then the one matching customer; there
        // is no offer to add a patient yet.
        QList<CustomerOption> o = CustomerOptions::dropOptions(QStringLiteral("r"), {}, customers);
        QCOMPARE(o.size(), 2);
        QCOMPARE(o.at(0).subtitle, QStringLiteral("Anonymous counter sale"));
        QCOMPARE(o.at(1).subtitle, QStringLiteral("0171 • 3 bill(s)"));
        // Digits are taken as a phone number, so the new patient option carries them as the phone
        // and leaves the name to be filled in.
        o = CustomerOptions::dropOptions(QStringLiteral("0171"), {}, customers);
        QCOMPARE(o.last().subtitle, QStringLiteral("Add new patient for 0171"));
        QVERIFY(o.last().isNew && o.last().name.isEmpty() && o.last().phone == QStringLiteral("0171"));
        o = CustomerOptions::dropOptions(QStringLiteral("Test Patient"), {}, customers);
        QCOMPARE(o.last().subtitle, QStringLiteral("Add new patient"));
        QCOMPARE(o.last().name, QStringLiteral("Test Patient"));
        // The walk-in name is recognised in any case and yields a single option, so nobody can be
        // added as a patient called "WALK-IN".
        QVERIFY(CustomerOptions::dropOptions(QStringLiteral("WALK-IN"), {}, customers).size() == 1);
        // The exact match looks only among the options it is given, here those already narrowed by
        // "ravi", and ignores case and outer blanks.
        const auto match = CustomerOptions::exactMatch(QStringLiteral(" ravi kumar "),
                                                       CustomerOptions::dropOptions(QStringLiteral("ravi"), {}, customers));
        QVERIFY(match);
        QCOMPARE(match->phone, QStringLiteral("0171"));
        QCOMPARE(CustomerOptions::customerName(QStringLiteral("  "), false, QString()), QStringLiteral("Walk-in"));
        // With the new patient flag set, the trimmed patient name counts and the text in the
        // search field is ignored.
        QCOMPARE(CustomerOptions::customerName(QStringLiteral("Walk-in"), true, QStringLiteral(" Mina ")),
                 QStringLiteral("Mina"));
    }
};


QTEST_GUILESS_MAIN(TestSaleSnapshot)
#include "test_sale_snapshot.moc"
