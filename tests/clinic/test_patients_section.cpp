/*
 * Runs the whole patients section, with its list, filters, detail pane and add form, against a
 * fake backend and checks rows, pages, selection and requests together. init() gives the backend a
 * register of three patients, and a test opens the section, acts by key or click, and waits first
 * for the request and then for the provider to finish loading. The search goes to the backend and
 * also narrows the loaded rows, while filters and sorting work on the loaded rows alone. Search
 * and filters are held by the provider in the Session, so they must be read there as well as in
 * the widgets.
 */
#include "patients_fixture.h"

#include "patients/patient_list_model.h"

#include "elided_label.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace PatientsTest;

// A new Session is made for each test and each data row, so request counts start from zero. Tests
// keep their section in a local pointer, which is gone before cleanup() drops the Session.
class TestPatientsSection : public QObject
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

    void search_isSentOnEnterOnly_andAppliedToTheRows()
    {
        auto section = s->openSection();
        // openSection() returns after the first load, so its request can be read at once. With no
        // search set, the search key is left out of the body.
        QCOMPARE(s->backend.requestsTo(kList).last().body, QByteArray(R"({"pharmacy_id":12,"limit":100,"offset":0})"));
        QLineEdit *field = section->listPane()->searchField();
        QVERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("RA"));
        // Typing alone changes nothing: the three rows stay, although Meena Iyer doesn't contain
        // "RA". The text takes effect on Enter.
        QCOMPARE(listedNames(*section), (QStringList { "Asha Rao", "Ravi Kumar", "Meena Iyer" }));

        s->backend.on("POST", kList, listReply({ register3()[0], register3()[1] }));
        QTest::keyClick(field, Qt::Key_Return);
        // The count includes the load made when the section opened, so the search is request
        // number two. Waiting for the request is not enough, as the rows change only when its
        // reply has been taken in.
        QVERIFY(s->backend.waitForRequestsTo(kList, 2));
        QCOMPARE(s->backend.requestsTo(kList).last().body,
            QByteArray(R"({"pharmacy_id":12,"search":"RA","limit":100,"offset":0})"));
        QTRY_VERIFY(!s->provider().isLoading());
        QCOMPARE(listedNames(*section), (QStringList { "Asha Rao", "Ravi Kumar" }));
        auto *count = child<QLabel>(section.get(), "countLine");
        QVERIFY(count->isVisible());
        QCOMPARE(count->text(), QStringLiteral("Showing 2 of 2"));

        // Surrounding spaces reach the backend but keep no loaded row.
        QTest::keyClick(field, Qt::Key_Space);
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(s->backend.waitForRequestsTo(kList, 3));
        QTRY_VERIFY(!s->provider().isLoading());
        // The backend still returns both patients, but the loaded rows are matched against "RA "
        // with its space. Neither "Asha Rao" nor "Ravi Kumar" contains that, so the page for no
        // matches appears.
        QCOMPARE(section->listPane()->bodyPage(), PatientListPane::NoMatchPage);
    }

    // downs is the number of Down presses from "All" at the top of the box: one gives Male and two
    // give Female, while in the blood group box one gives A+ and three give B+. The sort row uses
    // a button, so its count is not used.
    void localFilters_sendNothing_andClearKeepsTheSearch_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("downs");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("gender Male, stored lower case") << "genderFilter" << 1 << QStringList { "Ravi Kumar" };
        QTest::newRow("gender Female") << "genderFilter" << 2 << QStringList { "Asha Rao" };
        QTest::newRow("blood B+") << "bloodFilter" << 3 << QStringList { "Asha Rao" };
        QTest::newRow("blood A+ matches none") << "bloodFilter" << 1 << QStringList {};
        QTest::newRow("sort by bookings")
            << "sortToggle" << 0 << QStringList { "Ravi Kumar", "Asha Rao", "Meena Iyer" };
    }
    void localFilters_sendNothing_andClearKeepsTheSearch()
    {
        QFETCH(QString, control);
        QFETCH(int, downs);
        QFETCH(QStringList, names);
        auto section = s->openSection();
        // The count is taken after the first load, so any request that a filter causes would make
        // it differ at the end.
        const qsizetype sentBefore = s->backend.requestsTo(kList).size();
        auto *clear = child<QPushButton>(section.get(), "clearFilters");
        QVERIFY(!clear->isVisible());

        if (control == QLatin1String("sortToggle")) {
            auto *sort = child<QPushButton>(section.get(), "sortToggle");
            QTest::mouseClick(sort, Qt::LeftButton);
            QVERIFY(sort->isChecked());
        } else {
            // Each Down on the closed box moves the choice by one entry and applies it at once, so
            // the steps on the way filter the list too.
            auto *box = section->findChild<QComboBox *>(control);
            box->setFocus();
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(box, Qt::Key_Down);
        }
        QCOMPARE(listedNames(*section), names);
        // When the filters hide every loaded row, the page for no matches is shown. The empty page
        // is kept for a register that has no patients.
        QCOMPARE(section->listPane()->bodyPage(),
            names.isEmpty() ? PatientListPane::NoMatchPage : PatientListPane::ListPage);
        QVERIFY(clear->isVisible());
        QCOMPARE(s->backend.requestsTo(kList).size(), sentBefore);

        // The three names all contain an "a", so this search hides nobody. After the clear, the
        // full list shows that the filters are gone, and search() shows that the search was left
        // alone.
        s->provider().setSearch(QStringLiteral("a"));
        QTest::mouseClick(clear, Qt::LeftButton);
        QVERIFY(!clear->isVisible());
        QCOMPARE(child<QComboBox>(section.get(), "genderFilter")->currentText(), QStringLiteral("All"));
        QCOMPARE(child<QComboBox>(section.get(), "bloodFilter")->currentText(), QStringLiteral("All"));
        QVERIFY(!child<QPushButton>(section.get(), "sortToggle")->isChecked());
        QCOMPARE(s->provider().search(), QStringLiteral("a"));
        QCOMPARE(listedNames(*section), (QStringList { "Asha Rao", "Ravi Kumar", "Meena Iyer" }));
    }

    void loadMore_asksForTheNextOffset_andStopsAtTheTotal()
    {
        // The backend reports a total of 150 but returns 100 rows, and this difference is what
        // makes the button for more appear. The title shows the total, not the number of rows
        // loaded.
        s->backend.on("POST", kList, listReply(numbered(1, 100), 150));
        auto section = s->openSection();
        auto *more = child<QPushButton>(section.get(), "loadMoreButton");
        QVERIFY(more->isVisible());
        QCOMPARE(child<QLabel>(section.get(), "footerCount")->text(), QStringLiteral("Showing 100 of 150"));
        QCOMPARE(child<QLabel>(section.get(), "patientsTitle")->text(), QStringLiteral("Patients (150)"));

        s->backend.on("POST", kList, listReply(numbered(101, 50), 150, 300));
        QTest::mouseClick(more, Qt::LeftButton);
        QVERIFY(s->backend.waitForRequestsTo(kList, 2));
        // The next offset is the number of rows already loaded, so 100 rows lead to offset 100 and
        // the reply starts at patient 101.
        QCOMPARE(s->backend.requestsTo(kList).last().json().value("offset").toInt(), 100);
        // The spinner takes the button's place while the reply is awaited, so it has to be looked
        // for before the test waits for loading to end.
        QTRY_VERIFY(child<QWidget>(section.get(), "loadMoreSpinner")->isVisible());
        QVERIFY(!more->isVisible());
        QTRY_VERIFY(!s->provider().isLoadingMore());
        // The new rows are added behind the old ones, 100 and 50 making 150. That equals the
        // total, so the button stays hidden.
        QCOMPARE(section->listPane()->model().rowCount(), 150);
        QCOMPARE(listedNames(*section).last(), QStringLiteral("Patient 150"));
        QVERIFY(!more->isVisible());
        QCOMPARE(child<QLabel>(section.get(), "footerCount")->text(), QStringLiteral("Showing 150 of 150"));
    }

    void firstLoad_showsEllipsisTitle_refreshKeepsTheCount()
    {
        s->backend.on("POST", kList, listReply(register3(), std::nullopt, 400));
        // The section is built by hand here, because openSection() returns only after the first
        // load and the state before it could not be seen.
        auto section = std::make_unique<PatientsSection>();
        section->resize(1100, 720);
        section->show();
        QVERIFY(s->backend.waitForRequestsTo(kList, 1));
        auto *title = child<QLabel>(section.get(), "patientsTitle");
        QCOMPARE(title->text(), QStringLiteral("Patients (…)"));
        QCOMPARE(section->listPane()->bodyPage(), PatientListPane::LoadingPage);
        QTRY_COMPARE(title->text(), QStringLiteral("Patients (3)"));

        QTest::mouseClick(child<QToolButton>(section.get(), "refreshButton"), Qt::LeftButton);
        // Loading begins within the click itself. The title keeps the old count during a refresh;
        // the ellipsis belongs to the first load, when no count is known.
        QVERIFY(s->provider().isLoading());
        QCOMPARE(title->text(), QStringLiteral("Patients (3)"));
        // The reload is allowed to finish before the section and the Session are taken down.
        QTRY_VERIFY(!s->provider().isLoading());
    }

    void failedLoad_showsTheError_andRetryLoadsAgain()
    {
        // The status is 500, yet the JSON body is still read for its message, and that message is
        // what the error page shows.
        s->backend.on("POST", kList, Reply::json(QByteArray(R"({"success":false,"message":"Server is down"})"), 500));
        auto section = s->openSection();
        QCOMPARE(section->listPane()->bodyPage(), PatientListPane::ErrorPage);
        QCOMPARE(child<QLabel>(section.get(), "errorText")->text(), QStringLiteral("Server is down"));

        s->backend.on("POST", kList, listReply(register3()));
        QTest::mouseClick(child<QPushButton>(section.get(), "retryButton"), Qt::LeftButton);
        QVERIFY(s->backend.waitForRequestsTo(kList, 2));
        QTRY_COMPARE(section->listPane()->bodyPage(), PatientListPane::ListPage);
        QCOMPARE(listedNames(*section).size(), 3);

        // A successful reply without patients leads to the empty page and not to the error page.
        // The reply is put in place before the refresh that will receive it.
        s->backend.on("POST", kList, listReply({}));
        QTest::mouseClick(child<QToolButton>(section.get(), "refreshButton"), Qt::LeftButton);
        QVERIFY(s->backend.waitForRequestsTo(kList, 3));
        QTRY_COMPARE(section->listPane()->bodyPage(), PatientListPane::EmptyPage);
    }

    void narrowSection_opensOnePane_andBackReturns()
    {
        // At a width of 700 the list, 400 wide, still stands beside the prompt while no patient is
        // open. Opening one hides the list, so one pane depends on both the width and the
        // selection.
        auto section = s->openSection(700, 640);
        QVERIFY(!section->isSinglePane());
        QVERIFY(section->listPane()->isVisible());
        QCOMPARE(section->listPane()->width(), 400);
        QVERIFY(child<QWidget>(section.get(), "detailPrompt")->isVisible());

        // Rows count from 0, so row 1 is the patient with id 2.
        clickRow(*section, 1);
        QCOMPARE(section->selectedId(), std::optional<int>(2));
        QVERIFY(section->isSinglePane());
        QVERIFY(!section->listPane()->isVisible());
        QCOMPARE(child<ElidedLabel>(section.get(), "backName")->fullText(), QStringLiteral("Ravi Kumar"));
        QVERIFY(section->detailPanel() && section->detailPanel()->isVisible());

        QTest::mouseClick(child<QToolButton>(section.get(), "backButton"), Qt::LeftButton);
        // Going back drops the selection as well, and that is what brings the list back at this
        // width.
        QCOMPARE(section->selectedId(), std::optional<int>());
        QVERIFY(!section->isSinglePane());
        QVERIFY(section->listPane()->isVisible());

        // By keys: down from the search into the list (the last open row is
        // still current), Enter opens, Esc goes back.
        QLineEdit *field = section->listPane()->searchField();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Down);
        QListView *list = section->listPane()->list();
        QVERIFY(list->hasFocus());
        // Row 1 is still the current row after going back, so one Down reaches row 2, the patient
        // with id 3. If the list forgot its current row, another patient would open.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(section->selectedId(), std::optional<int>(3));
        QVERIFY(section->isSinglePane());
        // Opening a patient may move the focus, so Escape goes to whichever widget has it now, as
        // a real key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!section->isSinglePane());

        // At 1000 there is room for both panes, so opening a patient leaves the list in place.
        section->resize(1000, 640);
        clickRow(*section, 0);
        QVERIFY(!section->isSinglePane());
        QCOMPARE(section->detailPanel()->patientId(), 1);
    }

    void filterThatHidesTheSelected_keepsItsDetail()
    {
        auto section = s->openSection();
        clickRow(*section, 0);
        PatientDetailPanel *panel = section->detailPanel();
        QVERIFY(panel);
        QCOMPARE(panel->patientId(), 1);
        s->provider().setGenderFilter(QStringLiteral("Male"));
        QCOMPARE(listedNames(*section), (QStringList { "Ravi Kumar" }));
        // The pointer is compared, not just the id, so the panel must be the same object and not a
        // new one built for the same patient.
        QCOMPARE(section->detailPanel(), panel);

        // A reload without the patient shows the prompt; the choice outlives it.
        s->backend.on("POST", kList, listReply({ register3()[1] }));
        QTest::mouseClick(child<QToolButton>(section.get(), "refreshButton"), Qt::LeftButton);
        QVERIFY(s->backend.waitForRequestsTo(kList, 2));
        QTRY_VERIFY(!s->provider().isLoading());
        // The selected patient is no longer loaded, so there is nothing to show in a panel. The id
        // is still held, so the selection and the panel have to be checked separately.
        QVERIFY(!section->detailPanel());
        QVERIFY(child<QWidget>(section.get(), "detailPrompt")->isVisible());
        QCOMPARE(section->selectedId(), std::optional<int>(1));
    }

    void reopening_showsTheHeldSearch_andItsClearButtonEndsIt()
    {
        // The search is set before any section exists. The section must take it from the provider,
        // show it in the field and send it with its very first request.
        s->provider().setSearch(QStringLiteral("Ravi"));
        auto section = s->openSection();
        QLineEdit *field = section->listPane()->searchField();
        QCOMPARE(field->text(), QStringLiteral("Ravi"));
        QCOMPARE(s->backend.requestsTo(kList).last().json().value("search").toString(), QStringLiteral("Ravi"));
        QAction *clear = section->findChild<QAction *>(QStringLiteral("clearSearch"));
        QVERIFY(clear && clear->isVisible());
        // The backend replies with the three patients whatever the search is, so it is the match
        // on the loaded rows that leaves Ravi alone.
        QCOMPARE(listedNames(*section), (QStringList { "Ravi Kumar" }));

        // Clearing sends a new request at once, without Enter, and the request leaves out the
        // search key instead of sending an empty text.
        clear->trigger();
        QVERIFY(s->backend.waitForRequestsTo(kList, 2));
        QVERIFY(!s->backend.requestsTo(kList).last().json().contains("search"));
        QCOMPARE(field->text(), QString());
        QVERIFY(!clear->isVisible());
        QTRY_COMPARE(listedNames(*section).size(), 3);
    }

    void add_clearsSearchAndFilters_andSelectsThePatient_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("created");
        // This name and number must match patient 1 in spite of the case, the outer spaces and the
        // country code. No patient is created then, and the one already registered is selected.
        QTest::newRow("already registered, other case and spaces") << " asha RAO "
                                                                   << "+91 98765 00001" << 1 << false;
        QTest::newRow("new patient") << "Kiran Shah"
                                     << "98765 00004" << 4 << true;
    }
    void add_clearsSearchAndFilters_andSelectsThePatient()
    {
        QFETCH(QString, name);
        QFETCH(QString, mobile);
        QFETCH(int, selected);
        QFETCH(bool, created);
        // The list after the add is the register plus patient 4, the same id that the create reply
        // gives; the new patient can be selected only once a reload has brought that id in.
        QList<Patient> after = register3();
        after.append({ 4, QStringLiteral("Kiran Shah"), QStringLiteral("9876500004") });
        s->backend.on("POST", kList, listReply(register3()));
        s->backend.on("POST", "/patients.php",
            Reply::json(QByteArray(R"({"success":true,"patient":{"patient_id":4,"patient_name":"Kiran Shah"}})")));
        auto section = s->openSection();
        QTest::keyClicks(section->listPane()->searchField(), QStringLiteral("zz"));
        QTest::keyClick(section->listPane()->searchField(), Qt::Key_Return);
        s->provider().setGenderFilter(QStringLiteral("Male"));
        // The search for "zz" has to be finished before the next replies are set up, or it would
        // use up the one queued for the dedupe search.
        QTRY_VERIFY(!s->provider().isLoading());
        // The dedupe search answers from the register; the reloads then include the new patient.
        s->backend.queue("POST", kList, listReply(register3()));
        // A queued reply serves one request and then this standing one takes over, so the list
        // without the new patient is seen once and later loads include them.
        s->backend.on("POST", kList, listReply(after));

        QTest::keyClick(section->listPane()->searchField(), Qt::Key_N, Qt::ControlModifier);
        auto *form = waitForDialog<PatientFormDialog>();
        QVERIFY(form);
        QVERIFY(!form->isEdit());
        QTest::keyClicks(child<QLineEdit>(form, "nameField"), name);
        QTest::keyClicks(child<QLineEdit>(form, "mobileField"), mobile);
        QTest::mouseClick(child<QPushButton>(form, "saveButton"), Qt::LeftButton);

        QTRY_COMPARE(section->selectedId(), std::optional<int>(selected));
        // For the registered patient created is false and the create path must have had no
        // request; for the new one it must have had some.
        QCOMPARE(s->backend.requestsTo("/patients.php").isEmpty(), !created);
        QCOMPARE(section->listPane()->searchField()->text(), QString());
        QCOMPARE(s->provider().search(), QString());
        QCOMPARE(s->provider().genderFilter(), std::optional<QString>());
        // The last list request must go out without a search, since "zz" would keep the added
        // patient out of the rows.
        QVERIFY(!s->backend.requestsTo(kList).last().json().contains("search"));
        QVERIFY(section->detailPanel());
        QCOMPARE(section->detailPanel()->patientId(), selected);
        // The toast is the same in both rows, so it doesn't tell whether a new record was made.
        QVERIFY(toastMessages().contains(QStringLiteral("Patient added successfully")));
        // Only a name and a mobile number were typed, so there are no further details to send and
        // the update request is left out.
        QVERIFY(s->backend.requestsTo("/update_patient.php").isEmpty());
    }
};

QTEST_MAIN(TestPatientsSection)
#include "test_patients_section.moc"
