#pragma once

// Shared scaffolding of the sales counter tests: a logged-in pharmacy on the
// loopback backend, its stock, and ways to drive the counter's real widgets.

#include "counter/sale_editor.h"
#include "counter/sale_row_editor.h"
#include "sales_section.h"

#include "api_service.h"
#include "app_context.h"
#include "auth_provider.h"
#include "documents_registration.h"
#include "fake_backend.h"
#include "inventory_registration.h"
#include "mobile_link_provider.h"
#include "test_platform.h"
#include "toast_card.h"

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

#include <memory>

namespace CounterTest
{

inline const QByteArray kStockList = R"({"success":true,"items":[
  {"stock_id":7,"item_name":"Paracip 500","batch_number":"B12","units_per_pack":10,"sales_price":35.5,
   "current_quantity":25,"gst_percent":12,"expiry_date":"2027-03-31","barcode":"111"},
  {"stock_id":8,"item_name":"Paracip 500","batch_number":"B13","units_per_pack":10,"sales_price":35.5,
   "current_quantity":100,"gst_percent":12,"expiry_date":"2027-09-30","barcode":"8901234"},
  {"stock_id":9,"item_name":"Paracip 500","batch_number":"B14","units_per_pack":10,"sales_price":36,
   "current_quantity":0,"gst_percent":12,"expiry_date":"2026-12-31"}]})";

inline QStringList toastTexts()
{
    QStringList out;
    for (ToastCard *t : ToastCard::visibleToasts())
        out.append(t->message());
    return out;
}

/// A logged-in counter: the fake backend, the root context with the phone
/// link and the invoice design, and a pharmacy session read from the store.
struct Counter {
    TestEnvironment env;
    FakeBackend backend;
    AppContext context;

    Counter()
    {
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        env.store.values = { { QStringLiteral("auth_token"), QStringLiteral("tok") },
            { QStringLiteral("pharmacy_id"), QStringLiteral("7") },
            { QStringLiteral("pharmacy_name"), QStringLiteral("Shanti Medical") },
            { QStringLiteral("mobile_number"), QStringLiteral("9876543210") },
            { QStringLiteral("token_expiry"), env.clock.now().addDays(10).toString(Qt::ISODateWithMs) },
            { QStringLiteral("invoice_template"), QStringLiteral("3") } };
        AppContext::setInstance(&context);
        registerInventory(context);
        registerDocuments(context);
        backend.on("POST", QStringLiteral("/sales.php"),
            FakeBackend::Reply::json(QByteArray(R"({"success":true,"invoice_no":"S-101","customers":[]})")));
        backend.on("GET", QStringLiteral("/bulk_inventory.php"), FakeBackend::Reply::json(kStockList));
        backend.on("POST", QStringLiteral("/bulk_inventory.php"),
            FakeBackend::Reply::json(QByteArray(R"({"success":true,"found":false})")));
        context.auth();
        QTRY_VERIFY(context.auth().pharmacyId().has_value());
        ToastCard::setTimeScaleForTesting(20);
    }
    ~Counter()
    {
        for (ToastCard *t : ToastCard::visibleToasts())
            t->dismiss();
        AppContext::setInstance(nullptr);
    }

    QList<FakeBackend::Request> salesRequests(const QByteArray &action) const
    {
        QList<FakeBackend::Request> out;
        for (const auto &r : backend.requestsTo(QStringLiteral("/sales.php"))) {
            if (r.json().value(QStringLiteral("action")).toString() == QString::fromLatin1(action))
                out.append(r);
        }
        return out;
    }
    QList<FakeBackend::Request> stockSearches() const
    {
        QList<FakeBackend::Request> out;
        for (const auto &r : backend.requestsTo(QStringLiteral("/bulk_inventory.php"))) {
            if (r.query(QStringLiteral("action")) == QLatin1String("stock_list"))
                out.append(r);
        }
        return out;
    }
};

template <typename T> T *child(QWidget *w, const char *name)
{
    return w->findChild<T *>(QString::fromLatin1(name));
}

inline QList<SaleRowEditor *> rowEditors(SaleEditor *editor)
{
    QList<SaleRowEditor *> out;
    for (int i = 0; i < editor->rowCount(); ++i)
        out.append(editor->rowEditorAt(i));
    return out;
}

/// Answers the next "Confirm Sale" with Save Sale (or Cancel), remembering its lines.
inline void answerConfirm(bool save, QStringList *lines = nullptr, int *opened = nullptr)
{
    QTimer::singleShot(0, [=] {
        const auto confirmation = [] {
            QWidget *modal = QApplication::activeModalWidget();
            return modal && modal->objectName() == QLatin1String("confirmSaleDialog") ? qobject_cast<QDialog *>(modal)
                                                                                      : nullptr;
        };
        if (!QTest::qWaitFor([&] { return confirmation() != nullptr; }, TestWait::acrossProcessMs))
            return;
        QDialog *dialog = confirmation();
        if (opened)
            ++*opened;
        if (lines) {
            for (QLabel *l : dialog->findChildren<QLabel *>()) {
                if (l->objectName().startsWith(QLatin1String("confirm_")))
                    lines->append(l->objectName().mid(8) + QLatin1Char('=') + l->text());
            }
        }
        dialog->findChild<QPushButton *>(save ? QStringLiteral("saveSaleButton") : QStringLiteral("cancelButton"))
            ->click();
    });
}

inline void pressF9(QWidget *target, bool autoRepeat = false)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F9, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(target, &release);
}

/// Types into the medicine field of a row and picks the first suggestion with Enter.
inline void searchAndPick(Counter &c, SaleRowEditor *row, const QString &text)
{
    auto *name = child<QLineEdit>(row, "medicineField");
    name->setFocus();
    const qsizetype before = c.stockSearches().size();
    QTest::keyClicks(name, text);
    QTRY_COMPARE(c.stockSearches().size(), before + 1);
    QTRY_VERIFY(child<QWidget>(row, "suggestionList")->isVisible());
    QTest::qWait(20);
    QTest::keyClick(name, Qt::Key_Return);
}

} // namespace CounterTest
