/*
 * Builds pictures of the distributor and purchase-return screens from canned answers of a fake
 * backend. A scene sets its answers first, shows a panel or a bare host window, waits until
 * loading ends, and then opens a dialog by a key or a show function. The dialog's picture is
 * painted over the dimmed picture of its host, and the dialog is rejected while that host still
 * exists. Panel lists and dialog statements share one backend path, so the moment an answer is
 * queued decides which request gets it. The macros at the end register the scene functions by
 * name.
 */
#include "distributors/distributor_form_dialog.h"
#include "distributors/distributor_ledger_dialog.h"
#include "distributors/distributor_purchases_dialog.h"
#include "distributors/distributors_panel.h"
#include "distributors/pay_dialog.h"
#include "returns/return_dialog.h"
#include "returns/returns_panel.h"

#include "app_theme.h"
#include "fake_backend.h"
#include "screenshot_long_lines.h"
#include "screenshot_registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextStream>

namespace
{

using Reply = FakeBackend::Reply;

// The list and the statements of purchases and payments are both asked for by POST on this path,
// so the path alone cannot tell the requests apart; the scenes do it by queueing the statement's
// answer after the list has loaded.
const QString kDistributors = QStringLiteral("/distributors.php");

// The rows differ in kind, not only in figures: money due, nothing due after payments, a negative
// due of -1500, a due with nothing paid, and a distributor with no bills at all. Phone is empty in
// two of them and only the first has an address.
const QByteArray kDistributorList = R"({"success":true,"distributors":[
  {"distributor_id":1,"name":"Acme Pharma","phone":"9876543210","address":"Karol Bagh","paid":125000,"due":18450.5,"bills":14},
  {"distributor_id":2,"name":"Bharat Drug House","phone":"9811122233","paid":86200,"due":0,"bills":9},
  {"distributor_id":3,"name":"Shree Ganesh Agencies","phone":"","paid":42000,"due":-1500,"bills":4},
  {"distributor_id":4,"name":"Mahalaxmi Distributors","phone":"9922001122","paid":0,"due":7320,"bills":2},
  {"distributor_id":5,"name":"Zenith Surgicals","phone":"","paid":0,"due":0,"bills":0}]})";

// Builds the statement for the ledger scene. Its figures agree with the list: paid 125000 and due
// 18450.5 are Acme Pharma's there, and the two payments below, 60000 and 65000, add up to that
// same 125000. Change them together.
QByteArray ledgerAnswer()
{
    QJsonArray purchases;
    const char *items[] = { "Dolo 650", "Azee 500", "Pan 40", "Augmentin 625 Duo", "Shelcal 500", "Telma 40" };
    // The bound 6 must match the array of names. Dates run backwards two days a line and are
    // padded to two digits: i = 0 gives 2026-12-14 and i = 5 gives 2026-12-04, with quantity 35
    // and rate 87.5.
    for (int i = 0; i < 6; ++i)
        purchases.append(QJsonObject { { "item_name", QString::fromLatin1(items[i]) },
            { "purchase_date", QStringLiteral("2026-12-%1 11:05:00").arg(14 - i * 2, 2, 10, QLatin1Char('0')) },
            { "quantity", 10 + i * 5 }, { "purchase_rate", 32.5 + i * 11 }, { "amount", 0 } });
    const QJsonObject ledger { { "success", true },
        { "totals",
            QJsonObject { { "purchased", 143450.5 }, { "paid", 125000 }, { "returned", 1200 }, { "due", 18450.5 } } },
        { "purchases", purchases },
        { "payments",
            QJsonArray { QJsonObject { { "pay_date", "2026-12-10" }, { "method", "upi" }, { "note", "Nov bills" },
                             { "amount", 60000 } },
                QJsonObject { { "pay_date", "2026-11-28" }, { "method", "cheque" }, { "note", "Chq 004411" },
                    { "amount", 65000 } } } },
        { "returns",
            QJsonArray {
                QJsonObject { { "item_name", "Azee 500" }, { "return_date", "2026-12-01" }, { "amount", 1200 } } } } };
    return QJsonDocument(ledger).toJson(QJsonDocument::Compact);
}

/// The host window, dimmed, with the dialog drawn over its middle.
QImage withDialog(QWidget *host, QWidget *dialog)
{
    QImage image = Screenshots::grabWindow(host, 300);
    QPainter painter(&image);
    // Alpha 70 of 255 darkens the host by a little over a quarter. It has to be painted before the
    // dialog, or the dialog would be dimmed as well.
    painter.fillRect(image.rect(), QColor(0, 0, 0, 70));
    const QImage shot = Screenshots::grabWindow(dialog, 400);
    // Centres the dialog: a 500 by 400 shot on an 1100 by 720 host lands at (300, 160). A dialog
    // larger than the host gets a negative offset and loses its edges, as the picture keeps the
    // host's size.
    painter.drawImage(QPoint((image.width() - shot.width()) / 2, (image.height() - shot.height()) / 2), shot);
    return image;
}

// Finds the open dialog of type D among the application's windows, which saves the scenes from
// needing a pointer from whatever opened it. Callers use the result without a null check, so the
// dialog must have been asked for before this is called.
template <typename D> D *topDialog()
{
    D *found = nullptr;
    // The list of windows is read afresh on each poll, so a dialog created after the wait began is
    // still found. The visibility test passes over a hidden dialog of the same type, such as one
    // already rejected but not yet deleted.
    Screenshots::waitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if ((found = qobject_cast<D *>(w)) && found->isVisible())
                return true;
        return false;
    });
    return found;
}

/// Shows a panel at the width the section gives it and waits for its list.
template <typename Panel> void showLoaded(Panel &panel, int height)
{
    // Sized before it is shown, so the panel is laid out at its final width from the start. The
    // backend's answer must already be set, since nothing after this point supplies one.
    panel.resize(1100, height);
    panel.show();
    // Counts on the panel reporting that it is loading by the time show() returns; otherwise the
    // wait would end at once and the picture could show an empty list.
    Screenshots::waitFor([&] { return !panel.isLoading(); });
}

/// This pass's look, and the distributors every scene of the panel lists.
FakeBackend &answerDistributorList()
{
    // The look is applied before the caller creates its panel, which is why the scenes call this
    // function first.
    Screenshots::applyTheme();
    FakeBackend &backend = Screenshots::sceneBackend();
    // A standing answer for the list. The backend is returned so that a scene can queue a further
    // answer on the same path for the dialog it opens next.
    backend.on("POST", kDistributors, Reply::json(kDistributorList));
    return backend;
}

// Opens the ledger the way a user does, by the L key on a selected row, so the scene also depends
// on the panel's key handling and not just on the dialog.
QImage distributorsWithLedger()
{
    auto &backend = answerDistributorList();
    DistributorsPanel panel;
    showLoaded(panel, 720);
    // Queued only now that the list is in. Set any earlier, the list's own request on this path
    // could take the ledger's answer.
    backend.queue("POST", kDistributors, Reply::json(ledgerAnswer()));
    // Widgets are looked up by object name throughout, and findChild gives null when none matches,
    // so renaming one in the panel or a dialog means changing it here too.
    auto *list = panel.findChild<QListWidget *>(QStringLiteral("distributorList"));
    list->setFocus();
    // A row has to be current before the key is sent, as the key says nothing about which
    // distributor is meant.
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_L);
    auto *ledger = topDialog<DistributorLedgerDialog>();
    Screenshots::waitFor([&] { return !ledger->isLoading(); });
    const QImage image = withDialog(&panel, ledger);
    // Closed after the picture is taken and before the panel, a local of this function, is
    // destroyed.
    ledger->reject();
    return image;
}

// The longest texts a statement takes: a distributor's full trading name, a
// medicine named with its salts and pack, ten-digit amounts, a long payment note.
const QString kLongDistributor = QStringLiteral("Shree Mahalaxmi Pharmaceutical Distributors & Surgical Agencies");
const QString kLongItem
    = QStringLiteral("Amoxycillin 500 mg + Potassium Clavulanate 125 mg Tablets IP (Strip of 10 tablets)");

QByteArray longLedgerAnswer()
{
    QJsonArray purchases;
    // Even lines take the long name and odd ones "Pan 40", so a wide row always has a narrow
    // neighbour. The dates go from 2026-12-20 down to 2026-12-06.
    for (int i = 0; i < 8; ++i)
        purchases.append(QJsonObject { { "item_name", i % 2 ? QStringLiteral("Pan 40") : kLongItem },
            { "purchase_date", QStringLiteral("2026-12-%1 11:05:00").arg(20 - i * 2, 2, 10, QLatin1Char('0')) },
            { "quantity", 12000 + i }, { "purchase_rate", 81257.75 }, { "amount", 0 } });
    const QJsonObject ledger { { "success", true },
        { "totals",
            QJsonObject { { "purchased", 9876543210.5 }, { "paid", 8765432109.0 }, { "returned", 123456789.25 },
                { "due", 987654312.25 } } },
        { "purchases", purchases },
        { "payments",
            QJsonArray { QJsonObject { { "pay_date", "2026-12-10" }, { "method", "bank_transfer" },
                { "note", "NEFT UTR HDFC000123456789 against bills of October and November" },
                { "amount", 8765432109.0 } } } },
        { "returns",
            QJsonArray { QJsonObject {
                { "item_name", kLongItem }, { "return_date", "2026-12-01" }, { "amount", 123456789.25 } } } } };
    return QJsonDocument(ledger).toJson(QJsonDocument::Compact);
}

// Builds three bills of nine items each. The total of a bill is a fixed wide figure and not the
// sum of its items, so nothing should be checked against it.
QByteArray longPurchasesAnswer()
{
    QJsonArray bills;
    for (int b = 0; b < 3; ++b) {
        QJsonArray items;
        // Items 0, 3 and 6 take the long name and the others a short one.
        for (int i = 0; i < 9; ++i)
            items.append(QJsonObject { { "item_name", i % 3 ? QStringLiteral("Dolo 650") : kLongItem },
                { "quantity", 12000.5 }, { "purchase_rate", 81257.75 } });
        bills.append(QJsonObject { { "invoice_no", QStringLiteral("SMPD/2026-27/GST/00012%1").arg(b) },
            { "purchase_date", "2026-12-14 11:05:00" }, { "total", 9876543210.55 }, { "items", items } });
    }
    return QJsonDocument(QJsonObject { { "success", true }, { "bills", bills } }).toJson(QJsonDocument::Compact);
}

/// A statement dialog of the long distributor, read from `answer`, over the panel.
template <typename D> QImage longStatement(const QByteArray &answer)
{
    // D must be constructible from a distributor and a parent widget and must offer isLoading();
    // the answer passed in has to be of the kind that D reads.
    auto &backend = answerDistributorList();
    DistributorsPanel panel;
    showLoaded(panel, 720);
    // Queued after the list has loaded and before the dialog exists, so the answer is ready
    // whether the dialog asks while being built or when shown.
    backend.queue("POST", kDistributors, Reply::json(answer));
    DistributorModel distributor;
    // The dialog is built directly instead of being opened from a row, so this distributor need
    // not be in the list; no listed one has the id 9.
    distributor.id = 9;
    distributor.name = kLongDistributor;
    // Lives on the heap because WA_DeleteOnClose makes Qt delete it after reject(). That deletion
    // is deferred, and the panel, as parent, deletes the dialog itself if it goes first.
    auto *dialog = new D(distributor, &panel);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    Screenshots::waitFor([&] { return !dialog->isLoading(); });
    const QImage image = withDialog(&panel, dialog);
    dialog->reject();
    return image;
}

QImage ledgerWithLongLines()
{
    return longStatement<DistributorLedgerDialog>(longLedgerAnswer());
}

QImage purchasesWithLongLines()
{
    return longStatement<DistributorPurchasesDialog>(longPurchasesAnswer());
}

QImage distributorsPanel()
{
    answerDistributorList();
    DistributorsPanel panel;
    showLoaded(panel, 720);
    return Screenshots::grabWindow(&panel, 300);
}

/// The first distributor's pay dialog, opened by its key (P) from the shown list.
PayDialog *openPay(DistributorsPanel &panel)
{
    // Waits for the list, so the caller must have set the distributors' answer beforehand. The
    // dialog returned is to be rejected by the caller before the panel goes out of scope.
    showLoaded(panel, 720);
    auto *list = panel.findChild<QListWidget *>(QStringLiteral("distributorList"));
    list->setFocus();
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_P);
    return topDialog<PayDialog>();
}

QImage payDialog()
{
    answerDistributorList();
    DistributorsPanel panel;
    PayDialog *pay = openPay(panel);
    // An amount the field takes but the payment refuses: the dialog stays, with its message.
    QTest::keyClicks(pay->findChild<QLineEdit *>(QStringLiteral("payAmount")), QStringLiteral("0"));
    // Return in the amount field stands for the clerk confirming the payment. It has to come
    // before the picture, since the message appears only in response to it.
    QTest::keyClick(pay->findChild<QLineEdit *>(QStringLiteral("payAmount")), Qt::Key_Return);
    const QImage image = withDialog(&panel, pay);
    pay->reject();
    return image;
}

/// The pay dialog's date field with its picker open (F4), over the dialog.
QImage payDatePicker()
{
    answerDistributorList();
    DistributorsPanel panel;
    PayDialog *pay = openPay(panel);
    auto *date = pay->findChild<QDateEdit *>(QStringLiteral("payDate"));
    date->setFocus();
    QTest::keyClick(date, Qt::Key_F4);
    // Takes the picture through the date field, so the picker must still be open here; the dialog
    // is rejected only afterwards.
    const QImage image = Screenshots::grabDatePicker(date);
    pay->reject();
    return image;
}

/// The add form refused for want of a name, the phone already typed.
QImage distributorForm()
{
    // Applied outright: without a panel nothing else has put the look on the application yet.
    AppTheme::apply(Screenshots::theme());
    // A bare window stands in for the panel, as the form needs only something to open over. No
    // list is loaded and no answer is set, so the scene counts on the form being refused before it
    // would save.
    QWidget host;
    host.resize(Screenshots::sectionSize());
    host.show();
    // This call has to return while the form is still open, because the next line looks for the
    // visible form.
    showDistributorFormDialog(&host);
    auto *form = topDialog<DistributorFormDialog>();
    QTest::keyClicks(form->findChild<QLineEdit *>(QStringLiteral("phoneField")), QStringLiteral("98765 43210"));
    // click() runs the button's handlers before it returns, so the refusal has been dealt with
    // when the picture is taken.
    form->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
    const QImage image = withDialog(&host, form);
    form->reject();
    return image;
}

// Each amount is quantity times rate, for example 30 at 2.15 makes 64.5. The rows also cover
// missing data: return 12 has an empty batch number, while 11 has no batch key at all and a null
// date.
const QByteArray kReturnList = R"({"success":true,"returns":[
  {"return_id":14,"distributor_name":"Acme Pharma","item_name":"Dolo 650","batch_number":"DL2401","qty":30,"rate":2.15,
   "amount":64.5,"reason":"expired","return_date":"2026-12-14"},
  {"return_id":13,"distributor_name":"Bharat Drug House","item_name":"Benadryl Cough Syrup 100ml","batch_number":"BN88",
   "qty":4,"rate":112,"amount":448,"reason":"damaged","return_date":"2026-12-09"},
  {"return_id":12,"distributor_name":"Acme Pharma","item_name":"Augmentin 625 Duo","batch_number":"","qty":10,"rate":20.4,
   "amount":204,"reason":"other","return_date":"2026-11-30"},
  {"return_id":11,"distributor_name":"Shree Ganesh Agencies","item_name":"Pan 40","qty":45,"rate":9,"amount":405,
   "reason":"expired","return_date":null}]})";

QImage returnsPanel()
{
    Screenshots::applyTheme();
    Screenshots::sceneBackend().on("POST", QStringLiteral("/purchase_returns.php"), Reply::json(kReturnList));
    ReturnsPanel panel;
    showLoaded(panel, 640);
    return Screenshots::grabWindow(&panel, 300);
}

/// The batches a return's search finds; with `longLines`, the longest texts
/// the results take (an 86-character name, a long batch, ten-digit stock).
QByteArray returnBatches(bool longLines)
{
    // The raw string needs its own delimiter j, because the names end in a bracket followed by a
    // quote, which would close a plain raw string early. The quantities are beyond a 32-bit
    // integer, whose largest value is 2147483647.
    if (longLines)
        return QByteArray(R"j({"success":true,"items":[
      {"stock_id":41,"item_name":"Dolo 650 Paracetamol 650 mg + Caffeine 50 mg Film-Coated Tablets (Strip of 15)",
       "batch_number":"BN/2026-27/9000000001","expiry_date":"2027-08-31","current_quantity":9999999999},
      {"stock_id":40,"item_name":"Dolo 650 Paracetamol 650 mg + Caffeine 50 mg Film-Coated Tablets (Strip of 15)",
       "batch_number":"BN/2026-27/9000000002","expiry_date":"2026-12-31","current_quantity":8888888888},
      {"stock_id":42,"item_name":"Dolo 650 Drops Paediatric Oral Suspension 125 mg per 5 ml Bottle of 60 ml",
       "current_quantity":7777777777}]})j");
    // Same three ids in the same order as the long set, and here too the last one lacks a batch
    // number and an expiry date.
    return QByteArray(R"({"success":true,"items":[
      {"stock_id":41,"item_name":"Dolo 650","batch_number":"DL2410","expiry_date":"2027-08-31","current_quantity":150},
      {"stock_id":40,"item_name":"Dolo 650","batch_number":"DL2401","expiry_date":"2026-12-31","current_quantity":30},
      {"stock_id":42,"item_name":"Dolo 650 Drops","current_quantity":3}]})");
}

/// A return opened over the loaded returns panel, its search finding `returnBatches(longLines)`.
ReturnDialog *openReturn(ReturnsPanel &panel, bool longLines)
{
    Screenshots::applyTheme();
    auto &backend = Screenshots::sceneBackend();
    // The panel's list and the dialog's search use different paths, so both can be standing
    // answers and neither depends on the order of requests.
    backend.on("POST", QStringLiteral("/purchase_returns.php"), Reply::json(kReturnList));
    backend.on("GET", QStringLiteral("/bulk_inventory.php"), Reply::json(returnBatches(longLines)));
    showLoaded(panel, 640);
    showReturnDialog(&panel);
    return topDialog<ReturnDialog>();
}

/// Searches "dolo" by keys and picks the first batch found.
void pickFirstFound(ReturnDialog *dialog)
{
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("returnSearch"));
    field->setText(QStringLiteral("dolo"));
    QTest::keyClick(field, Qt::Key_Return);
    // The results come some time after the search is sent. Without this wait, Return would reach
    // an empty list and pick nothing.
    Screenshots::waitFor([&] { return !dialog->results().isEmpty(); });
    auto *results = dialog->findChild<QListWidget *>(QStringLiteral("returnResults"));
    // No row is selected here, so this relies on the dialog having made the first result current
    // by itself.
    QTest::keyClick(results, Qt::Key_Return);
}

QImage returnDialog(bool longLines)
{
    ReturnsPanel panel;
    ReturnDialog *dialog = openReturn(panel, longLines);
    pickFirstFound(dialog);
    const QImage image = withDialog(&panel, dialog);
    dialog->reject();
    return image;
}

/// The return dialog's reasons open, as the clerk opens them by keys
/// (Alt+Down on the drop-down): every reason whole, "Other" the last. With
/// `found`, over the longest results the search takes, the first picked,
/// the dialog at its fullest.
QImage returnReasonsOpen(bool found)
{
    ReturnsPanel panel;
    ReturnDialog *dialog = openReturn(panel, found);
    // The one flag decides both things: the long batches were set up by openReturn, and only then
    // is one picked. Without it the reasons open over a dialog with nothing chosen.
    if (found)
        pickFirstFound(dialog);
    (void)withDialog(&panel, dialog);
    auto *reason = dialog->findChild<QComboBox *>(QStringLiteral("returnReason"));
    reason->setFocus(Qt::TabFocusReason);
    QTest::keyClick(reason, Qt::Key_Down, Qt::AltModifier);
    // A combo box shows its list in a separate top-level window, so the view's window, not the
    // dialog, is what has to be waited for, measured and grabbed.
    QWidget *popup = reason->view()->window();
    Screenshots::waitFor([&] { return popup->isVisible(); });
    // A list placed past the screen's edge hides its last reasons as surely as a short one.
    if (!popup->screen()->availableGeometry().contains(popup->frameGeometry())) {
        // Writes the reason to stderr and gives back a null image, so that no picture of a cut-off
        // list is produced.
        QTextStream(stderr) << "the reasons open past the screen's edge\n";
        reason->hidePopup();
        return {};
    }
    const QImage image = Screenshots::grabPart(popup, popup->size(), 300);
    reason->hidePopup();
    dialog->reject();
    return image;
}

} // namespace

// Scenes are registered as functions without arguments that return a QImage.
VELORA_SCREENSHOT_SCENE("inventory_distributors_panel", distributorsPanel);
VELORA_SCREENSHOT_SCENE("inventory_distributors_ledger", distributorsWithLedger);
// The long-lines form also takes the type of the dialog under test, placed between the name and
// the scene.
VELORA_LONG_LINES_SCENE("inventory_distributors_ledger_long_lines", DistributorLedgerDialog, ledgerWithLongLines);
VELORA_LONG_LINES_SCENE(
    "inventory_distributors_purchases_long_lines", DistributorPurchasesDialog, purchasesWithLongLines);
VELORA_SCREENSHOT_SCENE("inventory_distributor_pay", payDialog);
VELORA_SCREENSHOT_SCENE("inventory_distributor_pay_date_picker", payDatePicker);
VELORA_SCREENSHOT_SCENE("inventory_distributor_form", distributorForm);
VELORA_SCREENSHOT_SCENE("inventory_returns_panel", returnsPanel);
// Lambdas fix the flag, so one function serves both the ordinary scene and its long-lines
// counterpart.
VELORA_SCREENSHOT_SCENE("inventory_return_dialog", [] { return returnDialog(false); });
VELORA_SCREENSHOT_SCENE("inventory_return_reasons_open", [] { return returnReasonsOpen(false); });
VELORA_SCREENSHOT_SCENE("inventory_return_reasons_open_long_lines", [] { return returnReasonsOpen(true); });
VELORA_LONG_LINES_SCENE("inventory_return_dialog_long_lines", ReturnDialog, [] { return returnDialog(true); });
