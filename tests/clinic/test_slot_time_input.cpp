/*
 * Checks clock-time entry at two levels: the plain text functions of TimeText, and a real
 * TimeInputField driven by key and mouse events. A function ending in _data fills a table, and
 * QtTest runs its namesake once per row, so the two must agree on column names and types. The
 * digits stay on screen as typed; AM or PM changes the 24-hour value, not the shown text. The text
 * tables need no window, while the field must be shown first because focus and label visibility
 * depend on it.
 */
#include "doctors/time_input_field.h"
#include "doctors/time_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTest>

// Lets the data table carry the optional in its "problem" column, where an empty value means that
// no message is expected.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestSlotTimeInput : public QObject
{
    Q_OBJECT

private slots:
    // The cursor is counted in the typed text and must land behind the same digit once the text is
    // rebuilt, with the colon counted in.
    void reformat_putsTheColonBeforeTheThirdDigit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("newCursor");
        QTest::newRow("four digits") << "0930" << 4 << "09:30" << 5;
        QTest::newRow("three digits") << "093" << 3 << "09:3" << 4;
        // The first two digits are taken as the hour without guessing 9:30, so the bad hour 93 is
        // left for validation to report.
        QTest::newRow("a short hour stays two digits") << "930" << 3 << "93:0" << 4;
        QTest::newRow("two digits") << "09" << 2 << "09" << 2;
        QTest::newRow("colon alone stays") << ":" << 1 << ":" << 1;
        QTest::newRow("letters dropped") << "0a9:3b0" << 7 << "09:30" << 5;
        // This is what remains after the colon of "09:30" is deleted. Cursor 2 becomes 3, past the
        // restored colon; with just "09" there is no colon to pass and it stays 2.
        QTest::newRow("backspace over the colon") << "0930" << 2 << "09:30" << 3;
        QTest::newRow("cursor at the first digit stays") << "0930" << 1 << "09:30" << 1;
        // Four digits are the limit, and the cursor is pulled back from 6 to 5, the end of the
        // shortened text.
        QTest::newRow("a sixth character is cut") << "09:301" << 6 << "09:30" << 5;
        QTest::newRow("empty") << "" << 0 << "" << 0;
    }
    void reformat_putsTheColonBeforeTheThirdDigit()
    {
        QFETCH(QString, typed);
        QFETCH(int, cursor);
        const TimeText::Edit edit = TimeText::reformat(typed, cursor);
        QTEST(edit.text, "text");
        QTEST(edit.cursor, "newCursor");
    }

    // PM adds 12 to hours below 12 (9 becomes 21) and leaves 12 and above alone. AM takes 12 off
    // hours from 12 up, so 17 becomes 5 and 12 becomes 0.
    void to24Hour_convertsEveryTimeAndPads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pm");
        QTest::addColumn<QString>("result");
        QTest::newRow("09:30 AM") << "09:30" << false << "09:30";
        QTest::newRow("09:30 PM") << "09:30" << true << "21:30";
        QTest::newRow("17:30 PM") << "17:30" << true << "17:30";
        QTest::newRow("17:30 AM") << "17:30" << false << "05:30";
        QTest::newRow("12:00 PM") << "12:00" << true << "12:00";
        QTest::newRow("12:00 AM") << "12:00" << false << "00:00";
        QTest::newRow("00:15 AM") << "00:15" << false << "00:15";
        // Short texts are converted too, never sent as typed.
        QTest::newRow("9:03 PM") << "9:03" << true << "21:03";
        QTest::newRow("9:03 AM") << "9:03" << false << "09:03";
        // A single minute digit is padded on the left: "09:3" means minute 3, not 30.
        QTest::newRow("09:3 AM") << "09:3" << false << "09:03";
        // Without a colon there is no hour to split off, so the text comes back unchanged.
        QTest::newRow("no colon") << "0930" << false << "0930";
    }
    void to24Hour_convertsEveryTimeAndPads()
    {
        QFETCH(QString, text);
        QFETCH(bool, pm);
        QTEST(TimeText::to24Hour(text, pm), "result");
    }

    /// Typed by keys into the real field, the toggle pressed where asked.
    void field_typedTimes_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("pm");
        QTest::addColumn<std::optional<QString>>("problem");
        QTest::addColumn<QString>("sent");
        const std::optional<QString> ok;
        QTest::newRow("0930 is AM") << "0930"
                                    << ""
                                    << "09:30" << false << ok << "09:30";
        // No button is pressed here: an hour of 17 turns the toggle to PM by itself.
        QTest::newRow("1700 follows PM") << "1700"
                                         << ""
                                         << "17:00" << true << ok << "17:00";
        QTest::newRow("09:30 pressed PM") << "0930"
                                          << "PM"
                                          << "09:30" << true << ok << "21:30";
        QTest::newRow("12:00 pressed AM") << "1200"
                                          << "AM"
                                          << "12:00" << false << ok << "00:00";
        // A press made after typing wins over the half of the day that the hour implied. The field
        // still shows 17:30 but yields 05:30.
        QTest::newRow("17:30 pressed AM") << "1730"
                                          << "AM"
                                          << "17:30" << false << ok << "05:30";
        QTest::newRow("930") << "930"
                             << ""
                             << "93:0" << true << std::optional<QString>("Hour must be 0-23") << "";
        QTest::newRow("2460") << "2460"
                              << ""
                              << "24:60" << true << std::optional<QString>("Hour must be 0-23") << "";
        QTest::newRow("1260") << "1260"
                              << ""
                              << "12:60" << true << std::optional<QString>("Minute must be 0-59") << "";
        QTest::newRow("093 is minute 3") << "093"
                                         << ""
                                         << "09:3" << false << ok << "09:03";
        QTest::newRow("colon alone") << ":"
                                     << ""
                                     << ":" << false << std::optional<QString>("Invalid time") << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "" << false << std::optional<QString>("Required") << "";
        QTest::newRow("letters never pass") << "ab"
                                            << ""
                                            << "" << false << std::optional<QString>("Required") << "";
    }
    void field_typedTimes()
    {
        // QTEST fetches its expected value by column name, so "shown", "pm" and "sent" need no
        // QFETCH of their own.
        QFETCH(QString, keys);
        QFETCH(QString, press);
        QFETCH(std::optional<QString>, problem);
        TimeInputField field(QStringLiteral("Start Time"), QStringLiteral("09:00"));
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QLineEdit *edit = field.lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, keys);
        if (!press.isEmpty())
            QTest::mouseClick(
                field.findChild<QToolButton *>(press == QLatin1String("PM") ? "pmButton" : "amButton"), Qt::LeftButton);
        QTEST(edit->text(), "shown");
        QTEST(field.isPm(), "pm");
        QTEST(field.findChild<QToolButton *>("pmButton")->isChecked(), "pm");
        // Validation has to run before the label is looked at, since the label is expected to show
        // exactly when validate() returns false.
        QCOMPARE(field.validate(), !problem.has_value());
        auto *label = field.findChild<QLabel *>("timeProblem");
        QCOMPARE(label->isVisible(), problem.has_value());
        // For a rejected time only the message is compared; the "sent" column is left empty in
        // those rows and is not read.
        if (problem)
            QCOMPARE(label->text(), *problem);
        else
            QTEST(field.time24(), "sent");
    }

    void field_backspaceOverTheColonRestoresIt()
    {
        TimeInputField field(QStringLiteral("Start Time"), QStringLiteral("09:00"));
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QLineEdit *edit = field.lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("0930"));
        // Typing left the cursor at 5. Position 3 is just behind the colon, so Backspace removes
        // the colon and no digit, and the field must put both colon and cursor back.
        edit->setCursorPosition(3);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("09:30"));
        QCOMPARE(edit->cursorPosition(), 3);
    }
};

QTEST_MAIN(TestSlotTimeInput)
#include "test_slot_time_input.moc"
