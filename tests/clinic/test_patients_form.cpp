/*
 * Drives the dialog that adds and edits a patient from the outside, with key presses, pastes and
 * clicks, and checks what it shows, what it sends to a fake backend and what it answers. Before a
 * test, init() builds a fresh Session and gives the backend a reply for the list, create and
 * update paths. A test then opens the dialog through OpenForm, finds widgets by object name,
 * saves, and waits for the answer in the future, for a toast or for the saving state to end. A
 * test that needs another reply registers it with on() before the save that will use it.
 */
#include "patients_fixture.h"
#include "tab_walk.h"
#include "typed_text_guard.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace PatientsTest;

Q_DECLARE_METATYPE(std::optional<int>)

namespace
{

const QString kCreate = QStringLiteral("/patients.php");
const QString kUpdate = QStringLiteral("/update_patient.php");

// Builds the model by way of JSON, so whatever parsing does to a stored value applies here too;
// the test of direction marks relies on that. The result is dereferenced unchecked, so p must be a
// patient that fromJson() accepts.
PatientModel registered(const Patient &p)
{
    return *PatientModel::fromJson(patientJson(p));
}

/// The form opened over a host window, with its answer captured.
struct OpenForm {
    QWidget host;
    PatientFormDialog *dialog = nullptr;
    Future<std::optional<int>> result;

    explicit OpenForm(const std::optional<PatientModel> &patient = std::nullopt)
    {
        // The host is shown before the dialog opens, since the tests check real visibility and
        // keyboard focus. OpenForm is a local of the test, so the host is gone before cleanup()
        // drops the Session.
        host.resize(900, 700);
        host.show();
        result = showPatientFormDialog(&host, patient);
        // showPatientFormDialog() hands back only the future for the answer, so the dialog itself
        // has to be looked up once it is on screen. field() and error() search below this pointer
        // as it is, so it must be set before they are used.
        dialog = waitForDialog<PatientFormDialog>();
    }
    QLineEdit *field(const char *name) const { return child<QLineEdit>(dialog, name); }
    QLabel *error(const char *name) const { return child<QLabel>(dialog, name); }
};

} // namespace

// Qt Test runs the private slots by name: a slot ending in _data fills the table for the test it
// is named after, and init() and cleanup() run around each row of that table. The Session in s
// therefore never carries requests from one row into the next.
class TestPatientsForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<Session> s;

private slots:
    void init()
    {
        s = std::make_unique<Session>();
        // These are the replies for a plain successful run. An add uses the list reply for its
        // search for an existing patient and again for the reload, and takes the new id, 41, from
        // the create reply. A later on() for the same path takes the place of the one set here.
        s->backend.on("POST", kList, listReply(register3()));
        s->backend.on("POST", kCreate,
            Reply::json(QByteArray(R"({"success":true,"patient":{"patient_id":41,"patient_name":"Kiran Shah"}})")));
        s->backend.on("POST", kUpdate, Reply::json(QByteArray(R"({"success":true})")));
    }
    void cleanup() { s.reset(); }

    // Each row holds the three typed texts and then the error expected under each field, where an
    // empty error means that the label stays hidden. The last row breaks the three rules at once
    // and expects three messages, so checking must not stop at the first one.
    void validation_showsUnderTheField_andSendsNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("mobileError");
        QTest::addColumn<QString>("ageError");
        QTest::newRow("name of spaces") << "   "
                                        << "98765 43210"
                                        << ""
                                        << "Name is required"
                                        << ""
                                        << "";
        QTest::newRow("short mobile") << "Kiran"
                                      << "9876-543"
                                      << ""
                                      << ""
                                      << "Enter a valid mobile number"
                                      << "";
        QTest::newRow("no mobile") << "Kiran"
                                   << ""
                                   << ""
                                   << ""
                                   << "Mobile number is required"
                                   << "";
        // The age field lets the letter in and the rule refuses it at save. If the field dropped
        // the letter instead, "4" would remain and no error would show.
        QTest::newRow("age with a letter") << "Kiran"
                                           << "9876543210"
                                           << "4a"
                                           << ""
                                           << ""
                                           << "Enter a valid age";
        QTest::newRow("negative age") << "Kiran"
                                      << "9876543210"
                                      << "-4"
                                      << ""
                                      << ""
                                      << "Enter a valid age";
        QTest::newRow("all three") << ""
                                   << "12"
                                   << "x"
                                   << "Name is required"
                                   << "Enter a valid mobile number"
                                   << "Enter a valid age";
    }
    void validation_showsUnderTheField_andSendsNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, mobile);
        QFETCH(QString, age);
        QFETCH(QString, nameError);
        QFETCH(QString, mobileError);
        QFETCH(QString, ageError);
        OpenForm form;
        QVERIFY(form.dialog);
        // The name field has the focus as soon as the form opens, so a clerk can type without
        // clicking first.
        QCOMPARE(QApplication::focusWidget(), form.field("nameField"));
        QTest::keyClicks(form.field("nameField"), name);
        QTest::keyClicks(form.field("mobileField"), mobile);
        QTest::keyClicks(form.field("ageField"), age);
        // Enter in the address saves, as the button does.
        QTest::keyClick(child<QPlainTextEdit>(form.dialog, "addressField"), Qt::Key_Return);
        const std::pair<const char *, QString> expected[]
            = { { "nameError", nameError }, { "mobileError", mobileError }, { "ageError", ageError } };
        // A label must be visible exactly when its expected text is not empty. The text is
        // compared only for a visible label, because what a hidden one holds doesn't matter to the
        // clerk.
        for (const auto &[label, text] : expected) {
            QCOMPARE(form.error(label)->isVisible(), !text.isEmpty());
            if (!text.isEmpty())
                QCOMPARE(form.error(label)->text(), text);
        }
        QVERIFY(form.dialog->isVisible());
        // There is no event to wait for when nothing should happen. The pause runs the event loop,
        // so that a request started a little late would be recorded before the lists are checked.
        QTest::qWait(50);
        // The list path is checked as well as the create path, because adding a patient begins
        // with a search there; a form with errors must not get even that far.
        QVERIFY(s->backend.requestsTo(kList).isEmpty());
        QVERIFY(s->backend.requestsTo(kCreate).isEmpty());
    }

    void tabFollowsTheScreen_reachingEveryControl()
    {
        OpenForm form;
        // The walk starts at the name field and lists the stops after it, so the name field comes
        // last, when the circle closes. Joining the names into one string makes a failed
        // comparison print both orders in full.
        const TabWalk::Result walk = TabWalk::walk(form.field("nameField"));
        QVERIFY2(walk.ok(), qPrintable(walk.report()));
        QCOMPARE(walk.order.join(u' '),
            QStringList({ "mobileField", "ageField", "genderBox", "bloodGroupBox", "addressField", "cancelButton",
                            "saveButton", "nameField" })
                .join(u' '));
    }

    void mobileField_takesFifteenCharacters()
    {
        OpenForm form;
        // Sixteen characters are typed, counting the plus sign and the two spaces, and the field
        // keeps fifteen, so the final 9 is lost. The age field stops at three in the same way:
        // "0456" leaves "045".
        QTest::keyClicks(form.field("mobileField"), QStringLiteral("+91 98765 432109"));
        QCOMPARE(form.field("mobileField")->text(), QStringLiteral("+91 98765 43210"));
        QTest::keyClicks(form.field("ageField"), QStringLiteral("0456"));
        QCOMPARE(form.field("ageField")->text(), QStringLiteral("045"));
    }

    void add_sendsOnceWithTheDetails_evenWhenEnterIsPressedAgain()
    {
        // The create reply is held back for 300 ms so that the save is still under way when Enter
        // and Escape are pressed again below. With an immediate reply those keys could come too
        // late to prove anything.
        s->backend.on(
            "POST", kCreate, delayed(Reply::json(QByteArray(R"({"success":true,"patient":{"patient_id":41}})")), 300));
        OpenForm form;
        QTest::keyClicks(form.field("nameField"), QStringLiteral("Kiran Shah"));
        // Enter moves on from the name, mobile and age fields, and saves only from the address.
        // The focus checks after the name and the age show where it went.
        QTest::keyClick(form.field("nameField"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.field("mobileField"));
        QTest::keyClicks(form.field("mobileField"), QStringLiteral("+91 98765 00009"));
        QTest::keyClick(form.field("mobileField"), Qt::Key_Return);
        QTest::keyClicks(form.field("ageField"), QStringLiteral("045"));
        QTest::keyClick(form.field("ageField"), Qt::Key_Return);
        auto *gender = child<QComboBox>(form.dialog, "genderBox");
        QCOMPARE(QApplication::focusWidget(), gender);
        QCOMPARE(gender->currentIndex(), -1);
        // Index -1 means that no gender is chosen yet, so one Down lands on the first entry, which
        // is sent as "Male".
        QTest::keyClick(gender, Qt::Key_Down);
        QTest::keyClick(gender, Qt::Key_Tab);
        auto *address = child<QPlainTextEdit>(form.dialog, "addressField");
        // Focus is set directly on the address, which leaves the blood group untouched. That is
        // why the update below carries no blood_group key.
        address->setFocus();
        QTest::keyClicks(address, QStringLiteral("  Flat 4, Baner  "));
        QTest::keyClick(address, Qt::Key_Return);
        QVERIFY(form.dialog->isSaving());
        QVERIFY(!child<QPushButton>(form.dialog, "saveButton")->isEnabled());
        QVERIFY(!child<QPushButton>(form.dialog, "cancelButton")->isEnabled());
        // While the save runs, a second Enter must not send again and Escape must not close the
        // form. The single create request and the answer of 41 further down prove both.
        QTest::keyClick(address, Qt::Key_Return);
        QTest::keyClick(form.dialog, Qt::Key_Escape);

        QVERIFY(settle(form.result));
        QCOMPARE(form.result.value(), std::optional<int>(41));
        const QList<FakeBackend::Request> creates = s->backend.requestsTo(kCreate);
        QCOMPARE(creates.size(), 1);
        // Creation takes only the name and the mobile number, with "+91 98765 00009" reduced to
        // 9876500009. Bodies are compared byte for byte, so the order of the keys counts too.
        QCOMPARE(creates.first().body,
            QByteArray(R"({"action":"search_or_create","pharmacy_id":12,"mobile":"9876500009","name":"Kiran Shah"})"));
        QCOMPARE(s->backend.requestsTo(kUpdate).size(), 1);
        // The remaining details follow in a second request, under the id that the create reply
        // gave. The address has lost its outer spaces, and the age typed as "045" goes out as the
        // number 45.
        QCOMPARE(s->backend.requestsTo(kUpdate).first().body,
            QByteArray(R"({"pharmacy_id":12,"patient_id":41,"patient_name":"Kiran Shah","mobile_number":"9876500009",)"
                       R"("address":"Flat 4, Baner","age":45,"gender":"Male"})"));
        QTRY_VERIFY(toastMessages().contains(QStringLiteral("Patient added successfully")));
    }

    /// A name pasted with a right-to-left override and control characters
    /// is kept as it reads, in the field and as sent; an address keeps its
    /// lines. A name the backend sends is drawn the same way.
    void typedTexts_keepNoControlsOrDirectionMarks()
    {
        installTypedTextGuard();
        OpenForm form;
        form.field("nameField")->setFocus();
        // The override, the bell and the isolate mark are dropped and "Kiran hahs" is left, in the
        // order the letters are stored. The "!" typed next shows that the cursor stands after the
        // cleaned text.
        QApplication::clipboard()->setText(QStringLiteral("Kiran \u202Ehahs\u0007\u2066"));
        QTest::keyClick(form.field("nameField"), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(form.field("nameField"), QStringLiteral("!"));
        QCOMPARE(form.field("nameField")->text(), QStringLiteral("Kiran hahs!"));
        QTest::keyClicks(form.field("mobileField"), QStringLiteral("9876500009"));
        auto *address = child<QPlainTextEdit>(form.dialog, "addressField");
        address->setFocus();
        // The tab becomes one space and the carriage return with its line feed becomes one line
        // break, while the direction mark and the control character vanish.
        QApplication::clipboard()->setText(QStringLiteral("Flat 4,\tBaner\u202D\r\nPune\u0001"));
        QTest::keyClick(address, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(address->toPlainText(), QStringLiteral("Flat 4, Baner\nPune"));
        // The cursor must follow the cleaned text, which is 18 characters long. The clipboard held
        // 21, so a position worked out from the pasted length would lie past the end.
        QCOMPARE(address->textCursor().position(), int(address->toPlainText().size()));
        QTest::mouseClick(child<QPushButton>(form.dialog, "saveButton"), Qt::LeftButton);
        QVERIFY(settle(form.result));
        QVERIFY(s->backend.requestsTo(kCreate).first().body.contains(R"("name":"Kiran hahs!")"));
        // In a raw literal \n is a backslash and an n, which is how JSON writes a line break
        // inside a string.
        QVERIFY(s->backend.requestsTo(kUpdate).first().body.contains(R"("address":"Flat 4, Baner\nPune")"));

        // This name never passes through a text field, so the guard on typing has no part in it;
        // the model has to give the clean text by itself.
        const PatientModel sent
            = registered({ 3, QStringLiteral("Asha \u202Eoar\u0008"), QStringLiteral("9876500003") });
        QCOMPARE(sent.patientName(), QStringLiteral("Asha oar"));
    }

    void add_failure_keepsTheDialogOpenWithTheValues()
    {
        // The reply carries no message, so the form shows its own text. A refusal that does carry
        // one is shown in the backend's words, as the refused edit below checks.
        s->backend.on("POST", kCreate, Reply::json(QByteArray(R"({"success":false})")));
        OpenForm form;
        QTest::keyClicks(form.field("nameField"), QStringLiteral("Kiran Shah"));
        QTest::keyClicks(form.field("mobileField"), QStringLiteral("9876500009"));
        QTest::mouseClick(child<QPushButton>(form.dialog, "saveButton"), Qt::LeftButton);
        QTRY_VERIFY(toastMessages().contains(QStringLiteral("Failed to add patient")));
        QTRY_VERIFY(!form.dialog->isSaving());
        QVERIFY(form.dialog->isVisible());
        // A failed save leaves the future unfinished, since the dialog is still open and the clerk
        // may try again or cancel.
        QVERIFY(!form.result.isFinished());
        QCOMPARE(form.field("nameField")->text(), QStringLiteral("Kiran Shah"));
        QVERIFY(child<QPushButton>(form.dialog, "saveButton")->isEnabled());
    }

    void edit_showsTheStoredValues_data()
    {
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("age");
        QTest::newRow("no gender") << QJsonObject {} << ""
                                   << "";
        // An age of 0 is a stored value and must show as "0", unlike a missing age, which leaves
        // the field blank. The row after this one gives the age as a JSON string, and it must show
        // just as a number does.
        QTest::newRow("Male") << QJsonObject { { "gender", "Male" }, { "age", 0 } } << "Male"
                              << "0";
        QTest::newRow("lower case") << QJsonObject { { "gender", "female" }, { "age", "61" } } << "Female"
                                    << "61";
    }
    // The gender box shows a tidy form of the stored value while input() keeps the value itself:
    // for "female" the box reads "Female" and input() still gives "female". With no stored gender
    // input() gives no value, not an empty string.
    void edit_showsTheStoredValues()
    {
        QFETCH(QJsonObject, extra);
        QFETCH(QString, gender);
        QFETCH(QString, age);
        OpenForm form(registered({ 2, QStringLiteral("Ravi Kumar"), QStringLiteral("9876500002"), extra }));
        QVERIFY(form.dialog->isEdit());
        QCOMPARE(child<QLabel>(form.dialog, "formTitle")->text(), QStringLiteral("Edit Patient"));
        QCOMPARE(child<QPushButton>(form.dialog, "saveButton")->text(), QStringLiteral("Save Changes"));
        QCOMPARE(form.field("nameField")->text(), QStringLiteral("Ravi Kumar"));
        QCOMPARE(form.field("ageField")->text(), age);
        QCOMPARE(child<QComboBox>(form.dialog, "genderBox")->currentText(), gender);
        // A stored value goes back as it was unless the clerk picks another.
        QCOMPARE(form.dialog->input().gender,
            extra.contains("gender") ? std::optional<QString>(extra.value("gender").toString()) : std::nullopt);
    }

    void edit_refusedByTheBackend_showsItsMessage_notUpdated()
    {
        // The delay keeps the first save running while the button is clicked a second time, and
        // the request count at the end must still be one.
        s->backend.on("POST", kUpdate,
            delayed(Reply::json(QByteArray(R"({"success":false,"message":"Mobile number already registered"})")), 200));
        OpenForm form(registered(register3()[1]));
        QLineEdit *name = form.field("nameField");
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Ravi K."));
        QTest::mouseClick(child<QPushButton>(form.dialog, "saveButton"), Qt::LeftButton);
        QVERIFY(form.dialog->isSaving());
        QTest::mouseClick(child<QPushButton>(form.dialog, "saveButton"), Qt::LeftButton);
        QTRY_VERIFY(toastMessages().contains(QStringLiteral("Mobile number already registered")));
        QVERIFY(!toastMessages().contains(QStringLiteral("Patient updated")));
        QTRY_VERIFY(!form.dialog->isSaving());
        QVERIFY(form.dialog->isVisible());
        QVERIFY(!form.result.isFinished());
        QCOMPARE(name->text(), QStringLiteral("Ravi K."));
        QCOMPARE(s->backend.requestsTo(kUpdate).size(), 1);
        // An edit doesn't search the register first, and the reload follows only a save that
        // succeeded, so a refused edit never touches the list path.
        QVERIFY(s->backend.requestsTo(kList).isEmpty());
    }

    void edit_savesThenReloads_andClosesWithTheId()
    {
        OpenForm form(registered(register3()[1]));
        // Opening the form sends nothing to the list path, so this reply is kept for the reload
        // after the save and brings the new name back.
        s->backend.on("POST", kList,
            listReply({ register3()[0], { 2, QStringLiteral("Ravi K."), QStringLiteral("9876500002") } }));
        QLineEdit *name = form.field("nameField");
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Ravi K."));
        // An emptied age leaves the key out of the body; it is not sent as 0 or as an empty
        // string. Gender and blood group were not touched, so they go back exactly as stored, with
        // "male" in lower case.
        form.field("ageField")->clear();
        QTest::mouseClick(child<QPushButton>(form.dialog, "saveButton"), Qt::LeftButton);
        QVERIFY(settle(form.result));
        QCOMPARE(form.result.value(), std::optional<int>(2));
        QCOMPARE(s->backend.requestsTo(kUpdate).first().body,
            QByteArray(R"({"pharmacy_id":12,"patient_id":2,"patient_name":"Ravi K.","mobile_number":"9876500002",)"
                       R"("gender":"male","blood_group":"O+"})"));
        // This is checked without waiting, so the reload must already be in the provider when the
        // future is answered.
        QCOMPARE(s->provider().patients().at(1).patientName(), QStringLiteral("Ravi K."));
        QVERIFY(toastMessages().contains(QStringLiteral("Patient updated")));
    }

    void cancel_answersNone()
    {
        OpenForm form;
        QTest::keyClicks(form.field("nameField"), QStringLiteral("Kiran"));
        QTest::keyClick(form.dialog, Qt::Key_Escape);
        QVERIFY(settle(form.result));
        // Cancelling does finish the future, with no id in it, even though text had been typed. A
        // caller can so tell it from a save, which answers with an id.
        QCOMPARE(form.result.value(), std::optional<int>());
    }

    void withoutASession_nothingIsSent()
    {
        s->context.auth().logout();
        // The pharmacy id may go a little after logout() returns, so the test waits until it is
        // gone before it opens the form.
        QTRY_VERIFY(!s->context.auth().pharmacyId());
        OpenForm form;
        QTest::keyClicks(form.field("nameField"), QStringLiteral("Kiran"));
        QTest::keyClicks(form.field("mobileField"), QStringLiteral("9876500009"));
        QTest::mouseClick(child<QPushButton>(form.dialog, "saveButton"), Qt::LeftButton);
        // The toast is expected straight after the click, because the missing session is noticed
        // before any request starts. Even the search for an existing patient is not sent.
        QVERIFY(toastMessages().contains(QStringLiteral("Session expired. Please login again.")));
        QVERIFY(form.dialog->isVisible());
        QVERIFY(!form.dialog->isSaving());
        QVERIFY(s->backend.requestsTo(kList).isEmpty());
    }
};

QTEST_MAIN(TestPatientsForm)
#include "test_patients_form.moc"
