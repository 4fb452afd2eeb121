/*
 * Checks the OK and Cancel box made by okCancelButtons at three levels: the properties set on the
 * buttons, the pixels they paint, and the result the dialog ends with. Each test puts a fresh box
 * on its own stack dialog. The painted and answering tests also lay the box out and wait for the
 * window, since grabs and key presses need a real, exposed dialog.
 */
#include "ok_cancel_buttons.h"

#include "app_theme.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTest>

/// OK and Cancel of a picking dialog: one filled default action, a plain way out.
class TestOkCancelButtons : public QObject
{
    Q_OBJECT

private slots:
    void looks()
    {
        QDialog dialog;
        QDialogButtonBox *box = okCancelButtons(&dialog);
        QPushButton *ok = box->button(QDialogButtonBox::Ok);
        QPushButton *cancel = box->button(QDialogButtonBox::Cancel);
        QVERIFY(ok && cancel);
        QVERIFY(ok->isDefault());
        QVERIFY(!cancel->isDefault());
        // The filled look is the one a button has without a variant, so OK must carry none.
        QVERIFY(!ok->property("variant").isValid());
        QCOMPARE(cancel->property("variant").toString(), QStringLiteral("text"));
    }

    /// The box polishes its buttons as it sizes them, before the caller could
    /// mark Cancel: what is painted must still be one filled button.
    void painted()
    {
        // The theme goes in before the buttons exist, so they are styled with the colours that
        // current() reports below.
        AppTheme::apply(ThemeMode::light);
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        QDialogButtonBox *box = okCancelButtons(&dialog);
        layout->addWidget(box);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QColor primary = AppTheme::current().primary;
        // Samples the top middle, three pixels down: inside the fill, but clear of the label and
        // the rounded corners.
        const auto corner = [](QPushButton *b) {
            const QImage image = b->grab().toImage();
            return image.pixelColor(image.width() / 2, 3).rgb();
        };
        QCOMPARE(corner(box->button(QDialogButtonBox::Ok)), primary.rgb());
        QVERIFY(corner(box->button(QDialogButtonBox::Cancel)) != primary.rgb());
    }

    void answers_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << 0 << int(QDialog::Accepted);
        QTest::newRow("OK clicked") << 1 << int(QDialog::Accepted);
        QTest::newRow("Cancel clicked") << 2 << int(QDialog::Rejected);
        QTest::newRow("Esc") << 3 << int(QDialog::Rejected);
    }
    void answers()
    {
        QFETCH(int, how);
        QFETCH(int, result);
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        QDialogButtonBox *box = okCancelButtons(&dialog);
        layout->addWidget(box);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Rejected is 0, which is also a dialog's initial result, so without this marker the two
        // rejecting rows could pass with no answer set.
        dialog.setResult(-1);
        // Enter and Esc are sent to the dialog, not to a button, so the Enter row passes only if
        // OK really is the default button.
        if (how == 0)
            QTest::keyClick(&dialog, Qt::Key_Return);
        else if (how == 1)
            QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        else if (how == 2)
            QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);
    }
};

QTEST_MAIN(TestOkCancelButtons)
#include "test_ok_cancel_buttons.moc"
