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
    void roomOnScreen_leavesTheFrame();
};

void TestDialogScreenFit::opensAtItsSize_boundedByTheScreen_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<int>("contentWidth");
    QTest::addColumn<bool>("fitsOnScreen");
    QTest::newRow("small, as asked") << QSize(300, 200) << 100 << true;
    QTest::newRow("content wider than asked grows to it") << QSize(200, 200) << 380 << true;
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
        QCOMPARE(dialog.size(), asked.expandedTo(dialog.sizeHint()));
        QVERIFY(dialog.width() >= contentWidth);
    } else {
        QVERIFY(dialog.width() == room.width() || dialog.height() == room.height());
    }
}

void TestDialogScreenFit::roomOnScreen_leavesTheFrame()
{
    QWidget w;
    const QSize free = QGuiApplication::primaryScreen()->availableSize();
    const QSize room = dialogRoomOnScreen(&w);
    QVERIFY(room.width() < free.width() && room.height() < free.height());
    QVERIFY(room.height() > free.height() - 100);
}

QTEST_MAIN(TestDialogScreenFit)
#include "test_dialog_screen_fit.moc"
