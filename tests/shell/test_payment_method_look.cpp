/*
 * Checks how a payment method sent as text becomes a display label and a colour: one table of
 * inputs drives a single test that asks PaymentMethodLook for both.
 */
#include "payment_method_look.h"

#include <QTest>

class TestPaymentMethodLook : public QObject
{
    Q_OBJECT

private slots:
    void labelAndColour_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("colour");
        QTest::newRow("cash") << "cash"
                              << "Cash"
                              << "#10b981";
        QTest::newRow("UPI any case") << "UPI"
                                      << "UPI"
                                      << "#3bafda";
        QTest::newRow("card") << "Card"
                              << "Card"
                              << "#0f9d7a";
        QTest::newRow("credit") << "credit"
                                << "Credit"
                                << "#f59e0b";
        QTest::newRow("unknown stays as sent, grey") << "wallet"
                                                     << "wallet"
                                                     << "#6b7280";
        // An empty method gets an em dash as its label, so something still shows, and shares the
        // grey of unknown methods.
        QTest::newRow("empty") << ""
                               << "\u2014"
                               << "#6b7280";
    }
    void labelAndColour()
    {
        QFETCH(QString, method);
        QTEST(PaymentMethodLook::label(method), "label");
        // QColor::name() gives lower-case #rrggbb, so the colours in the table must be written
        // that way to match.
        QTEST(PaymentMethodLook::color(method).name(), "colour");
    }
};

QTEST_GUILESS_MAIN(TestPaymentMethodLook)
#include "test_payment_method_look.moc"
