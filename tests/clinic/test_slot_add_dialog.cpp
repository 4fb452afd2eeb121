/*
 * Drives the dialog that adds a doctor's slots with real key and mouse events, and checks the JSON
 * it sends, the messages it shows and the answer its future gives. Each test sets a reply if it
 * needs one, opens the dialog through open(), fills the two time fields with type(), then submits
 * by button or Return. Much of the checking is about how typed digits and the AM/PM toggle combine
 * into a 24-hour time. The clock is fixed in init() before a dialog opens, because the default
 * date and the allowed range depend on it.
 */
#include "doctors/add_slots_dialog.h"
#include "doctors/time_input_field.h"
#include "doctors_test_support.h"
#include "tab_walk.h"

#include <QComboBox>
#include <QDateEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using Reply = FakeBackend::Reply;

namespace
{

const QString kPath = QStringLiteral("/add_slots.php");

// The id 4 comes back in the request body and the name in the window title, so changing either
// here changes what the tests expect.
DoctorModel mehta()
{
    return DoctorModel::fromJson(doctorJson(4, QStringLiteral("Mehta"), QStringLiteral("Cardiologist")));
}

} // namespace

class TestSlotAddDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<ClinicDesk> desk;

    // Hands back the dialog and passes the future out through the parameter, since tests need
    // both: the dialog to act on and the future to see how it ended. QVERIFY cannot be used in a
    // function that returns a value, so a dialog that does not appear ends the whole run through
    // qFatal().
    AddSlotsDialog *open(Future<bool> &result)
    {
        result = showAddSlotsDialog(&desk->window, mehta());
        auto *d = waitForDialog<AddSlotsDialog>("addSlotsDialog");
        if (!d)
            qFatal("dialog not shown");
        return d;
    }
    // Sends key by key, so the field's own formatting and AM/PM logic run as they would for a
    // clerk: 0930 becomes 09:30. It does not clear the field first; typing into a filled one needs
    // backspaces before it.
    static void type(AddSlotsDialog *d, const char *field, const QString &keys)
    {
        QLineEdit *edit = child<TimeInputField>(d, field)->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, keys);
    }

private slots:
    void init()
    {
        desk = std::make_unique<ClinicDesk>();
        // A Friday: the date field shows it without leading zeros.
        desk->env.clock.current = QDateTime(QDate(2025, 3, 7), QTime(8, 15));
    }
    void cleanup() { desk.reset(); }

    void create_sendsTheDayTheLengthAnd24HourTimes()
    {
        desk->backend.on("POST", kPath, Reply::json(QByteArray(R"({"success":true,"message":"Created 45 slots"})")));
        Future<bool> result;
        AddSlotsDialog *d = open(result);
        QCOMPARE(d->windowTitle(), QStringLiteral("Add Slots \u2014 Dr. Mehta"));
        QDateEdit *date = child<QDateEdit>(d, "slotDate");
        QCOMPARE(date->text(), QStringLiteral("7/3/2025"));
        QCOMPARE(date->minimumDate(), QDate(2025, 3, 7));
        // Sixty days after the fixed date: 24 days to the end of March, 30 in April and 6 in May.
        QCOMPARE(date->maximumDate(), QDate(2025, 5, 6));
        QComboBox *duration = child<QComboBox>(d, "slotDuration");
        QCOMPARE(duration->currentText(), QStringLiteral("5 minutes"));
        duration->setFocus();
        // End jumps to the last entry of the list, so this also pins 30 minutes as the last
        // choice.
        QTest::keyClick(duration, Qt::Key_End);
        QCOMPARE(duration->currentText(), QStringLiteral("30 minutes"));

        type(d, "startTime", QStringLiteral("0930"));
        type(d, "endTime", QStringLiteral("1700"));
        // Nobody pressed a toggle here: the typed hour alone sets it, 09 to AM and 17 to PM.
        QVERIFY(!child<TimeInputField>(d, "startTime")->isPm());
        QVERIFY(child<TimeInputField>(d, "endTime")->isPm());
        // Return in the end field submits the dialog without the create button.
        QTest::keyClick(child<TimeInputField>(d, "endTime")->lineEdit(), Qt::Key_Return);
        QVERIFY(desk->backend.waitForRequestsTo(kPath, 1));
        // Compared as raw bytes, so the order of the keys and their types count too: the length is
        // a number, and the date is sent in ISO form although the field shows 7/3/2025.
        QCOMPARE(desk->backend.requestsTo(kPath).first().body,
            QByteArray(R"({"pharmacy_id":12,"doctor_id":4,"slot_date":"2025-03-07","slot_duration":30,)"
                       R"("start_time":"09:30","end_time":"17:00"})"));
        QTRY_VERIFY(result.isFinished());
        QCOMPARE(result.value(), true);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Slots created successfully!")));
    }

    /// Tab follows the screen and reaches every control (each AM/PM toggle
    /// one stop, its arrows between the two), so a clerk sets a 1:30 PM
    /// start and a midnight end by keys alone.
    void byKeys_everyControlInScreenOrder_aPmStartAndAMidnightEnd()
    {
        desk->backend.on("POST", kPath, Reply::json(QByteArray(R"({"success":true})")));
        Future<bool> result;
        AddSlotsDialog *d = open(result);
        // The walk starts at the date and lists the stops after it, so the date itself comes last,
        // when Tab has gone full circle.
        const TabWalk::Result walk = TabWalk::walk(child<QDateEdit>(d, "slotDate"));
        QVERIFY2(walk.ok(), qPrintable(walk.report()));
        // The names repeat because start and end are two fields of the same type, each with one
        // stop for the text and one for the toggle. No pmButton is listed, since Tab must not stop
        // there.
        QCOMPARE(walk.order.join(u' '),
            QStringList({ "slotDuration", "timeText", "amButton", "timeText", "amButton", "cancelButton", "createButton",
                "slotDate" }).join(u' '));

        // Date → Duration → Start: the digits land in the start, not the duration.
        QWidget *at = child<QDateEdit>(d, "slotDate");
        // Sends the key to the current widget and then follows the focus, so each later step lands
        // wherever the real tab order leads. A wrong order would put the digits in the wrong
        // control.
        auto press = [&at](int key) {
            QTest::keyClick(at, Qt::Key(key));
            at = QApplication::focusWidget();
        };
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QTest::keyClicks(at, QStringLiteral("0130"));
        press(Qt::Key_Tab); // the toggle, at AM
        QCOMPARE(at->objectName(), QStringLiteral("amButton"));
        // The arrow moves to the other half and Space then chooses it, so the toggle takes two
        // keys.
        press(Qt::Key_Right); // PM
        press(Qt::Key_Space);
        QVERIFY(child<TimeInputField>(d, "startTime")->isPm());
        press(Qt::Key_Tab); // End
        // 1200 reads as noon at first, which is why the toggle stands at PM and has to be moved to
        // AM for midnight.
        QTest::keyClicks(at, QStringLiteral("1200"));
        press(Qt::Key_Tab); // the toggle, at PM since 12 was typed
        QVERIFY(child<TimeInputField>(d, "endTime")->isPm());
        press(Qt::Key_Left); // AM: twelve at night
        press(Qt::Key_Space);
        QVERIFY(!child<TimeInputField>(d, "endTime")->isPm());
        // Still the default, so none of the typed digits reached the duration list.
        QCOMPARE(child<QComboBox>(d, "slotDuration")->currentText(), QStringLiteral("5 minutes"));
        QTest::keyClick(child<TimeInputField>(d, "endTime")->lineEdit(), Qt::Key_Return);
        QVERIFY(desk->backend.waitForRequestsTo(kPath, 1));
        const QJsonObject sent = QJsonDocument::fromJson(desk->backend.requestsTo(kPath).first().body).object();
        // 01:30 with PM is 1 + 12 = 13, so 13:30. Twelve at night as an end is sent as 24:00, not
        // 00:00, which keeps it after the start.
        QCOMPARE(sent.value("start_time").toString(), QStringLiteral("13:30"));
        QCOMPARE(sent.value("end_time").toString(), QStringLiteral("24:00"));
    }

    /// Nothing is sent while a time is wrong or the end is not after the start.
    void refusedBeforeSending_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty start") << ""
                                     << "1700"
                                     << "startTime"
                                     << "Required";
        // Digits fill from the left, so 930 is read as hour 93 and not as half past nine.
        QTest::newRow("hour 93") << "930"
                                 << "1700"
                                 << "startTime"
                                 << "Hour must be 0-23";
        // Hour 12 is valid here; the 60 that follows it is what gets refused.
        QTest::newRow("minute 60") << "0900"
                                   << "1260"
                                   << "endTime"
                                   << "Minute must be 0-59";
        // Equal times are refused as well: the end has to be strictly later, and the message
        // appears at the end field.
        QTest::newRow("end equals start") << "0930"
                                          << "0930"
                                          << "endTime"
                                          << "End time must be after the start time";
        QTest::newRow("end before start") << "1700"
                                          << "0930"
                                          << "endTime"
                                          << "End time must be after the start time";
    }
    void refusedBeforeSending()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, field);
        Future<bool> result;
        AddSlotsDialog *d = open(result);
        type(d, "startTime", start);
        type(d, "endTime", end);
        QTest::mouseClick(child<QPushButton>(d, "createButton"), Qt::LeftButton);
        // Both time fields contain a label with this name, so the search starts from the field of
        // the row. The temporary from toLatin1() lives until the end of the statement, long enough
        // for the look-up.
        auto *problem = child<TimeInputField>(d, field.toLatin1().constData())->findChild<QLabel *>("timeProblem");
        QVERIFY(problem->isVisible());
        // QTEST compares with the message column of the current row, so that column needs no
        // QFETCH.
        QTEST(problem->text(), "message");
        // Gives a request sent by mistake time to arrive; without the wait the check for an empty
        // list could pass too early.
        QTest::qWait(200);
        QVERIFY(desk->backend.requestsTo(kPath).isEmpty());
        QVERIFY(d->isVisible());
    }

    void pmPressedAfterTyping_isSentIn24Hours()
    {
        desk->backend.on("POST", kPath, Reply::json(QByteArray(R"({"success":true})")));
        Future<bool> result;
        AddSlotsDialog *d = open(result);
        type(d, "startTime", QStringLiteral("0530"));
        QTest::mouseClick(child<TimeInputField>(d, "startTime")->findChild<QToolButton *>("pmButton"), Qt::LeftButton);
        type(d, "endTime", QStringLiteral("0903"));
        QTest::mouseClick(child<TimeInputField>(d, "endTime")->findChild<QToolButton *>("pmButton"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(d, "createButton"), Qt::LeftButton);
        QVERIFY(desk->backend.waitForRequestsTo(kPath, 1));
        const QJsonObject body = desk->backend.requestsTo(kPath).first().json();
        // PM adds twelve to the typed hour: 05:30 becomes 17:30, and 09:03 below becomes 21:03.
        QCOMPARE(body.value("start_time").toString(), QStringLiteral("17:30"));
        QCOMPARE(body.value("end_time").toString(), QStringLiteral("21:03"));
        QTRY_VERIFY(result.isFinished());
    }

    void minutesEditedAfterPm_staySentAsTyped_andMidnightEndsTheShift()
    {
        desk->backend.on("POST", kPath, Reply::json(QByteArray(R"({"success":true})")));
        Future<bool> result;
        AddSlotsDialog *d = open(result);
        auto *start = child<TimeInputField>(d, "startTime");
        auto *end = child<TimeInputField>(d, "endTime");
        // Empty fields agree with their hints: 09:00 in the morning, 17:00 in the afternoon.
        QVERIFY(!start->isPm());
        QVERIFY(end->isPm());

        type(d, "startTime", QStringLiteral("0100"));
        QVERIFY(!start->isPm());
        QTest::mouseClick(start->findChild<QToolButton *>("pmButton"), Qt::LeftButton);
        // Two backspaces take away only the minutes of 01:00. The hour stays 01, so the chosen PM
        // must stay too.
        QTest::keyClick(start->lineEdit(), Qt::Key_Backspace);
        QTest::keyClick(start->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(start->lineEdit(), QStringLiteral("30"));
        QCOMPARE(start->text(), QStringLiteral("01:30"));
        QVERIFY2(start->isPm(), "editing the minutes kept the half of the day the clerk chose");

        type(d, "endTime", QStringLiteral("1200"));
        // Turns the typed noon into midnight. It is sent as 24:00 and so passes the check against
        // the 13:30 start.
        QTest::mouseClick(end->findChild<QToolButton *>("amButton"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(d, "createButton"), Qt::LeftButton);
        QVERIFY(desk->backend.waitForRequestsTo(kPath, 1));
        const QJsonObject body = desk->backend.requestsTo(kPath).first().json();
        QCOMPARE(body.value("start_time").toString(), QStringLiteral("13:30"));
        QCOMPARE(body.value("end_time").toString(), QStringLiteral("24:00"));
        QTRY_VERIFY(result.isFinished());
    }

    void halfOfTheDay_movesWithTheHourOnly_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<QString>("then");
        QTest::addColumn<bool>("pm");
        // Five backspaces clear all of 09:00, the colon included, so the next digits form a new
        // hour. With no toggle pressed, 14 moves the field to PM.
        QTest::newRow("a new morning hour follows before any press") << "0900" << "" << 5 << "1400" << true;
        // 10 can be morning or evening, so the earlier press decides. In the next two rows 15 and
        // 00 fit only one half of the day and override the press.
        QTest::newRow("a pressed PM stays for an hour that reads both ways") << "0900" << "pm" << 5 << "1000" << true;
        QTest::newRow("a pressed AM gives way to 13 to 23") << "0900" << "am" << 5 << "1500" << true;
        QTest::newRow("a pressed PM gives way to 00") << "0900" << "pm" << 5 << "0015" << false;
        // Only the last minute digit is replaced, so the pressed AM holds although the hour was
        // first typed as 15.
        QTest::newRow("minutes edited after AM pressed") << "1500" << "am" << 1 << "5" << false;
    }
    void halfOfTheDay_movesWithTheHourOnly()
    {
        QFETCH(QString, first);
        QFETCH(QString, pressed);
        QFETCH(int, backspaces);
        QFETCH(QString, then);
        Future<bool> result;
        AddSlotsDialog *d = open(result);
        auto *field = child<TimeInputField>(d, "startTime");
        type(d, "startTime", first);
        if (!pressed.isEmpty())
            QTest::mouseClick(field->findChild<QToolButton *>(pressed == "pm" ? "pmButton" : "amButton"),
                              Qt::LeftButton);
        for (int i = 0; i < backspaces; ++i)
            QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(field->lineEdit(), then);
        QTEST(field->isPm(), "pm");
    }

    void refusalOrFailure_showsItsMessageAndStaysOpen_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::newRow("success false") << QByteArray(R"({"success":false,"message":"Slots overlap"})") << 200
                                       << "Failed to create slots: Slots overlap";
        // Without a message from the server, the dialog puts its own text after the prefix.
        QTest::newRow("success false, no message")
            << QByteArray(R"({"success":false})") << 200 << "Failed to create slots: Failed to add slots";
        // An error status is treated like a refusal here: the server's message is still shown.
        QTest::newRow("server error") << QByteArray(R"({"message":"Doctor not found"})") << 404
                                      << "Failed to create slots: Doctor not found";
    }
    void refusalOrFailure_showsItsMessageAndStaysOpen()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        desk->backend.on("POST", kPath, Reply::json(answer, status));
        Future<bool> result;
        AddSlotsDialog *d = open(result);
        type(d, "startTime", QStringLiteral("1000"));
        type(d, "endTime", QStringLiteral("1100"));
        QTest::mouseClick(child<QPushButton>(d, "createButton"), Qt::LeftButton);
        // Checked straight after the click with no wait, so the dialog must enter its submitting
        // state within the click itself. That also closes the gap for a second press or a cancel.
        QVERIFY(d->isSubmitting());
        QVERIFY(!child<QPushButton>(d, "cancelButton")->isEnabled());
        QFETCH(QString, toast);
        QTRY_VERIFY(toastTexts().contains(toast));
        QVERIFY(d->isVisible());
        QVERIFY(!d->isSubmitting());
        QVERIFY(child<QPushButton>(d, "createButton")->isEnabled());
        // The typed times survive the failure, so the clerk can correct them and try again.
        QCOMPARE(child<TimeInputField>(d, "startTime")->text(), QStringLiteral("10:00"));
        // The future stays open as long as the dialog does; finishing it now would tell the caller
        // that the matter was settled.
        QVERIFY(!result.isFinished());
        QVERIFY(!toastTexts().contains(QStringLiteral("Slots created successfully!")));
    }

    void cancel_answersFalseAndSendsNothing()
    {
        Future<bool> result;
        AddSlotsDialog *d = open(result);
        QTest::mouseClick(child<QPushButton>(d, "cancelButton"), Qt::LeftButton);
        // Cancelling must finish the future with false rather than leave it pending, or a caller
        // waiting for the answer would never go on.
        QTRY_VERIFY(result.isFinished());
        QCOMPARE(result.value(), false);
        QVERIFY(desk->backend.requestsTo(kPath).isEmpty());
    }
};

QTEST_MAIN(TestSlotAddDialog)
#include "test_slot_add_dialog.moc"
