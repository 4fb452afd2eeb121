/*
 * Checks one editable purchase line: raw texts go in through the setters, and numbers, a
 * validation message and a JSON payload come out. The row accepts unreadable text without
 * complaint and settles its meaning when a value is read, so a bad rate counts as 0 while a bad
 * quantity makes the row invalid. The tests build a fresh PurchaseRow each time, set just the
 * fields they need and read the derived values back. The last two cover the exact payload text and
 * the change signal.
 */
#include "purchase_row.h"
#include "test_platform.h"

#include <QSignalSpy>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(std::optional<QString>)

class TestPurchaseRow : public QObject
{
    Q_OBJECT

private slots:
    // A new row starts with one strip of one tab, so the name is the only thing that keeps it from
    // being valid.
    void newRow_isBlankAndNotValid()
    {
        TestEnvironment env;
        PurchaseRow row;
        QCOMPARE(row.quantity(), 1);
        QCOMPARE(row.unitsPerPack(), 1);
        QCOMPARE(row.amount(), 0.0);
        QCOMPARE(row.totalTabs(), 1);
        QVERIFY(!row.isValid());
        QCOMPARE(row.validationError(), std::optional<QString>(QStringLiteral("Medicine name missing")));
    }

    // Each failing row breaks just one rule, so its message can come from that rule alone. The
    // limits are tested on both sides: 100000 passes and 100001 does not.
    void validationError_givesTheFirstFailedCheck_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("mrp");
        QTest::addColumn<int>("freeQty");
        QTest::addColumn<double>("discount");
        QTest::addColumn<std::optional<QString>>("expected");
        // Builds the expected message with the name in curly quotes. The name is trimmed, as the
        // row typed with blanks around it shows.
        const auto msg = [](const char *tail) {
            return std::optional<QString>(QStringLiteral("\u201CDolo\u201D: ") + QString::fromUtf8(tail));
        };
        // Left empty on purpose: no message means the row is valid.
        const std::optional<QString> sound;
        QTest::newRow("blank name") << "   "
                                    << "1"
                                    << ""
                                    << "" << 0 << 0.0
                                    << std::optional<QString>(QStringLiteral("Medicine name missing"));
        QTest::newRow("qty 2.5") << " Dolo "
                                 << "2.5"
                                 << ""
                                 << "" << 0 << 0.0 << msg("qty must be 1+ (whole strips)");
        QTest::newRow("qty empty") << "Dolo"
                                   << ""
                                   << ""
                                   << "" << 0 << 0.0 << msg("qty must be 1+ (whole strips)");
        // Quantities are read as whole numbers, so the exponent form is refused here although a
        // rate accepts it.
        QTest::newRow("qty 1e3 is no whole number") << "Dolo"
                                                    << "1e3"
                                                    << ""
                                                    << "" << 0 << 0.0 << msg("qty must be 1+ (whole strips)");
        QTest::newRow("qty 100000") << "Dolo"
                                    << "100000"
                                    << ""
                                    << "" << 0 << 0.0 << sound;
        QTest::newRow("qty 100001") << "Dolo"
                                    << "100001"
                                    << ""
                                    << "" << 0 << 0.0 << msg("qty absurdly large");
        // This does not fit an int, so it fails as unreadable and gets the "1+" message; 100001
        // does fit and is reported as too large.
        QTest::newRow("qty beyond int") << "Dolo"
                                        << "99999999999"
                                        << ""
                                        << "" << 0 << 0.0 << msg("qty must be 1+ (whole strips)");
        QTest::newRow("rate negative") << "Dolo"
                                       << "1"
                                       << "-1"
                                       << "" << 0 << 0.0 << msg("rate cannot be negative");
        QTest::newRow("mrp negative") << "Dolo"
                                      << "1"
                                      << "5"
                                      << "-0.5" << 0 << 0.0 << msg("MRP cannot be negative");
        QTest::newRow("free negative") << "Dolo"
                                       << "1"
                                       << "5"
                                       << "6" << -1 << 0.0 << msg("free qty cannot be negative");
        QTest::newRow("free 100000") << "Dolo"
                                     << "1"
                                     << "5"
                                     << "6" << 100000 << 0.0 << sound;
        QTest::newRow("free 100001") << "Dolo"
                                     << "1"
                                     << "5"
                                     << "6" << 100001 << 0.0 << msg("free qty absurdly large");
        // An unreadable rate counts as 0, and 0 is not negative, so the row remains valid.
        QTest::newRow("rate abc reads 0 and stays valid") << "Dolo"
                                                          << "3"
                                                          << "abc"
                                                          << "" << 0 << 0.0 << sound;
        // -inf must not be reported as a negative MRP: it is not taken as a number at all and
        // counts as 0.
        QTest::newRow("rate inf is no number") << "Dolo"
                                               << "3"
                                               << "inf"
                                               << "-inf" << 0 << 0.0 << sound;
        QTest::newRow("discount 100") << "Dolo"
                                      << "1"
                                      << "5"
                                      << "6" << 0 << 100.0 << sound;
        QTest::newRow("discount above 100") << "Dolo"
                                            << "1"
                                            << "5"
                                            << "6" << 0 << 100.5 << msg("discount cannot exceed 100%");
        // Every ordering comparison with NaN is false, so a bare "greater than 100" test would let
        // it through; the check has to catch it as well.
        QTest::newRow("discount nan") << "Dolo"
                                      << "1"
                                      << "5"
                                      << "6" << 0 << qQNaN() << msg("discount cannot exceed 100%");
    }
    void validationError_givesTheFirstFailedCheck()
    {
        TestEnvironment env;
        QFETCH(QString, name);
        QFETCH(QString, qty);
        QFETCH(QString, rate);
        QFETCH(QString, mrp);
        QFETCH(int, freeQty);
        QFETCH(double, discount);
        QFETCH(std::optional<QString>, expected);
        PurchaseRow row;
        row.setNameText(name);
        row.setQtyText(qty);
        row.setRateText(rate);
        row.setMrpText(mrp);
        row.setFreeQty(freeQty);
        row.setDiscountPercent(discount);
        QCOMPARE(row.validationError(), expected);
        // isValid() must agree with the message on every row: valid exactly when there is none.
        QCOMPARE(row.isValid(), !expected.has_value());
    }

    // The same text is given to the rate and the MRP, which must read it alike. Infinity and NaN
    // become 0 so that they cannot spread into amounts and totals.
    void numbers_refuseNonFiniteTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("12.50") << "12.50" << 12.5;
        QTest::newRow("blanks") << "  45 " << 45.0;
        QTest::newRow("1e3") << "1e3" << 1000.0;
        QTest::newRow("inf") << "inf" << 0.0;
        QTest::newRow("-Infinity") << "-Infinity" << 0.0;
        QTest::newRow("nan") << "nan" << 0.0;
        // Group separators are not understood: the whole text is refused and gives 0, not 1 or
        // 1000.
        QTest::newRow("grouped") << "1,000" << 0.0;
        // A number is read while it is still being typed, so a trailing point must not turn it
        // into 0.
        QTest::newRow("half typed") << "1." << 1.0;
    }
    void numbers_refuseNonFiniteTexts()
    {
        TestEnvironment env;
        QFETCH(QString, text);
        QFETCH(double, expected);
        PurchaseRow row;
        row.setRateText(text);
        row.setMrpText(text);
        QCOMPARE(row.purchaseRate(), expected);
        QCOMPARE(row.mrpRate(), expected);
    }

    // A typed whole number in range wins; otherwise the pack text decides, and if that says
    // nothing the result is 1. From "10x15" the number after the x is taken, so 15 tabs per strip.
    void unitsPerPack_typedValueThenPackThenOne_data()
    {
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("pack");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty units, pack 10x15") << ""
                                                 << "10x15" << 15;
        QTest::newRow("units 0, pack 10x15") << "0"
                                             << "10x15" << 15;
        // Too large to be believed, so the pack is used instead. The arithmetic test below types
        // 1000, which is still accepted.
        QTest::newRow("units 1500, pack 10x15") << "1500"
                                                << "10x15" << 15;
        QTest::newRow("units empty, pack empty") << ""
                                                 << "" << 1;
        // 1 is also the last fallback, so this row makes sure that a typed 1 is not mistaken for
        // an empty field.
        QTest::newRow("units 1 wins over pack") << "1"
                                                << "10x15" << 1;
        QTest::newRow("units 12 typed") << " 12 "
                                        << "10x10" << 12;
        QTest::newRow("units 2.5 falls back") << "2.5"
                                              << "1x10" << 10;
        // A volume in ml is the content of one bottle, not a count; read as a number it would give
        // 100 units.
        QTest::newRow("liquid 100ml is one bottle") << ""
                                                    << "100ml" << 1;
        QTest::newRow("Syrup 100ml") << "abc"
                                     << "Syrup 100ml" << 1;
        QTest::newRow("Inj 2ml vial") << ""
                                      << "Inj 2ml vial" << 1;
        // Only a liquid measure means a single unit, so the 50 in front of "gms" is kept as the
        // count.
        QTest::newRow("50gms is not liquid") << ""
                                             << "50gms" << 50;
    }
    void unitsPerPack_typedValueThenPackThenOne()
    {
        TestEnvironment env;
        QFETCH(QString, units);
        QFETCH(QString, pack);
        QFETCH(int, expected);
        PurchaseRow row;
        row.setUnitsText(units);
        row.setPackText(pack);
        QCOMPARE(row.unitsPerPack(), expected);
    }

    // The amount is strips × rate less the discount: 10 × 50 less 10% = 450. Free strips add tabs
    // but no cost: (10 + 2) × 10 = 120 tabs, while the amount stays 10 × 45 = 450. The rate per
    // tab is 45 / 10 = 4.5 and ignores the discount.
    void arithmetic_followsStripsAndDiscount_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("units");
        QTest::addColumn<int>("freeQty");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("ratePerTab");
        // Qt Test checks the type of each value streamed into a column, which is why the rows wrap
        // these numbers in qint64().
        QTest::addColumn<qint64>("totalTabs");
        QTest::newRow("discount 10") << "10"
                                     << "50"
                                     << "1" << 0 << 10.0 << 450.0 << 50.0 << qint64(10);
        QTest::newRow("discount 0") << "10"
                                    << "50"
                                    << "1" << 0 << 0.0 << 500.0 << 50.0 << qint64(10);
        QTest::newRow("free strips cost nothing") << "10"
                                                  << "50"
                                                  << "1" << 3 << 0.0 << 500.0 << 50.0 << qint64(13);
        QTest::newRow("tabs with free") << "10"
                                        << "45"
                                        << "10" << 2 << 0.0 << 450.0 << 4.5 << qint64(120);
        // A discount below 0 is treated as 0; applied as it stands, -5% would raise 20 to 21.
        QTest::newRow("negative discount is none") << "2"
                                                   << "10"
                                                   << "1" << 0 << -5.0 << 20.0 << 10.0 << qint64(2);
        // (100000 + 100000) × 1000 = 200000000 tabs, and 1 / 1000 = 0.001 per tab, with each input
        // at a large accepted value.
        QTest::newRow("large totals do not wrap") << "100000"
                                                  << "1"
                                                  << "1000" << 100000 << 0.0 << 100000.0 << 0.001 << qint64(200000000);
    }
    void arithmetic_followsStripsAndDiscount()
    {
        TestEnvironment env;
        QFETCH(QString, qty);
        QFETCH(QString, rate);
        QFETCH(QString, units);
        QFETCH(int, freeQty);
        QFETCH(double, discount);
        QFETCH(double, amount);
        QFETCH(double, ratePerTab);
        QFETCH(qint64, totalTabs);
        PurchaseRow row;
        row.setQtyText(qty);
        row.setRateText(rate);
        // The MRP gets the same text as the rate, so one expected column serves both per-tab
        // values.
        row.setMrpText(rate);
        row.setUnitsText(units);
        row.setFreeQty(freeQty);
        row.setDiscountPercent(discount);
        QCOMPARE(row.amount(), amount);
        QCOMPARE(row.ratePerTab(), ratePerTab);
        QCOMPARE(row.mrpPerTab(), ratePerTab);
        QCOMPARE(row.totalTabs(), totalTabs);
    }

    // The payload is compared as text, so key order and number format are fixed too: rates and
    // percentages keep a decimal, as in 30.0, while counts such as quantity have none. The texts
    // are sent trimmed.
    void toPayload_keepsKeyOrderAndLeavesOutMissingExpiry()
    {
        TestEnvironment env;
        PurchaseRow row;
        row.setNameText(" Dolo 650 ");
        row.setCompanyText(" Micro ");
        row.setBatchText(" B12 ");
        row.setPackText(" 1x15 ");
        row.setRateText("30");
        row.setMrpText("45.5");
        row.setQtyText("10");
        // With no units typed, the 15 in the payload has to come from the pack "1x15".
        row.setUnitsText("");
        row.setBarcodeText("8901234");
        row.setCategory("Tablet");
        row.setGstPercent(12);
        row.setFreeQty(1);
        row.setScheme(" 10+1 ");
        row.setDiscountPercent(2.5);
        QCOMPARE(row.toPayload().toJson(),
            QByteArray(R"({"item_name":"Dolo 650","quantity":10,"purchase_rate":30.0,"sales_price":45.5,)"
                       R"("batch_number":"B12","manufacturer":"Micro","category":"Tablet","pack_size":"1x15",)"
                       R"("units_per_pack":15,"gst_percent":12.0,"free_qty":1,"scheme":"10+1",)"
                       R"("discount_percent":2.5})"));

        // Without a date the key is absent, not null; once set, it comes last and leaves the keys
        // before it where they were.
        row.setExpiryDate(QDate(2028, 7, 31));
        QCOMPARE(row.expiryIso(), std::optional<QString>(QStringLiteral("2028-07-31")));
        QVERIFY(row.toPayload().toJson().endsWith(R"("discount_percent":2.5,"expiry_date":"2028-07-31"})"));
    }

    void setters_notifyOnlyOnChange()
    {
        TestEnvironment env;
        PurchaseRow row;
        // The spy records only what is emitted after it is created, so the count starts from an
        // untouched row.
        QSignalSpy spy(&row, &PurchaseRow::changed);
        // Both values equal those of a new row, so neither call may emit.
        row.setQtyText("1");
        row.setGstPercent(0);
        QCOMPARE(spy.count(), 0);
        row.setQtyText("2");
        row.setExpiryDate(QDate(2028, 1, 31));
        // Repeating the same date adds no signal: the quantity and the first date account for the
        // 2 expected below.
        row.setExpiryDate(QDate(2028, 1, 31));
        QCOMPARE(spy.count(), 2);
    }
};

// PurchaseRow emits signals but needs no window here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestPurchaseRow)
#include "test_purchase_row.moc"
