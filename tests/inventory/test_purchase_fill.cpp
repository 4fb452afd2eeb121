/*
 * Checks how purchase rows, label lists and summary texts are derived from JSON and from typed
 * text. Small inline JSON samples pass through PurchaseFill or PurchaseBillTexts, while
 * hand-filled rows go to PurchaseSummary and MedicineRowEditor, and the resulting strings, numbers
 * and dates are compared exactly. The samples deliberately mix numbers, numeric strings, nulls and
 * unreadable text, so they pin down the fallback for each kind of input. Each test builds its own
 * rows and shares no state with the others, so they may run in any order.
 */
#include "purchase/medicine_row_editor.h"
#include "purchase/purchase_bill_texts.h"
#include "purchase/purchase_fill.h"
#include "purchase/purchase_summary.h"
#include "purchase_row.h"

#include <QJsonDocument>
#include <QTest>

namespace
{

// Malformed text, or JSON that is not an object, yields an empty object here instead of an error.
// A typo in a sample therefore shows up later as missing fields in a comparison.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the table
// for the slot of the same name without that suffix. Rename both together, or the test loses its
// rows and QFETCH finds no data.
class TestPurchaseFill : public QObject
{
    Q_OBJECT

private slots:
    // The first item uses the short keys qty and rate, the second the long ones, quantity and
    // purchase_rate. Numbers and numeric strings are both accepted, names are trimmed, and the
    // null manufacturer does not displace the company.
    void fromBillItem_triesLongThenShortKeys()
    {
        PurchaseRow row;
        PurchaseFill::fromBillItem(row,
            obj(R"({"item_name":" Azee 500 ","company":"Cipla","batch":"AZ9","qty":"4","mrp":90.25,"rate":"62",)"
                R"("units_per_pack":0,"gst":5,"free_qty":"2","discount":"7.5","exp":"03/27","manufacturer":null})"));
        QCOMPARE(row.nameText(), QStringLiteral("Azee 500"));
        QCOMPARE(row.companyText(), QStringLiteral("Cipla"));
        QCOMPARE(row.batchText(), QStringLiteral("AZ9"));
        QCOMPARE(row.qtyText(), QStringLiteral("4"));
        QCOMPARE(row.rateText(), QStringLiteral("62"));
        QCOMPARE(row.mrpText(), QStringLiteral("90.25"));
        // A pack size of 0 leaves the field blank rather than showing "0".
        QCOMPARE(row.unitsText(), QString());
        QCOMPARE(row.gstPercent(), 5.0);
        QCOMPARE(row.freeQty(), 2);
        QCOMPARE(row.discountPercent(), 7.5);
        // An expiry given as month and year means the last day of that month, so 03/27 becomes 31
        // March 2027.
        QCOMPARE(row.expiryDate(), std::optional<QDate>(QDate(2027, 3, 31)));

        PurchaseRow bare;
        PurchaseFill::fromBillItem(bare, obj(R"({"item_name":"X","quantity":12.9,"purchase_rate":0})"));
        // Fractions are cut, not rounded: 12.9 gives 12. The zero rate just below is treated as
        // not given and stays blank.
        QCOMPARE(bare.qtyText(), QStringLiteral("12"));
        QCOMPARE(bare.rateText(), QString());
        PurchaseRow none;
        PurchaseFill::fromBillItem(none, obj(R"({"item_name":"X","qty":"abc"})"));
        // A quantity that cannot be read falls back to 1, not to blank or 0.
        QCOMPARE(none.qtyText(), QStringLiteral("1"));
    }

    // Surrounding spaces are dropped before the ten characters are taken, otherwise the "ISO with
    // T" row would lose its last digit. A day-first date is refused rather than reinterpreted.
    void billDate_readsTheFirstTenCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("with time") << "2024-06-01 10:15:00" << QDate(2024, 6, 1);
        QTest::newRow("ISO with T") << " 2024-06-01T10:15:00 " << QDate(2024, 6, 1);
        QTest::newRow("date only") << "2024-06-01" << QDate(2024, 6, 1);
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("not a date") << "01/06/2024" << QDate();
    }
    void billDate_readsTheFirstTenCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        // An invalid QDate stands for "no date", so one column can hold both outcomes; two null
        // dates compare equal.
        QCOMPARE(PurchaseFill::billDate(text).value_or(QDate()), date);
    }

    // The wanted batch is second in the list, so it has to be found by name: " dolo 650 " matches
    // "Dolo 650" despite case and padding. The batch number already typed in the row is kept, and
    // only the open fields take values from the stock.
    void fromHistory_fillsOnlyWhatIsOpen()
    {
        const QList<StockBatch> stock { StockBatch(obj(R"({"item_name":"Cetirizine 10mg","purchase_rate":9})")),
            StockBatch(
                obj(R"({"item_name":" dolo 650 ","purchase_rate":45,"sales_price":"45.5",)"
                    R"("batch_number":"B7","purchase_units_per_pack":"15","expiry_date":"2028-01-31 00:00:00"})")) };
        PurchaseRow row;
        row.setNameText(QStringLiteral("Dolo 650"));
        row.setBatchText(QStringLiteral("MINE"));
        QVERIFY(PurchaseFill::wantsHistory(row));
        QVERIFY(PurchaseFill::fromHistory(row, stock));
        QCOMPARE(row.rateText(), QStringLiteral("45"));
        QCOMPARE(row.mrpText(), QStringLiteral("45.50"));
        QCOMPARE(row.batchText(), QStringLiteral("MINE"));
        QCOMPARE(row.unitsText(), QStringLiteral("15"));
        QCOMPARE(row.expiryDate(), std::optional<QDate>(QDate(2028, 1, 31)));
        QVERIFY(!PurchaseFill::wantsHistory(row));

        PurchaseRow partial;
        partial.setNameText(QStringLiteral("Cetirizine 10"));
        // Names must match whole: "Cetirizine 10" is merely the start of "Cetirizine 10mg", so
        // nothing is filled and the rate stays empty.
        QVERIFY(!PurchaseFill::fromHistory(partial, stock));
        QCOMPARE(partial.rateText(), QString());
    }

    // Copies are the paid plus the free quantity, 3 + 1 = 4 for the second row, and are capped at
    // 999, which cuts the 1500 of the first. An unreadable MRP prints as price 0.
    void labels_oneForEachSavedRowOnlyWhenIdsMatch()
    {
        PurchaseRow a;
        a.setNameText(QStringLiteral(" Dolo "));
        a.setQtyText(QStringLiteral("1500"));
        a.setMrpText(QStringLiteral("abc"));
        PurchaseRow b;
        b.setNameText(QStringLiteral("Azee"));
        b.setQtyText(QStringLiteral("3"));
        b.setFreeQty(1);
        b.setMrpText(QStringLiteral(" 90.5 "));
        const QList<const PurchaseRow *> rows { &a, &b };
        const QJsonObject answer = obj(R"({"success":true,"purchase_ids":[7,"x",8.9],"imported":"2"})");
        // The unreadable id is skipped and 8.9 is cut to 8, so three entries give two ids.
        QCOMPARE(PurchaseFill::purchaseIds(answer), (QList<int> { 7, 8 }));
        // The count must be a JSON number: the string "2" is ignored in favour of the fallback 5,
        // whereas 3.7 below is cut to 3.
        QCOMPARE(PurchaseFill::importedCount(answer, 5), 5);
        QCOMPARE(PurchaseFill::importedCount(obj(R"({"imported":3.7})"), 5), 3);
        const QList<ReceivedLabel> labels = PurchaseFill::labels(rows, { 7, 8 });
        QCOMPARE(labels.size(), 2);
        QCOMPARE(labels.at(0).copies, 999);
        QCOMPARE(labels.at(0).itemName, QStringLiteral("Dolo"));
        QCOMPARE(labels.at(0).salesPrice, 0.0);
        QCOMPARE(labels.at(1).copies, 4);
        QCOMPARE(labels.at(1).salesPrice, 90.5);
        // With one id for two rows there is no telling which row was saved, so no labels come back
        // at all, not even for the first.
        QVERIFY(PurchaseFill::labels(rows, { 7 }).isEmpty());
    }

    // An id counts as a number or as a numeric string, but must not be 0. An empty list is not
    // editable either.
    void linesEditable_needsAPurchaseIdOnEveryLine_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<bool>("editable");
        QTest::newRow("all ids") << QByteArray(R"([{"purchase_id":1},{"purchase_id":"2"}])") << true;
        QTest::newRow("one missing") << QByteArray(R"([{"purchase_id":1},{}])") << false;
        QTest::newRow("zero") << QByteArray(R"([{"purchase_id":0}])") << false;
        QTest::newRow("no lines") << QByteArray("[]") << false;
    }
    void linesEditable_needsAPurchaseIdOnEveryLine()
    {
        QFETCH(QByteArray, lines);
        QFETCH(bool, editable);
        QList<QJsonObject> items;
        for (const QJsonValue &v : QJsonDocument::fromJson(lines).array())
            items.append(v.toObject());
        QCOMPARE(PurchaseFill::linesEditable(items), editable);
    }

    // The row is 10 x 100 = 1000 at 12% GST. A bill discount lowers the taxable amount but not the
    // GST, which is worked out per row: 1000 - 100 + 120 = 1020. A row discount comes off before
    // GST: 900 + 108 = 1008, and its own line is informative, since the subtotal already contains
    // it. Negative or unreadable bill discounts count as none.
    void summary_linesFollowTheDiscounts_data()
    {
        QTest::addColumn<QString>("billDiscount");
        QTest::addColumn<double>("rowDiscount");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("bill discount 10, 12% GST")
            << "10" << 0.0
            << QStringList { "Medicines=1 item(s)", "Total Qty=10", "Subtotal (after row disc.)=₹1,000",
                   "Bill Discount 10%=-₹100", "Taxable Amount=₹900", "GST (CGST+SGST)=₹120", "Grand Total=₹1,020" };
        QTest::newRow("bill discount 2.5")
            << "2.5" << 0.0
            << QStringList { "Medicines=1 item(s)", "Total Qty=10", "Subtotal (after row disc.)=₹1,000",
                   "Bill Discount 2.5%=-₹25", "Taxable Amount=₹975", "GST (CGST+SGST)=₹120", "Grand Total=₹1,095" };
        QTest::newRow("negative bill discount is none")
            << "-5" << 0.0
            << QStringList { "Medicines=1 item(s)", "Total Qty=10", "Subtotal (after row disc.)=₹1,000",
                   "Taxable Amount=₹1,000", "GST (CGST+SGST)=₹120", "Grand Total=₹1,120" };
        QTest::newRow("row discount") << "abc" << 10.0
                                      << QStringList { "Medicines=1 item(s)", "Total Qty=10",
                                             "Subtotal (after row disc.)=₹900", "Row Discount=-₹100",
                                             "Taxable Amount=₹900", "GST (CGST+SGST)=₹108", "Grand Total=₹1,008" };
    }
    void summary_linesFollowTheDiscounts()
    {
        QFETCH(QString, billDiscount);
        QFETCH(double, rowDiscount);
        QFETCH(QStringList, lines);
        PurchaseRow row;
        row.setNameText(QStringLiteral("Dolo"));
        row.setQtyText(QStringLiteral("10"));
        row.setRateText(QStringLiteral("100"));
        row.setGstPercent(12);
        row.setDiscountPercent(rowDiscount);
        PurchaseSummary s = PurchaseSummary::of({ &row }, billDiscount);
        QStringList got;
        // Header lines and unlabelled lines are left out, so the table lists only counts and
        // amounts, in display order.
        for (const auto &[label, value] : s.lines()) {
            if (!label.isEmpty() && label != QLatin1String("Distributor") && label != QLatin1String("Invoice No")
                && label != QLatin1String("Date"))
                got.append(label + QLatin1Char('=') + value);
        }
        QCOMPARE(got, lines);
        QCOMPARE(s.lines().at(0).second, QStringLiteral("—"));
        QVERIFY(s.warning().isEmpty());
    }

    // The title falls back from invoice number to merchant with date, then to whichever of the two
    // exists, then to "No invoice". The merchant appears in the subtitle only when the title shows
    // the invoice number. The subtitle cuts the date to the day, while the title keeps the time.
    void billTexts_data()
    {
        QTest::addColumn<QByteArray>("bill");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("full") << QByteArray(R"({"invoice_no":"INV-7","merchant_name":"Acme",)"
                                            R"("purchase_date":"2024-06-01 10:15:00","items":1,"strips":"1"})")
                              << "INV-7"
                              << "Acme • 2024-06-01 • 1 item • 1 strip";
        QTest::newRow("no invoice") << QByteArray(
            R"({"merchant_name":"Acme","purchase_date":"2024-06-01 10:15:00","items":3,"strips":24})")
                                    << "Acme • 2024-06-01 10:15:00"
                                    << "2024-06-01 • 3 items • 24 strips";
        // A fractional item count reads as 0 here, unlike the quantities and import counts above,
        // which are cut to the whole number.
        QTest::newRow("date only") << QByteArray(R"({"purchase_date":"2024-06-01","items":2.5})") << "2024-06-01"
                                   << "2024-06-01 • 0 items • 0 strips";
        QTest::newRow("nothing") << QByteArray("{}") << "No invoice"
                                 << "0 items • 0 strips";
        QTest::newRow("padded invoice") << QByteArray(
            R"({"invoice_no":" INV-77 ","merchant_name":"ABC Pharma",)"
            R"("purchase_date":"2025-01-31 10:20:00","items":3,"strips":"12"})")
                                        << "INV-77"
                                        << "ABC Pharma • 2025-01-31 • 3 items • 12 strips";
        QTest::newRow("merchant only") << QByteArray(R"({"merchant_name":"ABC","items":"x"})") << "ABC"
                                       << "0 items • 0 strips";
        QTest::newRow("date shorter than a day")
            << QByteArray(R"({"purchase_date":"2025-01","items":2,"strips":5})") << "2025-01"
            << "2025-01 • 2 items • 5 strips";
        QTest::newRow("null invoice") << QByteArray(R"({"invoice_no":null})") << "No invoice"
                                      << "0 items • 0 strips";
    }
    void billTexts()
    {
        QFETCH(QByteArray, bill);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        const QJsonObject o = QJsonDocument::fromJson(bill).object();
        QCOMPARE(PurchaseBillTexts::title(o), title);
        QCOMPARE(PurchaseBillTexts::subtitle(o), subtitle);
    }

    // Free strips are shown in the quantity but not charged: 10 x 12.5 = 125. Whole amounts are
    // written without decimals, others with two. A line without purchase_rate takes its rate from
    // the rate key.
    void billLine_quantityRateAndAmount()
    {
        const QJsonObject line = obj(R"({"quantity":10,"free_qty":2,"purchase_rate":12.5})");
        QCOMPARE(PurchaseBillTexts::lineQty(line), QStringLiteral("10+2"));
        QCOMPARE(PurchaseBillTexts::money(PurchaseBillTexts::lineRate(line)), QStringLiteral("₹12.50"));
        QCOMPARE(PurchaseBillTexts::money(PurchaseBillTexts::lineAmount(line)), QStringLiteral("₹125"));
        const QJsonObject old = obj(R"({"quantity":"3","rate":8})");
        QCOMPARE(PurchaseBillTexts::lineQty(old), QStringLiteral("3"));
        QCOMPARE(PurchaseBillTexts::lineRate(old), 8.0);
    }

    // Per-tab prices divide the strip price by the tabs in a strip: 100 / 10 and 150 / 10. One tab
    // per strip marks an item sold whole, so the arithmetic gives way to a fixed text.
    void rowLines_perTabAndTaxSummary()
    {
        PurchaseRow row;
        row.setQtyText(QStringLiteral("10"));
        row.setRateText(QStringLiteral("100"));
        row.setMrpText(QStringLiteral("150"));
        row.setUnitsText(QStringLiteral("10"));
        QCOMPARE(MedicineRowEditor::perTabLine(row),
            QStringLiteral("10 strips × 10 = 100 tabs  •  ₹10.00/tab, MRP ₹15.00/tab"));
        QCOMPARE(MedicineRowEditor::taxSummary(row), QStringLiteral("GST 0% — pick the printed slab!"));
        row.setUnitsText(QStringLiteral("1"));
        QCOMPARE(
            MedicineRowEditor::perTabLine(row), QStringLiteral("Tabs/Strip = 1: bottle / syrup / piece (sold whole)"));
        row.setRateText(QStringLiteral("110"));
        row.setGstPercent(12);
        row.setFreeQty(1);
        // The effective rate spreads the paid amount over paid and free strips: 110 x 10 / (10 +
        // 1) = 100.00, without GST. It stays at 100.00 below, where a 2.5% discount is added.
        QCOMPARE(MedicineRowEditor::taxSummary(row), QStringLiteral("GST 12% • Free 1 • Eff ₹100.00"));
        row.setScheme(QStringLiteral("10+1"));
        row.setDiscountPercent(2.5);
        QCOMPARE(
            MedicineRowEditor::taxSummary(row), QStringLiteral("GST 12% • Free 1 • 10+1 • Disc 2.5% • Eff ₹100.00"));
    }
};

// The class carries Q_OBJECT inside a source file, so the generated moc code has to be included
// after it for the program to link.
QTEST_MAIN(TestPurchaseFill)
#include "test_purchase_fill.moc"
