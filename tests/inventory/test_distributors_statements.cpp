/*
 * Drives the purchases and ledger dialogs of one distributor against a scripted backend and checks
 * what their lists, labels and requests contain. Most tests register or queue a reply on a Desk,
 * open a dialog with the desk's window, wait for loading to end, then compare the list rows
 * flattened to strings. The reply has to be in place before the dialog is shown, because the
 * dialog's own request picks it up. The last test skips the dialogs and calls the text functions
 * for a single ledger line directly.
 */
#include "app_theme.h"
#include "supplier_fixture.h"

#include "distributors/distributor_ledger_dialog.h"
#include "distributors/distributor_purchases_dialog.h"
#include "distributors/statement_list.h"
#include "distributors/statement_texts.h"

#include "cut_text_check.h"

#include <QScrollBar>

using namespace SupplierFixture;

namespace
{

// Turns a literal into an object. Malformed JSON gives an empty object instead of an error, so a
// typo in a literal shows up only as a wrong expectation later.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Builds one bill whose figures can be worked out from its arguments: the total is 100 + n, and
// each item is 10 at 12.5, so a line reads 125. The total does not depend on the items, which lets
// the tests tell the two apart.
QJsonObject bill(int n, int lines, const QJsonValue &date = QStringLiteral("2025-04-07 10:15:00"))
{
    QJsonArray items;
    for (int i = 0; i < lines; ++i)
        items.append(QJsonObject {
            { "item_name", QStringLiteral("Item %1").arg(i + 1) }, { "quantity", 10 }, { "purchase_rate", 12.5 } });
    QJsonObject o { { "invoice_no", QStringLiteral("INV-%1").arg(n) }, { "total", 100 + n }, { "items", items } };
    // An undefined value leaves the key out altogether, whereas a null value would be sent as
    // null.
    if (!date.isUndefined())
        o.insert("purchase_date", date);
    return o;
}

// The id 4 given here is the one expected back as distributor_id in the request body, and the name
// is the one expected in the window title. The result is dereferenced unchecked, so the fixture
// object has to stay one that fromJson accepts.
DistributorModel acme()
{
    return *DistributorModel::fromJson(distributor(4, "Acme Pharma", 0));
}

/// The rows of a view as "left | right", with the kind's initial in front.
QStringList rows(const StatementList *list)
{
    // Indexed by the number stored under kindRole, so the kinds must stay 0 to 3 in this order:
    // heading, line, note, footer. Reordering them would change the letters in every expected row.
    static const char kinds[] = { 'H', 'L', 'N', 'F' };
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem *item = list->item(i);
        // The letter is wrapped in a QString first so that the following + joins text instead of
        // adding character codes. An empty right side still leaves " | " at the end, which is why
        // some expected rows end in a blank.
        out << QString(QLatin1Char(kinds[item->data(StatementList::kindRole).toInt()])) + u' ' + item->text()
                + QStringLiteral(" | ") + item->data(StatementList::rightRole).toString();
    }
    return out;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data only fills the table for the
// slot of the same name without the suffix, which then runs once per row and reads the columns by
// name with QFETCH.
class TestDistributorsStatements : public QObject
{
    Q_OBJECT

private slots:
    void purchases_showTheFirst100BillsButCountAndAddThemAll()
    {
        Desk desk;
        QList<QJsonObject> bills;
        for (int i = 0; i < 120; ++i)
            bills.append(bill(i, 1));
        desk.backend.on("POST", kDistributors, answer(QStringLiteral("bills"), bills));
        DistributorPurchasesDialog dialog(acme(), desk.window.get());
        dialog.show();
        QTRY_VERIFY(!dialog.isLoading());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Purchases \u2014 Acme Pharma"));
        // Both labels must cover the 20 bills that get no card. Adding only the 100 shown would
        // give 10000 + 4950 = 14,950.
        QCOMPARE(child<QLabel>(&dialog, "billCount")->text(), QStringLiteral("120 bill(s)"));
        // 120 bills of 100 + n: 12000 + 0 + … + 119 = 19140.
        QCOMPARE(child<QLabel>(&dialog, "billSum")->text(), QStringLiteral("\u20B919,140"));
        const QStringList shown = rows(dialog.list());
        QCOMPARE(shown.filter(QRegularExpression(QStringLiteral("^H "))).size(), 100);
        // Cards keep the order of the reply: the last one shown is bill 99, with total 100 + 99 =
        // 199.
        QCOMPARE(shown.last(), QStringLiteral("F 1 item(s) | \u20B9199"));
        // Compared as raw bytes, so the order of the keys and the absence of further fields are
        // checked too.
        QCOMPARE(bodies(desk.backend, kDistributors, "purchases").first(),
            QByteArray(R"({"action":"purchases","distributor_id":4})"));
    }

    // A card is a heading, up to eight item lines, a note if items were left out, and a footer
    // with the item count and the bill total.
    void purchases_billCardLines_data()
    {
        QTest::addColumn<QJsonObject>("theBill");
        QTest::addColumn<QStringList>("expected");
        // The heading keeps just the first ten characters of the date and time sent, which drops
        // the clock time.
        QStringList nine { QStringLiteral("H Invoice #INV-1 \u2022 2025-04-07 | \u20B9101") };
        for (int i = 1; i <= 8; ++i)
            nine << QStringLiteral("L Item %1 x10.0 | \u20B9125").arg(i);
        // Copied before the endings are added, so both cases share the heading and eight lines.
        // With nine items the note replaces the ninth line while the footer still counts 9; with
        // exactly eight there must be no note.
        QStringList eight = nine;
        nine << QStringLiteral("N \u2026and more | ") << QStringLiteral("F 9 item(s) | \u20B9101");
        eight << QStringLiteral("F 8 item(s) | \u20B9101");
        QTest::newRow("nine lines") << bill(1, 9) << nine;
        QTest::newRow("exactly eight") << bill(1, 8) << eight;
        // Missing values fall back to a dash in the heading and to zero in figures. The bare 7 is
        // not an object, so it gets no line and is not counted: three entries give "2 item(s)". A
        // line without a rate or without a quantity amounts to 0.
        QTest::newRow("no number, no date, no total, odd line")
            << parse(R"({"invoice_no":null,"items":[{"quantity":2.5},7,{"item_name":"Pan 40","purchase_rate":9}]})")
            << QStringList { QStringLiteral("H Invoice #\u2014 \u2022 \u2014 | \u20B90"),
                   QStringLiteral("L  x2.5 | \u20B90"), QStringLiteral("L Pan 40 x0.0 | \u20B90"),
                   QStringLiteral("F 2 item(s) | \u20B90") };
        // A date shorter than ten characters is shown as it came, without padding. A bill with no
        // items still gets its heading and footer.
        QTest::newRow("short date kept") << bill(1, 0, QStringLiteral("2025-4-7"))
                                         << QStringList { QStringLiteral(
                                                              "H Invoice #INV-1 \u2022 2025-4-7 | \u20B9101"),
                                                QStringLiteral("F 0 item(s) | \u20B9101") };
    }
    void purchases_billCardLines()
    {
        QFETCH(QJsonObject, theBill);
        QFETCH(QStringList, expected);
        Desk desk;
        desk.backend.on("POST", kDistributors, answer(QStringLiteral("bills"), { theBill }));
        DistributorPurchasesDialog dialog(acme(), desk.window.get());
        dialog.show();
        QTRY_VERIFY(!dialog.isLoading());
        QCOMPARE(rows(dialog.list()), expected);
    }

    // Covers three sources of the error text: the server's own message, a successful reply whose
    // list has the wrong type, and a refusal without a message, which falls back to a general
    // text.
    void views_showTheirLoadFailure_data()
    {
        QTest::addColumn<bool>("ledger");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");
        QTest::newRow("bills, refused") << false << QByteArray(R"({"success":false,"message":"No access"})")
                                        << "No access";
        QTest::newRow("bills, not a list")
            << false << QByteArray(R"({"success":true,"bills":"x"})") << "Invalid response from server";
        QTest::newRow("ledger, no message") << true << QByteArray(R"({"success":false})") << "Request failed";
    }
    void views_showTheirLoadFailure()
    {
        QFETCH(bool, ledger);
        QFETCH(QByteArray, reply);
        QFETCH(QString, text);
        Desk desk;
        desk.backend.on("POST", kDistributors, Reply::json(reply));
        // Declared after the desk so that it is destroyed first, while the window and backend it
        // uses still exist.
        std::unique_ptr<QDialog> dialog;
        if (ledger)
            dialog = std::make_unique<DistributorLedgerDialog>(acme(), desk.window.get());
        else
            dialog = std::make_unique<DistributorPurchasesDialog>(acme(), desk.window.get());
        dialog->show();
        QTRY_VERIFY(child<QLabel>(dialog.get(), "loadError")->isVisible());
        QCOMPARE(child<QLabel>(dialog.get(), "loadError")->text(), text);
    }

    // A slow answer to a view that has been closed must neither crash nor turn up in a view opened
    // after it.
    void answerOfAClosedView_isDropped_data()
    {
        QTest::addColumn<bool>("ledger");
        QTest::newRow("bills") << false;
        QTest::newRow("ledger") << true;
    }
    void answerOfAClosedView_isDropped()
    {
        QFETCH(bool, ledger);
        Desk desk;
        const auto open = [&]() -> QDialog * {
            QDialog *d = ledger ? static_cast<QDialog *>(new DistributorLedgerDialog(acme(), desk.window.get()))
                                : new DistributorPurchasesDialog(acme(), desk.window.get());
            // Closing must really delete the dialog, since the test is about an answer arriving
            // after its receiver is gone.
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->show();
            return d;
        };
        // The casts are valid because open picks the class from the same ledger flag.
        const auto list = [&](QDialog *d) {
            return ledger ? static_cast<DistributorLedgerDialog *>(d)->list()
                          : static_cast<DistributorPurchasesDialog *>(d)->list();
        };
        const QByteArray old = ledger ? R"({"success":true,"payments":[{"pay_date":"OLD","amount":1}]})"
                                      : R"({"success":true,"bills":[{"invoice_no":"OLD"}]})";
        const QByteArray fresh = ledger ? R"({"success":true,"payments":[{"pay_date":"NEW","amount":2}]})"
                                        : R"({"success":true,"bills":[{"invoice_no":"NEW"}]})";
        // Queued replies are used up in order: the first request gets OLD after 600 ms, the second
        // gets NEW at once.
        desk.backend.queue("POST", kDistributors, delayed(old, 600));
        desk.backend.queue("POST", kDistributors, Reply::json(fresh));
        QDialog *first = open();
        // The first request has to reach the backend before the dialog closes. Otherwise the
        // second view could take the delayed reply and the test would prove nothing.
        QVERIFY(desk.backend.waitForRequestsTo(kDistributors, 1));
        // Becomes null when the dialog is destroyed, so the wait below ends on actual deletion and
        // not merely on hiding.
        QPointer<QDialog> gone(first);
        first->reject();
        QTRY_VERIFY(!gone);
        QDialog *second = open();
        QTRY_VERIFY(rows(list(second)).join(u'|').contains(QStringLiteral("NEW")));
        QTest::qWait(900); // past the answer meant for the closed view
        QVERIFY(!rows(list(second)).join(u'|').contains(QStringLiteral("OLD")));
        second->reject();
    }

    // Null payments and absent purchases, returns and totals all count as empty: each section
    // keeps its heading with (0) and a "none" note, and the four totals read zero.
    void ledger_withoutTotals_showsNoughtAndAGreenDue()
    {
        Desk desk;
        desk.backend.on("POST", kDistributors, Reply::json(QByteArray(R"({"success":true,"payments":null})")));
        DistributorLedgerDialog dialog(acme(), desk.window.get());
        dialog.show();
        QTRY_VERIFY(!dialog.isLoading());
        for (const char *name : { "totalPurchased", "totalPaid", "totalReturns", "totalDue" })
            QCOMPARE(child<QLabel>(&dialog, name)->text(), QStringLiteral("\u20B90"));
        // The colour of the due label depends on the amount: the success colour at zero here, the
        // error colour for the 12,400 due in the next test.
        QVERIFY(
            child<QLabel>(&dialog, "totalDue")->styleSheet().contains(AppTheme::css(AppTheme::current().successText)));
        QCOMPARE(rows(dialog.list()),
            QStringList({ "H Purchases (0) | ", "N \u2014 none \u2014 | ", "H Payments (0) | ",
                "N \u2014 none \u2014 | ", "H Returns (0) | ", "N \u2014 none \u2014 | " }));
    }

    void ledger_showsTotalsAndCapsEachSectionAt30()
    {
        Desk desk;
        QJsonArray purchases;
        // One more than the cap of 30. The amount 999 is a decoy: quantity times rate, 2 x 30 =
        // 60, is what the line has to show.
        for (int i = 0; i < 31; ++i)
            purchases.append(QJsonObject { { "item_name", "Dolo 650" }, { "purchase_date", "2025-04-07 10:00:00" },
                { "quantity", 2 }, { "purchase_rate", 30 }, { "amount", 999 } });
        const QJsonObject ledger { { "success", true },
            { "totals",
                QJsonObject { { "purchased", 18600 }, { "paid", 5000 }, { "returned", 1200 }, { "due", 12400 } } },
            { "purchases", purchases },
            { "payments",
                QJsonArray { QJsonObject { { "pay_date", "2025-04-07" }, { "method", "cash" }, { "amount", 5000 } } } },
            { "returns",
                QJsonArray { QJsonObject {
                    { "item_name", "Azee 500" }, { "return_date", "2025-05-01" }, { "amount", 1200 } } } } };
        desk.backend.on("POST", kDistributors, Reply::json(ledger));
        DistributorLedgerDialog dialog(acme(), desk.window.get());
        dialog.show();
        QTRY_VERIFY(!dialog.isLoading());
        // The totals are taken from the reply and not added up from the lines, which would come to
        // 31 x 60 = 1,860.
        QCOMPARE(child<QLabel>(&dialog, "totalPurchased")->text(), QStringLiteral("\u20B918,600"));
        QCOMPARE(child<QLabel>(&dialog, "totalDue")->text(), QStringLiteral("\u20B912,400"));
        QVERIFY(child<QLabel>(&dialog, "totalDue")->styleSheet().contains(AppTheme::css(AppTheme::current().error)));
        // The heading counts all 31 purchases although 30 lines follow. The note about the cap
        // then appears in this section alone, as the other two hold one entry each.
        QStringList expected { QStringLiteral("H Purchases (31) | ") };
        for (int i = 0; i < 30; ++i)
            expected << QStringLiteral("L Dolo 650 \u2022 2025-04-07 | \u20B960");
        expected << QStringLiteral("N \u2026showing latest 30 | ") << QStringLiteral("H Payments (1) | ")
                 << QStringLiteral("L 2025-04-07 \u2022 cash | \u20B95,000") << QStringLiteral("H Returns (1) | ")
                 << QStringLiteral("L Azee 500 \u2022 2025-05-01 | \u20B91,200");
        QCOMPARE(rows(dialog.list()), expected);
    }

    /// The longest lines the readers take: the amounts read whole at the
    /// right of the list at both counter sizes, however long a line's text
    /// (which gives way, whole in its tooltip), and no row is wider than the list.
    void statements_longLines_amountsReadWhole_data()
    {
        QTest::addColumn<bool>("ledger");
        QTest::addColumn<int>("height");
        QTest::newRow("ledger, 768 high") << true << 720;
        QTest::newRow("ledger, short") << true << 520;
        QTest::newRow("purchases, 768 high") << false << 720;
    }
    void statements_longLines_amountsReadWhole()
    {
        QFETCH(bool, ledger);
        QFETCH(int, height);
        Desk desk;
        const QString longItem
            = QStringLiteral("Amoxycillin 500 mg + Potassium Clavulanate 125 mg Tablets IP (Strip of 10 tablets)");
        QJsonArray lines;
        // Long and short names alternate, starting with the long one. The amounts are wide as
        // well: 12000 x 81257.75 = 975,093,000, while the amount of 0 is ignored.
        for (int i = 0; i < 12; ++i)
            lines.append(QJsonObject { { "item_name", i % 2 ? QStringLiteral("Pan 40") : longItem },
                { "purchase_date", "2026-12-14 11:05:00" }, { "quantity", 12000 + i }, { "purchase_rate", 81257.75 },
                { "amount", 0 } });
        QJsonObject answer;
        if (ledger) {
            answer = QJsonObject { { "success", true },
                { "totals", QJsonObject { { "purchased", 9876543210.5 }, { "paid", 8765432109.0 },
                                { "returned", 123456789.25 }, { "due", 987654312.25 } } },
                { "purchases", lines },
                { "payments", QJsonArray { QJsonObject { { "pay_date", "2026-12-10" }, { "method", "bank_transfer" },
                                  { "note", "NEFT UTR HDFC000123456789 against bills of October and November" },
                                  { "amount", 8765432109.0 } } } } };
        } else {
            // Each bill has 12 items, so its card shows eight lines and the note: 11 rows a bill,
            // 33 in all.
            QJsonArray bills;
            for (int b = 0; b < 3; ++b)
                bills.append(QJsonObject { { "invoice_no", QStringLiteral("SMPD/2026-27/GST/00012%1").arg(b) },
                    { "purchase_date", "2026-12-14 11:05:00" }, { "total", 9876543210.55 }, { "items", lines } });
            answer = QJsonObject { { "success", true }, { "bills", bills } };
        }
        desk.backend.on("POST", kDistributors, Reply::json(answer));
        DistributorModel longName = acme();
        longName.name = QStringLiteral("Shree Mahalaxmi Pharmaceutical Distributors & Surgical Agencies");
        std::unique_ptr<QDialog> dialog;
        if (ledger)
            dialog = std::make_unique<DistributorLedgerDialog>(longName, desk.window.get());
        else
            dialog = std::make_unique<DistributorPurchasesDialog>(longName, desk.window.get());
        // The size is set before showing so that the first layout already uses the width and
        // height under test.
        dialog->resize(600, height);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // The pointer is a plain QDialog here, so filled rows serve as the sign that loading is
        // over.
        QTRY_VERIFY(dialog->findChild<StatementList *>()->count() > 0);
        auto *list = dialog->findChild<StatementList *>();
        QTest::qWait(20);
        QVERIFY2(list->horizontalScrollBar()->maximum() == 0, "the rows are wider than the list");
        // The viewport leaves out the vertical scroll bar, so a row that ran beneath it would fail
        // here.
        for (int i = 0; i < list->count(); ++i)
            QVERIFY(list->visualItemRect(list->item(i)).width() <= list->viewport()->width());
        const QList<CutTextCheck::Cut> cuts = CutTextCheck::findCuts(dialog.get());
        QVERIFY2(cuts.isEmpty(), qPrintable(CutTextCheck::describe(cuts)));
        // The long line's text reads whole where it is cut.
        QCOMPARE(list->item(1)->toolTip().left(longItem.size()), longItem);
    }

    // Each row is one ledger entry as the server sends it. The fields present decide its wording,
    // and the amount is quantity times rate where both are given, otherwise the amount sent.
    void ledgerLine_textAndAmount_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("amount");
        // Without a date the separator and its trailing blank stay.
        QTest::newRow("purchase, amount only") << QByteArray(R"({"item_name":"Pan 40","amount":300})")
                                               << QStringLiteral("Pan 40 \u2022 ") << QStringLiteral("\u20B9300");
        // A rate of 0 still counts as given: 2 x 0 = 0 is shown, not the 300 sent.
        QTest::newRow("purchase, quantity 2 rate 0")
            << QByteArray(
                   R"({"item_name":"Pan 40","purchase_date":"2025-04","quantity":2,"purchase_rate":0,"amount":300})")
            << QStringLiteral("Pan 40 \u2022 2025-04") << QStringLiteral("\u20B90");
        // The sum may come under paid_amount instead of amount, and it is rounded to whole rupees
        // with the half going up: 1250.5 reads 1,251.
        QTest::newRow("payment with a note, paid_amount")
            << QByteArray(R"({"pay_date":"2025-04-07","method":"upi","note":"April","paid_amount":1250.5})")
            << QStringLiteral("2025-04-07 \u2022 upi April") << QStringLiteral("\u20B91,251");
        // A number sent as a string is not converted; the amount is left empty, not shown as zero.
        // A payment without method or note loses its trailing blank, unlike a purchase without a
        // date.
        QTest::newRow("payment amount not a number")
            << QByteArray(R"({"pay_date":"2025-04-07","method":null,"amount":"50"})")
            << QStringLiteral("2025-04-07 \u2022") << QString();
        // Returns follow the same rule as purchases: 3 x 10 = 30 wins over the 25 sent.
        QTest::newRow("return with a quantity")
            << QByteArray(
                   R"({"item_name":"Azee","return_date":"2025-05-01","quantity":3,"purchase_rate":10,"amount":25})")
            << QStringLiteral("Azee \u2022 2025-05-01") << QStringLiteral("\u20B930");
        // The minus sign goes in front of the currency sign, and a missing name leaves the leading
        // blank in place.
        QTest::newRow("return without a name") << QByteArray(R"({"return_date":"2025-05-01","amount":-40})")
                                               << QStringLiteral(" \u2022 2025-05-01") << QStringLiteral("-\u20B940");
    }
    void ledgerLine_textAndAmount()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, text);
        QFETCH(QString, amount);
        const QJsonObject o = parse(line);
        QCOMPARE(StatementTexts::ledgerLineText(o), text);
        QCOMPARE(StatementTexts::ledgerLineAmount(o), amount);
    }
};

// Supplies main with an application object, which the widgets need. The moc output is included
// below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestDistributorsStatements)
#include "test_distributors_statements.moc"
