/*
 * Checks the size at which dialogs open once installDialogScreenFit() has run. It is installed
 * once, before the first dialog, and the tests then show plain QDialogs without calling anything
 * on them. dialogRoomOnScreen() supplies the limit they are measured against: the screen's
 * available area less some space for the window frame.
 */
#include "dialog_screen_fit.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

class TestDialogScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installDialogScreenFit(); }
    void opensAtItsSize_boundedByTheScreen_data();
    void opensAtItsSize_boundedByTheScreen();
    void wrappedText_opensTallEnoughToReadWhole();
    void roomOnScreen_leavesTheFrame();
};

void TestDialogScreenFit::opensAtItsSize_boundedByTheScreen_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<int>("contentWidth");
    QTest::addColumn<bool>("fitsOnScreen");
    QTest::newRow("small, as asked") << QSize(300, 200) << 100 << true;
    // The label needs 380 and the layout adds its margins, so the size hint beats the 200 asked
    // for and the dialog opens at least 380 wide.
    QTest::newRow("content wider than asked grows to it") << QSize(200, 200) << 380 << true;
    // 5000 only has to exceed the room on the screen; on a screen with more room than that, this
    // row and the next would not reach the limit and would fail.
    QTest::newRow("taller than the screen") << QSize(400, 5000) << 100 << false;
    QTest::newRow("wider than the screen") << QSize(5000, 300) << 100 << false;
}

/// A dialog opens at the size it asked for or its content's, never beyond the
/// room the screen has for it.
void TestDialogScreenFit::opensAtItsSize_boundedByTheScreen()
{
    QFETCH(QSize, asked);
    QFETCH(int, contentWidth);
    QFETCH(bool, fitsOnScreen);
    QWidget parent;
    parent.resize(300, 300);
    parent.show();
    QDialog dialog(&parent);
    auto *layout = new QVBoxLayout(&dialog);
    auto *content = new QLabel(QStringLiteral("content"));
    content->setMinimumWidth(contentWidth);
    layout->addWidget(content);
    dialog.resize(asked);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QSize room = dialogRoomOnScreen(&dialog);
    QVERIFY(room.width() < QGuiApplication::primaryScreen()->availableSize().width());
    QVERIFY(dialog.width() <= room.width() && dialog.height() <= room.height());
    if (fitsOnScreen) {
        // expandedTo() takes the larger value for width and height separately, so one side can
        // come from the request and the other from the content.
        QCOMPARE(dialog.size(), asked.expandedTo(dialog.sizeHint()));
        QVERIFY(dialog.width() >= contentWidth);
    } else {
        // Each oversized row is too large in one direction only, so one side at the limit is
        // enough. The check above already bounds both.
        QVERIFY(dialog.width() == room.width() || dialog.height() == room.height());
    }
}

/// A narrow dialog of fixed width with a long text that wraps (a customer's
/// name, expired lines) opens tall enough for every line of it.
void TestDialogScreenFit::wrappedText_opensTallEnoughToReadWhole()
{
    QDialog dialog;
    // With the width fixed, the wrapped text can gain space only by making the dialog taller.
    dialog.setFixedWidth(300);
    auto *layout = new QVBoxLayout(&dialog);
    auto *text = new QLabel(QStringLiteral("Augmentin 625 Duo Tablet — AUG2411K, expired 11/2026\n"
                                           "Benadryl Dry Cough Syrup 150ml — BN3, expired 10/2026\n"
                                           "Dolo 650 Paracetamol 650 mg + Caffeine 50 mg Film-Coated Tablets"));
    text->setWordWrap(true);
    QFont big = text->font();
    big.setPointSize(16);
    text->setFont(big);
    layout->addWidget(text);
    layout->addWidget(new QLabel(QStringLiteral("Stock will be reduced immediately.")));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // heightForWidth() tells how high the text is when wrapped at its actual width; a label lower
    // than that would cut off lines. It is polled because the layout may settle after the window
    // appears, and a failure prints both heights.
    QTRY_VERIFY2(text->height() >= text->heightForWidth(text->width()),
        qPrintable(QStringLiteral("%1 px of %2").arg(text->height()).arg(text->heightForWidth(text->width()))));
}

void TestDialogScreenFit::roomOnScreen_leavesTheFrame()
{
    // Never shown, so the room has to be worked out without a real window frame to measure.
    QWidget w;
    const QSize free = QGuiApplication::primaryScreen()->availableSize();
    const QSize room = dialogRoomOnScreen(&w);
    QVERIFY(room.width() < free.width() && room.height() < free.height());
    // The space kept back must stay under 100 pixels: with 1040 free, the room may be 941 to 1039
    // high.
    QVERIFY(room.height() > free.height() - 100);
}

QTEST_MAIN(TestDialogScreenFit)
#include "test_dialog_screen_fit.moc"
