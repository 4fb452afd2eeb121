/*
 * Drives the distributor form as a user would, against a fake HTTP backend, and checks both the
 * exact JSON it posts and the Future<bool> it hands back. Each test opens the form over a plain
 * window, finds its widgets by object name, types or clicks, and then reads the recorded requests,
 * the toasts or the future. The future ends as true after an accepted save and as false when the
 * form is left without one. Environment, backend and window are rebuilt around each test and data
 * row, so request counts start from zero.
 */
#include "api_service.h"
#include "busy_spinner.h"
#include "distributors/distributor_form_dialog.h"
#include "fake_backend.h"
#include "test_platform.h"
#include "write_answers.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using Reply = FakeBackend::Reply;

namespace
{

const QString kPath = QStringLiteral("/distributors.php");

// Looks through the widgets of the whole application, since a toast need not be a child of the
// form. Hidden labels are included, so tests ask whether the list contains a text, not whether it
// equals one.
QStringList toastTexts()
{
    QStringList out;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *label = qobject_cast<QLabel *>(w); label && label->objectName() == QLatin1String("toastMessage"))
            out << label->text();
    return out;
}

// A dialog that has closed can stay in the widget list until it is deleted, so only a visible one
// counts. Returns null when none is up.
DistributorFormDialog *openForm()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<DistributorFormDialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Matches on both type and object name, and ends the run with qFatal on a miss, so callers may
// dereference the result unchecked.
template <typename T> T *child(QWidget *dialog, const char *name)
{
    T *w = dialog->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

} // namespace

class TestDistributorFormDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<QWidget> window;

    // Starts the form and puts its future in result, which the caller keeps to see how the form
    // ends. It returns a pointer, so QVERIFY, which does a plain return, cannot be used here and
    // qFatal takes its place. The dialog is deleted after it closes: don't touch the pointer once
    // the result is finished.
    DistributorFormDialog *open(Future<bool> &result, const std::optional<DistributorModel> &existing = std::nullopt)
    {
        result = showDistributorFormDialog(window.get(), existing);
        DistributorFormDialog *d = openForm();
        if (!d || !QTest::qWaitForWindowExposed(d))
            qFatal("form not shown");
        return d;
    }

    static DistributorModel existingSun()
    {
        return *DistributorModel::fromJson(
            QJsonDocument::fromJson(R"({"distributor_id":9,"name":"Sun","phone":"","address":"Pune"})").object());
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        // ApiService is one shared instance, so its address has to be set again for each new
        // backend.
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        window.reset();
        backend.reset();
        env.reset();
    }

    void add_sendsTrimmedTextsAndClosesWithTrue()
    {
        backend->on("POST", kPath, Reply::json(QByteArray(R"({"success":true,"distributor_id":31})")));
        Future<bool> result;
        DistributorFormDialog *d = open(result);
        QCOMPARE(d->windowTitle(), QStringLiteral("Add Distributor"));
        QCOMPARE(child<QPushButton>(d, "saveButton")->text(), QStringLiteral("Add"));
        QTRY_VERIFY(child<QLineEdit>(d, "nameField")->hasFocus());
        QTest::keyClicks(child<QLineEdit>(d, "nameField"), QStringLiteral("  Sun Pharma  "));
        QTest::keyClicks(child<QLineEdit>(d, "phoneField"), QStringLiteral(" 98765 43210 "));
        child<QPlainTextEdit>(d, "addressField")->setPlainText(QStringLiteral(" MG Road\nPune "));
        QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton);
        QTRY_VERIFY(result.isFinished());
        QCOMPARE(result.value(), true);
        QCOMPARE(backend->requests().size(), 1);
        // Outer spaces go while inner ones stay: "  Sun Pharma  " is sent as "Sun Pharma", and the
        // phone keeps its middle space. In the raw literal \n is a backslash and an n, which is
        // how JSON writes the address's line break. The bytes are compared whole, so key order
        // counts too.
        QCOMPARE(backend->requests().first().body,
            QByteArray(R"({"action":"add","name":"Sun Pharma","phone":"98765 43210","address":"MG Road\nPune"})"));
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Distributor saved")));
    }

    void address_takesSeveralLines_andEnterMovesOn()
    {
        backend->on("POST", kPath, Reply::json(QByteArray(R"({"success":true,"distributor_id":31})")));
        Future<bool> result;
        DistributorFormDialog *d = open(result);
        auto *address = child<QPlainTextEdit>(d, "addressField");
        QVERIFY(address->height() >= 3 * address->fontMetrics().lineSpacing());
        QTest::keyClicks(child<QLineEdit>(d, "nameField"), QStringLiteral("Sun"));
        address->setFocus();
        QTest::keyClicks(address, QStringLiteral("MG Road"));
        // Shift+Return breaks the line; the plain Return below adds nothing to the text and moves
        // the focus to the save button.
        QTest::keyClick(address, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(address, QStringLiteral("Pune"));
        QTest::keyClick(address, Qt::Key_Return);
        QCOMPARE(address->toPlainText(), QStringLiteral("MG Road\nPune"));
        QVERIFY(child<QPushButton>(d, "saveButton")->hasFocus());
        // Return in the address must not save by itself; only the next one, on the button, does.
        QVERIFY(!result.isFinished());
        QTest::keyClick(child<QPushButton>(d, "saveButton"), Qt::Key_Return);
        QTRY_VERIFY(result.isFinished());
        QCOMPARE(backend->requests().first().body,
            QByteArray(R"({"action":"add","name":"Sun","phone":"","address":"MG Road\nPune"})"));
    }

    void blankName_isRefusedUnderTheField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("three spaces") << "   ";
    }
    void blankName_isRefusedUnderTheField()
    {
        QFETCH(QString, name);
        Future<bool> result;
        DistributorFormDialog *d = open(result);
        auto *error = child<QLabel>(d, "nameError");
        QVERIFY(!error->isVisible()); // not while typing
        QTest::keyClicks(child<QLineEdit>(d, "nameField"), name);
        QVERIFY(!error->isVisible());
        // click() runs the handler before it returns, so the error can be checked at once without
        // waiting.
        child<QPushButton>(d, "saveButton")->click();
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Name is required"));
        // Lets the event loop run, so a request sent by mistake could reach the backend before its
        // list is read.
        QTest::qWait(50);
        QVERIFY(backend->requests().isEmpty());
        QVERIFY(d->isVisible());
        QVERIFY(!result.isFinished());
        d->reject();
        QTRY_VERIFY(result.isFinished());
        QCOMPARE(result.value(), false);
    }

    void edit_sendsEveryFieldEmptyOnesToo()
    {
        backend->on("POST", kPath, Reply::json(QByteArray(R"({"success":true})")));
        Future<bool> result;
        DistributorFormDialog *d = open(result, existingSun());
        QCOMPARE(d->windowTitle(), QStringLiteral("Edit Distributor"));
        QCOMPARE(child<QPushButton>(d, "saveButton")->text(), QStringLiteral("Save"));
        QCOMPARE(child<QLineEdit>(d, "nameField")->text(), QStringLiteral("Sun"));
        QCOMPARE(child<QPlainTextEdit>(d, "addressField")->toPlainText(), QStringLiteral("Pune"));
        // The phone was empty from the start and the address is cleared here, yet both keys are in
        // the body as empty strings next to the id 9.
        child<QPlainTextEdit>(d, "addressField")->clear();
        child<QPushButton>(d, "saveButton")->click();
        QTRY_VERIFY(result.isFinished());
        QVERIFY(result.value());
        QCOMPARE(backend->requests().first().body,
            QByteArray(R"({"action":"update","distributor_id":9,"name":"Sun","phone":"","address":""})"));
    }

    void cancel_givesFalseAndSendsNothing()
    {
        Future<bool> result;
        DistributorFormDialog *d = open(result);
        QTest::keyClicks(child<QLineEdit>(d, "nameField"), QStringLiteral("Sun"));
        child<QPushButton>(d, "cancelButton")->click();
        QTRY_VERIFY(result.isFinished());
        QCOMPARE(result.value(), false);
        QTest::qWait(50);
        QVERIFY(backend->requests().isEmpty());
    }

    void clickOutside_givesFalseAndSendsNothing()
    {
        Future<bool> result;
        // QPointer turns null when the dialog is destroyed, which lets the test see below that
        // closing also deletes it.
        QPointer<DistributorFormDialog> d = open(result);
        QTest::keyClicks(child<QLineEdit>(d, "nameField"), QStringLiteral("Sun"));
        // What a click on the window at that point reaches.
        QWidget *under = window->childAt(10, 10);
        // The window was created without children, so a widget found at this point is one that
        // came with the form and covers the window.
        QVERIFY(under);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(window.get(), QPoint(10, 10)));
        QTRY_VERIFY(result.isFinished());
        QCOMPARE(result.value(), false);
        QTRY_VERIFY(d.isNull());
        QVERIFY(backend->requests().isEmpty());
        // Left behind, the barrier would go on taking clicks meant for the window.
        QVERIFY(!window->findChild<QWidget *>(QStringLiteral("outsideClickBarrier")));
    }

    void refusedSave_showsTheMessageAndKeepsTheForm_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("backend message") << QByteArray(R"({"success":false,"message":"Name already exists"})") << 200
                                         << "Name already exists";
        // With no message in the answer the form shows a fallback text; with one it shows that
        // text, even under status 500 as in the next row.
        QTest::newRow("no message") << QByteArray(R"({"success":false})") << 200 << "Request failed";
        QTest::newRow("server error") << QByteArray(R"({"success":false,"message":"Server down"})") << 500 << "Server down";
    }
    void refusedSave_showsTheMessageAndKeepsTheForm()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, message);
        Reply reply = Reply::json(answer, status);
        // Holds the answer back so the saving state can be looked at before it ends.
        reply.delayMs = 200;
        backend->on("POST", kPath, reply);
        Future<bool> result;
        DistributorFormDialog *d = open(result);
        QTest::keyClicks(child<QLineEdit>(d, "nameField"), QStringLiteral("Sun"));
        QTest::keyClicks(child<QLineEdit>(d, "phoneField"), QStringLiteral("98"));
        auto *save = child<QPushButton>(d, "saveButton");
        auto *cancel = child<QPushButton>(d, "cancelButton");
        save->click();
        // No event loop has run since the click, so the form must enter its saving state inside
        // the click itself.
        QVERIFY(d->isSaving());
        QVERIFY(!save->isEnabled());
        QVERIFY(!cancel->isEnabled());
        QVERIFY(child<BusySpinner>(d, "saveSpinner")->isVisible());
        QVERIFY(save->text().isEmpty());
        save->click(); // a second press while saving sends nothing more
        QTRY_VERIFY(toastTexts().contains(message));
        QVERIFY(d->isVisible());
        QVERIFY(!d->isSaving());
        QVERIFY(save->isEnabled());
        QCOMPARE(save->text(), QStringLiteral("Add"));
        QCOMPARE(child<QLineEdit>(d, "nameField")->text(), QStringLiteral("Sun"));
        QCOMPARE(child<QLineEdit>(d, "phoneField")->text(), QStringLiteral("98"));
        QCOMPARE(backend->requests().size(), 1);
        QVERIFY(!result.isFinished());
        d->reject();
    }

    void leavingDuringTheSave_isRefusedAndTheResultShows()
    {
        Reply slow = Reply::json(QByteArray(R"({"success":true,"distributor_id":4})"));
        slow.delayMs = 300;
        backend->on("POST", kPath, slow);
        Future<bool> result;
        DistributorFormDialog *d = open(result);
        QTest::keyClicks(child<QLineEdit>(d, "nameField"), QStringLiteral("Sun"));
        child<QPushButton>(d, "saveButton")->click();
        // Waits until the request has reached the backend. Its answer is held back for 300 ms, so
        // the attempts to leave fall inside the save.
        QTRY_COMPARE(backend->requests().size(), 1);
        QVERIFY(WriteAnswers::triesToLeaveFail(d));
        QTRY_VERIFY(result.isFinished());
        QCOMPARE(result.value(), true);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Distributor saved")));
        QCOMPARE(backend->requests().size(), 1);
    }
};

QTEST_MAIN(TestDistributorFormDialog)
#include "test_distributor_form_dialog.moc"
