/*
 * Draws the bill history for screenshots: the page, the table driven by keys, an opened bill, the
 * cancel question and the date picker. Each scene creates a HistoryScene first, which logs in and
 * gives "/sales.php" one fixed answer, then shows a real panel, waits for it to load and grabs the
 * window. The scene object has to outlive the panel, because its destructor clears the application
 * context the panel runs in. The dialog scenes reach their dialog by clicking as a clerk would,
 * and return a null image if it does not appear.
 */
#include "history/bill_cancel_confirm_dialog.h"
#include "history/bill_detail_dialog.h"
#include "history/sale_history_model.h"
#include "history/sale_history_panel.h"
#include "history/sale_history_table.h"

#include "app_context.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "fake_backend.h"
#include "platform.h"
#include "screenshot_registry.h"
#include "test_platform.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace
{

using Reply = FakeBackend::Reply;

// One row of the table; the paid amount is not stored here, as saleJson() derives it from the
// total and what is due.
struct Sale {
    const char *no;
    const char *date;
    const char *customer;
    const char *method;
    const char *status;
    int items;
    double total;
    double due;
};

// Newest first. The rows mix the four payment methods, bills paid in full, in part and not at all,
// and one cancelled bill, so that these states show up in a single picture.
const Sale kSales[] = {
    { "INV-1048", "2026-12-16 09:42:10", "Walk-in", "cash", "completed", 3, 486.0, 0 },
    { "INV-1047", "2026-12-16 09:15:31", "Meera Iyer", "upi", "completed", 5, 1262.5, 0 },
    { "INV-1046", "2026-12-15 19:58:02", "Rakesh Patil", "credit", "completed", 2, 840.0, 840.0 },
    { "INV-1045", "2026-12-15 18:20:45", "Walk-in", "card", "completed", 1, 129.0, 0 },
    { "INV-1044", "2026-12-15 17:03:11", "Farida Shaikh", "cash", "cancelled", 4, 612.0, 112.0 },
    { "INV-1043", "2026-12-15 12:47:09", "Sunil Deshmukh", "upi", "completed", 6, 2315.75, 315.75 },
    { "INV-1042", "2026-12-15 11:30:00", "Walk-in", "cash", "completed", 2, 94.5, 0 },
    { "INV-1041", "2026-12-14 20:12:38", "Anjali Kulkarni", "credit", "completed", 3, 1580.0, 580.0 },
    { "INV-1040", "2026-12-14 16:44:21", "Walk-in", "cash", "completed", 1, 45.0, 0 },
    { "INV-1039", "2026-12-14 10:05:57", "Prakash Joshi", "card", "completed", 7, 3120.0, 0 },
};

// Paid is total minus due: INV-1043 with 2315.75 and 315.75 due was paid 2000. Subtotal equals the
// total because discount and GST are 0.
QJsonObject saleJson(int id, const Sale &s)
{
    return QJsonObject { { "invoice_id", id }, { "invoice_no", s.no }, { "sale_date", s.date },
        { "customer_name", s.customer }, { "customer_phone", "" }, { "subtotal", s.total }, { "discount", 0 },
        { "gst_amount", 0 }, { "grand_total", s.total }, { "paid_amount", s.total - s.due }, { "due_amount", s.due },
        { "payment_method", s.method }, { "status", s.status }, { "items", s.items } };
}

// One object serves the list, the summary, the customers and the detail, since they all post to
// the same path. The totals are written by hand, so a change to kSales has to be carried over to
// them. The split by payment and the due amount leave the cancelled INV-1044 out: 3 + 2 + 2 + 2 is
// 9 of the 10 bills, and 840 + 315.75 + 580 is 1735.75.
QJsonObject historyAnswer()
{
    QJsonArray invoices;
    // Counts down with the rows, so ids match the invoice numbers: 1048 for INV-1048 down to 1039
    // for INV-1039.
    int id = 1048;
    for (const Sale &s : kSales)
        invoices.append(saleJson(id--, s));
    // The "invoice" and "items" keys describe INV-1047 whatever bill is asked for, so a scene that
    // opens a bill has to open that one. Its amounts add up: the items 63 + 712.2 + 438 give the
    // subtotal of 1213.2, and less 12.5 discount plus 61.8 GST that is 1262.5.
    return QJsonObject {
        { "success", true },
        { "invoices", invoices },
        { "bills", 10 },
        { "revenue", 9872.25 },
        { "gst", 412.4 },
        { "discount", 35 },
        { "collected", 8136.5 },
        { "due", 1735.75 },
        { "items_sold", 33 },
        { "cancelled", 1 },
        { "by_payment",
            QJsonArray { QJsonObject { { "method", "cash" }, { "bills", 3 }, { "revenue", 625.5 } },
                QJsonObject { { "method", "upi" }, { "bills", 2 }, { "revenue", 3578.25 } },
                QJsonObject { { "method", "card" }, { "bills", 2 }, { "revenue", 3249 } },
                QJsonObject { { "method", "credit" }, { "bills", 2 }, { "revenue", 2420 } } } },
        { "sold_by_options", QJsonArray { "Counter 1", "Counter 2" } },
        { "customers",
            QJsonArray { QJsonObject { { "name", "Meera Iyer" } }, QJsonObject { { "name", "Rakesh Patil" } } } },
        { "invoice",
            QJsonObject { { "invoice_id", 1047 }, { "invoice_no", "INV-1047" }, { "sale_date", "2026-12-16 09:15:31" },
                { "customer_name", "Meera Iyer" }, { "customer_phone", "9812345678" }, { "subtotal", 1213.2 },
                { "discount", 12.5 }, { "gst_amount", 61.8 }, { "grand_total", 1262.5 }, { "paid_amount", 1262.5 },
                { "due_amount", 0 }, { "payment_method", "upi" }, { "status", "completed" }, { "items", 3 } } },
        { "items",
            QJsonArray {
                QJsonObject { { "item_name", "Paracetamol 650 mg" }, { "qty_tabs", 30 }, { "line_total", 63 } },
                QJsonObject { { "item_name", "Azithromycin 500 mg" }, { "qty_tabs", 6 }, { "line_total", 712.2 } },
                QJsonObject { { "item_name", "Pantoprazole 40 mg" }, { "qty_tabs", 15 }, { "line_total", 438 } } } },
    };
}

/// A logged-in pharmacy and the history's answers on the scene's backend.
struct HistoryScene {
    HistoryScene()
    {
        Screenshots::applyTheme();
        // The cast is unchecked: it relies on the platform's store being a MemoryStore while
        // scenes run.
        auto &store = static_cast<MemoryStore &>(Platform::secureStore());
        store.values
            = { { "auth_token", "fixture-token" }, { "pharmacy_id", "12" }, { "pharmacy_name", "Shanti Medical Hall" },
                  { "token_expiry", Platform::clock().now().addDays(20).toString(Qt::ISODateWithMs) } };
        // The answer and the saved token are in place before auth() is called, so the session can
        // start from them.
        Screenshots::sceneBackend().on("POST", "/sales.php", Reply::json(historyAnswer()));
        AppContext::setInstance(&context);
        context.auth();
        Screenshots::waitFor([this] { return context.auth().status() == AuthStatus::authenticated; });
    }
    // Runs before the context member is destroyed, so the global pointer does not outlast the
    // object it points to.
    ~HistoryScene() { AppContext::setInstance(nullptr); }

    AppContext context;
};

QImage historyPage()
{
    HistoryScene scene;
    SaleHistoryPanel panel;
    panel.resize(1180, 780);
    panel.show();
    // Grabbing earlier would catch the page before its bills have arrived.
    Screenshots::waitFor([&] { return !panel.isLoading(); });
    return Screenshots::grabWindow(&panel, 500);
}

/// The bill table driven by keys: the current bill (the third) marked, the
/// table holding the focus.
QImage currentBill(bool dark)
{
    HistoryScene scene;
    Screenshots::applyTheme();
    QImage image;
    {
        // The inner block destroys the panel before the theme is applied again, so the window is
        // gone by then.
        SaleHistoryPanel panel;
        panel.resize(1180, 780);
        panel.show();
        panel.activateWindow();
        // Key events follow the focus, and the focus only shows in an active window, so both
        // loading and activation are waited for.
        Screenshots::waitFor([&] { return !panel.isLoading() && panel.isActiveWindow(); });
        panel.focusBills();
        // Two presses move the current row from the first bill to the third, INV-1046.
        QTest::keyClick(panel.table(), Qt::Key_Down);
        QTest::keyClick(panel.table(), Qt::Key_Down);
        image = Screenshots::grabWindow(&panel, 400);
    }
    Screenshots::applyTheme();
    return image;
}

// A registered scene takes no arguments, so this wrapper supplies the flag.
QImage currentBillLight()
{
    return currentBill(false);
}

/// The second bill opened by a click, as the clerk opens it; null if it never shows.
BillDetailDialog *openSecondBill(SaleHistoryPanel &panel)
{
    panel.resize(1180, 780);
    panel.show();
    Screenshots::waitFor([&] { return !panel.isLoading(); });
    // Row 1 is INV-1047, the bill whose detail the fixed answer holds.
    const QModelIndex cell = panel.model().index(1, 1);
    QTest::mouseClick(panel.findChild<QAbstractItemView *>("billTable")->viewport(), Qt::LeftButton, {},
        panel.findChild<QAbstractItemView *>("billTable")->visualRect(cell).center());
    BillDetailDialog *dialog = nullptr;
    Screenshots::waitFor([&] {
        // The detail is fetched before the dialog opens, so the dialog is looked up again on each
        // pass.
        dialog = panel.findChild<BillDetailDialog *>();
        return dialog && dialog->isVisible();
    });
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

QImage billDetail()
{
    HistoryScene scene;
    SaleHistoryPanel panel;
    BillDetailDialog *dialog = openSecondBill(panel);
    if (!dialog)
        return {};
    QImage image = Screenshots::grabWindow(dialog, 300);
    // Closes the dialog before the panel that owns it goes out of scope.
    dialog->done(QDialog::Rejected);
    return image;
}

/// The date picker the history's From button opens, over the panel.
QImage historyDatePicker()
{
    HistoryScene scene;
    SaleHistoryPanel panel;
    panel.resize(1180, 780);
    panel.show();
    Screenshots::waitFor([&] { return !panel.isLoading(); });
    // The click goes to the real button, so the picker opens the way it does for a user.
    QTest::mouseClick(panel.findChild<QPushButton *>(QStringLiteral("fromDateButton")), Qt::LeftButton);
    return Screenshots::grabDatePicker(&panel);
}

/// "Cancel bill?" over the bill it cancels, as its "Cancel bill" button opens it.
QImage cancelBillQuestion()
{
    HistoryScene scene;
    SaleHistoryPanel panel;
    BillDetailDialog *dialog = openSecondBill(panel);
    if (!dialog)
        return {};
    BillCancelConfirmDialog *confirm = nullptr;
    auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("cancelBillButton"));
    // A bill that cannot be cancelled has no such button, and a null pointer here simply counts as
    // not ready.
    Screenshots::waitFor([&] { return cancel && cancel->isVisible() && cancel->isEnabled(); });
    if (cancel)
        cancel->click();
    Screenshots::waitFor([&] {
        confirm = dialog->findChild<BillCancelConfirmDialog *>();
        return confirm && confirm->isVisible();
    });
    QImage image;
    if (confirm) {
        image = Screenshots::grabWindow(confirm, 300);
        // Rejecting answers the question with no, so no cancellation is sent. The dialogs are
        // closed in reverse order, the question before the bill it lies over.
        confirm->reject();
    }
    dialog->done(QDialog::Rejected);
    return image;
}

} // namespace

VELORA_SCREENSHOT_SCENE("sales_history_page", historyPage);
VELORA_FOCUS_WALK_SCENE("sales_bill_detail", billDetail, BillDetailDialog);
VELORA_FOCUS_WALK_SCENE("sales_cancel_bill_question", cancelBillQuestion, BillCancelConfirmDialog);
VELORA_SCREENSHOT_SCENE("sales_history_current_bill_light", currentBillLight);
VELORA_SCREENSHOT_SCENE("sales_history_date_picker", historyDatePicker);
