#include "bookings/doctor_pick.h"

#include "busy_spinner.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QSignalSpy>
#include <QTest>

namespace
{

DoctorModel doctor(int id, const QString &name)
{
    DoctorModel d;
    d.doctorId = id;
    d.doctorName = name;
    return d;
}

DoctorPick::Look look()
{
    return { 36, 18, 2, QStringLiteral("pickDoctor"), QStringLiteral("Select doctor"),
        [](const DoctorModel &d) -> QString { return QStringLiteral("Dr. ") + d.doctorName; } };
}

} // namespace

/// The doctor field of the booking form and of the bulk date change.
class TestDoctorPick : public QObject
{
    Q_OBJECT

private slots:
    void spinnerWhileLoading_thenTheDoctorsWithTheChosenOne()
    {
        DoctorPick pick(look(), nullptr);
        QComboBox *box = pick.findChild<QComboBox *>("pickDoctor");
        QCOMPARE(box, pick.box());
        QCOMPARE(box->accessibleName(), QStringLiteral("Doctor"));

        pick.showDoctors({}, true, std::nullopt);
        QVERIFY(qobject_cast<BusySpinner *>(pick.currentWidget()));

        QSignalSpy picked(&pick, &DoctorPick::doctorPicked);
        QSignalSpy moved(box, &QComboBox::currentIndexChanged);
        pick.showDoctors({ doctor(4, "Mehta"), doctor(9, "Rao") }, false, 9);
        QCOMPARE(pick.currentWidget(), box);
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QStringLiteral("Dr. Mehta"));
        QCOMPARE(box->currentText(), QStringLiteral("Dr. Rao"));
        // Drawn by the dialog, not chosen by the user: no signal of either kind.
        QCOMPARE(picked.count(), 0);
        QCOMPARE(moved.count(), 0);

        // No choice (or a doctor no longer listed) leaves the box blank, showing its prompt.
        pick.showDoctors({ doctor(4, "Mehta"), doctor(9, "Rao") }, false, std::nullopt);
        QCOMPARE(box->currentIndex(), -1);
        pick.showDoctors({ doctor(4, "Mehta"), doctor(9, "Rao") }, false, 12);
        QCOMPARE(box->currentIndex(), -1);
    }

    void theBoxIsFilledAgainOnlyWhenTheNumberChanges()
    {
        DoctorPick pick(look(), nullptr);
        pick.showDoctors({ doctor(4, "Mehta") }, false, 4);
        // The same number of doctors is the same list: it is not filled anew,
        // but a line follows what is known of its doctor now (its free days).
        QSignalSpy moved(pick.box(), &QComboBox::currentIndexChanged);
        pick.showDoctors({ doctor(4, "Mehta (renamed)") }, false, 4);
        QCOMPARE(pick.box()->itemText(0), QStringLiteral("Dr. Mehta (renamed)"));
        QCOMPARE(moved.count(), 0);
        pick.showDoctors({ doctor(4, "Mehta"), doctor(7, "Iyer") }, false, 7);
        QCOMPARE(pick.box()->count(), 2);
        QCOMPARE(pick.box()->currentData().toInt(), 7);
    }

    void aUsersPickSaysWhichDoctor()
    {
        DoctorPick pick(look(), nullptr);
        pick.showDoctors({ doctor(4, "Mehta"), doctor(9, "Rao") }, false, 4);
        pick.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pick));
        QSignalSpy picked(&pick, &DoctorPick::doctorPicked);
        pick.box()->setFocus();
        QTest::keyClick(pick.box(), Qt::Key_Down);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.first().first().toInt(), 9);
    }
};

QTEST_MAIN(TestDoctorPick)
#include "test_doctor_pick.moc"
