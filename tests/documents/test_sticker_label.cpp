/*
 * Checks the rules behind a sticker's text and numbers, mostly as tables of input and expected
 * result: the batch and expiry line, the number of copies, the reading of stock rows, typed
 * counts, the PDF name and the reprint list's rows. It needs neither widgets nor a backend, so it
 * runs without a GUI application. json() and label() build the inputs. Several slots share their
 * name with the function they test and reach it with a leading "::".
 */
#include "stickers/reprint_rows.h"
#include "stickers/sticker_count.h"
#include "stickers/sticker_label.h"
#include "stickers/sticker_sheet.h"

#include "test_platform.h"

#include <QJsonDocument>
#include <QTest>

namespace
{

// Malformed text gives an empty object rather than an error, so a typing mistake in a table row
// would look like a row without keys.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Fixes the id, name, price and barcode, so that a test varies only the batch, expiry and copies.
StickerLabel label(const QString &batch, const QString &expiry, int copies = 1)
{
    return StickerLabel(7, QStringLiteral("Dolo 650"), 30.5, QStringLiteral("P1-7"), batch, expiry, copies);
}

} // namespace

class TestStickerLabel : public QObject
{
    Q_OBJECT

private slots:
    // An expiry with three parts between dashes becomes month/year, and a time after the day is
    // dropped; any other form is shown as it stands. A blank batch or expiry takes its part and
    // the bullet away.
    void batchLine_data()
    {
        QTest::addColumn<QString>("batch");
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<QString>("line");
        QTest::newRow("both") << "AB123"
                              << "2026-03-31" << QStringLiteral("B:AB123 \u2022 E:03/2026");
        QTest::newRow("time part") << "AB123"
                                   << "2026-03-31 00:00:00" << QStringLiteral("B:AB123 \u2022 E:03/2026");
        QTest::newRow("iso time") << "AB123"
                                  << "2026-03-31T00:00:00" << QStringLiteral("B:AB123 \u2022 E:03/2026");
        // The month is carried over as written, not padded: "2026-3-31" gives 3/2026.
        QTest::newRow("unpadded month") << "AB123"
                                        << "2026-3-31" << QStringLiteral("B:AB123 \u2022 E:3/2026");
        QTest::newRow("no dash") << "AB123"
                                 << "03/2026" << QStringLiteral("B:AB123 \u2022 E:03/2026");
        // Without a day there are only two parts, so "2026-03" is not turned round.
        QTest::newRow("two parts") << "AB123"
                                   << "2026-03" << QStringLiteral("B:AB123 \u2022 E:2026-03");
        QTest::newRow("short expiry") << "AB123"
                                      << "3/26" << QStringLiteral("B:AB123 \u2022 E:3/26");
        QTest::newRow("no expiry") << "AB123"
                                   << "" << QStringLiteral("B:AB123");
        // A batch of spaces counts as none, so the line starts with the expiry and has no "B:" or
        // bullet.
        QTest::newRow("blank batch") << "   "
                                     << "2026-03-31" << QStringLiteral("E:03/2026");
        QTest::newRow("trimmed") << " AB1 "
                                 << " 2026-03-31 " << QStringLiteral("B:AB1 \u2022 E:03/2026");
        QTest::newRow("neither") << ""
                                 << " " << QString();
    }
    // Calls batchLine() without a fit test, which gives the full line; shortening has its own
    // table further down.
    void batchLine()
    {
        QFETCH(QString, batch);
        QFETCH(QString, expiry);
        QFETCH(QString, line);
        QCOMPARE(label(batch, expiry).batchLine(), line);
    }

    // The entry's count wins when it is above zero, then the label's own copies, and failing both
    // one sticker is made. So 0 and 3 give 3, while -2 and -5 give 1. Either source is capped at
    // 999.
    void expandCopies_data()
    {
        QTest::addColumn<int>("entryCopies");
        QTest::addColumn<int>("ownCopies");
        QTest::addColumn<int>("stickers");
        QTest::newRow("entry count") << 4 << 9 << 4;
        QTest::newRow("zero falls back to own") << 0 << 3 << 3;
        QTest::newRow("both zero") << 0 << 0 << 1;
        QTest::newRow("negative both") << -2 << -5 << 1;
        QTest::newRow("capped") << 5000 << 1 << 999;
        QTest::newRow("own capped") << 0 << 5000 << 999;
    }
    void expandCopies()
    {
        QFETCH(int, entryCopies);
        QFETCH(int, ownCopies);
        QFETCH(int, stickers);
        const StickerLabel l = label(QStringLiteral("B1"), QStringLiteral("2026-01-31"), ownCopies);
        // Without the leading "::" the name would resolve to this slot, which hides the free
        // function.
        const QList<StickerLabel> out = ::expandCopies({ { entryCopies, l } });
        QCOMPARE(out.size(), stickers);
        // Built with copies 1 whatever ownCopies was, since each label in the result stands for
        // one sticker. The size is checked first because all_of() is also true for an empty list.
        const StickerLabel one(7, QStringLiteral("Dolo 650"), 30.5, QStringLiteral("P1-7"), QStringLiteral("B1"),
            QStringLiteral("2026-01-31"), 1);
        QVERIFY(std::all_of(out.cbegin(), out.cend(), [&](const StickerLabel &s) { return s == one; }));
    }

    // Copies of one entry must come out together and the entries in the order given: 2, 1 and 3
    // copies give A A B C C C, not A B C A C C.
    void expandCopies_keepsEntriesTogetherInOrder()
    {
        const StickerLabel a(1, QStringLiteral("A"), 0, QStringLiteral("P1-1"), {}, {});
        const StickerLabel b(2, QStringLiteral("B"), 0, QStringLiteral("P1-2"), {}, {});
        const StickerLabel c(3, QStringLiteral("C"), 0, QStringLiteral("P1-3"), {}, {});
        QStringList names;
        for (const StickerLabel &l : ::expandCopies({ { 2, a }, { 1, b }, { 3, c } }))
            names << l.itemName();
        QCOMPARE(names, QStringList({ "A", "A", "B", "C", "C", "C" }));
    }

    // Backend rows may carry numbers as text, so "17" and 17 must both give id 17, and "45.50" the
    // price 45.5. What cannot be read falls back to 0 or an empty text instead of refusing the
    // row.
    void fromStock_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("purchaseId");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("batch");
        // The barcode keeps its surrounding spaces; reading a row does not trim it.
        QTest::newRow("text id") << R"({"purchase_id":"17","sales_price":"45.50","barcode":" P1-17 "})" << 17 << 45.5
                                 << " P1-17 "
                                 << "";
        QTest::newRow("number id") << R"({"purchase_id":17,"sales_price":12,"batch_number":"B7"})" << 17 << 12.0 << ""
                                   << "B7";
        // A fractional id is not rounded: 17.5 gives 0, and so does the text "17.0" in the next
        // row. An unreadable price also gives 0.
        QTest::newRow("fraction id") << R"({"purchase_id":17.5,"sales_price":"abc"})" << 0 << 0.0 << ""
                                     << "";
        QTest::newRow("fraction text id") << R"({"purchase_id":"17.0"})" << 0 << 0.0 << ""
                                          << "";
        // A null text reads as empty, unlike a number or object under the same key, which refuses
        // the whole row.
        QTest::newRow("missing id, nulls") << R"({"barcode":null,"batch_number":null})" << 0 << 0.0 << ""
                                           << "";
    }
    void fromStock()
    {
        QFETCH(QString, row);
        QFETCH(int, purchaseId);
        QFETCH(double, price);
        QFETCH(QString, barcode);
        QFETCH(QString, batch);
        const auto l = StickerLabel::fromStock(json(row.toUtf8().constData()));
        // Has to come before the reads below, because a refused row leaves nothing to dereference.
        QVERIFY(l);
        QCOMPARE(l->purchaseId(), purchaseId);
        QCOMPARE(l->salesPrice(), price);
        QCOMPARE(l->barcode(), barcode);
        QCOMPARE(l->batchNumber(), batch);
        QCOMPARE(l->copies(), 1);
    }

    // A batch, code or name that is present but neither text nor null refuses the row, even though
    // its purchase id is good. Taking 123 as an empty batch would print a sticker without the
    // batch it should show.
    void fromStock_refusesATextKeyOfAnotherKind_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("number batch") << R"({"purchase_id":1,"batch_number":123})";
        QTest::newRow("number code") << R"({"purchase_id":1,"barcode":890123})";
        QTest::newRow("object name") << R"({"purchase_id":1,"item_name":{}})";
    }
    void fromStock_refusesATextKeyOfAnotherKind()
    {
        QFETCH(QString, row);
        QVERIFY(!StickerLabel::fromStock(json(row.toUtf8().constData())));
    }

    // The text is trimmed, and a readable number is held between 1 and 999. Empty text or letters
    // give the "unread" count instead.
    void stickerCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("unread");
        QTest::addColumn<int>("count");
        QTest::newRow("plain") << " 12 " << 3 << 12;
        QTest::newRow("empty uses fallback") << "" << 3 << 3;
        // The fallback is raised to the minimum as well: an empty field with fallback 0 still
        // gives one sticker.
        QTest::newRow("empty, no fallback") << "" << 0 << 1;
        QTest::newRow("zero") << "0" << 3 << 1;
        QTest::newRow("above cap") << "1500" << 3 << 999;
        // 99999999999 does not fit a 32-bit int, whose largest value is 2147483647. It must still
        // count as a large number and give 999, not the fallback 3.
        QTest::newRow("too long for a number") << "99999999999" << 3 << 999;
        QTest::newRow("letters") << "abc" << 4 << 4;
    }
    void stickerCount()
    {
        QFETCH(QString, text);
        QFETCH(int, unread);
        QFETCH(int, count);
        QCOMPARE(::stickerCount(text, unread), count);
    }

    // The name is made from the clock at the time of the call, so moving the test clock changes
    // the second name. Each part is padded: 3 December at 9:00:00 gives 20251203_090000.
    void stickerPdfFileName_fromTheLocalClock()
    {
        TestEnvironment env;
        env.clock.current = QDateTime(QDate(2025, 1, 31), QTime(14, 5, 9));
        QCOMPARE(::stickerPdfFileName(), QStringLiteral("medicine_barcodes_20250131_140509.pdf"));
        env.clock.current = QDateTime(QDate(2025, 12, 3), QTime(9, 0, 0));
        QCOMPARE(::stickerPdfFileName(), QStringLiteral("medicine_barcodes_20251203_090000.pdf"));
    }

    // Only the batch gives way, one character at a time and marked by an ellipsis. The full line
    // has 22 characters: 10 for "B:DOBS3421", 3 for the spaced bullet and 9 for "E:08/2028". With
    // room for 20, five batch characters and the ellipsis remain: 8 + 3 + 9.
    void shortenedBatchLine_keepsTheExpiryWhole_data()
    {
        QTest::addColumn<QString>("batch");
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<int>("room");
        QTest::addColumn<QString>("line");
        QTest::newRow("fits") << "DOBS3421"
                              << "2028-08-31" << 22 << QStringLiteral("B:DOBS3421 \u2022 E:08/2028");
        QTest::newRow("batch gives way") << "DOBS3421"
                                         << "2028-08-31" << 20 << QStringLiteral("B:DOBS3\u2026 \u2022 E:08/2028");
        // The shortest form that still shows a batch: 4 + 3 + 9 = 16. With one character less room
        // the batch part disappears altogether.
        QTest::newRow("one character left") << "DOBS3421"
                                            << "2028-08-31" << 16 << QStringLiteral("B:D\u2026 \u2022 E:08/2028");
        QTest::newRow("expiry alone") << "DOBS3421"
                                      << "2028-08-31" << 15 << QStringLiteral("E:08/2028");
        QTest::newRow("no expiry") << "DOBS3421"
                                   << "" << 6 << QStringLiteral("B:DOB\u2026");
        // The expiry's 9 characters exceed the room of 3, yet it is returned whole, because a cut
        // date could be misread.
        QTest::newRow("no batch: nothing to shorten") << ""
                                                      << "2028-08-31" << 3 << QStringLiteral("E:08/2028");
    }
    void shortenedBatchLine_keepsTheExpiryWhole()
    {
        QFETCH(QString, batch);
        QFETCH(QString, expiry);
        QFETCH(int, room);
        QFETCH(QString, line);
        // batchLine() only asks whether a line fits, so a character count can stand in for a
        // measured width here.
        QCOMPARE(label(batch, expiry).batchLine([room](const QString &l) { return l.size() <= room; }), line);
    }

    // Stock rows give one sticker per full strip: 25 tabs at 10 give 2, and 5 tabs give 0, raised
    // to 1. Bill lines add the free quantity to the billed one: 10 + 2 = 12.
    void defaultCopies_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("billLine");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("tickable");
        QTest::newRow("25 tabs at 10") << R"({"stock_id":1,"current_quantity":25,"units_per_pack":10})" << false << 2
                                       << true;
        QTest::newRow("5 tabs at 10") << R"({"stock_id":1,"current_quantity":"5","units_per_pack":10})" << false << 1
                                      << true;
        // A pack of one unit makes every piece its own sticker, so 25 / 1 = 25.
        QTest::newRow("25 pieces sold whole")
            << R"({"stock_id":1,"current_quantity":25,"purchase_units_per_pack":1})" << false << 25 << true;
        // The count is still at least 1, so canTick() and not the count keeps an empty batch from
        // being chosen.
        QTest::newRow("empty batch") << R"({"stock_id":1,"current_quantity":0,"units_per_pack":10})" << false << 1
                                     << false;
        // A fractional quantity is not cut down to 25; the row is treated like one without stock.
        QTest::newRow("fraction quantity") << R"({"stock_id":1,"current_quantity":"25.5"})" << false << 1 << false;
        // Bill lines name the batch they created; they still count billed strips, not tabs in stock.
        QTest::newRow("bill 10+2") << R"({"purchase_id":4,"stock_id":8,"quantity":10,"free_qty":"2"})" << true << 12
                                   << true;
        QTest::newRow("bill 900+200") << R"({"purchase_id":4,"stock_id":8,"quantity":900,"free_qty":200})" << true
                                      << 999 << true;
        // The count takes in the 3 free strips, but ticking depends on the billed quantity, which
        // is 0.
        QTest::newRow("bill free only") << R"({"purchase_id":4,"stock_id":8,"quantity":0,"free_qty":3})" << true << 3
                                        << false;
        QTest::newRow("bill nothing") << R"({"purchase_id":4})" << true << 1 << false;
    }
    void defaultCopies()
    {
        QFETCH(QString, row);
        QFETCH(bool, billLine);
        QFETCH(int, copies);
        QFETCH(bool, tickable);
        const QJsonObject r = json(row.toUtf8().constData());
        // The kind has to be passed in, because a bill line may carry a stock_id too and the row
        // alone does not tell the two apart.
        const auto kind = billLine ? ReprintRows::Kind::BillLine : ReprintRows::Kind::StockRow;
        QCOMPARE(ReprintRows::defaultCopies(r, kind), copies);
        QCOMPARE(ReprintRows::canTick(r, kind), tickable);
    }

    // Stock rows are keyed by their stock_id and bill lines by the negated purchase_id, so with
    // positive ids the two kinds cannot collide in one list. A blank barcode is shown as missing.
    void rowSubtitle_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("billLine");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<int>("key");
        // 25 tabs at 10 per strip are 2 full strips and 5 loose tabs, written "2s+5"; an exact
        // multiple such as 20 reads "2 strips".
        QTest::newRow("stock, code")
            << R"({"stock_id":5,"batch_number":"AB1","current_quantity":25,"units_per_pack":10,"barcode":"P12-345"})"
            << false << QStringLiteral("B:AB1 \u2022 25 (2s+5) tabs \u2022 P12-345") << 5;
        QTest::newRow("stock, no batch, blank code")
            << R"({"stock_id":"6","current_quantity":20,"units_per_pack":10,"barcode":"  "})" << false
            << QStringLiteral("B:\u2014 \u2022 20 (2 strips) tabs \u2022 no code \u2014 will generate") << 6;
        // The key is -9, from the purchase id, although the line also names stock 31.
        QTest::newRow("bill line")
            << R"({"purchase_id":9,"stock_id":31,"batch_number":"X","quantity":1,"invoice_no":"INV-3"})" << true
            << QStringLiteral("B:X \u2022 1 strip billed \u2022 Inv INV-3 \u2022 no code \u2014 will generate") << -9;
        // An empty invoice number drops its whole part with the bullet, and a quantity other than
        // 1 takes the plural "strips".
        QTest::newRow("bill line, no invoice")
            << R"({"purchase_id":"10","quantity":4,"invoice_no":"","barcode":"HAND-1"})" << true
            << QStringLiteral("B:\u2014 \u2022 4 strips billed \u2022 HAND-1") << -10;
    }
    void rowSubtitle()
    {
        QFETCH(QString, row);
        QFETCH(bool, billLine);
        QFETCH(QString, subtitle);
        QFETCH(int, key);
        const QJsonObject r = json(row.toUtf8().constData());
        const auto kind = billLine ? ReprintRows::Kind::BillLine : ReprintRows::Kind::StockRow;
        QCOMPARE(ReprintRows::subtitle(r, kind), subtitle);
        QCOMPARE(ReprintRows::rowKey(r, kind), key);
    }
};

QTEST_GUILESS_MAIN(TestStickerLabel)
#include "test_sticker_label.moc"
