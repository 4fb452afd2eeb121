/*
 * Pins down the text that goes into an invoice's QR code: a compact JSON object, or only the
 * invoice number once that JSON grows past 2000 bytes. Expected texts are compared as raw bytes,
 * because parsing them first would hide a changed key order or number form. The tests start from
 * the shared fixture invoice or a blank one and change only the fields they are about.
 */
#include "invoice_qr.h"

#include "invoice_fixture.h"
#include "test_platform.h"

#include <QJsonDocument>
#include <QTest>

class TestInvoiceQr final : public QObject
{
    Q_OBJECT

private slots:
    // Amounts keep a decimal even when whole (120.0), while the quantity stays a bare integer
    // (20). QJsonDocument would sort the keys and write 120, so it could not produce these bytes.
    void payload_keepsKeyOrderAndNumberForms()
    {
        TestEnvironment env;
        const InvoiceData d = fixtureInvoice();
        const QByteArray expected =
            "{\"t\":\"inv\",\"inv\":\"INV-7\",\"date\":\"2024-03-05 14:07:00\",\"shop\":\"Shanti Medical Hall\","
            "\"addr\":\"12 Station Road, Howrah 711101\",\"phone\":\"9830012345\",\"gstin\":\"19ABCDE1234F1Z5\","
            "\"cust\":\"Rahul Das\",\"cphone\":\"9876543210\",\"pay\":\"upi\",\"sub\":120.0,\"disc\":0.0,"
            "\"gst\":6.5,\"total\":126.5,\"paid\":100.0,\"due\":26.5,\"items\":["
            "{\"n\":\"Paracetamol 500mg\",\"b\":\"B12\",\"e\":\"2026-08-31\",\"q\":20,\"m\":2.5,\"a\":50.0},"
            "{\"n\":\"Cough Syrup 100ml\",\"b\":\"\",\"e\":\"\",\"q\":1,\"m\":70.0,\"a\":70.0}]}";
        QCOMPARE(InvoiceQr::payload(d), expected);
        QCOMPARE(InvoiceQr::content(d), expected);
    }

    // With nothing filled in, the customer reads "Walk-in" and the payment "cash"; other texts are
    // empty, and the items are an empty array rather than a missing key.
    void payload_walkInWithoutLines_keepsEveryKey()
    {
        TestEnvironment env;
        InvoiceData d;
        d.invoice.invoiceNo = QStringLiteral("9");
        d.invoice.subtotal = 0.1 + 0.2; // shortest form that reads back the same double
        const QByteArray expected =
            "{\"t\":\"inv\",\"inv\":\"9\",\"date\":\"\",\"shop\":\"\",\"addr\":\"\",\"phone\":\"\",\"gstin\":\"\","
            "\"cust\":\"Walk-in\",\"cphone\":\"\",\"pay\":\"cash\",\"sub\":0.30000000000000004,\"disc\":0.0,"
            "\"gst\":0.0,\"total\":0.0,\"paid\":0.0,\"due\":0.0,\"items\":[]}";
        QCOMPARE(InvoiceQr::payload(d), expected);
    }

    void payload_escapesTextsAndKeepsNonAscii()
    {
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.pharmacyName = QStringLiteral("Shop \"A\"\\B\n");
        d.items = {d.items.first()};
        d.items[0].itemName = QStringLiteral("প্যারাসিটামল");
        const QByteArray p = InvoiceQr::payload(d);
        // Unescaped from C++, the expected bytes hold a backslash followed by the letter n, not a
        // real line break.
        QVERIFY(p.contains("\"shop\":\"Shop \\\"A\\\"\\\\B\\n\""));
        QVERIFY(p.contains(QStringLiteral("\"n\":\"প্যারাসিটামল\"").toUtf8()));
        QVERIFY(QJsonDocument::fromJson(p).isObject());
    }

    // Fills the one item name so the payload is `target` bytes long; each
    // Devanagari letter takes three bytes, so the cap is reached sooner.
    void content_fallsBackToNumberAboveTheCap_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("devanagari");
        // The limit is inclusive and counts bytes, not characters: 2000 bytes stay whole and 2001
        // fall back, also when three-byte letters keep the character count far lower.
        QTest::newRow("2000 ASCII bytes: whole") << 2000 << true << false;
        QTest::newRow("2001 ASCII bytes: number") << 2001 << false << false;
        QTest::newRow("2000 bytes with Hindi: whole") << 2000 << true << true;
        QTest::newRow("2001 bytes with Hindi: number") << 2001 << false << true;
    }
    void content_fallsBackToNumberAboveTheCap()
    {
        TestEnvironment env;
        QFETCH(int, bytes);
        QFETCH(bool, whole);
        QFETCH(bool, devanagari);
        InvoiceData d = fixtureInvoice();
        d.items = {d.items.first()};
        d.items[0].itemName.clear();
        // Measured with an empty name, so each byte the name adds later lengthens the payload by
        // exactly one; neither x nor the Hindi letter needs escaping.
        const int base = int(InvoiceQr::payload(d).size());
        int missing = bytes - base;
        QString name;
        if (devanagari) {
            // If 1700 bytes were missing, 566 letters would fill 1698 and two x would make up the
            // rest.
            name = QString(missing / 3, QChar(0x0915)); // क, three bytes each
            missing -= 3 * (missing / 3);
        }
        name += QString(missing, QLatin1Char('x'));
        d.items[0].itemName = name;
        const QByteArray payload = InvoiceQr::payload(d);
        // Proves the padding hit the intended length before the cap itself is judged.
        QCOMPARE(payload.size(), qsizetype(bytes));
        QCOMPARE(InvoiceQr::content(d), whole ? payload : QByteArray("INV-7"));
    }
};

QTEST_GUILESS_MAIN(TestInvoiceQr)
#include "test_invoice_qr.moc"
