/*
 * Drives the doctor form, the Add Slots dialog and the detail panel with real clicks against a
 * fake backend, then checks what the screen does for the different ways a write can be answered. A
 * data row supplies the reply and the expected outcome; the test registers the reply, opens the
 * widget, fills a Path with small probes and texts, presses once and hands the Path to the shared
 * check. The reload count must be read after opening and before pressing, or the loads made while
 * opening would pass for reloads. The desk is rebuilt for each test, while the time-outs live in
 * the shared ApiService and are put back afterwards.
 */
#include "doctor_provider.h"
#include "doctors/add_slots_dialog.h"
#include "doctors/doctor_detail_panel.h"
#include "doctors/doctor_form_dialog.h"
#include "doctors/slot_board.h"
#include "doctors/time_input_field.h"
#include "doctors_test_support.h"
#include "write_outcome_check.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using Reply = FakeBackend::Reply;
using WriteAnswers::Expect;
using namespace WriteOutcomeCheck;

namespace
{

const QString kDoctors = QStringLiteral("/doctors.php");
const QString kSlots = QStringLiteral("/slots.php");
const QString kAddSlots = QStringLiteral("/add_slots.php");
const QString kDeleteSlots = QStringLiteral("/delete_slots.php");

// Tells requests apart by method because one path serves several purposes: on the doctors path a
// GET loads the list, while a POST adds, edits or deletes.
int count(const FakeBackend &backend, const QString &path, const QByteArray &method)
{
    int n = 0;
    for (const FakeBackend::Request &r : backend.requestsTo(path))
        n += r.method == method ? 1 : 0;
    return n;
}

// Id 4 is also the id in the doctors list that openPanel() and the edit test register, so a reload
// finds the same doctor again.
DoctorModel mehta()
{
    return DoctorModel::fromJson(doctorJson(4, QStringLiteral("Mehta"), QStringLiteral("Cardiologist")));
}

} // namespace

/// Every way the doctors' and slots' writes can end, through the form, the
/// Add Slots dialog and the detail panel's deletes.
class TestDoctorsSlotsWrites : public QObject
{
    Q_OBJECT

    std::unique_ptr<ClinicDesk> desk;

    // Registers the list reply before the dialog opens, so that a reload after the save is
    // answered as well. Returns null when the dialog does not appear in time; callers check for
    // that before they build their probes.
    DoctorFormDialog *openDoctorForm()
    {
        desk->backend.on("GET", kDoctors, doctorsReply({ doctorJson(31, QStringLiteral("Asha Rao")) }));
        showDoctorFormDialog(&desk->window);
        auto *d = waitForDialog<DoctorFormDialog>("doctorFormDialog");
        if (d)
            child<QLineEdit>(d, "nameField")->setText(QStringLiteral("Asha Rao"));
        return d;
    }
    // The dialog's callback keeps the raw pointer and adds one through it on a reload, so the
    // caller's counter has to outlive the dialog. Returns null when the dialog does not appear.
    AddSlotsDialog *openAddSlots(int *reloads)
    {
        showAddSlotsDialog(&desk->window, mehta(), [reloads] { ++*reloads; });
        auto *d = waitForDialog<AddSlotsDialog>("addSlotsDialog");
        if (!d)
            return nullptr;
        // Types digits only, as a user would, so the field's own input handling runs: "1000" reads
        // back as "10:00", which the formKept probe of the add test relies on.
        for (const auto &[field, keys] : { std::pair { "startTime", "1000" }, std::pair { "endTime", "1100" } }) {
            QLineEdit *edit = child<TimeInputField>(d, field)->lineEdit();
            edit->setFocus();
            QTest::keyClicks(edit, QString::fromLatin1(keys));
        }
        return d;
    }
    // Sets the clock to 10:00 on 5 March 2025 before the panel is built, so slot 1, at 11:00 that
    // day, still lies an hour ahead when it loads. The window owns the panel, and a new desk must
    // exist before the call.
    DoctorDetailPanel *openPanel()
    {
        desk->env.clock.current = QDateTime(QDate(2025, 3, 5), QTime(10, 0));
        desk->backend.on("POST", kSlots, slotsReply({ slotJson(1, "2025-03-05", "11:00:00", "11:15:00") }));
        desk->backend.on("GET", kDoctors, doctorsReply({ doctorJson(4, QStringLiteral("Mehta")) }));
        auto *panel = new DoctorDetailPanel(mehta(), &desk->window);
        desk->window.setLayout(new QVBoxLayout);
        desk->window.layout()->addWidget(panel);
        panel->show();
        // Waits for both the current and the expired slots. Running out of time only prints a
        // warning, and the panel is still returned, so a failure shows up at the caller's next
        // check.
        if (!QTest::qWaitFor([panel] { return !panel->isLoadingCurrent() && !panel->isLoadingExpired(); },
                TestWait::acrossProcessMs))
            qWarning("slots did not load");
        return panel;
    }
    // Does nothing when the question does not appear in time; the test then fails later, on the
    // request that was not sent.
    static void answer(const char *question, const char *button)
    {
        if (QDialog *ask = waitForDialog(question))
            child<QPushButton>(ask, button)->click();
    }

private slots:
    void init()
    {
        desk = std::make_unique<ClinicDesk>();
        // Short time-outs let a row whose reply comes too late, or not at all, end quickly. They
        // apply to the whole process, hence the reset to 30000 and 180000 in cleanup().
        ApiService::instance().setTimeoutsForTesting(WriteAnswers::kTimeoutMs, WriteAnswers::kTimeoutMs);
    }
    void cleanup()
    {
        // Runs after a failed check too, so a toast or a send-again question may still be open.
        // Both are closed while the desk still exists, and neither can leak into the next row.
        dismissToasts();
        if (QMessageBox *box = sendAgainQuestion())
            box->reject();
        desk.reset();
        ApiService::instance().setTimeoutsForTesting(30000, 180000);
    }

    void addDoctor_eachAnswer_data() { WriteAnswers::addRows(QByteArray(R"({"success":true,"doctor_id":31})")); }
    void addDoctor_eachAnswer()
    {
        QFETCH(Reply, reply);
        QFETCH(int, expect);
        desk->backend.on("POST", kDoctors, reply);
        // QPointer turns null once the dialog is deleted. The probes below copy it and test it
        // first, because a successful save destroys the dialog while they are still in use.
        QPointer<DoctorFormDialog> d = openDoctorForm();
        QVERIFY(d);
        // Baseline taken with the form already open: if opening caused one GET, this is 1, and
        // only a count above 1 means a reload.
        const int reloads = count(desk->backend, kDoctors, "GET");
        Path p;
        p.press = [d] { QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton); };
        p.sent = [this] { return count(desk->backend, kDoctors, "POST"); };
        // A dialog that is gone counts as idle, otherwise waiting for the end of a successful save
        // would never finish.
        p.idle = [d] { return !d || !d->isSaving(); };
        p.reloads = [this] { return count(desk->backend, kDoctors, "GET"); };
        p.formKept = [d] { return d && d->isVisible() && child<QLineEdit>(d, "nameField")->text() == "Asha Rao"; };
        p.doneToast = QStringLiteral("Doctor added successfully");
        p.refusalToast = WriteAnswers::kRefusal;
        p.unknownToast = QStringLiteral("No clear answer from the server: the doctor may have been added. Check the "
                                        "doctors list before adding again.");
        p.press();
        QVERIFY(check(Expect(expect), p, reloads));
        if (Expect(expect) == Expect::done) {
            QTRY_VERIFY(!d);
            // The server's own words of a done add never show as a failure.
            QVERIFY(!toasts().contains(WriteAnswers::kRefusal));
        }
    }

    void editDoctor_eachAnswer_data() { WriteAnswers::addRows(QByteArray(R"({"success":true})")); }
    void editDoctor_eachAnswer()
    {
        QFETCH(Reply, reply);
        QFETCH(int, expect);
        desk->backend.on("POST", kDoctors, reply);
        desk->backend.on("GET", kDoctors, doctorsReply({ doctorJson(4, QStringLiteral("Mehta")) }));
        showDoctorFormDialog(&desk->window, mehta());
        QPointer<DoctorFormDialog> d = waitForDialog<DoctorFormDialog>("doctorFormDialog");
        QVERIFY(d);
        // Changes one field to a value that mehta() does not hold, so formKept can tell the user's
        // own edit from a form refilled with the stored record.
        child<QLineEdit>(d, "qualField")->setText(QStringLiteral("MD"));
        const int reloads = count(desk->backend, kDoctors, "GET");
        Path p;
        p.press = [d] { QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton); };
        p.sent = [this] { return count(desk->backend, kDoctors, "POST"); };
        p.idle = [d] { return !d || !d->isSaving(); };
        p.reloads = [this] { return count(desk->backend, kDoctors, "GET"); };
        p.formKept = [d] { return d && d->isVisible() && child<QLineEdit>(d, "qualField")->text() == "MD"; };
        p.doneToast = QStringLiteral("Doctor updated successfully");
        p.refusalToast = WriteAnswers::kRefusal;
        p.unknownToast = QStringLiteral("No clear answer from the server: the changes may have been saved. Check the "
                                        "doctor's details before saving again.");
        p.press();
        QVERIFY(check(Expect(expect), p, reloads));
    }

    void addSlots_eachAnswer_data() { WriteAnswers::addRows(QByteArray(R"({"success":true,"message":"Created 4"})")); }
    void addSlots_eachAnswer()
    {
        QFETCH(Reply, reply);
        QFETCH(int, expect);
        desk->backend.on("POST", kAddSlots, reply);
        int reloads = 0;
        QPointer<AddSlotsDialog> d = openAddSlots(&reloads);
        QVERIFY(d);
        Path p;
        p.press = [d] { QTest::mouseClick(child<QPushButton>(d, "createButton"), Qt::LeftButton); };
        p.sent = [this] { return count(desk->backend, kAddSlots, "POST"); };
        p.idle = [d] { return !d || !d->isSubmitting(); };
        // Here reloads are counted through the dialog's callback and not by requests, so the
        // baseline passed to check() is simply 0.
        p.reloads = [&reloads] { return reloads; };
        p.formKept = [d] { return d && d->isVisible() && child<TimeInputField>(d, "startTime")->text() == "10:00"; };
        p.doneToast = QStringLiteral("Slots created successfully!");
        p.refusalToast = QStringLiteral("Failed to create slots: ") + WriteAnswers::kRefusal;
        p.unknownToast = QStringLiteral("No clear answer from the server: the slots may have been created. Check the "
                                        "doctor's slots before creating them again.");
        p.press();
        QVERIFY(check(Expect(expect), p, 0));
        if (Expect(expect) == Expect::done) {
            QTRY_VERIFY(!d);
            // Checked after the dialog has gone, so a second call of the callback made while
            // closing would be caught as 2.
            QCOMPARE(reloads, 1);
        }
    }

    void deleteSlots_eachAnswer_data() { WriteAnswers::addRows(QByteArray(R"({"success":true})")); }
    void deleteSlots_eachAnswer()
    {
        QFETCH(Reply, reply);
        QFETCH(int, expect);
        desk->backend.on("POST", kDeleteSlots, reply);
        QPointer<DoctorDetailPanel> panel = openPanel();
        // Selection mode has to be on before the chip is clicked; only then does the click put
        // slot 1 into the selection.
        QTest::mouseClick(child<QPushButton>(panel, "currentSelectButton"), Qt::LeftButton);
        const QRect chip = panel->currentBoard()->chipRect(1);
        // An empty rectangle would mean the board has no chip for slot 1, and the click below
        // would land on nothing.
        QVERIFY(!chip.isEmpty());
        QTest::mouseClick(panel->currentBoard()->viewport(), Qt::LeftButton, {}, chip.center());
        QCOMPARE(panel->selection().ids(), QList<int> { 1 });
        // Slots are loaded with a POST to their own path, so reloads are counted as POSTs there,
        // apart from the delete's path.
        const int reloads = count(desk->backend, kSlots, "POST");
        Path p;
        // Captured by reference and cleared by the first press, so press may only be called while
        // this test function is running. A repeat after any outcome but a refusal skips the
        // panel's question and does not wait for it.
        bool first = true;
        // The panel's own question comes before the first try, and before a try after a refusal.
        p.press = [panel, &first, expect] {
            QTest::mouseClick(child<QPushButton>(panel, "deleteSlotsButton"), Qt::LeftButton);
            if (first || Expect(expect) == Expect::refused)
                answer("destructiveQuestion", "confirmButton");
            first = false;
        };
        p.sent = [this] { return count(desk->backend, kDeleteSlots, "POST"); };
        // After a successful delete the selection ends and the button need not become enabled
        // again, so an inactive selection counts as idle too.
        p.idle = [panel] {
            return child<QPushButton>(panel, "deleteSlotsButton")->isEnabled() || !panel->selection().isActive();
        };
        p.reloads = [this] { return count(desk->backend, kSlots, "POST"); };
        p.formKept = [panel] { return panel->selection().ids() == QList<int> { 1 }; };
        p.doneToast = QStringLiteral("Slots deleted");
        p.refusalToast = WriteAnswers::kRefusal;
        p.unknownToast = QStringLiteral("No clear answer from the server: the slots may have been deleted. Check the "
                                        "doctor's slots before deleting them again.");
        p.press();
        QVERIFY(check(Expect(expect), p, reloads));
    }

    void deleteDoctor_eachAnswer_data() { WriteAnswers::addRows(QByteArray(R"({"success":true})")); }
    void deleteDoctor_eachAnswer()
    {
        QFETCH(Reply, reply);
        QFETCH(int, expect);
        QPointer<DoctorDetailPanel> panel = openPanel();
        desk->backend.on("POST", kDoctors, reply);
        const int reloads = count(desk->backend, kDoctors, "GET");
        Path p;
        bool first = true;
        p.press = [panel, &first, expect] {
            QTest::mouseClick(child<QPushButton>(panel, "deleteDoctorButton"), Qt::LeftButton);
            if (first || Expect(expect) == Expect::refused)
                answer("destructiveQuestion", "confirmButton");
            first = false;
        };
        p.sent = [this] { return count(desk->backend, kDoctors, "POST"); };
        p.idle = [panel] { return child<QPushButton>(panel, "deleteDoctorButton")->isEnabled(); };
        p.reloads = [this] { return count(desk->backend, kDoctors, "GET"); };
        // There is no typed input to lose here, so it is enough that the panel still exists.
        p.formKept = [panel] { return bool(panel); };
        p.doneToast = QStringLiteral("Doctor deactivated");
        p.refusalToast = WriteAnswers::kRefusal;
        p.unknownToast = QStringLiteral("No clear answer from the server: the doctor may have been deactivated. Check "
                                        "the doctors list before deleting again.");
        p.press();
        QVERIFY(check(Expect(expect), p, reloads));
    }

    /// Esc, a click outside and the close button while the save is on its way.
    void leavingWhileSaving_isRefused_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("doctor form") << "doctor";
        QTest::newRow("add slots") << "slots";
    }
    void leavingWhileSaving_isRefused()
    {
        QFETCH(QString, dialog);
        const bool doctor = dialog == QLatin1String("doctor");
        const QString path = doctor ? kDoctors : kAddSlots;
        // Slow, yet within the client's time-out of the test.
        desk->backend.on("POST", path, slowly(Reply::json(QByteArray(R"({"success":true,"doctor_id":31})")), 300));
        int reloads = 0;
        // The cast gives both branches one type, QDialog pointer, which the conditional operator
        // needs.
        QPointer<QDialog> d = doctor ? static_cast<QDialog *>(openDoctorForm()) : openAddSlots(&reloads);
        QVERIFY(d);
        QTest::mouseClick(child<QPushButton>(d, doctor ? "saveButton" : "createButton"), Qt::LeftButton);
        // The attempts to leave mean something only while the save is in flight: the request has
        // arrived, and its answer is held back for 300 ms.
        QVERIFY(desk->backend.waitForRequestsTo(path, 1));
        QVERIFY(WriteAnswers::triesToLeaveFail(d));
        QTRY_VERIFY_WITH_TIMEOUT(!d, TestWait::acrossProcessMs);
        // Still one POST after the dialog closed by itself, so the attempts to leave neither
        // cancelled the save nor sent it again.
        QCOMPARE(count(desk->backend, path, "POST"), 1);
        QTRY_VERIFY(toasts().contains(
            doctor ? QStringLiteral("Doctor added successfully") : QStringLiteral("Slots created successfully!")));
        if (!doctor)
            QCOMPARE(reloads, 1);
    }
};

QTEST_MAIN(TestDoctorsSlotsWrites)
#include "test_doctors_slots_writes.moc"
