/*
 * Checks the booking rules that need no window and no backend: payment limits, reading of times
 * and dates, the missing field of a draft, choosing a patient, the answer to a bulk move, and the
 * texts of rows and amounts. Most cases are table rows that pair an input, often raw JSON, with
 * the expected result. The test function runs the row through the rule and brings the outcome to a
 * plain form that can be compared: an empty string for no problem, "none" or -1 for no result. The
 * message texts are part of what is checked, so rewording one in the program means changing it
 * here.
 */
#include "bookings/booking_calendar.h"
#include "bookings/booking_draft.h"
#include "bookings/booking_row_text.h"
#include "bookings/bulk_move_answer.h"
#include "bookings/bulk_row.h"
#include "bookings/patient_auto_pick.h"
#include "bookings/payment_rules.h"
#include "bookings/reschedule_input.h"

#include "booking_model.h"
#include "booking_share.h"
#include "doctor_model.h"
#include "formats.h"
#include "money_input.h"
#include "patients/patient_history_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace
{

// Text that is not valid JSON gives an empty object and no error, so a typing slip in a table row
// shows up as a failed comparison further on.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Dereferences without a check, so the row must be one that fromJson accepts. A booking_id is not
// needed for that: the rows of rowTexts_data() have none.
BookingModel bookingOf(const char *json)
{
    return *BookingModel::fromJson(parse(json));
}

// Keeps the order of the array, which matters because autoPickPatient() answers with a position in
// this list.
QList<PatientModel> patients(const char *jsonArray)
{
    QList<PatientModel> out;
    for (const QJsonValue &v : QJsonDocument::fromJson(QByteArray(jsonArray)).array())
        out.append(*PatientModel::fromJson(v.toObject()));
    return out;
}

} // namespace

// Has no members, so the tests share nothing. Qt Test pairs a function with the one of the same
// name ending in _data and runs it once for each row.
class TestBookingRules : public QObject
{
    Q_OBJECT

private slots:
    // The columns are the typed text, the fee, the chosen status and the complaint expected; an
    // empty complaint means that the payment is accepted.
    void paymentRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("fee");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");

        // An empty field is not taken as zero: even a pending payment, which needs exactly 0, is
        // refused until the 0 is typed.
        QTest::newRow("empty") << "" << 500.0 << "pending"
                               << "Enter 0 or more";
        QTest::newRow("negative") << "-100" << 500.0 << "partial"
                                  << "Enter 0 or more";
        // Number parsers commonly accept "nan" and "inf" as values. A comparison with NaN is
        // false, so it would slip past plain limit checks and has to be refused as unreadable.
        QTest::newRow("nan") << "nan" << 500.0 << "paid"
                             << "Enter 0 or more";
        QTest::newRow("inf") << "inf" << 0.0 << "paid"
                             << "Enter 0 or more";
        QTest::newRow("letters") << "12a" << 500.0 << "partial"
                                 << "Enter 0 or more";
        // The upper limit is tested ahead of the status: 501 on a fee of 500 is reported as too
        // much, although the status is paid.
        QTest::newRow("above fee") << "501" << 500.0 << "paid"
                                   << "Cannot exceed fee ₹500";
        QTest::newRow("paid below fee") << "400" << 500.0 << "paid"
                                        << "Paid status needs full fee ₹500";
        QTest::newRow("pending with money") << "10" << 500.0 << "pending"
                                            << "Pending means ₹0 — use Partial/Paid";
        QTest::newRow("partial full fee") << "500" << 500.0 << "partial"
                                          << "Partial needs an amount between ₹1 and full fee";
        // Partial excludes both ends: 0 and the full 500 get the same message, while 250 passes.
        QTest::newRow("partial zero") << "0" << 500.0 << "partial"
                                      << "Partial needs an amount between ₹1 and full fee";
        QTest::newRow("pending zero") << "0" << 500.0 << "pending"
                                      << "";
        QTest::newRow("partial half") << "250" << 500.0 << "partial"
                                      << "";
        QTest::newRow("fraction fee saved unchanged") << "350.50" << 350.5 << "paid"
                                                      << "";
        // The comparison goes down to the paisa: 350.49 is short of 350.50 and 350.51 is over it,
        // so just the exact fee counts as paid.
        QTest::newRow("fraction fee a paisa short") << "350.49" << 350.5 << "paid"
                                                    << "Paid status needs full fee ₹350.50";
        QTest::newRow("fraction above fee") << "350.51" << 350.5 << "paid"
                                            << "Cannot exceed fee ₹350.50";
        // Guards against a limit rounded to whole rupees, under which 351 would be accepted for a
        // fee of 350.50.
        QTest::newRow("the fee rounded up is above it") << "351" << 350.5 << "paid"
                                                        << "Cannot exceed fee ₹350.50";
        // The comma is read as grouping, giving 1000.5, which is half a rupee over the fee. If it
        // were not understood, the message would be "Enter 0 or more" instead.
        QTest::newRow("grouped fee") << "1,000.5" << 1000.0 << "paid"
                                     << "Cannot exceed fee ₹1,000";
        // A fee of 0 sets no upper limit, so 900 is accepted as paid. Partial still needs more
        // than 0, as the next row shows.
        QTest::newRow("no fee paid any") << "900" << 0.0 << "paid"
                                         << "";
        QTest::newRow("no fee partial zero") << "0" << 0.0 << "partial"
                                             << "Partial needs an amount between ₹1 and full fee";
    }
    void paymentRules()
    {
        QFETCH(QString, typed);
        QFETCH(double, fee);
        QFETCH(QString, status);
        QFETCH(QString, message);
        // The value of an unreadable text is passed on as it is, without a test here: turning it
        // into a message is the job of check().
        const auto problem = PaymentRules::check(MoneyInput::read(typed).value, fee, status);
        QCOMPARE(problem.value_or(QString()), message);
    }

    // The text "none" in the second column stands for input that parseTime() must refuse.
    void rescheduleTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("time");

        QTest::newRow("seconds") << "09:30:00"
                                 << "09:30";
        QTest::newRow("four characters") << "9:05"
                                         << "09:05";
        QTest::newRow("am") << "9:30 AM"
                            << "09:30";
        QTest::newRow("pm without blank") << "1:05pm"
                                          << "13:05";
        // Twelve is the special hour of the 12-hour clock: 12:15 am becomes 00:15, while 12:15 PM
        // stays 12:15 and does not become 24:15.
        QTest::newRow("midnight") << "12:15 am"
                                  << "00:15";
        QTest::newRow("noon") << "12:15 PM"
                              << "12:15";
        QTest::newRow("hour only") << "9"
                                   << "none";
        QTest::newRow("out of range") << "25:00"
                                      << "none";
        // An hour above 12 together with a suffix is refused as a contradiction, not read as
        // 13:00.
        QTest::newRow("thirteen pm") << "13:00 PM"
                                     << "none";
        QTest::newRow("letters") << "x:30"
                                 << "none";
        QTest::newRow("empty") << ""
                               << "none";
    }
    void rescheduleTime()
    {
        QFETCH(QString, text);
        QFETCH(QString, time);
        const auto parsed = RescheduleInput::parseTime(text);
        QCOMPARE(parsed ? parsed->toString(QStringLiteral("HH:mm")) : QStringLiteral("none"), time);
        // A time that was read is also written back, in the form the server gets: "1:05pm" is read
        // as 13:05 and written as "13:05:00".
        if (parsed)
            QCOMPARE(RescheduleInput::timeText(*parsed), time + QStringLiteral(":00"));
    }

    // A date that cannot be read falls back to the day passed in as today, so the rows with bad
    // text expect that day and not an invalid date.
    void rescheduleDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        // Has to be the same day that rescheduleDate() passes to parseDate(), or the fallback rows
        // fail. A fixed day keeps the table independent of the clock.
        const QDate today(2026, 12, 16);
        QTest::newRow("iso") << "2025-03-04" << QDate(2025, 3, 4);
        QTest::newRow("no leading zeros") << "2025-3-4" << QDate(2025, 3, 4);
        // The part from the T on is ignored, so a full timestamp gives its day.
        QTest::newRow("date-time") << "2025-03-04T10:30:00" << QDate(2025, 3, 4);
        // Day and month cannot be told apart in this form, so it is not guessed at: the fallback
        // is used and neither 4 March nor 3 April.
        QTest::newRow("slashes") << "04/03/2025" << today;
        // An impossible day must not roll over into 2 March; it counts as unreadable.
        QTest::newRow("impossible day") << "2025-02-30" << today;
        QTest::newRow("empty") << "" << today;
    }
    void rescheduleDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(RescheduleInput::parseDate(text, QDate(2026, 12, 16)), date);
    }

    void calendarWindowAndChipText()
    {
        // Half an hour before midnight, to show that the window goes by calendar days: today is
        // still inside, however late it is.
        const QDateTime now(QDate(2026, 12, 16), QTime(23, 30));
        const BookingCalendar::Window w = BookingCalendar::window(now);
        QVERIFY(w.contains(QDate(2026, 12, 16)));
        QVERIFY(!w.contains(QDate(2026, 12, 15)));
        // Both ends belong to the window, so it runs from today to today plus 60, which makes 61
        // days.
        QVERIFY(w.contains(QDate(2026, 12, 16).addDays(60)));
        QVERIFY(!w.contains(QDate(2026, 12, 16).addDays(61)));
        QCOMPARE(BookingCalendar::chipText(QStringLiteral("2025-03-05")), QStringLiteral("Wed 05 Mar"));
        // Text that is not a date is shown as it came, without a weekday but with the blank that
        // separates the two parts.
        QCOMPARE(BookingCalendar::chipText(QStringLiteral("soon")), QStringLiteral(" soon"));
    }

    // The three flags say which parts of the draft are filled in, and an empty problem means that
    // the draft is complete. The first row lacks everything and must still name just the doctor.
    void draftProblem_firstMissingInTheFormsOrder_data()
    {
        QTest::addColumn<bool>("doctor");
        QTest::addColumn<bool>("slot");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no doctor, nothing else either") << false << false << false << ""
                                                        << ""
                                                        << "Please select a doctor";
        QTest::newRow("no slot") << true << false << true << ""
                                 << ""
                                 << "Please select a time slot";
        QTest::newRow("new patient without a name") << true << true << false << "9876543210"
                                                    << ""
                                                    << "Please enter patient name";
        QTest::newRow("new patient without a number") << true << true << false << ""
                                                      << "Asha"
                                                      << "Please enter mobile number";
        // A number needs 10 to 15 digits. The rows with 9 and 16 lie just outside and are refused,
        // those with 10 and 15 just inside and pass.
        QTest::newRow("nine digits") << true << true << false << "987654321"
                                     << "Asha"
                                     << "Enter a valid mobile number";
        QTest::newRow("sixteen digits") << true << true << false << "9876543210123456"
                                        << "Asha"
                                        << "Enter a valid mobile number";
        // Digits alone are counted: "+98765 43210" has 12 characters but 10 digits, so it passes.
        QTest::newRow("ten digits among blanks and signs") << true << true << false << "+98765 43210"
                                                           << "Asha"
                                                           << "";
        QTest::newRow("fifteen digits") << true << true << false << "987654321012345"
                                        << "Asha"
                                        << "";
        // Name and number are demanded for a new patient alone. With a picked one both fields may
        // stay empty.
        QTest::newRow("a picked patient needs no name or number") << true << true << true << ""
                                                                  << ""
                                                                  << "";
    }
    void draftProblem_firstMissingInTheFormsOrder()
    {
        QFETCH(bool, doctor);
        QFETCH(bool, slot);
        QFETCH(bool, picked);
        QFETCH(QString, mobile);
        QFETCH(QString, name);
        QFETCH(QString, problem);
        // A fresh draft has no doctor, slot or patient, so a flag that is false simply leaves its
        // part unset.
        BookingDraft draft;
        if (doctor)
            draft.doctor = DoctorModel::fromJson(parse(R"({"doctor_id":4,"doctor_name":"Mehta"})"));
        if (slot)
            draft.slot = SlotModel::fromJson(parse(R"({"slot_id":71,"start_time":"09:00:00","end_time":"09:15:00"})"));
        if (picked)
            draft.patient = patients(R"([{"patient_id":31,"patient_name":"Ramesh","mobile_number":"9876543210"}])")[0];
        draft.mobile = mobile;
        draft.name = name;
        QCOMPARE(draft.problem().value_or(QString()), problem);
    }

    // The last column is a position in the list, not a patient id, and -1 means that nobody is
    // picked.
    void autoPick_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("picked");

        // The adjacent literals join into one JSON array. Patients 1 and 2 share a number, the
        // second written with +91 and blanks, and patients 2 and 3 share a name, so neither field
        // is enough on its own.
        const QString family
            = QStringLiteral(R"([{"patient_id":1,"patient_name":"Ramesh Kumar","mobile_number":"9876543210"},)"
                             R"({"patient_id":2,"patient_name":"Sita Kumar","mobile_number":"+91 98765 43210"},)"
                             R"({"patient_id":3,"patient_name":"Sita Kumar","mobile_number":"9876500000"}])");
        // Position 1 is patient 2. To get there the country code and blanks of the stored number
        // must be seen past, and the name compared without regard to case or outer blanks.
        QTest::newRow("relative sharing the number") << family << "9876543210"
                                                     << " sita kumar " << 1;
        QTest::newRow("first of the name") << family << "919876543210"
                                           << "Ramesh Kumar" << 0;
        QTest::newRow("no name matches") << family << "9876543210"
                                         << "Gita" << -1;
        // Two patients have this number and no name decides between them, so none is picked. In
        // the next row the number belongs to one patient, who is taken without a name.
        QTest::newRow("several without a name") << family << "9876543210"
                                                << "" << -1;
        QTest::newRow("only one without a name") << family << "9876500000"
                                                 << "" << 2;
        // The name alone is not enough: two patients are called that, but neither has the number
        // searched for.
        QTest::newRow("name of another number") << family << "9876500001"
                                                << "Sita Kumar" << -1;
    }
    void autoPick()
    {
        QFETCH(QString, list);
        QFETCH(QString, search);
        QFETCH(QString, name);
        QFETCH(int, picked);
        // The temporary byte array lives until the end of this full expression, so the pointer
        // from constData() stays valid while patients() parses it.
        const auto index = autoPickPatient(patients(list.toUtf8().constData()), search, name);
        QCOMPARE(index ? int(*index) : -1, picked);
    }

    // Covers answers in tidy and untidy shapes. The outcome is stored as an int, so the column
    // needs no registered type for the enum.
    void bulkAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QList<int>>("failedIds");
        QTest::addColumn<QString>("summary");

        using O = BulkMoveAnswer::Outcome;
        QTest::newRow("partial")
            << R"({"success":true,"moved_ids":[11,12],"failed_ids":[{"booking_id":13,"reason":"Slot full"}]})"
            << int(O::partial) << QList<int> { 13 } << "2 moved, 1 skipped (#13: Slot full)";
        // An answer with skipped entries and nothing moved is an outcome of its own, although
        // success is true. The missing reason reads as "skipped".
        QTest::newRow("nothing moved") << R"({"success":true,"failed_ids":[{"booking_id":13}]})" << int(O::nothingMoved)
                                       << QList<int> { 13 } << "0 moved, 1 skipped (#13: skipped)";
        // Of the three entries, "11" is accepted as a number in text, while 0 and "x" are not
        // valid ids and are dropped: 1 moved.
        QTest::newRow("odd moved ids") << R"({"success":true,"moved_ids":["11",0,"x"]})" << int(O::moved)
                                       << QList<int> {} << "1 moved, 0 skipped ()";
        // A failed entry may be a bare id or an object. "14" and "15" are taken, the nested list
        // is dropped, and an empty reason is treated like a missing one.
        QTest::newRow("bare and odd failed entries")
            << R"({"success":true,"moved_ids":[5],"failed_ids":["14",[1],{"booking_id":"15","reason":""}]})"
            << int(O::partial) << QList<int> { 14, 15 } << "1 moved, 2 skipped (#14: skipped, #15: skipped)";
        QTest::newRow("failed_ids not a list") << R"({"success":true,"moved_ids":[5],"failed_ids":"none"})"
                                               << int(O::moved) << QList<int> {} << "1 moved, 0 skipped ()";
        // Success without lists counts as moved, although the summary can give no number but 0.
        // Without skipped entries there is nothing to hold against it.
        QTest::newRow("success without lists")
            << R"({"success":true})" << int(O::moved) << QList<int> {} << "0 moved, 0 skipped ()";
    }
    void bulkAnswer()
    {
        QFETCH(QString, answer);
        QFETCH(int, outcome);
        QFETCH(QList<int>, failedIds);
        QFETCH(QString, summary);
        const BulkMoveAnswer a = BulkMoveAnswer::fromJson(parse(answer.toUtf8().constData()));
        QVERIFY(a.success);
        QCOMPARE(int(a.outcome()), outcome);
        QCOMPARE(a.failedIds(), failedIds);
        QCOMPARE(a.summary(), summary);
    }

    void bulkRowText()
    {
        // The id comes as text and the phone as a number, the reverse of the usual types, and both
        // have to be read.
        const BulkRow row = BulkRow::fromJson(
            parse(R"({"booking_id":"12","patient_name":"Asha","patient_phone":98765,"booking_time":"09:30:00"})"));
        QCOMPARE(row.title(), QStringLiteral("Asha  •  #12"));
        // The missing status leaves its separator at the end, whereas an empty phone below takes
        // its separator with it. The seconds of 09:30:00 are cut, but a short "9:30" is not
        // padded.
        QCOMPARE(row.subtitle(), QStringLiteral("98765  •  09:30  •  "));
        const BulkRow bare = BulkRow::fromJson(
            parse(R"({"booking_id":3,"patient_phone":"","booking_time":"9:30","status":"pending"})"));
        QCOMPARE(bare.subtitle(), QStringLiteral("9:30  •  pending"));
    }

    /// One amount reads the same in every place the clinic shows it: the
    /// list row, the bound of a payment, the booking's question, the
    /// message sent to the patient and the patient's history.
    void anAmountReadsTheSameEverywhere_data()
    {
        QTest::addColumn<double>("fee");
        QTest::addColumn<QString>("shown");
        QTest::newRow("350.50") << 350.50 << "₹350.50";
        QTest::newRow("0.60") << 0.60 << "₹0.60";
        QTest::newRow("1000") << 1000.0 << "₹1,000";
        QTest::newRow("553846.85") << 553846.85 << "₹553,846.85";
    }
    void anAmountReadsTheSameEverywhere()
    {
        QFETCH(double, fee);
        QFETCH(QString, shown);
        QJsonObject json = parse(R"({"booking_id":7,"booking_date":"2025-03-05","booking_time":"10:00",
            "patient_name":"Asha","patient_phone":"9876500001","doctor_name":"Mehta","status":"confirmed"})");
        // The paid amount is 0, so what is due equals the fee and the same text can be expected in
        // both places.
        json.insert("consultation_fee", fee);
        json.insert("paid_amount", 0);
        const BookingModel b = *BookingModel::fromJson(json);
        QCOMPARE(BookingRowText::money(b).prefix(), QStringLiteral("Fee %1 • Paid ₹0 • ").arg(shown));
        QCOMPARE(BookingRowText::money(b).state(), QStringLiteral("Due ") + shown);
        QCOMPARE(BookingRowText::due(b).text, shown);
        // One paisa above the fee has to be refused. The result is dereferenced at once, so it
        // must hold a message.
        QCOMPARE(*PaymentRules::check(fee + 0.01, fee, QStringLiteral("paid")),
            QStringLiteral("Cannot exceed fee ") + shown);
        // A bound on the exact amount: the fee itself is never over it.
        QVERIFY(!PaymentRules::check(fee, fee, QStringLiteral("paid")));
        BookingDraft draft;
        draft.fee = fee;
        draft.status = QStringLiteral("pending");
        // arg() replaces both places marked %1, so the fee and the amount due are checked against
        // the same text.
        QVERIFY(draft.confirmText(QStringLiteral("Asha"), QStringLiteral("9876500001"))
                    .endsWith(QStringLiteral("Fee: %1 • Paid: ₹0 • Due: %1").arg(shown)));
        // The line break belongs to the check: without it "₹1,000" would also be found at the
        // start of "₹1,000.50".
        QVERIFY(buildBookingWhatsAppMessage(b, QStringLiteral("Shanti"), std::nullopt, false, QString(), QString())
                    .contains(QStringLiteral("Consultation Fee: ") + shown + u'\n'));
        PatientHistoryModel history;
        history.setBookings({ b });
        QCOMPARE(history.index(0, 0).data(PatientHistoryModel::FeeRole).toString(), shown);
        // The field fills again with the digits it shows, and reads back to the amount.
        QCOMPARE(QStringLiteral("₹") + MoneyInput::fieldText(fee), shown);
        // The field text contains grouping commas, as in "553,846.85", so read() has to accept
        // what fieldText() writes. QCOMPARE allows doubles a tiny relative difference.
        QCOMPARE(*MoneyInput::read(MoneyInput::fieldText(fee)).value, fee);
    }

    // The due column joins the amount with a word for its colour, so one comparison covers both
    // the text and the owing flag.
    void rowTexts_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("schedule");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("due");

        // Has each part of the schedule line. The rows after it have no slot number or code, and
        // those parts vanish together with their separators.
        QTest::newRow("half a rupee owed")
            << R"({"booking_date":"2025-03-05","booking_time":"09:30:00","slot_number":4,"booking_code":"BK-9","consultation_fee":500,"paid_amount":499.5})"
            << "05/03/2025 • 09:30 • Slot #4 • BK-9"
            << "Fee ₹500 • Paid ₹499.50 • Due ₹0.50"
            << "₹0.50 red";
        // The subtraction must give a clean 0.60, neither rounded to a whole rupee nor showing
        // binary remainders.
        QTest::newRow("paise of the fee owed: row, detail and Due List owe the same")
            << R"({"booking_date":"2025-03-05","booking_time":"10:00","consultation_fee":500.60,"paid_amount":500})"
            << "05/03/2025 • 10:00"
            << "Fee ₹500.60 • Paid ₹500 • Due ₹0.60"
            << "₹0.60 red";
        // The fee comes as text and the payment as a number. They still have to compare as equal,
        // or a settled booking would be shown as owing.
        QTest::newRow("paid in full with paise")
            << R"({"booking_date":"2025-03-05","booking_time":"10:00","consultation_fee":"350.50","paid_amount":350.5})"
            << "05/03/2025 • 10:00"
            << "Fee ₹350.50 • Paid ₹350.50 • Clear ✓"
            << "₹0 green";
        // Missing amounts count as 0 and nothing is due. The blanks around the time are removed,
        // but it is not padded to 09:30.
        QTest::newRow("nothing") << R"({"booking_date":"2025-03-05","booking_time":" 9:30 "})"
                                 << "05/03/2025 • 9:30"
                                 << "Fee ₹0 • Paid ₹0 • Clear ✓"
                                 << "₹0 green";
        // A time made of blanks is left out with its separator, so the line is the date alone.
        QTest::newRow("owing")
            << R"({"booking_date":"2025-03-05","booking_time":"  ","consultation_fee":"350.50","paid_amount":100})"
            << "05/03/2025"
            << "Fee ₹350.50 • Paid ₹100 • Due ₹250.50"
            << "₹250.50 red";
    }
    void rowTexts()
    {
        QFETCH(QString, json);
        QFETCH(QString, schedule);
        QFETCH(QString, money);
        QFETCH(QString, due);
        const BookingModel b = bookingOf(json.toUtf8().constData());
        QCOMPARE(BookingRowText::scheduleLine(b), schedule);
        const BookingRowText::Money m = BookingRowText::money(b);
        // The line is delivered in two parts, the amounts and the closing state; joined without a
        // blank they must read as one sentence.
        QCOMPARE(m.prefix() + m.state(), money);
        const BookingRowText::Due d = BookingRowText::due(b);
        QCOMPARE(d.text + (d.owing ? QStringLiteral(" red") : QStringLiteral(" green")), due);
    }
};

// Starts a QCoreApplication without a GUI, so the tests run without a display. A rule that came to
// need a widget could not be tested here.
QTEST_GUILESS_MAIN(TestBookingRules)
#include "test_booking_rules.moc"
