/*
 * Checks the doctors section as a user meets it: the list with its search, the detail beside or in
 * place of it, and the ways a doctor gets selected or deselected. A test registers replies on the
 * fake backend, opens the section, waits for the first load and then works the widgets by mouse
 * and keys. What is selected is an id, held apart from the panel, which exists only while the
 * loaded list has that doctor. The desk must exist before the section and outlive it, which holds
 * because sections are local to their test.
 */
#include "doctor_provider.h"
#include "doctors/doctor_detail_panel.h"
#include "doctors/doctor_form_dialog.h"
#include "doctors/doctor_list_model.h"
#include "doctors/doctors_section.h"
#include "doctors_test_support.h"
#include "elided_label.h"
#include "load_state_view.h"
#include "retry_bar.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

using Reply = FakeBackend::Reply;

namespace
{

const QString kDoctors = QStringLiteral("/doctors.php");

// The entries differ on purpose: the fee comes as a number, as text, as null or not at all, and a
// mobile number may be missing too. "Card" occurs in a specialization, a name and a qualification,
// which lets the search rows tell these fields apart.
QList<QJsonObject> fiveDoctors()
{
    return { doctorJson(1, "Asha Rao", "Cardiologist", 500, "+91 98765 43210"),
        doctorJson(2, "Vikram Shah", "Dermatologist", QJsonValue(), "9123456789", false, 3),
        doctorJson(3, "Meera Iyer", "Pediatrician", "300", QJsonValue()),
        doctorJson(4, "Cardo Fernandes", "Dentist", QJsonValue(), "9000000000"),
        QJsonObject { { "doctor_id", 7 }, { "doctor_name", "Imran Khan" }, { "qualification", "Cardiac MD" } } };
}

// Reads the names from the model behind the list view, so the result reflects the search filter
// and the order on screen, not what the backend sent.
QStringList shownNames(DoctorsSection &section)
{
    QStringList names;
    QAbstractItemModel *model = child<QListView>(&section, "doctorList")->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data(DoctorListModel::NameRole).toString());
    return names;
}

} // namespace

class TestDoctorsSection : public QObject
{
    Q_OBJECT

    std::unique_ptr<ClinicDesk> desk;

    // Opens a section of the given width, 1100 for list and detail side by side or 700 for one at
    // a time. It waits until the window is exposed, since checks of visibility and focus mean
    // little before that. Tests that pass args declare the map ahead of the section, so the
    // pointer stays valid for the section's life.
    std::unique_ptr<DoctorsSection> open(const QVariantMap *args = nullptr, int width = 1100)
    {
        auto section = std::make_unique<DoctorsSection>(args);
        section->resize(width, 700);
        section->show();
        if (!QTest::qWaitForWindowExposed(section.get()))
            qFatal("section not shown");
        return section;
    }
    bool loaded() const
    {
        return QTest::qWaitFor(
            [this] {
                // Not loading is true before the first request as well as after the last, so a
                // request must also have been seen.
                return !desk->backend.requestsTo(kDoctors).isEmpty()
                    && !desk->context.provider<DoctorProvider>().isLoading();
            },
            TestWait::acrossProcessMs);
    }

private slots:
    void init() { desk = std::make_unique<ClinicDesk>(); }
    void cleanup() { desk.reset(); }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty") << ""
                               << QStringList { "Asha Rao", "Vikram Shah", "Meera Iyer", "Cardo Fernandes",
                                      "Imran Khan" };
        // The blanks are trimmed and case is ignored. Asha Rao matches by Cardiologist and Cardo
        // Fernandes by name, although he is a dentist.
        QTest::newRow("specialization, capitals and blanks")
            << "  CARD " << QStringList { "Asha Rao", "Cardo Fernandes" };
        // Found within "+91 98765 43210". Meera Iyer and Imran Khan have no number, which must
        // simply not match.
        QTest::newRow("mobile digits in order") << "98765" << QStringList { "Asha Rao" };
        QTest::newRow("name") << "meera" << QStringList { "Meera Iyer" };
        // Only Imran Khan's qualification, "Cardiac MD", holds this word, so a hit would mean that
        // qualifications are searched.
        QTest::newRow("never the qualification") << "cardiac" << QStringList {};
    }
    void search()
    {
        QFETCH(QString, query);
        desk->backend.on("GET", kDoctors, doctorsReply(fiveDoctors()));
        auto section = open();
        QVERIFY(loaded());
        QCOMPARE(desk->backend.requestsTo(kDoctors).first().query("pharmacy_id"), QStringLiteral("12"));
        QLineEdit *search = child<QLineEdit>(section.get(), "doctorSearch");
        search->setFocus();
        QTest::keyClicks(search, query);
        // The filter is read right after the last key, without waiting, so the search must work on
        // the loaded list at once and not ask the backend.
        QTEST(shownNames(*section), "names");
        // The title counts the doctors loaded, not those that match, so it stays at 5 for each
        // query.
        QCOMPARE(child<QLabel>(section.get(), "doctorsTitle")->text(), QStringLiteral("Doctors (5)"));
        auto *body = child<LoadStateView>(section.get(), "doctorListBody");
        QFETCH(QStringList, names);
        QCOMPARE(body->state(), names.isEmpty() ? LoadStateView::State::empty : LoadStateView::State::content);
        // No match and no doctors are different cases: both put the list in its empty state, but
        // here the text about the search must show and the one for an empty list must not.
        QCOMPARE(child<QLabel>(section.get(), "doctorsNoMatch")->isVisible(), names.isEmpty());
        QVERIFY(!child<QLabel>(section.get(), "doctorsEmpty")->isVisible());
    }

    void rowDetail_data()
    {
        QTest::addColumn<QJsonObject>("doctor");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("today");
        // The bullet only joins two parts that exist; the rows below check that it goes when
        // either part is missing.
        QTest::newRow("specialization and fee")
            << doctorJson(1, "A", "Cardiologist", 500) << "Cardiologist \u2022 \u20B9500" << 0;
        // Paise are shown with two digits, so 250.5 becomes 250.50, while the whole 500 above has
        // no decimals.
        QTest::newRow("fee with paise") << doctorJson(1, "A", "", "250.5") << "\u20B9250.50" << 0;
        QTest::newRow("specialization only")
            << doctorJson(1, "A", "Dentist", QJsonValue(), QJsonValue(), true, 3) << "Dentist" << 3;
        QTest::newRow("neither") << doctorJson(1, "A") << "" << 0;
    }
    void rowDetail()
    {
        QFETCH(QJsonObject, doctor);
        // The model is used alone, without a section or a request, as its texts depend only on the
        // doctors it is given.
        DoctorListModel model;
        model.setDoctors({ DoctorModel::fromJson(doctor) });
        QTEST(model.index(0, 0).data(DoctorListModel::DetailRole).toString(), "detail");
        QTEST(model.index(0, 0).data(DoctorListModel::TodayRole).toInt(), "today");
    }

    void keys_searchDownEnterSelects()
    {
        desk->backend.on("GET", kDoctors, doctorsReply(fiveDoctors()));
        desk->backend.on("POST", "/slots.php", slotsReply({}));
        auto section = open();
        QVERIFY(loaded());
        QLineEdit *search = child<QLineEdit>(section.get(), "doctorSearch");
        search->setFocus();
        // All five names contain an "a", so the rows keep their places. Down moves from the search
        // into the list at Asha Rao, the second Down reaches Vikram Shah, and Return selects him
        // with id 2.
        QTest::keyClicks(search, QStringLiteral("a"));
        QTest::keyClick(search, Qt::Key_Down);
        QListView *list = child<QListView>(section.get(), "doctorList");
        QVERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(section->selectedId(), std::optional<int>(2));
        QVERIFY(section->detailPanel());
        QCOMPARE(section->detailPanel()->doctor().doctorName, QStringLiteral("Vikram Shah"));
    }

    void ctrlNAddsAndF5Reloads_asInPatients()
    {
        desk->backend.on("GET", kDoctors, doctorsReply(fiveDoctors()));
        desk->backend.on("POST", "/slots.php", slotsReply({}));
        auto section = open();
        QVERIFY(loaded());
        QLineEdit *search = child<QLineEdit>(section.get(), "doctorSearch");
        search->setFocus();
        // The first load has already been counted here, so F5 is proved by one request more than
        // this number.
        const qsizetype reads = desk->backend.requestsTo(kDoctors).size();
        // The keys go to the search field because the shortcuts must work while the user is typing
        // there.
        QTest::keyClick(search, Qt::Key_F5);
        QVERIFY(desk->backend.waitForRequestsTo(kDoctors, int(reads) + 1));
        QTest::keyClick(search, Qt::Key_N, Qt::ControlModifier);
        auto *form = waitForDialog<DoctorFormDialog>("doctorFormDialog");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Add Doctor"));
        // The form is closed before the section goes out of scope, so it is not left open over a
        // destroyed one.
        form->reject();
    }

    void add_selectsTheNewDoctorByItsId_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("selected");
        // The backend lists the new doctor first: the id finds it anyway.
        QTest::newRow("by id") << QByteArray(R"({"success":true,"doctor_id":31})") << 31;
        // Without an id the last doctor listed is taken. The reload gives 31, 1 and 3, so that is
        // 3 and not the new one.
        QTest::newRow("no id: the last of the list") << QByteArray(R"({"success":true})") << 3;
    }
    void add_selectsTheNewDoctorByItsId()
    {
        QFETCH(QByteArray, answer);
        // The queued reply serves the first load with two doctors; the standing reply below then
        // answers the reload after the save with three.
        desk->backend.queue("GET", kDoctors, doctorsReply({ doctorJson(1, "Asha Rao"), doctorJson(3, "Meera Iyer") }));
        desk->backend.on("GET", kDoctors,
            doctorsReply({ doctorJson(31, "Neha Joshi"), doctorJson(1, "Asha Rao"), doctorJson(3, "Meera Iyer") }));
        desk->backend.on("POST", kDoctors, Reply::json(answer));
        desk->backend.on("POST", "/slots.php", slotsReply({}));
        auto section = open();
        QVERIFY(loaded());
        // The search hides Neha Joshi, so the selection must work for a doctor who has no visible
        // row, and must not clear the search to do so.
        child<QLineEdit>(section.get(), "doctorSearch")->setText(QStringLiteral("rao"));
        QTest::mouseClick(child<QPushButton>(section.get(), "addDoctorButton"), Qt::LeftButton);
        auto *form = waitForDialog<DoctorFormDialog>("doctorFormDialog");
        QVERIFY(form);
        QTest::keyClicks(child<QLineEdit>(form, "nameField"), QStringLiteral("Neha Joshi"));
        QTest::mouseClick(child<QPushButton>(form, "saveButton"), Qt::LeftButton);
        QFETCH(int, selected);
        // Polled because the selection follows only after the save, the reload and the closing of
        // the form.
        QTRY_COMPARE(section->selectedId(), std::optional<int>(selected));
        QVERIFY(section->detailPanel());
        QCOMPARE(section->detailPanel()->doctor().doctorId, selected);
        QCOMPARE(child<QLineEdit>(section.get(), "doctorSearch")->text(), QStringLiteral("rao"));
        QCOMPARE(child<QLabel>(section.get(), "doctorsTitle")->text(), QStringLiteral("Doctors (3)"));
    }

    void narrow_showsTheDetailUnderABackBar()
    {
        desk->backend.on("GET", kDoctors, doctorsReply(fiveDoctors()));
        desk->backend.on("POST", "/slots.php", slotsReply({}));
        auto section = open(nullptr, 700);
        QVERIFY(loaded());
        QWidget *listPane = child<QWidget>(section.get(), "doctorListPane");
        QVERIFY(listPane->isVisible());
        QVERIFY(child<QLabel>(section.get(), "selectPrompt")->isVisible());
        QVERIFY(!child<QWidget>(section.get(), "doctorBackBar")->isVisible());

        QListView *list = child<QListView>(section.get(), "doctorList");
        // Rows count from zero: row 2 is the third doctor, Meera Iyer, whose id is 3. The click
        // needs the row's place in the viewport, which visualRect gives.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(2, 0)).center());
        QCOMPARE(section->selectedId(), std::optional<int>(3));
        QVERIFY(!listPane->isVisible());
        QVERIFY(child<QWidget>(section.get(), "doctorBackBar")->isVisible());
        // The label may shorten its text to fit the bar, so the whole text is compared and the
        // check doesn't depend on the font.
        QCOMPARE(child<ElidedLabel>(section.get(), "backTitle")->fullText(), QStringLiteral("Dr. Meera Iyer"));
        QVERIFY(section->detailPanel()->isVisible());

        // Widening keeps the same panel, now beside the list.
        DoctorDetailPanel *panel = section->detailPanel();
        section->resize(1100, 700);
        QTRY_VERIFY(listPane->isVisible());
        QVERIFY(!child<QWidget>(section.get(), "doctorBackBar")->isVisible());
        // The same pointer shows that resizing only rearranges the panes. A new panel would lose
        // whatever state the old one had.
        QCOMPARE(section->detailPanel(), panel);
        section->resize(700, 700);
        QTRY_VERIFY(!listPane->isVisible());

        QTest::mouseClick(child<QToolButton>(section.get(), "backButton"), Qt::LeftButton);
        // In a narrow section going back means deselecting; hiding the detail alone would leave an
        // id selected with the list in front.
        QCOMPARE(section->selectedId(), std::nullopt);
        QVERIFY(listPane->isVisible());
        QVERIFY(child<QLabel>(section.get(), "selectPrompt")->isVisible());
    }

    void promptAndEmptyTexts_readWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 700;
        QTest::newRow("1024 x 768 screen") << 1024 - 208;
        QTest::newRow("1366 x 768 screen") << 1366 - 208;
    }
    void promptAndEmptyTexts_readWhole()
    {
        QFETCH(int, width);
        desk->backend.on("GET", kDoctors, doctorsReply({}));
        auto section = open(nullptr, width);
        QVERIFY(loaded());
        for (const char *name : { "selectPrompt", "doctorsEmpty", "doctorsEmptyHint" }) {
            auto *label = child<QLabel>(section.get(), name);
            // Which labels show depends on the width, so hidden ones are passed over. The check
            // after the loop makes sure that at least the empty text was measured.
            if (!label->isVisible())
                continue;
            // A wrapping text is as tall as its lines, a single line as wide as its text.
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), name);
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width()
                    || label->wordWrap(),
                name);
            // Having word wrap on is not enough: a text wider than its label must also need more
            // height than a single line.
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width()
                    || label->heightForWidth(label->width()) > label->fontMetrics().height(),
                name);
        }
        QVERIFY(child<QLabel>(section.get(), "doctorsEmpty")->isVisible());
    }

    void argsSelectTheDoctorOnceListed()
    {
        // The reply is held back so that the state before the list arrives can be seen: the id is
        // selected at once, but there is no doctor to build a panel from.
        desk->backend.on("GET", kDoctors, doctorsReply(fiveDoctors(), 300));
        desk->backend.on("POST", "/slots.php", slotsReply({}));
        const QVariantMap args { { "doctorId", 7 } };
        auto section = open(&args);
        QCOMPARE(section->selectedId(), std::optional<int>(7));
        QVERIFY(!section->detailPanel());
        QVERIFY(loaded());
        QTRY_VERIFY(section->detailPanel());
        QCOMPARE(section->detailPanel()->doctor().doctorName, QStringLiteral("Imran Khan"));
    }

    void loadingTakesThePlaceOfTheList_failureKeepsIt()
    {
        desk->backend.queue("GET", kDoctors, doctorsReply(fiveDoctors()));
        // The reload fails with status 500, and slowly, so that the loading state can be checked
        // before the failure arrives. The three queued replies are used up in order: list,
        // failure, empty list.
        desk->backend.queue("GET", kDoctors, slowly(Reply::json(QByteArray(R"({"message":"Server down"})"), 500), 400));
        desk->backend.queue("GET", kDoctors, doctorsReply({}));
        desk->backend.on("POST", "/slots.php", slotsReply({}));
        const QVariantMap args { { "doctorId", 1 } };
        auto section = open(&args);
        QVERIFY(loaded());
        QTRY_VERIFY(section->detailPanel());
        auto *body = child<LoadStateView>(section.get(), "doctorListBody");

        QTest::mouseClick(child<QToolButton>(section.get(), "refreshButton"), Qt::LeftButton);
        QCOMPARE(body->state(), LoadStateView::State::loading);
        QVERIFY(child<QWidget>(section.get(), "doctorsSpinner")->isVisible());
        // Only the list gives way to the spinner; the open detail must stay while its doctor is
        // being reloaded.
        QVERIFY(section->detailPanel()->isVisible());
        // The failed reload keeps the five doctors, with its message and Retry above them.
        auto *bar = child<RetryBar>(section.get(), "retryBar");
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->message(), QStringLiteral("Server down"));
        QCOMPARE(body->state(), LoadStateView::State::content);
        QCOMPARE(child<QListView>(section.get(), "doctorList")->model()->rowCount(), 5);
        QCOMPARE(child<QLabel>(section.get(), "doctorsTitle")->text(), QStringLiteral("Doctors (5)"));
        QVERIFY(section->detailPanel());

        // Retry sends the third request, which succeeds with no doctors, so the message has to go
        // and the list turns empty instead of keeping the old five.
        QTest::mouseClick(child<QPushButton>(bar, "retryBarButton"), Qt::LeftButton);
        QVERIFY(desk->backend.waitForRequestsTo(kDoctors, 3));
        QTRY_COMPARE(body->state(), LoadStateView::State::empty);
        QVERIFY(child<QLabel>(section.get(), "doctorsEmpty")->isVisible());
        QVERIFY(!bar->isVisible());
        QCOMPARE(child<QLabel>(section.get(), "doctorsTitle")->text(), QStringLiteral("Doctors (0)"));
        // A reload that no longer lists the doctor shows the prompt; the id stays.
        QVERIFY(!section->detailPanel());
        // Keeping the id lets the detail return if a later reload lists the doctor again.
        QCOMPARE(section->selectedId(), std::optional<int>(1));
    }

    void deactivation_clearsTheSelection()
    {
        desk->backend.on("GET", kDoctors, doctorsReply(fiveDoctors()));
        desk->backend.on("POST", kDoctors, Reply::json(QByteArray(R"({"success":true})")));
        desk->backend.on("POST", "/slots.php", slotsReply({}));
        const QVariantMap args { { "doctorId", 2 } };
        // The narrow width is chosen so that the list pane starts hidden; its return at the end
        // shows that clearing the selection also leads back to the list.
        auto section = open(&args, 700);
        QVERIFY(loaded());
        QTRY_VERIFY(section->detailPanel());
        QTest::mouseClick(child<QPushButton>(section->detailPanel(), "deleteDoctorButton"), Qt::LeftButton);
        QDialog *ask = waitForDialog("destructiveQuestion");
        QVERIFY(ask);
        child<QPushButton>(ask, "confirmButton")->click();
        // The backend goes on listing doctor 2, so the selection must be cleared by the
        // deactivation itself and not by the doctor missing from the list.
        QTRY_COMPARE(section->selectedId(), std::nullopt);
        QVERIFY(child<QWidget>(section.get(), "doctorListPane")->isVisible());
        QVERIFY(child<QLabel>(section.get(), "selectPrompt")->isVisible());
    }

    void registeredAsTheThirdSection()
    {
        desk->backend.on("GET", kDoctors, doctorsReply({}));
        // Sections are numbered from zero, so 2 is the third. The caller owns the widget it gets,
        // and the cast gives null if another kind of section stands in that place.
        std::unique_ptr<QWidget> section(desk->context.createSection(2, nullptr, nullptr));
        QVERIFY(qobject_cast<DoctorsSection *>(section.get()));
    }
};

// Each of these test sources defines its own main here, so each has to be built as a separate
// program.
QTEST_MAIN(TestDoctorsSection)
#include "test_doctors_section.moc"
