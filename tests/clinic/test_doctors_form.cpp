/*
 * Drives the add and edit doctor dialog through real key and mouse events against a fake backend,
 * and checks the fee parser and the specialization suggestions directly. A dialog test registers
 * its replies first, opens the form, types, saves, and then reads the recorded requests, the
 * toasts and the future that carries the doctor's id. Replies must stand before the save, since
 * the form posts the change and then reloads the list before it closes. The desk with its backend
 * is rebuilt around each test, so recorded requests start from none.
 */
#include "doctor_provider.h"
#include "doctors/doctor_form_dialog.h"
#include "doctors/doctor_form_rules.h"
#include "doctors_test_support.h"
#include "tab_walk.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>

using Reply = FakeBackend::Reply;

// QTest keeps table values in a QVariant, so the validation table can hold optional messages only
// once this type is known to the meta-type system.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace
{

const QString kPath = QStringLiteral("/doctors.php");

// Keeps the POSTs and drops the GETs, because saving and reloading use the same path. A successful
// save leaves one POST and at least one GET there, so counting all requests would not show whether
// something was sent twice.
QList<FakeBackend::Request> changes(const FakeBackend &backend)
{
    QList<FakeBackend::Request> out;
    for (const FakeBackend::Request &r : backend.requestsTo(kPath))
        if (r.method == "POST")
            out.append(r);
    return out;
}

} // namespace

class TestDoctorsForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<ClinicDesk> desk;

    // Shows the form and hands back both the dialog and, through the reference, the future that
    // finishes when it closes. Without a doctor the form adds; with one it edits. A missing dialog
    // ends the run with qFatal, as QVERIFY can only leave a function that returns nothing.
    DoctorFormDialog *open(Future<std::optional<int>> &result, const std::optional<DoctorModel> &doctor = std::nullopt)
    {
        result = showDoctorFormDialog(&desk->window, doctor);
        auto *d = waitForDialog<DoctorFormDialog>("doctorFormDialog");
        if (!d)
            qFatal("form not shown");
        return d;
    }
    // Types into a field as a user would, so that input limits apply, which setText would bypass.
    // Selecting first makes the keys replace what is there. Empty keys replace nothing: an already
    // filled field would keep its text.
    static void fill(DoctorFormDialog *d, const char *field, const QString &keys)
    {
        QLineEdit *edit = child<QLineEdit>(d, field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, keys);
    }

private slots:
    // QTest calls this before each test function and before each row of a data table, so one row's
    // requests can't be counted in the next.
    void init() { desk = std::make_unique<ClinicDesk>(); }
    void cleanup() { desk.reset(); }

    void add_sendsTheTypedDoctorReloadsAndAnswersTheNewId()
    {
        // The id in this reply is the one the dialog must answer with; the GET below serves the
        // reload that follows the save.
        desk->backend.on("POST", kPath, Reply::json(QByteArray(R"({"success":true,"doctor_id":31})")));
        desk->backend.on("GET", kPath, doctorsReply({ doctorJson(31, QStringLiteral("Asha Rao")) }));
        Future<std::optional<int>> result;
        DoctorFormDialog *d = open(result);
        QCOMPARE(d->windowTitle(), QStringLiteral("Add Doctor"));
        QCOMPARE(child<QPushButton>(d, "saveButton")->text(), QStringLiteral("Add Doctor"));
        // Focus arrives only once the window is active, so this is polled rather than checked
        // once.
        QTRY_VERIFY(child<QLineEdit>(d, "nameField")->hasFocus());
        // Enter walks the fields; in the fee field it saves.
        QLineEdit *name = child<QLineEdit>(d, "nameField");
        // The blanks around the name are deliberate: the body below must hold "Asha Rao" without
        // them.
        QTest::keyClicks(name, QStringLiteral("  Asha Rao "));
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(child<QLineEdit>(d, "specialtyField")->hasFocus());
        // Set in one step instead of typed, so no suggestion popup opens to take the keys meant
        // for the fields that follow.
        child<QLineEdit>(d, "specialtyField")->setText(QStringLiteral("Sports Medicine"));
        fill(d, "qualField", QStringLiteral("MBBS"));
        fill(d, "mobileField", QStringLiteral(" 98765 43210 "));
        fill(d, "feeField", QStringLiteral("250.5"));
        QTest::keyClick(child<QLineEdit>(d, "feeField"), Qt::Key_Return);
        QTRY_VERIFY(result.isFinished());
        QCOMPARE(result.value(), std::optional<int>(31));
        const QList<FakeBackend::Request> sent = changes(desk->backend);
        QCOMPARE(sent.size(), 1);
        // The raw bytes are compared, so the order of the keys and the type of each value count
        // too. The fee 250.5 travels as text, and the mobile number loses its outer blanks but
        // keeps the inner one.
        QCOMPARE(sent.first().body,
            QByteArray(R"({"action":"add","doctor_name":"Asha Rao","specialization":"Sports Medicine",)"
                       R"("qualification":"MBBS","mobile_number":"98765 43210","consultation_fee":"250.5"})"));
        // The list was reloaded before the dialog closed.
        QCOMPARE(desk->context.provider<DoctorProvider>().doctors().size(), 1);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Doctor added successfully")));
    }

    void tabFollowsTheScreen_reachingEveryControl()
    {
        Future<std::optional<int>> result;
        DoctorFormDialog *d = open(result);
        const TabWalk::Result walk = TabWalk::walk(child<QLineEdit>(d, "nameField"));
        QVERIFY2(walk.ok(), qPrintable(walk.report()));
        // The walk starts in the name field and must come back to it, which proves that the tab
        // chain closes. The lists are joined so that a failure prints the whole order rather than
        // the first entry that differs.
        QCOMPARE(walk.order.join(u' '),
            QStringList({ "specialtyField", "qualField", "mobileField", "feeField", "cancelButton", "saveButton",
                "nameField" }).join(u' '));
    }

    // Follows one fee through the form: the stored "500.00" is shown as "500" and sent back as
    // "500.0". The doctor has no qualification, yet the key is still sent, with an empty text.
    void edit_sendsTheIdAsTextAndTheFeeAsAReal()
    {
        desk->backend.on("POST", kPath, Reply::json(QByteArray(R"({"success":true})")));
        desk->backend.on("GET", kPath, doctorsReply({}));
        const DoctorModel doctor = DoctorModel::fromJson(doctorJson(7, QStringLiteral("Mehta"),
            QStringLiteral("Cardiologist"), QStringLiteral("500.00"), QStringLiteral("9876543210")));
        Future<std::optional<int>> result;
        DoctorFormDialog *d = open(result, doctor);
        QCOMPARE(d->windowTitle(), QStringLiteral("Edit Doctor"));
        QCOMPARE(child<QPushButton>(d, "saveButton")->text(), QStringLiteral("Update"));
        QCOMPARE(child<QLineEdit>(d, "feeField")->text(), QStringLiteral("500"));
        QCOMPARE(child<QLineEdit>(d, "qualField")->text(), QString());
        QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton);
        QTRY_VERIFY(result.isFinished());
        // The reply to an edit carries no id, so the 7 comes from the doctor being edited.
        QCOMPARE(result.value(), std::optional<int>(7));
        QCOMPARE(changes(desk->backend).first().body,
            QByteArray(R"({"action":"edit","doctor_id":"7","doctor_name":"Mehta","specialization":"Cardiologist",)"
                       R"("qualification":"","mobile_number":"9876543210","consultation_fee":"500.0"})"));
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Doctor updated successfully")));
    }

    void editWithoutFee_showsAnEmptyFieldAndSendsZero()
    {
        desk->backend.on("POST", kPath, Reply::json(QByteArray(R"({"success":true})")));
        desk->backend.on("GET", kPath, doctorsReply({}));
        Future<std::optional<int>> result;
        // This doctor has an id and a name but no fee. The field must stay empty rather than show
        // a zero, although saving it untouched sends "0.0".
        DoctorFormDialog *d = open(result, DoctorModel::fromJson(doctorJson(7, QStringLiteral("Mehta"))));
        QCOMPARE(child<QLineEdit>(d, "feeField")->text(), QString());
        QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton);
        // Waiting for one request is enough only because the POST comes before the reload; the
        // form makes no earlier request to this path.
        QVERIFY(desk->backend.waitForRequestsTo(kPath, 1));
        QCOMPARE(changes(desk->backend).first().json().value("consultation_fee").toString(), QStringLiteral("0.0"));
    }

    /// Each row: what is typed, and the message under each field (none = fine).
    void validation_showsMessagesUnderTheFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<std::optional<QString>>("nameProblem");
        QTest::addColumn<std::optional<QString>>("mobileProblem");
        QTest::addColumn<std::optional<QString>>("feeProblem");
        // An optional without a value means that the label under the field must stay hidden.
        const std::optional<QString> ok;
        const std::optional<QString> name(QStringLiteral("Name is required"));
        const std::optional<QString> mobile(QStringLiteral("Enter a valid mobile number"));
        const std::optional<QString> notANumber(QStringLiteral("Enter the fee as a number, such as 500 or 1,000"));
        const std::optional<QString> negative(QStringLiteral("Enter a fee of 0 or more"));
        QTest::newRow("blank name") << "   "
                                    << ""
                                    << "" << name << ok << ok;
        QTest::newRow("five digits") << "Mehta"
                                     << "12345"
                                     << "" << ok << mobile << ok;
        // Blanks don't count as digits, so these eleven characters pass as a ten-digit number.
        QTest::newRow("ten digits with a blank") << "Mehta"
                                                 << "98765 43210"
                                                 << "" << ok << ok << ok;
        // With its plus sign and two blanks this is fifteen characters long, exactly what the
        // field takes.
        QTest::newRow("+91 and twelve digits") << "Mehta"
                                               << "+91 98765 43210"
                                               << "" << ok << ok << ok;
        // The fee takes the application's money rule: letters, an exponent
        // and a third decimal never get into the field.
        QTest::newRow("letters never get in") << "Mehta"
                                              << ""
                                              << "abc" << ok << ok << ok;
        QTest::newRow("grouped fee") << "Mehta"
                                     << ""
                                     << "1,000" << ok << ok << ok;
        // A comma can be typed, since "1,000" is allowed, so wrong grouping can only be found on
        // saving: a group of two digits at the end is no thousand.
        QTest::newRow("a comma that groups nothing") << "Mehta"
                                                     << ""
                                                     << "1,00" << ok << ok << notANumber;
        QTest::newRow("negative fee") << "Mehta"
                                      << ""
                                      << "-5" << ok << ok << negative;
        QTest::newRow("three decimals stop at two") << "Mehta"
                                                    << ""
                                                    << "10.125" << ok << ok << ok;
        // Three faults at once must give three messages; the check may not stop at the first.
        QTest::newRow("all three") << ""
                                   << "98765"
                                   << "1,,0" << name << mobile << notANumber;
    }
    void validation_showsMessagesUnderTheFields()
    {
        QFETCH(QString, name);
        QFETCH(QString, mobile);
        QFETCH(QString, fee);
        QFETCH(std::optional<QString>, nameProblem);
        QFETCH(std::optional<QString>, mobileProblem);
        QFETCH(std::optional<QString>, feeProblem);
        // The replies are registered for every row. Should an invalid form send after all, the
        // save would succeed and the checks below would catch it.
        desk->backend.on("POST", kPath, Reply::json(QByteArray(R"({"success":true,"doctor_id":3})")));
        desk->backend.on("GET", kPath, doctorsReply({}));
        Future<std::optional<int>> result;
        DoctorFormDialog *d = open(result);
        fill(d, "nameField", name);
        fill(d, "mobileField", mobile);
        fill(d, "feeField", fee);
        QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton);
        const std::pair<const char *, std::optional<QString>> expected[] = { { "nameFieldProblem", nameProblem },
            { "mobileFieldProblem", mobileProblem }, { "feeFieldProblem", feeProblem } };
        // Visibility is checked for all three labels in each row, so a message under the wrong
        // field fails too.
        for (const auto &[label, problem] : expected) {
            QLabel *l = child<QLabel>(d, label);
            QCOMPARE(l->isVisible(), problem.has_value());
            if (problem)
                QCOMPARE(l->text(), *problem);
        }
        const bool valid = !nameProblem && !mobileProblem && !feeProblem;
        if (valid) {
            QVERIFY(desk->backend.waitForRequestsTo(kPath, 1));
            // Only the outer blanks go: "+91 98765 43210" is sent with its inner ones.
            QCOMPARE(changes(desk->backend).first().json().value("mobile_number").toString(), mobile.trimmed());
            QTRY_VERIFY(result.isFinished());
        } else {
            // There is no event to wait for when nothing should happen, so the test gives an
            // unwanted request some time to show up before it looks.
            QTest::qWait(200);
            QVERIFY(changes(desk->backend).isEmpty());
            QVERIFY(d->isVisible());
        }
    }

    void mobileField_takesAtMostFifteenCharacters()
    {
        Future<std::optional<int>> result;
        DoctorFormDialog *d = open(result);
        // Eighteen characters are typed; the blank and the two digits at the end must be dropped.
        fill(d, "mobileField", QStringLiteral("+91 98765 43210 99"));
        QCOMPARE(child<QLineEdit>(d, "mobileField")->text(), QStringLiteral("+91 98765 43210"));
    }

    // Each row pairs a typed fee with the text sent for it. Whole amounts gain ".0", and an empty
    // field counts as zero.
    void fee_readsBackAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("whole") << "250"
                               << "250.0";
        QTest::newRow("blanks around") << " 300 "
                                       << "300.0";
        QTest::newRow("one decimal") << "250.5"
                                     << "250.5";
        QTest::newRow("two decimals") << "99.99"
                                      << "99.99";
        QTest::newRow("leading point") << ".5"
                                       << "0.5";
        QTest::newRow("empty") << ""
                               << "0.0";
        QTest::newRow("zero") << "0"
                              << "0.0";
        QTest::newRow("digit groups") << "1,000"
                                      << "1000.0";
        // Indian grouping puts two digits in each group above the last three, so 1,50,000 is
        // 150000. The sign, the blank after it and the commas fall away, and so does the last zero
        // of the paise.
        QTest::newRow("rupee sign and indian groups") << "₹ 1,50,000.50"
                                                      << "150000.5";
    }
    void fee_readsBackAsTyped()
    {
        QFETCH(QString, typed);
        const DoctorFormRules::Fee fee = DoctorFormRules::parseFee(typed);
        QVERIFY(!fee.problem);
        QTEST(DoctorService::feeText(fee.value), "sent");
        // What the backend stores reads back as the same fee in the form.
        const DoctorModel back = DoctorModel::fromJson(
            QJsonObject { { QStringLiteral("consultation_fee"), DoctorService::feeText(fee.value) } });
        // A fee that failed to read back becomes -1, which no accepted fee can equal, so a lost
        // zero isn't mistaken for a stored one.
        QCOMPARE(back.consultationFee.value_or(-1), fee.value);
    }

    void suggestions_followTheTypedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("derm") << "derm" << QStringList { "Dermatologist" };
        QTest::newRow("doctor") << "doctor" << QStringList { "Homeopathic Doctor", "Ayurvedic Doctor", "Unani Doctor" };
        // Matching ignores case and looks inside words: "ent" is also found in Dentist and
        // Gastroenterologist.
        QTest::newRow("capitals") << "ENT" << QStringList { "ENT Specialist", "Dentist", "Gastroenterologist" };
        // The typed text is matched as it stands. Without the blank at its end, "gist" would find
        // Dermatologist.
        QTest::newRow("untrimmed") << "gist " << QStringList {};
        // Text that matches no suggestion is still a valid entry; the add test saves this very
        // one.
        QTest::newRow("sports") << "Sports Medicine" << QStringList {};
    }
    void suggestions_followTheTypedText()
    {
        QFETCH(QString, typed);
        QTEST(DoctorFormRules::suggestions(typed), "offered");
    }

    void specializationField_offersAndPicksByKeys()
    {
        Future<std::optional<int>> result;
        DoctorFormDialog *d = open(result);
        QLineEdit *specialty = child<QLineEdit>(d, "specialtyField");
        specialty->setFocus();
        QTest::keyClicks(specialty, QStringLiteral("doctor"));
        // The popup is a window of its own and takes the keys while it is open, so Down and Return
        // are sent to it and not to the field.
        QAbstractItemView *popup = specialty->completer()->popup();
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(popup->model()->rowCount(), 3);
        QCOMPARE(popup->model()->index(0, 0).data().toString(), QStringLiteral("Homeopathic Doctor"));
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QTRY_COMPARE(specialty->text(), QStringLiteral("Homeopathic Doctor"));
        QVERIFY(!popup->isVisible());
        specialty->clear();
        // Clearing the field from code is no user edit. Typing one letter and erasing it is, and
        // leaves the field empty, where the full list must be offered again.
        QTest::keyClicks(specialty, QStringLiteral("d"));
        QTest::keyClick(specialty, Qt::Key_Backspace);
        QTRY_COMPARE(popup->model()->rowCount(), DoctorFormRules::specializations().size());
    }

    void refusal_showsTheMessageAndKeepsTheEntries()
    {
        // The refusal comes as an ordinary JSON answer with success set to false, so the form has
        // to read the body to notice it.
        desk->backend.on(
            "POST", kPath, Reply::json(QByteArray(R"({"success":false,"message":"Mobile already used"})")));
        Future<std::optional<int>> result;
        DoctorFormDialog *d = open(result);
        fill(d, "nameField", QStringLiteral("Mehta"));
        QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Mobile already used")));
        QVERIFY(d->isVisible());
        // The form must leave its saving state after a refusal, or the user could not correct the
        // entry and try again.
        QVERIFY(!d->isSaving());
        QCOMPARE(child<QLineEdit>(d, "nameField")->text(), QStringLiteral("Mehta"));
        QVERIFY(!result.isFinished());
    }

    void enterWhileSaving_sendsNothingMore()
    {
        Reply slow = Reply::json(QByteArray(R"({"success":true,"doctor_id":5})"));
        // The delay holds the form in its saving state long enough for the checks and the extra
        // keys below.
        slow.delayMs = 600;
        desk->backend.on("POST", kPath, slow);
        desk->backend.on("GET", kPath, doctorsReply({}));
        Future<std::optional<int>> result;
        DoctorFormDialog *d = open(result);
        fill(d, "nameField", QStringLiteral("Mehta"));
        QLineEdit *fee = child<QLineEdit>(d, "feeField");
        fee->setFocus();
        QTest::keyClick(fee, Qt::Key_Return);
        QVERIFY(d->isSaving());
        QVERIFY(!child<QPushButton>(d, "saveButton")->isEnabled());
        QVERIFY(child<QPushButton>(d, "saveButton")->text().isEmpty());
        // Return and the keypad's Enter are different keys in Qt, so both are tried while the
        // first request is still under way.
        QTest::keyClick(fee, Qt::Key_Return);
        QTest::keyClick(fee, Qt::Key_Enter);
        QTRY_VERIFY(result.isFinished());
        QCOMPARE(changes(desk->backend).size(), 1);
    }
};

// Supplies main with the application object that widgets need. The moc include below belongs to
// it: a Q_OBJECT class declared in a source file needs its generated code in the same unit.
QTEST_MAIN(TestDoctorsForm)
#include "test_doctors_form.moc"
