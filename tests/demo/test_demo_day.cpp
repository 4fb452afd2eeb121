/*
 * Drives the whole desk application in demo mode through its real window and compares what it
 * shows, prints and exports with the records the demo server holds in memory. Requests go from
 * ApiService through a RecordingTransport to a DemoTransport, and the test keeps a reference to
 * the server's DemoPharmacy, so expected values come from live data. The free functions send keys,
 * find widgets by object name, poll for asynchronous results and total the stock. Both tests
 * install the transport and AppContext before building the window and take them down at the end,
 * because these are process-wide pointers to local objects.
 */
#include "app_context.h"
#include "app_setup.h"
#include "auth_provider.h"
#include "bookings/booking_form_dialog.h"
#include "counter/sale_editor.h"
#include "counter/sale_row_editor.h"
#include "bookings/bookings_section.h"
#include "dashboard_home.h"
#include "doctors/add_slots_dialog.h"
#include "doctors/doctor_detail_panel.h"
#include "doctors/doctors_section.h"
#include "doctors/slot_board.h"
#include "doctors/time_input_field.h"
#include "patients/patients_section.h"
#include "dashboard_screen.h"
#include "demo_fixture.h"
#include "demo_mode.h"
#include "business_report_provider.h"
#include "export_buttons.h"
#include "report_provider.h"
#include "formats.h"
#include "login_screen.h"
#include "purchase_row.h"
#include "purchase/medicine_row_editor.h"
#include "purchase/purchase_editor.h"
#include "purchase/receive_view.h"
#include "sales_section.h"
#include "section/inventory_section.h"
#include "settings_section.h"
#include "toast_card.h"
#include "velora_desk_app.h"
#include "views/reports_section.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

namespace {

// Looked up afresh for each key, because a Tab, Return or newly opened dialog moves the focus
// between calls.
QWidget *focused()
{
    return QApplication::focusWidget();
}

// Keys go to whatever has the focus, not to a named field, so a test that relies on this also
// proves that the focus moved where a clerk would expect.
void type(const QString &text)
{
    QTest::keyClicks(focused(), text);
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), key, modifiers);
}

// Used as the failure message when tabbing misses its target: class name, a space, then the object
// name, so a widget without a name can still be recognised.
QString focusName()
{
    QWidget *f = focused();
    return f ? QString::fromLatin1(f->metaObject()->className()) + u' ' + f->objectName() : QStringLiteral("nothing focused");
}

/// Tab, as a clerk presses it, until the control of that name has the focus.
bool tabTo(const char *name, int limit = 40)
{
    const QString wanted = QString::fromLatin1(name);
    for (int i = 0; i < limit; ++i) {
        QWidget *f = focused();
        if (f && f->objectName() == wanted)
            return true;
        press(Qt::Key_Tab);
    }
    return false;
}

// Searches the whole subtree, not just direct children, and gives null when no descendant has both
// the name and the type. Most callers dereference the result at once, so the widget must already
// exist.
template <typename T> T *child(QObject *w, const char *name)
{
    return w->findChild<T *>(QString::fromLatin1(name));
}

/// The shown top-level window of that name.
QWidget *shownWindow(const QString &name)
{
    // Polls because the window may open only after a reply has come in. The result of the wait is
    // dropped: on a timeout the pointer is still null, and that is what the caller checks.
    QWidget *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && w->objectName() == name)
                    found = w;
            }
            return found != nullptr;
        },
        TestWait::acrossProcessMs);
    return found;
}

bool dialogActive(const QString &name)
{
    // The name is compared as well as the modal state, so a different dialog, such as an error
    // box, does not count. Once this is true, activeModalWidget() can be used to reach the
    // dialog's buttons.
    return QTest::qWaitFor(
        [&] {
            QWidget *modal = QApplication::activeModalWidget();
            return modal && modal->objectName() == name;
        },
        TestWait::acrossProcessMs);
}

/// Everything the window shows as text: labels, buttons and the first rows of its lists and tables.
QString shownText(QWidget *root)
{
    QStringList out;
    // Hidden widgets are skipped here and below, so text on a page that is not showing cannot
    // satisfy a check.
    for (QLabel *l : root->findChildren<QLabel *>()) {
        if (l->isVisible())
            out.append(l->text());
    }
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>()) {
        if (b->isVisible())
            out.append(b->text());
    }
    for (QAbstractItemView *v : root->findChildren<QAbstractItemView *>()) {
        if (!v->isVisible() || !v->model())
            continue;
        QAbstractItemModel *m = v->model();
        // Reads the model, not the painted rows, so a row scrolled out of sight still counts. The
        // cap of 60 rows keeps long lists cheap, and a record expected in this text has to be
        // among those first rows.
        for (int r = 0; r < std::min(m->rowCount(), 60); ++r) {
            for (int c = 0; c < m->columnCount(); ++c)
                out.append(m->index(r, c).data().toString());
        }
    }
    return out.join(u'\n');
}

/// Shows the section and gives its view once the one it replaced is gone.
template <typename T> T *openSection(DashboardScreen *dashboard, int index, const std::optional<QVariantMap> &args = std::nullopt)
{
    // Views that exist before the switch are remembered through QPointer, which turns null when
    // its object is destroyed. A new view that happens to get a freed address is therefore not
    // mistaken for the old one.
    QList<QPointer<T>> old;
    for (T *w : dashboard->findChildren<T *>())
        old.append(w);
    dashboard->goTo(index, args);
    T *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            // Cleared on each poll, so the answer comes from the children present now and not from
            // a view found in an earlier round. If no new view appears in time the caller gets
            // null.
            found = nullptr;
            for (T *t : dashboard->findChildren<T *>()) {
                const bool stale = std::any_of(old.cbegin(), old.cend(), [t](const QPointer<T> &o) { return o == t; });
                if (!stale)
                    found = t;
            }
            return found != nullptr;
        },
        TestWait::acrossProcessMs);
    return found;
}

QString pdfText(const QString &path)
{
    // Needs the pdftotext command on the path. The final "-" sends the text to standard output,
    // and -layout keeps the columns side by side. If the program cannot start, the text is empty
    // and the caller's contains() check fails.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns -1 for an unknown batch, which keeps it apart from a batch that exists with a quantity
// of 0.
int quantityOf(const DemoPharmacy &p, int stockId)
{
    for (const QJsonObject &b : p.stock) {
        if (b.value(QStringLiteral("stock_id")).toInt() == stockId)
            return b.value(QStringLiteral("current_quantity")).toInt();
    }
    return -1;
}

// Sums over the batches of one medicine, because a purchase may arrive as a new batch with its own
// stock id. Batches of 40 and 25 give 65, and an unknown name gives 0.
int tabsOfName(const DemoPharmacy &p, const QString &name)
{
    int n = 0;
    for (const QJsonObject &b : p.stock) {
        if (b.value(QStringLiteral("item_name")).toString() == name)
            n += b.value(QStringLiteral("current_quantity")).toInt();
    }
    return n;
}

/// Medicines whose every batch is in date and well stocked, so whichever the counter offers first can be sold.
QStringList healthyMedicines(const DemoPharmacy &p, const QDate &today, int count)
{
    // One entry per medicine name, kept sorted by QMap, so the same data yields the same choice on
    // each run.
    QMap<QString, bool> healthy;
    for (const QJsonObject &b : p.stock) {
        const QString name = b.value(QStringLiteral("item_name")).toString();
        // At least 60 in stock leaves room for the small sale, and the expiry must lie more than
        // 120 days ahead. A date that cannot be parsed compares as earlier than a real one, so
        // such a batch fails.
        const bool ok = b.value(QStringLiteral("current_quantity")).toInt() >= 60
                        && QDate::fromString(b.value(QStringLiteral("expiry_date")).toString(), Qt::ISODate) > today.addDays(120);
        // A single bad batch rules out the medicine for good. Quantities of 80 and then 40 give
        // true && true, then true && false, and a later good batch cannot bring it back.
        healthy[name] = healthy.value(name, true) && ok;
    }
    QStringList out;
    for (auto it = healthy.cbegin(); it != healthy.cend() && out.size() < count; ++it) {
        if (it.value() && !it.key().contains(QLatin1String("Syrup")))
            out.append(it.key());
    }
    return out;
}

} // namespace

// Each private slot is a separate test that builds its own environment, demo data and window, so
// neither relies on what the other left. A failed QVERIFY or QCOMPARE in a slot returns from it at
// once.
class TestDemoDay : public QObject
{
    Q_OBJECT

private slots:
    // Walks through a working day in one session, and the order matters: the sale, the purchase
    // and the booking change the demo's records, and the section and report checks afterwards
    // expect those changes.
    void aDayInTheDemo_throughTheWindow()
    {
        TestEnvironment env;
        // The clock and the demo data start from the same date, so "today" means the same to the
        // application, the generated records and the sums below.
        env.clock.current = QDateTime::currentDateTime();
        const QDate today = env.clock.current.date();
        DemoTransport demo(DemoPharmacy::build(today, DemoSize::Standard), env.clock);
        demo.setDelayRange(5, 20);
        // The recorder passes requests on to the demo and keeps what it saw, which the failure
        // message of the sale prints. ApiService is given its address, so it must be detached
        // before this local goes.
        RecordingTransport recorder(demo);
        ApiService::instance().setTransport(&recorder);
        ToastCard::setTimeScaleForTesting(20);
        QList<QList<ReceivedLabel>> stickerDialogs;
        // The hook captures a local list by reference and is emptied at the end of the test,
        // before that list is destroyed.
        PurchaseEditor::setStickerDialogHook([&](QWidget *, const QList<ReceivedLabel> &l) { stickerDialogs.append(l); });
        // A reference and not a copy: later reads of stock, invoices and bookings see what the
        // requests have changed in the meantime.
        DemoPharmacy &p = demo.server().pharmacy();

        AppContext context;
        // Set before the subsystems are registered and the window is built. The window is declared
        // after the context, so it is destroyed first.
        AppContext::setInstance(&context);
        registerSubsystems(context);
        context.setLoginPrefill({p.mobile, p.password});
        VeloraDeskApp window(&context);
        window.setWindowTitle(DemoMode::windowTitle());
        window.resize(1280, 860);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Demo pharmacy — nothing is sent to a server"));

        // Log in: the demo's number and password are filled in; Enter sends them.
        LoginScreen *login = nullptr;
        QTRY_VERIFY((login = window.findChild<LoginScreen *>()));
        QTRY_VERIFY(child<QLineEdit>(login, "passwordField")->isVisible());
        QCOMPARE(child<QLineEdit>(login, "mobileField")->text(), p.mobile);
        // Focus is set by hand because Return goes to the focused widget. The password is not
        // typed, so a successful login also proves that the prefilled one works.
        child<QLineEdit>(login, "passwordField")->setFocus();
        press(Qt::Key_Return);
        DashboardScreen *dashboard = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dashboard = window.findChild<DashboardScreen *>()), TestWait::acrossProcessMs);
        QTRY_COMPARE(context.auth().pharmacyId(), std::optional<int>(p.pharmacyId));

        // Home: today's collection worked out from the demo's bookings.
        double collectedToday = 0;
        for (const QJsonObject &b : p.bookings) {
            // Cancelled bookings are left out of the home figure even if something was paid. The
            // monthly "Collected" sum further down does include them, so the two totals follow
            // different rules.
            if (b.value(QStringLiteral("booking_date")).toString() == today.toString(Qt::ISODate)
                && b.value(QStringLiteral("status")).toString() != QLatin1String("cancelled"))
                collectedToday += b.value(QStringLiteral("paid_amount")).toDouble();
        }
        QTRY_VERIFY2_WITH_TIMEOUT(shownText(dashboard).contains(fmtMoney(collectedToday)),
            qPrintable(fmtMoney(collectedToday)), TestWait::acrossProcessMs);

        // A sale of three medicines by keys.
        SalesSection *sales = openSection<SalesSection>(dashboard, 5);
        QVERIFY(sales);
        SaleEditor *editor = sales->editor();
        const QStringList medicines = healthyMedicines(p, today, 3);
        // The sale needs three different medicines: the stock check below compares each batch with
        // its own quantity before the sale, which would not hold if two rows drew on one batch.
        QCOMPARE(medicines.size(), 3);
        QTRY_VERIFY(editor->rowEditorAt(0) && child<QLineEdit>(editor->rowEditorAt(0), "medicineField")->isVisible());
        child<QLineEdit>(editor->rowEditorAt(0), "medicineField")->setFocus();
        QList<int> picked;
        QList<int> before;
        for (int i = 0; i < 3; ++i) {
            // The editor starts with one row, so Ctrl+N is pressed just for the second and third.
            // Waiting for the row count makes sure rowEditorAt(i) exists before it is used.
            if (i > 0) {
                press(Qt::Key_N, Qt::ControlModifier);
                QTRY_COMPARE(editor->rowCount(), i + 1);
            }
            // Nothing sets the focus here after the first row. The new row has to take it into its
            // medicine field by itself.
            QTRY_COMPARE(focused(), child<QLineEdit>(editor->rowEditorAt(i), "medicineField"));
            type(medicines.at(i));
            QTRY_VERIFY_WITH_TIMEOUT(
                child<QWidget>(editor->rowEditorAt(i), "suggestionList")->isVisible(), TestWait::acrossProcessMs);
            QTest::qWait(30);
            press(Qt::Key_Return);
            // A positive stock id shows that Return took a suggestion and tied the row to a real
            // batch, not just to the typed text.
            QTRY_VERIFY(editor->rowAt(i).stockId > 0);
            picked.append(editor->rowAt(i).stockId);
            // Read before the bill is saved, to have the starting quantity for the subtraction
            // check.
            before.append(quantityOf(p, picked.last()));
            // Typed without looking up a field: choosing the medicine must have moved the focus to
            // where the quantity goes.
            type(QStringLiteral("2"));
        }
        // Worked out before saving, as one more than the current sequence, so the test predicts
        // the number and does not copy it from the result.
        const QString number = DemoPharmacy::invoiceNumber(p.invoiceSequence + 1);
        press(Qt::Key_F9);
        QVERIFY(dialogActive(QStringLiteral("confirmSaleDialog")));
        child<QPushButton>(QApplication::activeModalWidget(), "saveSaleButton")->click();
        // Gathers the printer's jobs, the visible toasts and the last six requests for the failure
        // message. With 10 requests the loop starts at 4, with 3 it starts at 0, and each body is
        // cut to 200 bytes.
        const auto diagnosis = [&] {
            QStringList out = env.printer.jobNames;
            for (ToastCard *t : ToastCard::visibleToasts())
                out.append(t->message());
            for (qsizetype i = std::max<qsizetype>(0, recorder.seen.size() - 6); i < recorder.seen.size(); ++i)
                out.append(recorder.seen[i].path + u' ' + recorder.seen[i].action + u' ' + QString::fromUtf8(recorder.seen[i].body.left(200)));
            return out.join(u'\n');
        };
        QTRY_VERIFY2_WITH_TIMEOUT(env.printer.jobNames.contains(QStringLiteral("invoice_") + number),
            qPrintable(diagnosis()), TestWait::acrossProcessMs);
        // Points into the demo's own list, so it holds while no further bill is added. Its last
        // use is the total on the PDF, before the purchase begins.
        const QJsonObject *bill = &p.invoices.last();
        QCOMPARE(bill->value(QStringLiteral("invoice_no")).toString(), number);
        const QList<QJsonObject> lines = p.invoiceItems.value(bill->value(QStringLiteral("invoice_id")).toInt());
        QCOMPARE(lines.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // The amount sold is taken from the stored bill line and not assumed to be the 2 that
            // was typed. Line i belongs to row i, so the batch picked there must have dropped by
            // exactly that amount.
            const int sold = lines.at(i).value(QStringLiteral("qty_tabs")).toInt();
            QVERIFY(sold > 0);
            QCOMPARE(quantityOf(p, picked.at(i)), before.at(i) - sold);
        }
        // The bill in the history, and its invoice read back from the PDF.
        QTRY_COMPARE(sales->currentTab(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(shownText(sales->historyView()).contains(number), TestWait::acrossProcessMs);
        // A job name can be recorded before its PDF is there. Once the counts agree, the last file
        // is the invoice just printed.
        QTRY_COMPARE(env.printer.pdfFiles.size(), env.printer.jobNames.size());
        const QString invoice = pdfText(env.printer.pdfFiles.last());
        QVERIFY2(invoice.contains(number), qPrintable(invoice));
        // Compares the first 20 characters of each name, so a long name that the invoice breaks or
        // shortens after that still matches.
        for (const QString &m : medicines)
            QVERIFY2(invoice.contains(m.left(20)), qPrintable(m + u'\n' + invoice));
        QVERIFY2(invoice.contains(QString::number(bill->value(QStringLiteral("grand_total")).toDouble(), 'f', 2)), qPrintable(invoice));

        // A purchase bill raises the stock of what it brings.
        InventorySection *inventory = openSection<InventorySection>(dashboard, 4);
        QVERIFY(inventory);
        inventory->setTab(InventorySection::Tab::receive);
        PurchaseEditor *purchase = nullptr;
        QTRY_VERIFY((purchase = inventory->findChild<PurchaseEditor *>()));
        // The distributors arrive by request. Without this wait the Down key would reach a list
        // that has nothing to choose.
        QTRY_COMPARE_WITH_TIMEOUT(purchase->distributors().size(), qsizetype(6), TestWait::acrossProcessMs);
        const QString bought = medicines.first();
        const int stockBefore = tabsOfName(p, bought);
        auto *dist = child<QComboBox>(purchase, "distributorChoice");
        dist->setFocus();
        QTest::keyClick(dist, Qt::Key_Down);
        QTRY_VERIFY2(purchase->distributor().has_value(), qPrintable(QString::number(dist->count()) + u' ' + (focused() ? focused()->objectName() : QString())));
        // Selecting the old text first makes the typed text replace a default value instead of
        // being added to it.
        auto fill = [&](QWidget *parent, const char *name, const QString &text) {
            auto *f = child<QLineEdit>(parent, name);
            QVERIFY2(f, name);
            f->setFocus();
            f->selectAll();
            QTest::keyClicks(f, text);
        };
        fill(purchase, "invoiceNoField", QStringLiteral("DEMO-77"));
        fill(purchase->rowEditorAt(0), "nameField", bought);
        fill(purchase->rowEditorAt(0), "qtyField", QStringLiteral("10"));
        fill(purchase->rowEditorAt(0), "rateField", QStringLiteral("20"));
        QTest::keyClick(child<QLineEdit>(purchase->rowEditorAt(0), "rateField"), Qt::Key_F9);
        QVERIFY2(dialogActive(QStringLiteral("purchaseSummaryDialog")),
                 qPrintable((QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName() : QStringLiteral("no modal"))
                            + u'\n' + child<QLabel>(purchase, "medicinesHeading")->text() + u'\n' + child<QLineEdit>(purchase->rowEditorAt(0), "nameField")->text()
                            + u'|' + child<QLineEdit>(purchase->rowEditorAt(0), "qtyField")->text() + u'|' + child<QLineEdit>(purchase->rowEditorAt(0), "rateField")->text()));
        child<QPushButton>(QApplication::activeModalWidget(), "confirmButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(tabsOfName(p, bought) > stockBefore, TestWait::acrossProcessMs);
        // Sets just a lower bound: the 10 entered must add at least 10 tabs, while larger packs
        // may add more.
        QVERIFY(tabsOfName(p, bought) >= stockBefore + 10);

        // A booking into a free slot from the home's button; the slot is taken.
        QVERIFY(openSection<DashboardHome>(dashboard, 0));
        QToolButton *add = nullptr;
        QTRY_VERIFY((add = dashboard->findChild<QToolButton *>(QStringLiteral("addBookingButton"))));
        QTRY_VERIFY(add->isVisible());
        add->click();
        // The form deletes itself once the booking is made: held by a guard.
        QPointer<BookingFormDialog> form
            = qobject_cast<BookingFormDialog *>(shownWindow(QStringLiteral("bookingFormDialog")));
        QVERIFY(form);
        QTRY_COMPARE_WITH_TIMEOUT(form->doctors().size(), qsizetype(4), TestWait::acrossProcessMs);
        auto *doctor = child<QComboBox>(form, "formDoctor");
        doctor->setFocus();
        // Starts with no doctor chosen, so Down moves onto the first entry and the index is sure
        // to change. With the first already current, the key would go on to the second.
        doctor->setCurrentIndex(-1);
        QTest::keyClick(doctor, Qt::Key_Down);
        QTRY_VERIFY(form->selectedDoctor().has_value());
        // Choosing a doctor starts loading that doctor's slots, and the buttons searched for next
        // exist only after it.
        QTRY_VERIFY_WITH_TIMEOUT(!form->isLoadingSlots(), TestWait::acrossProcessMs);
        QToolButton *slotButton = nullptr;
        for (QToolButton *b : form->findChildren<QToolButton *>()) {
            // Takes the first slot that can still be clicked, since taken or past ones may be
            // listed too.
            if (b->objectName().startsWith(QLatin1String("slot_")) && b->isEnabled() && b->isVisible()) {
                slotButton = b;
                break;
            }
        }
        QVERIFY(slotButton);
        // The id is the part of the object name after the five characters of "slot_", so "slot_42"
        // gives 42.
        const int slotId = slotButton->objectName().mid(5).toInt();
        QTest::mouseClick(slotButton, Qt::LeftButton);
        QCOMPARE(form->selectedSlot()->slotId, slotId);
        auto *mobile = child<QLineEdit>(form, "patientMobile");
        mobile->setFocus();
        QTest::keyClicks(mobile, QStringLiteral("9811122233"));
        // The number must belong to no patient in the demo data, because the panel offering to
        // create one is what the next click needs.
        QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(form, "noPatientPanel")->isVisible(), TestWait::acrossProcessMs);
        QTest::mouseClick(child<QPushButton>(form, "createNewPatientEmpty"), Qt::LeftButton);
        QTRY_VERIFY(child<QLineEdit>(form, "patientName")->isVisible());
        QTest::keyClicks(child<QLineEdit>(form, "patientName"), QStringLiteral("Demo Visitor"));
        QTest::mouseClick(child<QPushButton>(form, "createBooking"), Qt::LeftButton);
        QWidget *question = shownWindow(QStringLiteral("bookingQuestion"));
        QVERIFY(question);
        QTest::mouseClick(child<QAbstractButton>(question, "confirmButton"), Qt::LeftButton);
        // Looks for the slot id and skips cancelled bookings, since an earlier cancelled one may
        // carry the same slot without holding it.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(p.bookings.cbegin(), p.bookings.cend(),
                                     [&](const QJsonObject &b) {
                                         return b.value(QStringLiteral("slot_id")).toInt() == slotId
                                             && b.value(QStringLiteral("status")).toString()
                                             != QLatin1String("cancelled");
                                     }),
            TestWait::acrossProcessMs);
        // The form closes once the answer and the reload it starts are in, which a loaded machine makes slow.
        QTRY_VERIFY_WITH_TIMEOUT(form.isNull() || !form->isVisible(), 20000);

        // Every section opened shows the demo's own records.
        const QString newestPatient = p.patients.last().value(QStringLiteral("patient_name")).toString();
        QWidget *shown = openSection<BookingsSection>(dashboard, 1);
        QVERIFY(shown);
        QTRY_VERIFY_WITH_TIMEOUT(shownText(shown).contains(QStringLiteral("Demo Visitor")), TestWait::acrossProcessMs);
        QVERIFY((shown = openSection<DoctorsSection>(dashboard, 2)));
        QTRY_VERIFY_WITH_TIMEOUT(
            shownText(shown).contains(p.doctors.first().value(QStringLiteral("doctor_name")).toString()),
            TestWait::acrossProcessMs);
        QVERIFY((shown = openSection<PatientsSection>(dashboard, 3)));
        QTRY_VERIFY_WITH_TIMEOUT(shownText(shown).contains(newestPatient), TestWait::acrossProcessMs);
        SettingsSection *settings = openSection<SettingsSection>(dashboard, 7);
        QVERIFY(settings);
        settings->tap(SettingsCategory::profile);
        QTRY_VERIFY_WITH_TIMEOUT(shownText(settings).contains(p.profile.value(QStringLiteral("address")).toString()),
            TestWait::acrossProcessMs);
        // The section is opened a second time, so the pointer from the purchase is replaced:
        // switching sections gives a new view.
        QVERIFY((inventory = openSection<InventorySection>(dashboard, 4)));
        inventory->setTab(InventorySection::Tab::stockControl);
        QTRY_VERIFY2_WITH_TIMEOUT(shownText(inventory).contains(bought), qPrintable(bought), TestWait::acrossProcessMs);

        // The ten reports: each one's exported figures against sums over the demo's data.
        QTemporaryDir dir;
        QStringList csvs;
        ReportsSection *section = openSection<ReportsSection>(dashboard, 6);
        QVERIFY(section);
        // The report's index is also its place in csvs, which is how the figures below find their
        // file.
        for (int report = 0; report < 10; ++report) {
            section->select(report);
            ReportProvider &bookingReports = context.provider<ReportProvider>();
            BusinessReportProvider &business = context.provider<BusinessReportProvider>();
            // Waits until both sets of data are present and nothing is loading, as an export made
            // earlier could hold missing or old figures.
            QTRY_VERIFY_WITH_TIMEOUT(business.sales() && business.inventory() && !bookingReports.isLoading()
                    && !business.salesLoading() && !business.inventoryLoading(),
                TestWait::acrossProcessMs);
            QTest::qWait(100);
            QWidget *panel = section->currentPanel();
            QVERIFY(panel && panel->findChild<ExportButtons *>());
            const QString path = dir.filePath(QStringLiteral("report%1").arg(report));
            // The answer for the file dialog has to be ready before the click that opens it. It
            // has no extension, so the check for ".csv" also shows that the export adds one.
            env.dialogs.setNextAnswer(path);
            QTest::mouseClick(panel->findChild<ExportButtons *>()->csvButton(), Qt::LeftButton);
            QTRY_VERIFY(QFile::exists(path + QStringLiteral(".csv")));
            QFile f(path + QStringLiteral(".csv"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            csvs.append(QString::fromUtf8(f.readAll()));
        }
        // Sums over the demo's own records for the period shown: this month up to today.
        const QString from = QDate(today.year(), today.month(), 1).toString(Qt::ISODate);
        const QString to = today.toString(Qt::ISODate);
        int bookingCount = 0;
        double collected = 0, due = 0;
        for (const QJsonObject &b : p.bookings) {
            const QString d = b.value(QStringLiteral("booking_date")).toString();
            if (d < from || d > to)
                continue;
            ++bookingCount;
            // Added before the status is looked at, so money paid on a cancelled booking still
            // counts as collected, while a cancelled booking owes nothing. A fee of 500 with 200
            // paid adds 300 to due, and an overpaid one adds 0.
            collected += b.value(QStringLiteral("paid_amount")).toDouble();
            if (b.value(QStringLiteral("status")).toString() != QLatin1String("cancelled"))
                due += std::max(0.0, b.value(QStringLiteral("consultation_fee")).toDouble() - b.value(QStringLiteral("paid_amount")).toDouble());
        }
        int bills = 0, itemsSold = 0, billsToday = 0;
        double revenue = 0;
        QHash<QString, double> medicineRevenue;
        for (const QJsonObject &inv : p.invoices) {
            // The first ten characters are the date, and cutting there drops a time of day that
            // would make today's bills sort after the end of the period.
            const QString d = inv.value(QStringLiteral("sale_date")).toString().left(10);
            if (d < from || d > to || inv.value(QStringLiteral("status")).toString() == QLatin1String("cancelled"))
                continue;
            ++bills;
            // The comparison adds 1 for a bill dated today and 0 otherwise.
            billsToday += d == to;
            revenue += inv.value(QStringLiteral("grand_total")).toDouble();
            for (const QJsonObject &line : p.invoiceItems.value(inv.value(QStringLiteral("invoice_id")).toInt())) {
                itemsSold += line.value(QStringLiteral("qty_tabs")).toInt();
                medicineRevenue[line.value(QStringLiteral("item_name")).toString()] += line.value(QStringLiteral("line_total")).toDouble();
            }
        }
        // max_element over QHash iterators compares the values, here the revenue, and key() then
        // gives the medicine's name. This needs at least one bill line in the period.
        const QString topMedicine = std::max_element(medicineRevenue.cbegin(), medicineRevenue.cend()).key();
        int batches = 0, tabs = 0, low = 0, out = 0, expiring = 0;
        for (const QJsonObject &b : p.stock) {
            const int q = b.value(QStringLiteral("current_quantity")).toInt();
            // A missing or zero pack size counts as 1, so the low-stock limit below does not fall
            // to 0.
            const int upp = std::max(1, b.value(QStringLiteral("units_per_pack")).toInt());
            // An empty batch counts as out of stock and nothing else: it adds to neither the
            // batches nor the low or expiring ones.
            if (q <= 0) {
                ++out;
                continue;
            }
            ++batches;
            tabs += q;
            // Low means fewer than ten packs. With 15 units per pack the limit is 150, so 149 is
            // low and 150 is not.
            low += q < 10 * upp;
            const QDate expiry = QDate::fromString(b.value(QStringLiteral("expiry_date")).toString(), Qt::ISODate);
            // Batches already expired are included, since their date is also before the limit. The
            // validity test is needed because an invalid date compares as earlier than a real one.
            expiring += expiry.isValid() && expiry <= today.addDays(90);
        }
        struct Figure
        {
            int report;
            QString row; // the first cell, or its start before " (unit)"
            // Counted from 0, where the row's name stands. A negative number takes the last cell,
            // for a total whose position depends on the number of columns.
            int column;
            QString value; // a text, or a number compared to the whole rupee
        };
        const auto rupees = [](double v) { return QString::number(v, 'f', 2); };
        const QList<Figure> figures{
            {0, QStringLiteral("Total bookings"), 1, QString::number(bookingCount)},
            {0, QStringLiteral("Collected"), 1, rupees(collected)},
            {0, QStringLiteral("Due"), 1, rupees(due)},
            {1, QStringLiteral("TOTAL"), -1, rupees(due)},
            {2, QStringLiteral("TOTAL"), 1, QString::number(bookingCount)},
            {3, QStringLiteral("TOTAL"), 1, QString::number(bookingCount)},
            {3, QStringLiteral("TOTAL"), 2, rupees(collected)},
            {4, QStringLiteral("Total visits"), 1, QString::number(bookingCount)},
            {5, QStringLiteral("Bills"), 1, QString::number(bills)},
            {5, QStringLiteral("Revenue"), 1, rupees(revenue)},
            {5, QStringLiteral("Items sold"), 1, QString::number(itemsSold)},
            {6, today.toString(QStringLiteral("dd/MM/yyyy")), 1, QString::number(billsToday)},
            {7, QStringLiteral("1"), 1, topMedicine},
            {8, QStringLiteral("SKUs (batches)"), 1, QString::number(batches)},
            {8, QStringLiteral("Total qty (tabs)"), 1, QString::number(tabs)},
            {8, QStringLiteral("Low stock"), 1, QString::number(low)},
            {8, QStringLiteral("Out of stock"), 1, QString::number(out)},
            {8, QStringLiteral("Expiring ≤ 90 days"), 1, QString::number(expiring)},
        };
        // Splits one CSV line. Quotes switch a state and are dropped, and a comma inside them
        // stays in the cell: Revenue,"1,234.50" gives Revenue and 1,234.50. Trimming also removes
        // a carriage return left by the split at newlines.
        const auto cells = [](const QString &line) {
            QStringList out{QString()};
            bool quoted = false;
            for (QChar c : line.trimmed()) {
                if (c == u'"')
                    quoted = !quoted;
                else if (c == u',' && !quoted)
                    out.append(QString());
                else
                    out.last().append(c);
            }
            return out;
        };
        // Removes the currency sign, grouping commas and percent sign, so "₹1,234.50" becomes
        // 1234.5. For a text such as a medicine name, ok turns false, and the caller then compares
        // the strings.
        const auto amount = [](QString text, bool *ok) {
            text.remove(u'₹').remove(u',').remove(u'%');
            return text.trimmed().toDouble(ok);
        };
        for (const Figure &f : figures) {
            bool found = false;
            for (const QString &line : csvs.at(f.report).split(u'\n')) {
                const QStringList row = cells(line);
                // The name must match in full or be followed by " (", so "Revenue" finds "Revenue
                // (₹)" but not a longer label that merely starts the same.
                if (row.first() != f.row && !row.first().startsWith(f.row + QStringLiteral(" (")))
                    continue;
                const QString cell = f.column < 0 ? row.last() : row.value(f.column);
                bool numeric = false;
                bool expectedNumeric = false;
                const double shown = amount(cell, &numeric);
                const double wanted = amount(f.value, &expectedNumeric);
                // The tolerance covers amounts rounded to whole rupees: 1234.50 shown as 1235 is
                // off by 0.50 and passes. Counts still have to be exact, as a difference of 1
                // fails.
                found = expectedNumeric ? numeric && std::abs(shown - wanted) < 0.51 : cell == f.value;
                if (found)
                    break;
            }
            QVERIFY2(found, qPrintable(QStringLiteral("report %1: %2 = %3\n").arg(f.report).arg(f.row, f.value) + csvs.at(f.report)));
        }
        // The stock alerts list every low batch, one row each.
        QCOMPARE(csvs.at(9).split(u'\n', Qt::SkipEmptyParts).size() - 3, low);

        // Detaches the process-wide pointers and the hook while the recorder, the sticker list and
        // the context still exist, since these locals are destroyed when the slot returns.
        ApiService::instance().setTransport(nullptr);
        PurchaseEditor::setStickerDialogHook({});
        for (ToastCard *t : ToastCard::visibleToasts())
            t->dismiss();
        AppContext::setInstance(nullptr);
    }

    /// A clerk makes tonight's last half hour into slots ending at midnight,
    /// by keys from the sidebar to Enter, and the demo keeps them as a server
    /// would: the last one ends at the end of the day.
    void aShiftEndingAtMidnight_madeByKeysInAddSlots_isWhatTheDemoStores()
    {
        TestEnvironment env;
        // In the morning, so that tonight's slots are ahead of the clock.
        const QDate today = QDate::currentDate();
        // A fixed hour keeps the test independent of when it is run: 11:30 PM is still to come,
        // even if the real time is later.
        env.clock.current = QDateTime(today, QTime(10, 0));
        DemoTransport demo(DemoPharmacy::build(today, DemoSize::Standard), env.clock);
        demo.setDelayRange(1, 5);
        RecordingTransport recorder(demo);
        ApiService::instance().setTransport(&recorder);
        ToastCard::setTimeScaleForTesting(20);
        DemoPharmacy &p = demo.server().pharmacy();
        const QJsonObject doctor = p.doctors.first();
        const int doctorId = doctor.value(QStringLiteral("doctor_id")).toInt();
        // Reads the demo's current slots on each call, so the same function serves before and
        // after. Times are compared as zero-padded text, which sorts by time of day and lets a
        // start of exactly 23:30:00 in.
        const auto tonight = [&] {
            QStringList made;
            for (const QJsonObject &slot : std::as_const(p.timeSlots)) {
                if (slot.value(QStringLiteral("doctor_id")).toInt() == doctorId
                    && slot.value(QStringLiteral("slot_date")).toString() == today.toString(Qt::ISODate)
                    && slot.value(QStringLiteral("start_time")).toString() >= QLatin1String("23:30:00"))
                    made.append(slot.value(QStringLiteral("start_time")).toString() + u'-' + slot.value(QStringLiteral("end_time")).toString());
            }
            return made;
        };
        // The exact list compared later holds only if this doctor starts with no slot from 23:30
        // on.
        QVERIFY(tonight().isEmpty());

        AppContext context;
        AppContext::setInstance(&context);
        registerSubsystems(context);
        context.setLoginPrefill({p.mobile, p.password});
        VeloraDeskApp window(&context);
        window.resize(1280, 860);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        LoginScreen *login = nullptr;
        QTRY_VERIFY((login = window.findChild<LoginScreen *>()));
        QTRY_VERIFY(child<QLineEdit>(login, "passwordField")->isVisible());
        child<QLineEdit>(login, "passwordField")->setFocus();
        press(Qt::Key_Return);
        DashboardScreen *dashboard = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dashboard = window.findChild<DashboardScreen *>()), TestWait::acrossProcessMs);
        QTRY_COMPARE_WITH_TIMEOUT(
            context.auth().pharmacyId(), std::optional<int>(p.pharmacyId), TestWait::acrossProcessMs);

        // Doctors from the sidebar, the doctor by its name, then Add Slots.
        QVERIFY2(tabTo("sidebarItem2"), qPrintable(focusName()));
        press(Qt::Key_Space);
        DoctorsSection *doctors = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((doctors = dashboard->findChild<DoctorsSection *>()), TestWait::acrossProcessMs);
        QVERIFY2(tabTo("doctorSearch"), qPrintable(focusName()));
        type(doctor.value(QStringLiteral("doctor_name")).toString());
        // Waits for the search to narrow the list to one row, so that Down and Return cannot land
        // on another doctor.
        QTRY_VERIFY_WITH_TIMEOUT(
            child<QListView>(doctors, "doctorList")->model()->rowCount() == 1, TestWait::acrossProcessMs);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        QCOMPARE(doctors->selectedId(), std::optional<int>(doctorId));
        QVERIFY2(tabTo("addSlotsButton"), qPrintable(focusName()));
        press(Qt::Key_Space);
        auto *dialog = qobject_cast<AddSlotsDialog *>(shownWindow(QStringLiteral("addSlotsDialog")));
        QVERIFY(dialog);
        // Once the window system has made it active (its window reports so before the
        // application has taken the activation in), the dialog takes the keys, with the
        // focus where typing starts.
        auto *start = child<TimeInputField>(dialog, "startTime");
        auto *end = child<TimeInputField>(dialog, "endTime");
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        QCOMPARE(focused(), start->lineEdit());
        QCOMPARE(child<QDateEdit>(dialog, "slotDate")->date(), today);

        // 11:30 PM to 12:00 AM, five minutes a slot.
        type(QStringLiteral("1130"));
        press(Qt::Key_Tab);
        QCOMPARE(focused()->objectName(), QStringLiteral("amButton"));
        // The arrow moves from AM to its neighbour and Space chooses it. The check on isPm()
        // follows because 11:30 AM would also be a valid start.
        press(Qt::Key_Right);
        press(Qt::Key_Space);
        QVERIFY(start->isPm());
        press(Qt::Key_Tab);
        QCOMPARE(focused(), end->lineEdit());
        type(QStringLiteral("1200"));
        press(Qt::Key_Tab);
        // The end takes the opposite arrow, from PM back to AM. 12:00 AM is midnight, here the end
        // of the chosen day and not its beginning.
        press(Qt::Key_Left);
        press(Qt::Key_Space);
        QVERIFY(!end->isPm());
        // The length is left as the dialog offers it. Thirty minutes at five each give the six
        // slots expected below.
        QCOMPARE(child<QComboBox>(dialog, "slotDuration")->currentText(), QStringLiteral("5 minutes"));
        // The dialog may be deleted once it closes, so the later check goes through a guard that
        // turns null and accepts either a deleted or a hidden dialog.
        QPointer<AddSlotsDialog> open(dialog);
        press(Qt::Key_Return);
        const auto toasts = [] {
            QStringList out;
            for (ToastCard *t : ToastCard::visibleToasts())
                out.append(t->message());
            return out;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(toasts().contains(QStringLiteral("Slots created successfully!")),
            qPrintable(toasts().join(u'\n')), TestWait::acrossProcessMs);
        QTRY_VERIFY(!open || !open->isVisible());

        // What the demo stored: six slots, the last ending at the end of the day.
        const auto sent = std::find_if(recorder.seen.cbegin(), recorder.seen.cend(),
                                       [](const RecordingTransport::Seen &s) { return s.path == QLatin1String("/add_slots.php"); });
        QVERIFY(sent != recorder.seen.cend());
        QCOMPARE(sent->status, 200);
        // Each slot begins where the one before ends. The last ends at 24:00:00 and not 00:00:00,
        // which keeps its end later than its start on the same date.
        QCOMPARE(tonight(), QStringList({"23:30:00-23:35:00", "23:35:00-23:40:00", "23:40:00-23:45:00",
                                         "23:45:00-23:50:00", "23:50:00-23:55:00", "23:55:00-24:00:00"}));

        // The doctor's board reloads with them, tonight's last chip the day's last.
        SlotBoard *board = doctors->detailPanel()->currentBoard();
        // Collects the chips of the group whose key is today's date, read again on each call
        // because the board fills after its reload.
        const auto todays = [&] {
            QStringList shown;
            for (const SlotGroup &g : board->groups()) {
                if (g.key == today.toString(Qt::ISODate)) {
                    for (const SlotModel &s : g.slotList)
                        shown.append(s.displayTime());
                }
            }
            return shown;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(todays().contains(QStringLiteral("23:30 - 23:35")), qPrintable(todays().join(u'\n')),
            TestWait::acrossProcessMs);
        // Checked after the wait for the first new slot, so the board already shows the reloaded
        // day. The end of the day has to appear as 24:00 here as well.
        QCOMPARE(todays().last(), QStringLiteral("23:55 - 24:00"));
        QVERIFY(board->groupLabels().contains(QStringLiteral("Today")));
        // The id just below the next free one is the last handed out. A non-empty rectangle means
        // that its chip has a place on the board.
        QVERIFY(!board->chipRect(p.nextSlotId - 1).isEmpty());

        // The same teardown as in the first test, without the sticker hook, which this test does
        // not set.
        ApiService::instance().setTransport(nullptr);
        for (ToastCard *t : ToastCard::visibleToasts())
            t->dismiss();
        AppContext::setInstance(nullptr);
    }
};

// Supplies main() with the application object that widgets need and runs the slots in the order
// they are declared. The moc file is included after it because the Q_OBJECT class is defined in
// this source and not in a header.
QTEST_MAIN(TestDemoDay)
#include "test_demo_day.moc"
