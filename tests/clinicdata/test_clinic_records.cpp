/*
 * Pins down how backend JSON becomes booking, slot and doctor records, how pages of bookings and
 * slots are read, and how amounts and statuses are shown. Each table feeds small JSON fixtures
 * through a fromJson function and compares the fields that come out. The readers differ on
 * purpose-sensitive points: a wrong type may give a default, an empty optional, or a refusal of
 * the whole record, depending on the key and the model. A rule seen for one model therefore must
 * not be carried over to another without looking at its table. The checks share no state and can
 * run in any order.
 */
#include "booking_model.h"
#include "booking_status.h"
#include "clinic_json.h"
#include "doctor_model.h"
#include "formats.h"
#include "paginated_bookings.h"
#include "paginated_slots.h"
#include "slot_model.h"

#include <QJsonDocument>
#include <QTest>

namespace
{

// Aborts the run on malformed JSON, because an empty object would otherwise read as a record full
// of defaults and could let a check pass on a mistyped fixture. A valid text whose root is not an
// object still yields an empty object.
QJsonObject parse(const char *json)
{
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &e);
    if (e.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", json);
    return doc.object();
}

} // namespace

// Needed for the optional columns of the tables below, where an empty optional is an expected
// result distinct from 0.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<double>)

class TestClinicRecords : public QObject
{
    Q_OBJECT

private slots:
    // The smallest useful record: the id arrives as text "9" and is read as 9, while absent keys
    // fall back. Plain fields get their default, with "pending" and "manual" for status and
    // source.
    void booking_onlyIdAsText_readsDefaults()
    {
        const auto b = BookingModel::fromJson(parse(R"({"booking_id":"9"})"));
        QVERIFY(b.has_value());
        QCOMPARE(b->bookingId, 9);
        QCOMPARE(b->bookingDate, QString());
        QCOMPARE(b->status, QStringLiteral("pending"));
        QCOMPARE(b->bookingSource, QStringLiteral("manual"));
        QCOMPARE(b->patientName, QString());
        QCOMPARE(b->doctorName, QString());
        QCOMPARE(b->doctorId, 0);
        // Optional fields stay empty when the key is absent, so a caller can tell an unknown fee
        // or slot from a zero.
        QVERIFY(!b->consultationFee && !b->paidAmount && !b->slotId && !b->slotNumber);
        QVERIFY(!b->bookingCode && !b->bookingTime && !b->paymentStatus);
    }

    // Mixes numbers and numeric texts as the readers accept them: fee "350.50" and doctor id "4"
    // are texts, the paid amount and slot id are numbers. The unknown key, even with a list as its
    // value, must not make the record unreadable.
    void booking_fullRecord()
    {
        const auto b = BookingModel::fromJson(parse(R"({"booking_id":31,"booking_code":"BK-31",
            "booking_date":"2025-03-05","booking_time":"10:30:00","status":"confirmed","payment_status":"partial",
            "consultation_fee":"350.50","paid_amount":100,"booking_notes":"fever","patient_name":"Asha Rao",
            "patient_code":"P-4","patient_mobile":"98765 43210","doctor_name":"Dr. Mehta","doctor_code":"D-2",
            "doctor_id":"4","doctor_specialization":"ENT","doctor_qualification":"MBBS","slot_id":12,
            "slot_number":3,"booking_source":"qr","unknown":[1]})"));
        QVERIFY(b.has_value());
        QCOMPARE(b->bookingCode, std::optional<QString>(QStringLiteral("BK-31")));
        QCOMPARE(b->bookingTime, std::optional<QString>(QStringLiteral("10:30:00")));
        QCOMPARE(b->consultationFee, std::optional<double>(350.5));
        QCOMPARE(b->paidAmount, std::optional<double>(100.0));
        QCOMPARE(b->patientMobile, QStringLiteral("98765 43210"));
        QCOMPARE(b->doctorId, 4);
        QCOMPARE(b->slotId, std::optional<int>(12));
        QCOMPARE(b->slotNumber, std::optional<int>(3));
        QVERIFY(b->isQrBooking());

        // withStatus returns a changed copy and leaves the source alone. Putting the old status
        // back on the copy must give a record equal to the first one.
        const BookingModel changed = b->withStatus(QStringLiteral("completed"));
        QCOMPARE(changed.status, QStringLiteral("completed"));
        QCOMPARE(changed.withStatus(b->status), *b);
    }

    // Three outcomes are kept apart for the optional slot number: a missing or null key gives
    // none, a readable value gives the number, and a present but unreadable value gives 0. The
    // booking id is a plain int, so it has no "none" and falls to 0 in both failing cases.
    void booking_integers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<int>>("slotNumber");
        QTest::addColumn<int>("bookingId");
        QTest::newRow("missing slot number") << QByteArray(R"({})") << std::optional<int>() << 0;
        QTest::newRow("null slot number") << QByteArray(R"({"slot_number":null})") << std::optional<int>() << 0;
        QTest::newRow("text x is 0, not none") << QByteArray(R"({"slot_number":"x"})") << std::optional<int>(0) << 0;
        QTest::newRow("text 17") << QByteArray(R"({"slot_number":"17","booking_id":"17"})") << std::optional<int>(17)
                                 << 17;
        // Whole reals read as integers, as everywhere in the client's readers.
        QTest::newRow("real 17.0") << QByteArray(R"({"slot_number":17.0,"booking_id":17.0})") << std::optional<int>(17)
                                   << 17;
        // Unlike the JSON number 17.0 above, the text "17.0" is not a whole number in digits and
        // falls to 0.
        QTest::newRow("text 17.0") << QByteArray(R"({"slot_number":"17.0","booking_id":"17.0"})")
                                   << std::optional<int>(0) << 0;
        QTest::newRow("true and empty text")
            << QByteArray(R"({"slot_number":true,"booking_id":""})") << std::optional<int>(0) << 0;
    }
    void booking_integers()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<int>, slotNumber);
        QFETCH(int, bookingId);
        const auto b = BookingModel::fromJson(parse(json.constData()));
        QVERIFY(b.has_value());
        QCOMPARE(b->slotNumber, slotNumber);
        QCOMPARE(b->bookingId, bookingId);
    }

    // Amounts treat unreadable input differently from the integers: a word or an empty text gives
    // none, not 0, so a bad fee cannot pass for a free visit.
    void booking_amounts_data()
    {
        QTest::addColumn<QByteArray>("fee");
        QTest::addColumn<std::optional<double>>("expected");
        QTest::newRow("number 500") << QByteArray("500") << std::optional<double>(500.0);
        QTest::newRow("text 350.50") << QByteArray(R"("350.50")") << std::optional<double>(350.5);
        QTest::newRow("empty text") << QByteArray(R"("")") << std::optional<double>();
        QTest::newRow("word") << QByteArray(R"("abc")") << std::optional<double>();
        QTest::newRow("null") << QByteArray("null") << std::optional<double>();
        // Qt's text-to-double conversion accepts "inf" and "nan" as valid, so a successful
        // conversion alone is not enough to accept an amount.
        QTest::newRow("text inf") << QByteArray(R"("inf")") << std::optional<double>();
        QTest::newRow("text nan") << QByteArray(R"("nan")") << std::optional<double>();
        // Size is limited in both directions: -9.5e15 is dropped and 8.9e15 is kept. A kept amount
        // of 8.9e15 rupees is 8.9e17 paise, which still fits a qint64.
        QTest::newRow("beyond the bound") << QByteArray("1e300") << std::optional<double>();
        QTest::newRow("text beyond the bound") << QByteArray(R"("-9.5e15")") << std::optional<double>();
        QTest::newRow("just inside the bound") << QByteArray("8.9e15") << std::optional<double>(8.9e15);
    }
    void booking_amounts()
    {
        QFETCH(QByteArray, fee);
        QFETCH(std::optional<double>, expected);
        // The fee column holds raw JSON, quotes included, which is how a row chooses between the
        // number 500 and a text. The same value goes into both keys because both must follow the
        // same rule.
        const QByteArray json = "{\"consultation_fee\":" + fee + ",\"paid_amount\":" + fee + '}';
        const auto b = BookingModel::fromJson(parse(json.constData()));
        QVERIFY(b.has_value());
        QCOMPARE(b->consultationFee, expected);
        QCOMPARE(b->paidAmount, expected);
    }

    void namesAndNotes_readWithoutControlsOrDirectionMarks()
    {
        const auto b = BookingModel::fromJson(QJsonDocument::fromJson(
            QByteArray(R"({"booking_id":1,"patient_name":"Asha \u202eoaR\u0007","doctor_name":"Me\u2067hta",)"
                       R"("booking_notes":"first visit\nbring\treports\u202c"})"))
                                                  .object());
        QVERIFY(b);
        QCOMPARE(b->patientName, QStringLiteral("Asha oaR"));
        QCOMPARE(b->doctorName, QStringLiteral("Mehta"));
        // Notes may span lines, so the line break survives, while the tab becomes a space to keep
        // "bring" and "reports" apart.
        QCOMPARE(b->bookingNotes, std::optional<QString>(QStringLiteral("first visit\nbring reports")));
    }

    // Amounts are rounded to whole paise before they are shown, and the fraction appears only when
    // there are paise left over: 50000 is "₹500", 50060 is "₹500.60".
    void paiseAndAmountText_data()
    {
        QTest::addColumn<std::optional<double>>("amount");
        QTest::addColumn<qint64>("paise");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << std::optional<double>() << qint64(0) << "₹0";
        QTest::newRow("whole rupees show no fraction") << std::optional<double>(500) << qint64(50000) << "₹500";
        QTest::newRow("paise kept") << std::optional<double>(500.6) << qint64(50060) << "₹500.60";
        QTest::newRow("below a rupee") << std::optional<double>(0.6) << qint64(60) << "₹0.60";
        // 0.1 + 0.2 is slightly more than 0.3 as a double; times 100 and rounded to the nearest
        // whole it is 30 paise.
        QTest::newRow("a sum's float error is the nearest paisa")
            << std::optional<double>(0.1 + 0.2) << qint64(30) << "₹0.30";
        QTest::newRow("negative") << std::optional<double>(-2.5) << qint64(-250) << "-₹2.50";
        // 5e12 rupees are 5e14 paise, far above what a 32-bit int holds, so the paise must stay
        // 64-bit through the formatting too.
        QTest::newRow("beyond int") << std::optional<double>(5e12) << qint64(500000000000000) << "₹5,000,000,000,000";
        QTest::newRow("nan") << std::optional<double>(std::nan("")) << qint64(0) << "₹0";
        // 1e17 rupees would be 1e19 paise, more than a qint64 can hold. The amount counts as 0
        // instead of overflowing in the conversion.
        QTest::newRow("beyond the bound") << std::optional<double>(1e17) << qint64(0) << "₹0";
    }
    void paiseAndAmountText()
    {
        QFETCH(std::optional<double>, amount);
        QFETCH(qint64, paise);
        QFETCH(QString, text);
        // The text is made from the expected paise, not from the result of the line before, so the
        // conversion and the formatting are each tested on their own.
        QCOMPARE(ClinicJson::paise(amount), paise);
        QCOMPARE(fmtAmountPaise(paise), text);
    }

    // The due amount is fee minus paid in whole paise: 500.60 less 500 is 60. It is not held at
    // zero, so paying 150 on a fee of 100 gives -5000, and a missing fee counts as 0, which turns
    // 10 paid into -1000.
    void duePaise_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("due");
        QTest::newRow("paise owed") << QByteArray(R"({"consultation_fee":500.60,"paid_amount":500})") << qint64(60);
        QTest::newRow("half a rupee") << QByteArray(R"({"consultation_fee":500,"paid_amount":499.5})") << qint64(50);
        QTest::newRow("texts") << QByteArray(R"({"consultation_fee":"350.50","paid_amount":"350.5"})") << qint64(0);
        QTest::newRow("paid more") << QByteArray(R"({"consultation_fee":100,"paid_amount":150})") << qint64(-5000);
        QTest::newRow("no fee") << QByteArray(R"({"paid_amount":10})") << qint64(-1000);
    }
    void duePaise()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, due);
        const auto b = BookingModel::fromJson(parse(json.constData()));
        QVERIFY(b.has_value());
        QCOMPARE(b->duePaise(), due);
    }

    // For these text keys a number, bool, list or object makes the whole booking unreadable
    // instead of being turned into text. A null is treated like a missing key and takes the
    // default.
    void booking_textKeys_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("source");
        QTest::newRow("number as mobile") << QByteArray(R"({"patient_mobile":9876543210})") << false << QString();
        QTest::newRow("bool as status") << QByteArray(R"({"status":true})") << false << QString();
        QTest::newRow("list as notes") << QByteArray(R"({"booking_notes":[]})") << false << QString();
        QTest::newRow("object as code") << QByteArray(R"({"booking_code":{}})") << false << QString();
        QTest::newRow("null source") << QByteArray(R"({"booking_source":null})") << true << "manual";
        // The source is stored with its case unchanged, and the QR test is case-sensitive: "qr" in
        // the full record counts as a QR booking, "QR" does not.
        QTest::newRow("capital QR kept") << QByteArray(R"({"booking_source":"QR"})") << true << "QR";
    }
    void booking_textKeys()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(QString, source);
        QString error;
        const auto b = BookingModel::fromJson(parse(json.constData()), &error);
        QCOMPARE(b.has_value(), readable);
        if (!readable) {
            // A refused record must also leave a reason in the caller's string. The early return
            // keeps the empty optional from being dereferenced.
            QVERIFY(!error.isEmpty());
            return;
        }
        QCOMPARE(b->bookingSource, source);
        QVERIFY(!b->isQrBooking());
    }

    // A missing or null list is an empty page, but a list of the wrong type is refused. The total
    // comes only from its own key: two entries without total_count give a count of 2 and a total
    // of 0.
    void bookingPage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("total");
        QTest::newRow("entries without total")
            << QByteArray(R"({"bookings":[{"booking_id":1},{"booking_id":2}]})") << true << 2 << 0;
        QTest::newRow("total as text") << QByteArray(R"({"bookings":[],"total_count":"12"})") << true << 0 << 12;
        // A failure answer still reads as a valid empty page, so a page without bookings does not
        // by itself show that the request succeeded.
        QTest::newRow("failure without bookings") << QByteArray(R"({"success":false,"message":"x"})") << true << 0 << 0;
        QTest::newRow("null bookings") << QByteArray(R"({"bookings":null,"total_count":3})") << true << 0 << 3;
        QTest::newRow("bookings not a list") << QByteArray(R"({"bookings":{}})") << false << 0 << 0;
        QTest::newRow("entry not an object") << QByteArray(R"({"bookings":[1]})") << false << 0 << 0;
        // One bad entry refuses the page as a whole; it is not skipped, which would silently
        // shorten the list.
        QTest::newRow("unreadable entry") << QByteArray(R"({"bookings":[{"patient_name":5}]})") << false << 0 << 0;
    }
    void bookingPage()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(int, count);
        QFETCH(int, total);
        const auto page = PaginatedBookings::fromJson(parse(json.constData()));
        QCOMPARE(page.has_value(), readable);
        if (!readable)
            return;
        QCOMPARE(page->bookings.size(), count);
        QCOMPARE(page->totalCount, total);
    }

    // The next statuses are the moves allowed from each state. Completed and cancelled are final
    // and offer none.
    void status_vocabulary_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("next");
        QTest::newRow("pending") << "pending"
                                 << "Pending" << QStringList { "confirmed", "cancelled" };
        QTest::newRow("confirmed") << "confirmed"
                                   << "Confirmed" << QStringList { "completed", "cancelled" };
        QTest::newRow("completed") << "completed"
                                   << "Completed" << QStringList();
        QTest::newRow("cancelled") << "cancelled"
                                   << "Cancelled" << QStringList();
        // A status outside the known four is shown as it came and offers no move, so an unfamiliar
        // value neither disappears nor can be changed from here.
        QTest::newRow("no_show") << "no_show"
                                 << "no_show" << QStringList();
    }
    void status_vocabulary()
    {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(QStringList, next);
        QCOMPARE(BookingStatus::label(status), label);
        QCOMPARE(BookingStatus::nextStatuses(status), next);
    }

    // The booked flag is true for 1 and for the texts "true" and "TRUE". Other values in the
    // table, such as 2, "yes" and "0", count as not booked.
    void slot_read_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("slotId");
        QTest::addColumn<std::optional<int>>("slotNumber");
        QTest::addColumn<bool>("booked");
        QTest::newRow("id text 17, flag TRUE")
            << QByteArray(R"({"slot_id":"17","is_booked":"TRUE"})") << 17 << std::optional<int>() << true;
        QTest::newRow("id 17.0 reads 17")
            << QByteArray(R"({"slot_id":17.0,"is_booked":"true"})") << 17 << std::optional<int>() << true;
        // The spelling "True" is not among the accepted ones and reads as false, so the comparison
        // does not simply ignore case.
        QTest::newRow("id text 17.0, flag True")
            << QByteArray(R"({"slot_id":"17.0","is_booked":"True"})") << 0 << std::optional<int>() << false;
        QTest::newRow("number x, flag yes")
            << QByteArray(R"({"slot_number":"x","is_booked":"yes"})") << 0 << std::optional<int>(0) << false;
        QTest::newRow("flag 2") << QByteArray(R"({"slot_number":4,"is_booked":2})") << 0 << std::optional<int>(4)
                                << false;
        QTest::newRow("flags 1 and true") << QByteArray(R"({"is_booked":1})") << 0 << std::optional<int>() << true;
        QTest::newRow("flag text 0") << QByteArray(R"({"is_booked":"0"})") << 0 << std::optional<int>() << false;
    }
    void slot_read()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, slotId);
        QFETCH(std::optional<int>, slotNumber);
        QFETCH(bool, booked);
        const auto s = SlotModel::fromJson(parse(json.constData()));
        QVERIFY(s.has_value());
        QCOMPARE(s->slotId, slotId);
        QCOMPARE(s->slotNumber, slotNumber);
        QCOMPARE(s->isBooked, booked);
    }

    // Each time is cut to its first five characters, so "09:00:00" shows as "09:00", while the
    // shorter "9:00" is neither padded nor changed. An empty or missing end leaves the dash with
    // nothing behind it.
    void slot_displayTime_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("seconds cut") << QByteArray(R"({"start_time":"09:00:00","end_time":"09:15:00"})")
                                     << "09:00 - 09:15";
        QTest::newRow("short start, empty end") << QByteArray(R"({"start_time":"9:00","end_time":""})") << "9:00 - ";
        // A number in a slot's time is accepted and becomes its digits, although a number in
        // slot_date refuses the slot in the page table below.
        QTest::newRow("number becomes digits") << QByteArray(R"({"start_time":900})") << "900 - ";
    }
    void slot_displayTime()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(SlotModel::fromJson(parse(json.constData()))->displayTime(), expected);
    }

    void slotPage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("total");
        QTest::newRow("failure message only") << QByteArray(R"({"success":false,"message":"No slots"})") << true << 0;
        QTest::newRow("integer total") << QByteArray(R"({"slots":[{"slot_id":1,"slot_date":null}],"total_count":7})")
                                       << true << 7;
        // Stricter than the booking page, which reads the text "12" as a total of 12: here a total
        // given as text refuses the page.
        QTest::newRow("total as text") << QByteArray(R"({"slots":[],"total_count":"12"})") << false << 0;
        QTest::newRow("date as number") << QByteArray(R"({"slots":[{"slot_date":20250305}]})") << false << 0;
        QTest::newRow("slots not a list") << QByteArray(R"({"slots":"none"})") << false << 0;
        QTest::newRow("entry not an object") << QByteArray(R"({"slots":[[]]})") << false << 0;
    }
    void slotPage()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(int, total);
        const auto page = PaginatedSlots::fromJson(parse(json.constData()));
        QCOMPARE(page.has_value(), readable);
        if (readable)
            QCOMPARE(page->totalCount, total);
    }

    // The doctor's fee accepts numbers and numeric texts alike, with or without a fraction. Empty
    // text and null give none, so an unset fee stays distinct from a fee of 0.
    void doctor_fee_data()
    {
        QTest::addColumn<QByteArray>("fee");
        QTest::addColumn<std::optional<double>>("expected");
        QTest::newRow("number 500") << QByteArray("500") << std::optional<double>(500.0);
        QTest::newRow("text 500") << QByteArray(R"("500")") << std::optional<double>(500.0);
        // Real fees keep their value: reading them as none wiped the fee on edit.
        QTest::newRow("real 500.0") << QByteArray("500.0") << std::optional<double>(500.0);
        QTest::newRow("text 500.00") << QByteArray(R"("500.00")") << std::optional<double>(500.0);
        QTest::newRow("text 250.50") << QByteArray(R"("250.50")") << std::optional<double>(250.5);
        QTest::newRow("empty text") << QByteArray(R"("")") << std::optional<double>();
        QTest::newRow("missing") << QByteArray("null") << std::optional<double>();
    }
    void doctor_fee()
    {
        QFETCH(QByteArray, fee);
        QFETCH(std::optional<double>, expected);
        const QByteArray json = "{\"consultation_fee\":" + fee + '}';
        QCOMPARE(DoctorModel::fromJson(parse(json.constData())).consultationFee, expected);
    }

    // The id follows the booking's integer rule, with "12.0" as text falling to 0. A missing
    // active flag means inactive.
    void doctor_idAndFlag_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("doctorId");
        QTest::addColumn<bool>("active");
        QTest::newRow("id text 12, active text 1") << QByteArray(R"({"doctor_id":"12","is_active":"1"})") << 12 << true;
        QTest::newRow("id text 12.0, active 1") << QByteArray(R"({"doctor_id":"12.0","is_active":1})") << 0 << true;
        QTest::newRow("id x, active true") << QByteArray(R"({"doctor_id":"x","is_active":true})") << 0 << true;
        // The doctor's flag takes true, 1 and the text "1", but not the text "true", which the
        // slot's booked flag does accept. The two flag readers are not interchangeable.
        QTest::newRow("active text true") << QByteArray(R"({"is_active":"true"})") << 0 << false;
        QTest::newRow("active 0") << QByteArray(R"({"is_active":0})") << 0 << false;
        QTest::newRow("active text 0") << QByteArray(R"({"is_active":"0"})") << 0 << false;
        QTest::newRow("active missing") << QByteArray(R"({"doctor_id":7})") << 7 << false;
    }
    void doctor_idAndFlag()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, doctorId);
        QFETCH(bool, active);
        const DoctorModel d = DoctorModel::fromJson(parse(json.constData()));
        QCOMPARE(d.doctorId, doctorId);
        QCOMPARE(d.isActive, active);
    }

    // Dates come in two shapes. A text is split at commas, trimmed and freed of empty parts, so a
    // trailing comma adds no date; list entries lose only the empty ones and keep their spaces. A
    // value of another type gives no dates and does not fail the doctor.
    void doctor_slotDates_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("text with comma, space, trailing comma")
            << QByteArray(R"("2025-03-05, 2025-03-06,")") << QStringList { "2025-03-05", "2025-03-06" };
        QTest::newRow("list keeps spaces, drops empty")
            << QByteArray(R"([" 2025-03-05 ",""])") << QStringList { " 2025-03-05 " };
        QTest::newRow("number") << QByteArray("5") << QStringList();
        QTest::newRow("empty text") << QByteArray(R"("")") << QStringList();
        QTest::newRow("object") << QByteArray("{}") << QStringList();
    }
    void doctor_slotDates()
    {
        QFETCH(QByteArray, value);
        QFETCH(QStringList, expected);
        const QByteArray json = "{\"upcoming_slot_dates\":" + value + '}';
        QCOMPARE(DoctorModel::fromJson(parse(json.constData())).upcomingSlotDates, expected);
    }

    // Doctor texts are lenient where booking texts are strict: a number as name or mobile becomes
    // its digits. The mobile 9876543210 exceeds a 32-bit int, so it must not pass through one on
    // the way to text.
    void doctor_textsAndCountsAndEquality()
    {
        const DoctorModel a = DoctorModel::fromJson(parse(R"({"doctor_id":3,"doctor_name":1234,
            "specialization":null,"qualification":"MBBS","mobile_number":9876543210,"today_bookings":"4",
            "tomorrow_bookings":2.0,"week_bookings":"x","nearest_slot_date":"2025-03-07"})"));
        QCOMPARE(a.doctorName, QStringLiteral("1234"));
        QCOMPARE(a.specialization, QString());
        QCOMPARE(a.qualification, std::optional<QString>(QStringLiteral("MBBS")));
        QCOMPARE(a.mobileNumber, std::optional<QString>(QStringLiteral("9876543210")));
        QCOMPARE(a.todayBookings, std::optional<int>(4));
        QCOMPARE(a.tomorrowBookings, std::optional<int>(2));
        // An unreadable count is none here, whereas an unreadable slot number in a booking or slot
        // is 0.
        QCOMPARE(a.weekBookings, std::optional<int>());
        QCOMPARE(a.nearestSlotDate, std::optional<QString>(QStringLiteral("2025-03-07")));
        QVERIFY(!DoctorModel::fromJson({}).qualification.has_value());

        // Equality goes by id alone: the same id with another name is equal, and the same name
        // with another id is not. Comparing two doctors therefore cannot show whether one was
        // edited.
        const DoctorModel sameId = DoctorModel::fromJson(parse(R"({"doctor_id":3,"doctor_name":"Other"})"));
        const DoctorModel otherId = DoctorModel::fromJson(parse(R"({"doctor_id":4,"doctor_name":"1234"})"));
        QVERIFY(a == sameId);
        QVERIFY(!(a == otherId));
    }
};

// Only records and text formatting are exercised, so a core application without a display is
// enough.
QTEST_GUILESS_MAIN(TestClinicRecords)
#include "test_clinic_records.moc"
