/*
 * Compares the exact bytes written by OrderedJson, so member order, number form and escaping all
 * count, and checks how it takes over a QJsonValue.
 */
#include "ordered_json.h"

#include <QJsonArray>
#include <QTest>

class TestOrderedJson : public QObject
{
    Q_OBJECT

private slots:
    void keepsInsertionOrderAndNumberForms()
    {
        OrderedJson items = OrderedJson::array();
        // The int 1 stays "1" while the double 120.0 keeps its ".0"; "z" comes before "a" because
        // it was given first.
        items.append(OrderedJson::object({{"z", 1}, {"a", 120.0}}));
        OrderedJson body = OrderedJson::object({{"action", "create"}, {"total", 0.1}, {"items", items}});
        body.insert(QStringLiteral("action"), "update"); // replaced in place
        body.insert(QStringLiteral("note"), nullptr);
        QCOMPARE(body.toJson(),
                 QByteArray(R"({"action":"update","total":0.1,"items":[{"z":1,"a":120.0}],"note":null})"));
    }

    void escapesTexts()
    {
        // The quote, backslash and control characters are escaped, while U+20B9 and U+1F600 go out
        // as plain UTF-8 of three and four bytes.
        const OrderedJson s(QStringLiteral("a\"b\\c\n\u0001 \u20B9 \U0001F600"));
        QCOMPARE(s.toJson(), QByteArray("\"a\\\"b\\\\c\\n\\u0001 \xe2\x82\xb9 \xf0\x9f\x98\x80\""));
    }

    void formatReal_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("whole") << 120.0 << QByteArray("120.0");
        QTest::newRow("fraction") << 12.5 << QByteArray("12.5");
        QTest::newRow("shortest") << 0.1 + 0.2 << QByteArray("0.30000000000000004");
        QTest::newRow("negative") << -3.0 << QByteArray("-3.0");
        // JSON has no form for NaN or infinity, so both become null.
        QTest::newRow("nan") << qQNaN() << QByteArray("null");
        QTest::newRow("inf") << qInf() << QByteArray("null");
    }
    void formatReal()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        QCOMPARE(OrderedJson::formatReal(value), text);
    }

    void fromQJsonValue_keepsWholeNumbersIntegral()
    {
        // The whole number in a QJsonValue is written as 1, although a double given directly would
        // keep its ".0".
        const OrderedJson v(QJsonValue(QJsonArray{1, 2.5, QStringLiteral("x"), true}));
        QCOMPARE(v.toJson(), QByteArray(R"([1,2.5,"x",true])"));
    }
};

QTEST_GUILESS_MAIN(TestOrderedJson)
#include "test_ordered_json.moc"
