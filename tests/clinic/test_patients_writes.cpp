/*
 * Drives the patient form and the detail panel against a fake backend and checks what different
 * server answers do to the requests, toasts, register loads and open widgets. The add, edit and
 * delete tests share one pattern: set the reply, open the widget, count the register loads so far,
 * describe the interaction as callbacks in a Path, press once, then let check() judge the outcome.
 * The remaining tests cover a save repeated after an unclear answer, an add whose details fail,
 * and attempts to leave during a save. Qt Test runs init() and cleanup() around each data row, so
 * request counts start from zero every time.
 */
#include "patients/patient_delete_dialog.h"
#include "patients_fixture.h"
#include "write_outcome_check.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

using namespace PatientsTest;
using WriteAnswers::Expect;
using namespace WriteOutcomeCheck;

namespace
{

// The same constants set the replies and count the requests, so both sides of a test speak of one
// endpoint.
const QString kCreate = QStringLiteral("/patients.php");
const QString kUpdate = QStringLiteral("/update_patient.php");
const QString kDelete = QStringLiteral("/delete_patient.php");

// Builds the record through fromJson(), as JSON from a server would be. The result is dereferenced
// directly, so patientJson() has to keep producing something fromJson() accepts.
PatientModel ravi()
{
    return *PatientModel::fromJson(patientJson({ 2, QStringLiteral("Ravi Kumar"), QStringLiteral("9876500002") }));
}

} // namespace

/// Every way the patient writes can end, through the form and the detail panel.
class TestPatientsWrites : public QObject
{
    Q_OBJECT

    std::unique_ptr<Session> s;
    // Parent of the form and the panel. Declared after the session, so it is also destroyed before
    // it when the test object goes away.
    std::unique_ptr<QWidget> host;
    std::optional<int> savedId;

    // Counts from the session made in init(), so tests compare totals such as 1 or 2, not
    // differences.
    int sent(const QString &path) const { return int(s->backend.requestsTo(path).size()); }
    /// Loads of the register (pages of 100), not the form's own look-up of a duplicate.
    int registerLoads() const
    {
        int n = 0;
        // Both kinds of request use the same path, so the limit in the body tells them apart. A
        // body without a limit reads as 0 and is not counted.
        for (const FakeBackend::Request &r : s->backend.requestsTo(kList))
            n += r.json().value(QStringLiteral("limit")).toInt() == PatientProvider::kPageSize ? 1 : 0;
        return n;
    }
    // With no patient it types a name and a mobile number; with a patient it leaves the loaded
    // fields alone and the caller types the change. The QPointer turns null when the dialog is
    // destroyed, which is how the tests see it close. It is also null if no dialog appeared, so
    // callers verify it before use.
    QPointer<PatientFormDialog> openForm(const std::optional<PatientModel> &patient)
    {
        showPatientFormDialog(host.get(), patient);
        QPointer<PatientFormDialog> d = waitForDialog<PatientFormDialog>();
        if (d && !patient) {
            child<QLineEdit>(d, "nameField")->setText(QStringLiteral("Kiran Shah"));
            child<QLineEdit>(d, "mobileField")->setText(QStringLiteral("9876500009"));
        }
        return d;
    }
    // Wraps a save through the form in the callbacks check() works with. The QPointer is captured
    // by value, so idle and formKept can still be asked after a successful save has destroyed the
    // dialog; press needs it alive. The done and unknown toasts differ between add and edit, so
    // the caller fills them in.
    Path formPath(QPointer<PatientFormDialog> d, const QString &path, const QString &name)
    {
        Path p;
        p.press = [d] { QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton); };
        p.sent = [this, path] { return sent(path); };
        // A destroyed dialog counts as idle; otherwise the wait after a successful save would have
        // nothing left to ask.
        p.idle = [d] { return !d || !d->isSaving(); };
        p.reloads = [this] { return registerLoads(); };
        // Being visible is not enough: the typed name must survive as well, so a form that was
        // cleared does not count as kept.
        p.formKept = [d, name] { return d && d->isVisible() && child<QLineEdit>(d, "nameField")->text() == name; };
        p.refusalToast = WriteAnswers::kRefusal;
        return p;
    }

private slots:
    void init()
    {
        s = std::make_unique<Session>();
        // The timeouts belong to a singleton that outlives the session, so cleanup() has to put
        // them back.
        ApiService::instance().setTimeoutsForTesting(WriteAnswers::kTimeoutMs, WriteAnswers::kTimeoutMs);
        // An empty list answers both the register and the form's look-up, so the look-up finds no
        // existing patient.
        s->backend.on("POST", kList, listReply({}));
        host = std::make_unique<QWidget>();
        host->resize(900, 700);
        host->show();
    }
    void cleanup()
    {
        dismissToasts();
        // A test that failed halfway can leave this question open; rejecting it keeps it out of
        // the next test.
        if (QMessageBox *box = sendAgainQuestion())
            box->reject();
        // Deleting the host deletes its child widgets too, and this happens while the session
        // still exists.
        host.reset();
        s.reset();
        ApiService::instance().setTimeoutsForTesting(30000, 180000);
    }

    // The add needs the new patient in its success body; edit and delete pass a bare success.
    void addPatient_eachAnswer_data()
    {
        WriteAnswers::addRows(QByteArray(R"({"success":true,"patient":{"patient_id":41,"patient_name":"Kiran"}})"));
    }
    void addPatient_eachAnswer()
    {
        QFETCH(FakeBackend::Reply, reply);
        // The outcome travels through the data table as an int and is cast back to Expect where it
        // is used.
        QFETCH(int, expect);
        s->backend.on("POST", kCreate, reply);
        QPointer<PatientFormDialog> d = openForm(std::nullopt);
        QVERIFY(d);
        // Taken before the press, so that loads from opening the form are not mistaken for a
        // reload after the save.
        const int loads = registerLoads();
        Path p = formPath(d, kCreate, QStringLiteral("Kiran Shah"));
        p.doneToast = QStringLiteral("Patient added successfully");
        p.unknownToast = QStringLiteral("No clear answer from the server: the patient may have been added. Check the "
                                        "patient list before adding again.");
        p.press();
        QVERIFY(check(Expect(expect), p, loads));
        if (Expect(expect) == Expect::done)
            QTRY_VERIFY(!d);
    }

    // The doubt outlives the form: closed and opened again with the same
    // patient, the add asks before it goes; the edit of a patient likewise.
    void unknownSave_formReopened_theSameSaveAsksFirst_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("add") << false;
        QTest::newRow("edit") << true;
    }
    void unknownSave_formReopened_theSameSaveAsksFirst()
    {
        QFETCH(bool, editing);
        const QString path = editing ? kUpdate : kCreate;
        FakeBackend::Reply gateway;
        gateway.status = 504;
        // A 504 without a content type says nothing about whether the save went through, which is
        // the doubt this test needs.
        gateway.contentType.reset();
        s->backend.on("POST", path, gateway);
        const std::optional<PatientModel> patient = editing ? std::optional<PatientModel>(ravi()) : std::nullopt;
        QPointer<PatientFormDialog> d = openForm(patient);
        QVERIFY(d);
        if (editing)
            child<QLineEdit>(d, "nameField")->setText(QStringLiteral("Ravi K"));
        QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton);
        // Waiting for the request first proves that the save went out; idle alone would also hold
        // for a form that sent nothing.
        QTRY_COMPARE(sent(path), 1);
        QTRY_VERIFY(!d->isSaving());
        d->reject();
        // The first dialog must be gone before the next is opened, or waitForDialog() could find
        // the old one.
        QTRY_VERIFY(!d);
        dismissToasts();

        d = openForm(patient);
        QVERIFY(d);
        // Types the same name as in the first round, because the question is expected for a repeat
        // of the same save.
        if (editing)
            child<QLineEdit>(d, "nameField")->setText(QStringLiteral("Ravi K"));
        QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton);
        QTRY_VERIFY(sendAgainQuestion());
        // Escape declines the question, so the form becomes idle again and the count below stays
        // at the one request of the first round.
        QTest::keyClick(sendAgainQuestion(), Qt::Key_Escape);
        QTRY_VERIFY(!sendAgainQuestion());
        QTRY_VERIFY(!d->isSaving());
        QCOMPARE(sent(path), 1);
    }

    // The patient is made but its details are not saved, or got no clear
    // answer: said so, the form stays, and the next press saves the details
    // on that patient, never a second patient.
    void addPatient_detailsNotSaved_keepsTheFormAndSavesThemAgain_data()
    {
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<QString>("toast");
        // The placeholder takes the server's own message. Only a readable refusal, with status 200
        // or 422, is quoted this way; the other rows expect the unclear text.
        const QString notSaved = QStringLiteral(
            "The patient was added, but the details were not saved (%1). Press Save Details to save them again.");
        const QString unclear = QStringLiteral("The patient was added. No clear answer from the server: the details "
                                               "may have been saved. Check the patient's details before saving again. "
                                               "Press Save Details to save them again.");
        QTest::newRow("refused") << FakeBackend::Reply::json(QByteArray(R"({"success":false,"message":"Age invalid"})"))
                                 << notSaved.arg(QStringLiteral("Age invalid"));
        QTest::newRow("refused with a 422")
            << FakeBackend::Reply::json(QByteArray(R"({"success":false,"message":"Age invalid"})"), 422)
            << notSaved.arg(QStringLiteral("Age invalid"));
        QTest::newRow("empty 200") << FakeBackend::Reply::json(QByteArray()) << unclear;
        QTest::newRow("unreadable 200") << FakeBackend::Reply::json(QByteArray("<html>Service Unavailable")) << unclear;
        // The body reads like a refusal, yet the 502 makes it unclear: a gateway's word does not
        // prove that the details were left unsaved.
        QTest::newRow("502 with a refusal from the gateway")
            << FakeBackend::Reply::json(QByteArray(R"({"success":false})"), 502) << unclear;
        QTest::newRow("503 HTML page") << WriteAnswers::page(503, "<html><body>Service Unavailable</body></html>")
                                       << unclear;
        QTest::newRow("gateway time-out")
            << FakeBackend::Reply::json(QByteArray(R"({"message":"Gateway Timeout"})"), 504) << unclear;
    }
    void addPatient_detailsNotSaved_keepsTheFormAndSavesThemAgain()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(QString, toast);
        s->backend.on("POST", kCreate, FakeBackend::Reply::json(QByteArray(R"({"success":true,"patient":{"patient_id":41}})")));
        // The queued reply answers the first update and the standing one below answers the next,
        // so the details fail once and then succeed.
        s->backend.queue("POST", kUpdate, reply);
        s->backend.on("POST", kUpdate, FakeBackend::Reply::json(QByteArray(R"({"success":true})")));
        showPatientFormDialog(host.get(), std::nullopt).then(host.get(), [this](const std::optional<int> &id) {
            savedId = id;
        });
        QPointer<PatientFormDialog> d = waitForDialog<PatientFormDialog>();
        QVERIFY(d);
        child<QLineEdit>(d, "nameField")->setText(QStringLiteral("Kiran Shah"));
        // Typed with a country code and spaces; the body checked below must carry the ten digits
        // 9876500009.
        child<QLineEdit>(d, "mobileField")->setText(QStringLiteral("+91 98765 00009"));
        child<QLineEdit>(d, "ageField")->setText(QStringLiteral("34"));
        auto *save = child<QPushButton>(d, "saveButton");
        QTest::mouseClick(save, Qt::LeftButton);
        // One press makes two requests: the create answers with id 41, then the details go to the
        // update path and meet the queued reply.
        QTRY_COMPARE(sent(kUpdate), 1);
        QTRY_VERIFY(!d->isSaving());
        QTRY_COMPARE(toasts(), QStringList { toast });
        QVERIFY(d->isVisible());
        QCOMPARE(child<QLineEdit>(d, "ageField")->text(), QStringLiteral("34"));
        QCOMPARE(save->text(), QStringLiteral("Save Details"));
        QVERIFY(save->isEnabled());
        dismissToasts();

        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(!d);
        // One create and two updates show that the second press repeated only the details step, on
        // patient 41.
        QCOMPARE(sent(kCreate), 1);
        QCOMPARE(sent(kUpdate), 2);
        const QJsonObject again = s->backend.requestsTo(kUpdate).last().json();
        QCOMPARE(again.value(QStringLiteral("patient_id")).toInt(), 41);
        QCOMPARE(again.value(QStringLiteral("mobile_number")).toString(), QStringLiteral("9876500009"));
        QCOMPARE(again.value(QStringLiteral("age")).toInt(), 34);
        QTRY_COMPARE(savedId, std::optional<int>(41));
        QTRY_VERIFY(toasts().contains(QStringLiteral("Patient details saved")));
    }

    void editPatient_eachAnswer_data() { WriteAnswers::addRows(QByteArray(R"({"success":true})")); }
    void editPatient_eachAnswer()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(int, expect);
        s->backend.on("POST", kUpdate, reply);
        QPointer<PatientFormDialog> d = openForm(ravi());
        QVERIFY(d);
        child<QLineEdit>(d, "nameField")->setText(QStringLiteral("Ravi K"));
        const int loads = registerLoads();
        Path p = formPath(d, kUpdate, QStringLiteral("Ravi K"));
        p.doneToast = QStringLiteral("Patient updated");
        p.unknownToast = QStringLiteral("No clear answer from the server: the changes may have been saved. Check the "
                                        "patient's details before saving again.");
        p.press();
        QVERIFY(check(Expect(expect), p, loads));
        if (Expect(expect) == Expect::done) {
            QTRY_VERIFY(!d);
            // Asks only that the register was loaded again after the edit, not how many times.
            QVERIFY(registerLoads() > loads);
        }
    }

    void deletePatient_eachAnswer_data() { WriteAnswers::addRows(QByteArray(R"({"success":true})")); }
    void deletePatient_eachAnswer()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(int, expect);
        s->backend.on("POST", kDelete, reply);
        QPointer<PatientDetailPanel> panel = new PatientDetailPanel(ravi(), host.get());
        panel->resize(800, 700);
        panel->show();
        QSignalSpy deleted(panel.data(), &PatientDetailPanel::deleted);
        const int loads = registerLoads();
        Path p;
        // The press callback holds this by reference, so the Path must not be used after this
        // function returns; check() runs while it is still in scope.
        bool first = true;
        // The panel's own question before the first try and after a refusal; after an unknown outcome the sender's.
        p.press = [panel, &first, expect] {
            QTest::mouseClick(child<QPushButton>(panel, "deleteButton"), Qt::LeftButton);
            if (first || Expect(expect) == Expect::refused) {
                if (auto *ask = waitForDialog<PatientDeleteDialog>())
                    QTest::mouseClick(ask->deleteButton(), Qt::LeftButton);
            }
            first = false;
        };
        p.sent = [this] { return sent(kDelete); };
        // The deleted signal counts as idle even if isDeleting() still holds, since after a
        // success the panel is finished.
        p.idle = [panel, &deleted] { return !panel->isDeleting() || deleted.size() > 0; };
        p.reloads = [this] { return registerLoads(); };
        p.formKept = [panel, &deleted] { return panel && deleted.isEmpty(); };
        p.doneToast = QStringLiteral("Patient deleted");
        p.refusalToast = WriteAnswers::kRefusal;
        p.unknownToast = QStringLiteral("No clear answer from the server: the patient may have been deleted. Check "
                                        "the patient list before deleting again.");
        p.press();
        QVERIFY(check(Expect(expect), p, loads));
        // Exactly one signal on success, so a double one fails too, and none after a refusal or an
        // unclear answer.
        QCOMPARE(deleted.size(), Expect(expect) == Expect::done ? 1 : 0);
    }

    void leavingWhileSaving_isRefused_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("add") << false;
        QTest::newRow("edit") << true;
    }
    void leavingWhileSaving_isRefused()
    {
        QFETCH(bool, edit);
        const QString path = edit ? kUpdate : kCreate;
        FakeBackend::Reply slow = FakeBackend::Reply::json(
            QByteArray(R"({"success":true,"patient":{"patient_id":41,"patient_name":"Kiran"}})"));
        // Holds the save open for 300 ms, which leaves time to try to leave while it is still
        // running.
        slow.delayMs = 300;
        s->backend.on("POST", path, slow);
        QPointer<PatientFormDialog> d = openForm(edit ? std::optional<PatientModel>(ravi()) : std::nullopt);
        QVERIFY(d);
        QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton);
        // The attempts to leave start only once the request has arrived, so they meet a save that
        // is really under way.
        QVERIFY(s->backend.waitForRequestsTo(path, 1));
        QVERIFY(WriteAnswers::triesToLeaveFail(d));
        QTRY_VERIFY_WITH_TIMEOUT(!d, TestWait::acrossProcessMs);
        // The refused attempts neither repeated the request nor stopped the form from closing by
        // itself when the reply came.
        QCOMPARE(sent(path), 1);
        QTRY_VERIFY(
            toasts().contains(edit ? QStringLiteral("Patient updated") : QStringLiteral("Patient added successfully")));
    }
};

QTEST_MAIN(TestPatientsWrites)
#include "test_patients_writes.moc"
