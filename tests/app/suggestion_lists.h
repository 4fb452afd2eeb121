#pragma once

// The search-as-you-type lists of the application, as the walks of failed
// searches and of every read meet them.

#include "bookings/booking_form_dialog.h"
#include "counter/sale_editor.h"
#include "fake_backend.h"
#include "purchase/purchase_editor.h"
#include "stickers/barcode_reprint_dialog_view.h"
#include "stock/stock_merge_dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace SuggestionLists
{

/// One search-as-you-type list as the clerk meets it: the read behind it,
/// how to open it and start the search, and what it offers.
struct SuggestionList {
    QByteArray method;
    QString path;
    /// The read's "action" (the query's for a GET, the body's for a POST); empty when the path has one read.
    QString action;
    /// A good answer with one match.
    QByteArray rows;
    std::function<QWidget *(QWidget *parent)> open;
    /// What the clerk does to start the search; none when opening reads.
    std::function<void(QWidget *view)> start;
    /// The field the clerk types in, where Enter asks again.
    const char *field;
    /// The failure's bar.
    const char *failure;
    /// The matches the list offers; -1 while it shows none.
    std::function<int(QWidget *view)> offered;
    /// What the clerk does to see the matches once read, when they do not show by themselves.
    std::function<void(QWidget *view)> reveal = {};
};

inline void typeIntoField(QWidget *view, const char *field, const QString &text, bool enter = false)
{
    auto *edit = view->findChild<QLineEdit *>(QLatin1String(field));
    QVERIFY2(edit, field);
    edit->window()->activateWindow();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(edit, text);
    if (enter)
        QTest::keyClick(edit, Qt::Key_Return);
}

inline std::function<int(QWidget *)> rowsIn(const char *name)
{
    return [name](QWidget *view) {
        auto *list = view->findChild<QAbstractItemView *>(QLatin1String(name));
        return list && list->isVisible() && list->model()->rowCount() > 0 ? list->model()->rowCount() : -1;
    };
}

/// The customer drop lists "Walk-in" and "Add New" whatever was typed: only the customer is a match.
inline int customersOffered(QWidget *view)
{
    auto *drop = view->window()->findChild<QListWidget *>(QStringLiteral("customerDropDown"));
    if (!drop || !drop->isVisible())
        return -1;
    int n = 0;
    for (int i = 0; i < drop->count(); ++i)
        n += drop->item(i)->text().startsWith(QLatin1String("Ravi Kumar")) ? 1 : 0;
    return n > 0 ? n : -1;
}

const QByteArray kStock
    = R"({"success":true,"items":[{"stock_id":7,"item_name":"Paracip 500","batch_number":"B12",)"
      R"("units_per_pack":10,"sales_price":35.5,"current_quantity":25,"expiry_date":"2028-03-31"}]})";

inline QHash<QString, SuggestionList> suggestionLists()
{
    return {
        { QStringLiteral("sale's medicines"),
            { "GET", QStringLiteral("/bulk_inventory.php"), QStringLiteral("stock_list"), kStock,
                [](QWidget *p) { return new SaleEditor(p); },
                [](QWidget *v) { typeIntoField(v, "medicineField", QStringLiteral("para")); }, "medicineField",
                "medicineSearchFailure", rowsIn("suggestionList") } },
        { QStringLiteral("sale's customers"),
            { "POST", QStringLiteral("/sales.php"), QStringLiteral("customers"),
                R"({"success":true,"customers":[{"name":"Ravi Kumar","phone":"9876500021","bills":3}]})",
                [](QWidget *p) { return new SaleEditor(p); }, nullptr, "customerField", "customerSearchFailure",
                customersOffered, [](QWidget *v) { typeIntoField(v, "customerField", QStringLiteral("Ravi")); } } },
        { QStringLiteral("sale's customer patients"),
            { "POST", QStringLiteral("/patients_list.php"), QString(),
                R"({"success":true,"total_count":1,"patients":[{"patient_id":5,"patient_name":"Ravi Kumar",)"
                R"("mobile_number":"9876500021"}]})",
                [](QWidget *p) { return new SaleEditor(p); },
                [](QWidget *v) { typeIntoField(v, "customerField", QStringLiteral("Ravi")); }, "customerField",
                "customerSearchFailure", customersOffered } },
        { QStringLiteral("purchase's medicines"),
            { "GET", QStringLiteral("/bulk_inventory.php"), QStringLiteral("autocomplete"),
                R"({"success":true,"suggestions":[{"name":"Dolo 650","generic_name":"Paracetamol"}]})",
                [](QWidget *p) { return new PurchaseEditor(p); },
                [](QWidget *v) { typeIntoField(v, "nameField", QStringLiteral("Dol")); }, "nameField",
                "medicineSearchFailure", rowsIn("suggestionList") } },
        { QStringLiteral("purchase's distributors"),
            { "POST", QStringLiteral("/distributors.php"), QStringLiteral("list"),
                R"({"success":true,"distributors":[{"distributor_id":1,"name":"Medline"}]})",
                [](QWidget *p) { return new PurchaseEditor(p); }, nullptr, "distributorChoice",
                "distributorSearchFailure",
                [](QWidget *v) {
                    auto *box = v->findChild<QComboBox *>(QStringLiteral("distributorChoice"));
                    return box && box->isVisible() && box->count() > 0 ? box->count() : -1;
                } } },
        { QStringLiteral("booking form's patients"),
            { "POST", QStringLiteral("/patients_list.php"), QString(),
                R"({"success":true,"total_count":1,"patients":[{"patient_id":7,"patient_name":"Ravi",)"
                R"("mobile_number":"9876500021"}]})",
                [](QWidget *p) { return new BookingFormDialog(BookingFormPresets {}, p); },
                [](QWidget *v) { typeIntoField(v, "patientMobile", QStringLiteral("98765")); }, "patientMobile",
                "patientSearchFailure", rowsIn("patientResults") } },
        { QStringLiteral("stock tools' batches"),
            { "GET", QStringLiteral("/bulk_inventory.php"), QStringLiteral("stock_list"), kStock,
                [](QWidget *p) { return new StockMergeDialog(p); },
                [](QWidget *v) { typeIntoField(v, "searchField", QStringLiteral("para"), true); }, "searchField",
                "batchSearchFailure", rowsIn("mergeList") } },
        { QStringLiteral("sticker reprint's bills"),
            { "GET", QStringLiteral("/bulk_inventory.php"), QStringLiteral("purchase_bills"),
                R"({"success":true,"bills":[{"invoice_no":"B-1","merchant_name":"Medline","items":2}]})",
                [](QWidget *p) { return new BarcodeReprintDialog(p); },
                [](QWidget *v) {
                    QTest::mouseClick(v->findChild<QPushButton *>(QStringLiteral("purchaseChip")), Qt::LeftButton);
                    typeIntoField(v, "billField", QStringLiteral("B-1"));
                },
                "billField", "billSearchFailure", rowsIn("billList") } },
    };
}

} // namespace SuggestionLists
