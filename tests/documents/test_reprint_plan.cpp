/*
 * Tests the planning step behind reprinting stickers: JSON rows go in, and either an error text or
 * a list of labels with any newly made codes comes out. ReprintPlan::of() takes the rows, their
 * kind, the copy counts by row key, the pharmacy id and a fallback failure text. A plan is all or
 * nothing, so one unusable row leaves both lists empty. The helpers flatten labels and codes into
 * strings, so that whole results can be compared at once.
 */
#include "stickers/reprint_plan.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace
{

// Text that does not parse gives an empty list, and an array element that is not an object becomes
// an empty object, so a typing slip in a test's JSON shows up as missing rows or fields, not as a
// parse error.
QList<QJsonObject> rows(const char *json)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : QJsonDocument::fromJson(QByteArray(json)).array())
        out.append(v.toObject());
    return out;
}

// Writes each new code as purchase id, equals sign, code, for example 345=P12-345, so a mismatch
// in either part fails the comparison.
QStringList codeTexts(const QList<BarcodeAssignment> &codes)
{
    QStringList out;
    for (const BarcodeAssignment &c : codes)
        out << QString::number(c.purchaseId) + QLatin1Char('=') + c.barcode;
    return out;
}

// One entry per sticker, so three copies appear as the same code three times.
QStringList labelCodes(const QList<StickerLabel> &labels)
{
    QStringList out;
    for (const StickerLabel &l : labels)
        out << l.barcode();
    return out;
}

// Handed to of() as the caller's own message; it comes back as the error when a row cannot be
// read.
const char *kFailure = "Print failed";

} // namespace

class TestReprintPlan : public QObject
{
    Q_OBJECT

private slots:
    void plan_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("copies");   // the count field of the row with stock id 1
        QTest::addColumn<int>("pharmacyId");   // -1: nobody logged in
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("printed"); // one code per sticker
        QTest::addColumn<QStringList>("stored");

        QTest::newRow("stored code prints as it is, nothing stored")
            << QByteArray(R"([{"stock_id":1,"purchase_id":345,"item_name":"Dolo 650","barcode":"P12-345"}])")
            << "3" << 12 << QString() << QStringList{"P12-345", "P12-345", "P12-345"} << QStringList();
        // A barcode of blanks counts as none. The new code joins the pharmacy and purchase ids: 12
        // and 345 give P12-345, which is used for both copies but listed once as new.
        QTest::newRow("a row without a code gets one, stored first")
            << QByteArray(R"([{"stock_id":1,"purchase_id":345,"item_name":"Dolo 650","barcode":"  "}])")
            << "2" << 12 << QString() << QStringList{"P12-345", "P12-345"} << QStringList{"345=P12-345"};
        QTest::newRow("an unreadable count prints one")
            << QByteArray(R"([{"stock_id":1,"purchase_id":345,"item_name":"Dolo 650","barcode":"P12-345"}])")
            << "abc" << 12 << QString() << QStringList{"P12-345"} << QStringList();
        // The pharmacy is needed only to make a code, so this row fails while one with a stored
        // code prints without a login.
        QTest::newRow("no pharmacy: no code is made")
            << QByteArray(R"([{"stock_id":1,"purchase_id":345,"item_name":"Dolo 650"}])") << "1" << -1
            << QStringLiteral("No pharmacy is logged in, so no new sticker codes were made and nothing was printed "
                              "\u2014 log in again")
            << QStringList() << QStringList();
        QTest::newRow("pharmacy 0 counts as none")
            << QByteArray(R"([{"stock_id":1,"purchase_id":345,"item_name":"Dolo 650"}])") << "1" << 0
            << QStringLiteral("No pharmacy is logged in, so no new sticker codes were made and nothing was printed "
                              "\u2014 log in again")
            << QStringList() << QStringList();
        QTest::newRow("a stored code needs no pharmacy")
            << QByteArray(R"([{"stock_id":1,"purchase_id":345,"item_name":"Dolo 650","barcode":"P12-345"}])")
            << "1" << -1 << QString() << QStringList{"P12-345"} << QStringList();
        // The purchase link is required even though this row already has a code to print.
        QTest::newRow("no purchase link")
            << QByteArray(R"([{"stock_id":1,"purchase_id":0,"item_name":"Dolo 650","barcode":"X1"}])") << "1" << 12
            << QStringLiteral("\u201cDolo 650\u201d has no purchase link \u2014 open Stock \u2192 Edit first")
            << QStringList() << QStringList();
        // The batch number is a JSON number where a text is expected, which makes the whole row
        // unreadable.
        QTest::newRow("malformed row: the caller's failure")
            << QByteArray(R"([{"stock_id":1,"purchase_id":345,"item_name":"Dolo 650","batch_number":7}])") << "1"
            << 12 << QString::fromLatin1(kFailure) << QStringList() << QStringList();
        QTest::newRow("a code a bar code cannot carry")
            << QByteArray(R"([{"stock_id":1,"purchase_id":345,"item_name":"Dolo 650","barcode":"P12\u00e9"}])")
            << "1" << 12
            << QStringLiteral("\u201cDolo 650\u201d has a code with characters a bar code cannot carry: P12\u00e9")
            << QStringList() << QStringList();
        // The first row alone would get the code P12-345, but the second has no purchase link, so
        // that code must not be reported as new either.
        QTest::newRow("one bad row: nothing is printed or stored")
            << QByteArray(R"([{"stock_id":1,"purchase_id":345,"item_name":"Dolo 650"},)"
                          R"({"stock_id":2,"purchase_id":0,"item_name":"Crocin","barcode":"X1"}])")
            << "1" << 12
            << QStringLiteral("\u201cCrocin\u201d has no purchase link \u2014 open Stock \u2192 Edit first")
            << QStringList() << QStringList();
    }
    void plan()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, copies);
        QFETCH(int, pharmacyId);
        QFETCH(QString, error);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, stored);

        const QHash<int, QString> counts{{1, copies}};
        // Only a negative id becomes "no pharmacy" here. Zero is passed on as it is, so the plan
        // itself has to reject it.
        const std::optional<int> pharmacy = pharmacyId < 0 ? std::nullopt : std::optional<int>(pharmacyId);
        const ReprintPlan plan = ReprintPlan::of(rows(json.constData()), ReprintRows::Kind::StockRow, counts, pharmacy,
            QString::fromLatin1(kFailure));

        QCOMPARE(plan.error.value_or(QString()), error);
        // Keeps an error that is present but empty apart from no error at all, which the
        // comparison above cannot tell.
        QCOMPARE(plan.error.has_value(), !error.isEmpty());
        QCOMPARE(labelCodes(plan.labels), printed);
        QCOMPARE(codeTexts(plan.newCodes), stored);
    }

    void billLines_takeTheirCountByTheirOwnKey()
    {
        // Bill lines are keyed by their negated purchase id, never by the stock id they also carry.
        const QList<QJsonObject> lines = rows(
            R"([{"purchase_id":501,"stock_id":1,"item_name":"Pan 40","barcode":"P12-501"}])");
        // The counts hold 5 under stock id 1 and 2 under the key -501. Two labels show that the
        // bill line used its own key; five would mean it had used the stock id.
        const ReprintPlan plan = ReprintPlan::of(lines, ReprintRows::Kind::BillLine,
            {{1, QStringLiteral("5")}, {-501, QStringLiteral("2")}}, 12, QString::fromLatin1(kFailure));
        QVERIFY(!plan.error);
        QCOMPARE(plan.labels.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestReprintPlan)
#include "test_reprint_plan.moc"
