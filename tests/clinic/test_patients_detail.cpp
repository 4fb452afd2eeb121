/*
 * Checks the patient detail panel: its profile chips, the booking history it loads by itself, and
 * deleting or editing the patient from it. The first tests host a bare panel in a plain window,
 * while the delete and edit tests go through a whole section, because they also look at the list
 * and the selection. The fake backend in the session is rebuilt for each test, and replies have to
 * be registered before the action that triggers the request. Replies are delayed where a test must
 * see the state between request and answer.
 */
#include "patients_fixture.h"

#include "patients/patient_delete_dialog.h"
#include "patients/patient_history_model.h"

#include "elided_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace PatientsTest;

namespace
{

const QString kDelete = QStringLiteral("/delete_patient.php");

// Dereferences the parsed result without a test, so it may only be given patients that fromJson
// accepts.
PatientModel registered(const Patient &p)
{
    return *PatientModel::fromJson(patientJson(p));
}

// Keys in extra are inserted last and replace a default of the same name. Without extra the
// booking has no time, slot number, fee or paid amount, which lets a test check that those cells
// stay empty.
QJsonObject booking(int id, const QString &status, const QJsonObject &extra = {})
{
    QJsonObject o { { "booking_id", id }, { "status", status }, { "booking_date", "2025-03-05" },
        { "doctor_name", "Mehta" }, { "patient_name", "Asha Rao" }, { "patient_mobile", "9876500001" } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

Reply historyReply(const QList<QJsonObject> &bookings)
{
    QJsonArray list;
    for (const QJsonObject &b : bookings)
        list.append(b);
    return Reply::json(QJsonObject { { "success", true }, { "bookings", list } });
}

// Looks at direct children only and keeps their order, so comparing the result also checks the
// order of the chips. The cast skips layouts and other non-frames, but a QLabel is a QFrame as
// well and would be listed if placed straight in the container.
QStringList chipTexts(QWidget *panel)
{
    QStringList out;
    for (QObject *o : child<QWidget>(panel, "chips")->children()) {
        if (auto *chip = qobject_cast<QFrame *>(o))
            out << chip->accessibleName();
    }
    return out;
}

// Shows the panel inside a visible window, since isVisible() is true only when the parents are
// shown too. The host owns the panel, so the pointer is valid just as long as this object.
struct Shown {
    QWidget host;
    PatientDetailPanel *panel;
    explicit Shown(const PatientModel &p)
    {
        host.resize(800, 700);
        panel = new PatientDetailPanel(p, &host);
        panel->resize(800, 700);
        host.show();
    }
};

} // namespace

class TestPatientsDetail : public QObject
{
    Q_OBJECT

    std::unique_ptr<Session> s;

private slots:
    void init()
    {
        s = std::make_unique<Session>();
        s->backend.on("POST", kList, listReply(register3()));
    }
    void cleanup() { s.reset(); }

    void profile_showsTheChipsThatHoldAValue_data()
    {
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("everything") << register3()[0].extra
                                    << QStringList { "34 yrs", "Female", "B+", "12 MG Road", "Registered: 17-05-2024",
                                           "2 bookings" };
        // Zero is a real age and gets its chip, unlike a missing one; a total of 1 takes the
        // singular "1 booking".
        QTest::newRow("age 0, one booking")
            << QJsonObject { { "age", 0 }, { "total_bookings", 1 } } << QStringList { "0 yrs", "1 booking" };
        QTest::newRow("slashed date stays")
            << QJsonObject { { "created_at", "2024/05/17" } } << QStringList { "Registered: 2024/05/17", "0 bookings" };
        // "2024-5-7" gives no date chip at all, whereas the slashed date above is shown as it
        // came. Empty gender and address give none either, and a missing total still reads "0
        // bookings".
        QTest::newRow("short date, empty texts") << QJsonObject { { "created_at", "2024-5-7" }, { "gender", "" },
            { "address", "" } } << QStringList { "0 bookings" };
    }
    void profile_showsTheChipsThatHoldAValue()
    {
        QFETCH(QJsonObject, extra);
        QFETCH(QStringList, chips);
        Shown shown(registered({ 1, QStringLiteral("asha Rao"), QStringLiteral("9876500001"), extra }));
        QCOMPARE(chipTexts(shown.panel), chips);
        // The name in the record starts with a small letter, so this also checks that the avatar
        // capitalises it.
        QCOMPARE(child<QLabel>(shown.panel, "avatar")->text(), QStringLiteral("A"));
        QCOMPARE(child<QLabel>(shown.panel, "patientMobile")->text(), QStringLiteral("9876500001"));
        const QString code = extra.value("patient_code").toString();
        QCOMPARE(child<QLabel>(shown.panel, "patientCode")->isVisible(), !code.isEmpty());
    }

    void history_asksForThePatient_andColoursEachStatus()
    {
        // The four bookings differ on purpose: times with and without seconds, a fee as a number
        // and as text, a paid amount of zero, and a payment without a fee. The cells checked below
        // follow from these gaps.
        s->backend.on("GET", kBookings,
            historyReply({ booking(7, "no_show", { { "booking_time", "09:30:00" }, { "slot_number", 4 } }),
                booking(
                    8, "confirmed", { { "booking_time", "9:30" }, { "consultation_fee", 500 }, { "paid_amount", 0 } }),
                booking(9, "completed", { { "consultation_fee", "499.5" }, { "paid_amount", 300 } }),
                booking(10, "cancelled", { { "paid_amount", 200 } }) }));
        Shown shown(
            registered({ 1, QStringLiteral("Asha Rao"), QStringLiteral("9876500001"), { { "total_bookings", 12 } } }));
        QVERIFY(s->backend.waitForRequestsTo(kBookings, 1));
        const FakeBackend::Request request = s->backend.requestsTo(kBookings).first();
        QCOMPARE(request.query("pharmacy_id"), QStringLiteral("12"));
        QCOMPARE(request.query("patient_id"), QStringLiteral("1"));
        QCOMPARE(request.query("limit"), QStringLiteral("200"));
        QCOMPARE(request.query("offset"), QStringLiteral("0"));
        QTRY_VERIFY(!shown.panel->isHistoryLoading());

        const PatientHistoryModel &m = shown.panel->history();
        // Holds the model by reference, so it must not be used after the panel in shown is gone.
        auto cell = [&m](int row, int role) { return m.index(row, 0).data(role); };
        const QStringList statuses { "NO_SHOW", "CONFIRMED", "COMPLETED", "CANCELLED" };
        const QList<QColor> colours { QColor(0x6B7280), QColor(0x0F9D7A), QColor(0x10B981), QColor(0xEF4444) };
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(cell(row, PatientHistoryModel::StatusRole).toString(), statuses[row]);
            QCOMPARE(cell(row, PatientHistoryModel::StatusColorRole).value<QColor>(), colours[row]);
            QCOMPARE(cell(row, PatientHistoryModel::DateRole).toString(), QStringLiteral("05/03/2025"));
            QCOMPARE(cell(row, PatientHistoryModel::DoctorRole).toString(), QStringLiteral("Dr. Mehta"));
        }
        QCOMPARE(cell(0, PatientHistoryModel::TimeRole).toString(), QStringLiteral("09:30"));
        QCOMPARE(cell(0, PatientHistoryModel::SlotRole).toString(), QStringLiteral("Slot #4"));
        // "09:30:00" above loses its seconds, while the shorter "9:30" passes through unchanged
        // and gets no leading zero.
        QCOMPARE(cell(1, PatientHistoryModel::TimeRole).toString(), QStringLiteral("9:30"));
        QCOMPARE(cell(1, PatientHistoryModel::FeeRole).toString(), QStringLiteral("₹500"));
        // A paid amount of 0 gives an empty text, not "Paid: ₹0".
        QCOMPARE(cell(1, PatientHistoryModel::PaidRole).toString(), QString());
        QCOMPARE(cell(2, PatientHistoryModel::TimeRole).toString(), QString());
        // The fee as the booking list shows it, paise and all: never "₹500 Paid: ₹300" for a ₹499.50 fee.
        QCOMPARE(cell(2, PatientHistoryModel::FeeRole).toString(), QStringLiteral("₹499.50"));
        QCOMPARE(cell(2, PatientHistoryModel::PaidRole).toString(), QStringLiteral("Paid: ₹300"));
        QCOMPARE(cell(3, PatientHistoryModel::FeeRole).toString(), QString());
        // Booking 10 has 200 paid but is cancelled and carries no fee, and neither amount is
        // shown.
        QCOMPARE(cell(3, PatientHistoryModel::PaidRole).toString(), QString());
        QCOMPARE(cell(3, PatientHistoryModel::SlotRole).toString(), QString());

        // The two numbers come from different sources: the count is the 4 rows loaded, the chip is
        // the total of 12 in the patient's record.
        QCOMPARE(child<QLabel>(shown.panel, "historyCount")->text(), QStringLiteral("4"));
        QVERIFY(chipTexts(shown.panel).contains(QStringLiteral("12 bookings")));
        QVERIFY(child<QWidget>(shown.panel, "historyList")->isVisible());
        QVERIFY(!child<QWidget>(shown.panel, "historyError")->isVisible());
    }

    void patientWithoutARealId_asksForNoHistory()
    {
        // Id 0 must send nothing, which cannot be waited for directly. The second panel, built
        // later with id 5, serves as the marker: once its history has loaded, a request from the
        // first would be expected among those recorded, and the loop would find its id.
        Shown none(registered({ 0, QStringLiteral("Nobody"), QStringLiteral("9876500000") }));
        Shown five(registered({ 5, QStringLiteral("Five"), QStringLiteral("9876500005") }));
        QVERIFY(s->backend.waitForRequestsTo(kBookings, 1));
        QTRY_VERIFY(!five.panel->isHistoryLoading());
        for (const FakeBackend::Request &r : s->backend.requestsTo(kBookings))
            QCOMPARE(r.query("patient_id"), QStringLiteral("5"));
        QCOMPARE(none.panel->history().rowCount(), 0);
        QVERIFY(child<QWidget>(none.panel, "historyEmptyText")->isVisible());
        QVERIFY(!none.panel->isHistoryLoading());
    }

    void failedHistory_saysSoBesideRefresh_andRefreshRecovers()
    {
        // The panel shows its own sentence for a failed load, not the "Bad gateway" from the
        // reply.
        s->backend.on("GET", kBookings, Reply::json(QByteArray(R"({"message":"Bad gateway"})"), 502));
        Shown shown(registered(register3()[0]));
        QVERIFY(s->backend.waitForRequestsTo(kBookings, 1));
        QTRY_VERIFY(shown.panel->historyFailed());
        auto *error = child<QLabel>(shown.panel, "historyError");
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Could not load the booking history"));
        QVERIFY(!child<QWidget>(shown.panel, "historyEmptyText")->isVisible());
        QVERIFY(!child<QWidget>(shown.panel, "historyCount")->isVisible());

        // The 300 ms delay keeps the refresh in flight long enough to see the disabled button and
        // the spinner, and to click a second time.
        s->backend.on("GET", kBookings, delayed(historyReply({ booking(7, "pending") }), 300));
        auto *refresh = child<QToolButton>(shown.panel, "historyRefresh");
        QTest::mouseClick(refresh, Qt::LeftButton);
        QVERIFY(!refresh->isEnabled());
        QVERIFY(child<QWidget>(shown.panel, "historySpinner")->isVisible());
        QTest::mouseClick(refresh, Qt::LeftButton);
        QTRY_VERIFY(!shown.panel->isHistoryLoading());
        // Two requests: the failed first load and one refresh. The click on the disabled button
        // added none.
        QCOMPARE(s->backend.requestsTo(kBookings).size(), 2);
        QVERIFY(!error->isVisible());
        QCOMPARE(shown.panel->history().rowCount(), 1);
        QCOMPARE(shown.panel->history().index(0, 0).data(PatientHistoryModel::StatusColorRole).value<QColor>(),
            QColor(0xF59E0B));
    }

    void delete_asksFirst_sendsOnce_andClearsTheSelection()
    {
        // Held back for 200 ms so that the disabled button and the extra click below are checked
        // before the answer arrives.
        s->backend.on("POST", kDelete, delayed(Reply::json(QByteArray(R"({"success":true})")), 200));
        auto section = s->openSection();
        clickRow(*section, 0);
        PatientDetailPanel *panel = section->detailPanel();
        QVERIFY(panel);
        auto *remove = child<QPushButton>(panel, "deleteButton");

        QTest::mouseClick(remove, Qt::LeftButton);
        auto *ask = waitForDialog<PatientDeleteDialog>();
        QVERIFY(ask);
        QCOMPARE(
            child<QLabel>(ask, "deleteQuestion")->text(), QStringLiteral("Delete Asha Rao? This cannot be undone."));
        // The button is blocked as soon as the question is open, and Escape must release it again
        // without a request.
        QVERIFY(!remove->isEnabled());
        QTest::keyClick(ask, Qt::Key_Escape);
        QTRY_VERIFY(remove->isEnabled());
        QVERIFY(s->backend.requestsTo(kDelete).isEmpty());

        QTest::mouseClick(remove, Qt::LeftButton);
        ask = waitForDialog<PatientDeleteDialog>();
        QVERIFY(ask);
        // Replaces the list reply before the delete is confirmed, because a successful delete
        // reloads the list and has to find patient 1 missing.
        s->backend.on("POST", kList, listReply({ register3()[1], register3()[2] }));
        QTest::mouseClick(ask->deleteButton(), Qt::LeftButton);
        QVERIFY(s->backend.waitForRequestsTo(kDelete, 1));
        QVERIFY(!remove->isEnabled());
        QTest::mouseClick(remove, Qt::LeftButton);
        // An empty optional means no selection. Waiting for it also waits for the delayed answer,
        // so the counts that follow are final.
        QTRY_COMPARE(section->selectedId(), std::optional<int>());
        QCOMPARE(s->backend.requestsTo(kDelete).size(), 1);
        // Compared byte for byte, so the order of the keys and the absence of spaces matter as
        // well as the values.
        QCOMPARE(s->backend.requestsTo(kDelete).first().body, QByteArray(R"({"pharmacy_id":12,"patient_id":1})"));
        QVERIFY(toastMessages().contains(QStringLiteral("Patient deleted")));
        QCOMPARE(listedNames(*section), (QStringList { "Ravi Kumar", "Meena Iyer" }));
        QVERIFY(child<QWidget>(section.get(), "detailPrompt")->isVisible());
    }

    void failedDelete_keepsTheSelection_andDoesNotReload()
    {
        s->backend.on(
            "POST", kDelete, Reply::json(QByteArray(R"({"success":false,"message":"Patient has open bookings"})")));
        auto section = s->openSection();
        clickRow(*section, 1);
        PatientDetailPanel *panel = section->detailPanel();
        // Counted after the row is open and before the delete, so that an extra list request can
        // only come from the failed delete.
        const qsizetype pages = s->backend.requestsTo(kList).size();
        QTest::mouseClick(child<QPushButton>(panel, "deleteButton"), Qt::LeftButton);
        auto *ask = waitForDialog<PatientDeleteDialog>();
        QVERIFY(ask);
        QTest::mouseClick(ask->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(toastMessages().contains(QStringLiteral("Patient has open bookings")));
        QTRY_VERIFY(!panel->isDeleting());
        QCOMPARE(section->selectedId(), std::optional<int>(2));
        // The same pointer shows that the panel was kept, not rebuilt for the same patient.
        QCOMPARE(section->detailPanel(), panel);
        QVERIFY(child<QPushButton>(panel, "deleteButton")->isEnabled());
        QCOMPARE(s->backend.requestsTo(kList).size(), pages);
    }

    void edit_showsTheNewRecord_withoutAnotherHistoryRequest()
    {
        auto section = s->openSection();
        clickRow(*section, 0);
        PatientDetailPanel *panel = section->detailPanel();
        QVERIFY(s->backend.waitForRequestsTo(kBookings, 1));
        // The first history load must be over before the edit, so that the final count of 1 covers
        // a finished load and leaves a second one no excuse.
        QTRY_VERIFY(!panel->isHistoryLoading());
        Patient renamed = register3()[0];
        renamed.name = QStringLiteral("Asha R. Nair");
        // The new name reaches the screen through the reloaded list, as the update's own reply
        // says only that it succeeded. This reply must therefore be in place before the save.
        s->backend.on("POST", kList, listReply({ renamed, register3()[1], register3()[2] }));
        s->backend.on("POST", "/update_patient.php", Reply::json(QByteArray(R"({"success":true})")));

        QTest::mouseClick(child<QPushButton>(panel, "editButton"), Qt::LeftButton);
        auto *form = waitForDialog<PatientFormDialog>();
        QVERIFY(form && form->isEdit());
        QLineEdit *name = child<QLineEdit>(form, "nameField");
        // Selects the old name so that the typed one replaces it and is not added to it.
        name->selectAll();
        QTest::keyClicks(name, renamed.name);
        QTest::mouseClick(child<QPushButton>(form, "saveButton"), Qt::LeftButton);
        // Compares the full text, because the label may display a shortened one when space is
        // tight.
        QTRY_COMPARE(child<ElidedLabel>(panel, "patientName")->fullText(), renamed.name);
        QCOMPARE(section->detailPanel(), panel);
        QCOMPARE(listedNames(*section).first(), renamed.name);
        QCOMPARE(s->backend.requestsTo(kBookings).size(), 1);
    }
};

QTEST_MAIN(TestPatientsDetail)
#include "test_patients_detail.moc"
