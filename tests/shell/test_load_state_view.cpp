/*
 * Checks how a LoadStateView switches between its loading, error, empty and content pages, and how
 * it asks for a retry. A test builds a Fixture, drives the view through its show methods, then
 * reads back the visibility of the widgets and, in some tests, the state. The view needs a content
 * widget and its texts set before those calls, which the Fixture does. A data-driven test covers
 * the plain states, and the others cover retrying, failed reloads and replaced pages.
 */
#include "load_state_view.h"
#include "retry_bar.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QTest>

/// The shared body of a loading panel: which page each state shows, that
/// Retry reaches the panel from both places, and that a failed reload keeps
/// the content on screen.
class TestLoadStateView final : public QObject
{
    Q_OBJECT

private:
    // The window comes first because the view is its child: destroying the window deletes the
    // view, so the raw pointers need no cleanup of their own.
    struct Fixture {
        QWidget window;
        LoadStateView *view = nullptr;
        QLabel *content = nullptr;

        Fixture()
        {
            view = new LoadStateView(&window);
            view->setErrorObjectName(QStringLiteral("thingsError"));
            view->setEmptyText(QStringLiteral("No things yet"), QStringLiteral("noThings"));
            content = new QLabel(QStringLiteral("rows"));
            view->setContent(content);
            window.resize(400, 300);
            view->resize(400, 300);
            // isVisible() is true only when the ancestors are shown too, so without this the
            // visibility checks expecting true would fail.
            window.show();
        }
    };

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void eachState_showsItsOwnPage_data()
    {
        // The state travels as an int, so the enum needs no metatype registration for QFETCH; the
        // test casts it back before the switch.
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("spinner");
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("content");
        QTest::newRow("loading") << int(LoadStateView::State::loading) << true << false << false << false;
        QTest::newRow("error") << int(LoadStateView::State::error) << false << true << false << false;
        QTest::newRow("empty") << int(LoadStateView::State::empty) << false << false << true << false;
        QTest::newRow("content") << int(LoadStateView::State::content) << false << false << false << true;
    }

    void eachState_showsItsOwnPage()
    {
        QFETCH(int, state);
        QFETCH(bool, spinner);
        QFETCH(bool, error);
        QFETCH(bool, empty);
        QFETCH(bool, content);
        Fixture f;
        // From another state each time, so a page left visible by the last one shows.
        f.view->showContent();
        f.view->showEmpty();
        switch (LoadStateView::State(state)) {
        case LoadStateView::State::loading:
            f.view->showLoading();
            break;
        case LoadStateView::State::error:
            f.view->showError(QStringLiteral("Things are down"));
            break;
        case LoadStateView::State::empty:
            f.view->showEmpty();
            break;
        case LoadStateView::State::content:
            f.view->showContent();
            break;
        }
        QCOMPARE(int(f.view->state()), state);
        QCOMPARE(f.view->spinner()->isVisible(), spinner);
        // Finding the label by the name the Fixture passed in also proves that the view puts that
        // name on its error label.
        QCOMPARE(f.view->findChild<QLabel *>(QStringLiteral("thingsError"))->isVisible(), error);
        QCOMPARE(f.view->findChild<QPushButton *>(QStringLiteral("retryButton"))->isVisible(), error);
        QCOMPARE(f.view->findChild<QLabel *>(QStringLiteral("noThings"))->isVisible(), empty);
        QCOMPARE(f.content->isVisible(), content);
        // The bar stays hidden even in the content state, because showContent() was called without
        // a message.
        QVERIFY(!f.view->retryBar()->isVisible());
    }

    void error_showsTheMessageAsPlainText()
    {
        Fixture f;
        // The markup must come back unchanged and the format must be plain text, so a message
        // holding tags is not rendered as rich text.
        f.view->showError(QStringLiteral("<b>Down</b>"));
        QLabel *error = f.view->errorLabel();
        QCOMPARE(error->text(), QStringLiteral("<b>Down</b>"));
        QCOMPARE(error->textFormat(), Qt::PlainText);
    }

    void retry_onThePageAndOnTheBar_isAsked()
    {
        Fixture f;
        QSignalSpy retries(f.view, &LoadStateView::retryRequested);
        f.view->showError(QStringLiteral("Down"));
        f.view->retryButton()->click();
        QCOMPARE(retries.count(), 1);
        // A message given along with the content brings up the retry bar. The spy keeps counting
        // across both clicks, so the bar's click takes the total from 1 to 2.
        f.view->showContent(QStringLiteral("Down again"));
        f.view->retryBar()->findChild<QPushButton *>(QStringLiteral("retryBarButton"))->click();
        QCOMPARE(retries.count(), 2);
    }

    void failedReload_keepsTheContentUnderTheBar()
    {
        Fixture f;
        f.view->showContent();
        f.view->showContent(QStringLiteral("Refresh failed"));
        QCOMPARE(f.view->state(), LoadStateView::State::content);
        QVERIFY(f.content->isVisible());
        QVERIFY(f.view->retryBar()->isVisible());
        QCOMPARE(f.view->retryBar()->message(), QStringLiteral("Refresh failed"));
        // A good reload clears the bar; an error page or the empty text never shows it.
        f.view->showContent();
        QVERIFY(!f.view->retryBar()->isVisible());
        f.view->showContent(QStringLiteral("Again"));
        f.view->showEmpty();
        QVERIFY(!f.view->retryBar()->isVisible());
    }

    void setContent_replacesTheOldOne()
    {
        Fixture f;
        // QPointer turns null when the label is destroyed, which lets the test see the deletion
        // without touching a dangling pointer.
        QPointer<QLabel> old = f.content;
        auto *next = new QLabel(QStringLiteral("other rows"));
        f.view->setContent(next);
        f.view->showContent();
        QCOMPARE(f.view->content(), next);
        QVERIFY(next->isVisible());
        // Polling runs the event loop, so the test also accepts an old widget that is deleted
        // later rather than inside setContent().
        QTRY_VERIFY(old.isNull());
    }

    void emptyPage_ofThePanel_takesTheCardsPlace()
    {
        Fixture f;
        auto *page = new QLabel(QStringLiteral("Add your first thing"));
        f.view->setEmptyPage(page);
        f.view->showEmpty();
        QVERIFY(page->isVisible());
        // Going back to content proves that the panel's own empty page is switched away like the
        // built-in one, not left on top.
        f.view->showContent();
        QVERIFY(!page->isVisible());
        QVERIFY(f.content->isVisible());
    }
};

QTEST_MAIN(TestLoadStateView)
#include "test_load_state_view.moc"
