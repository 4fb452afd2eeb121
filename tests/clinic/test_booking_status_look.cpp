/*
 * Fixes the colour of each known booking status and the grey given to an unknown one.
 */
#include "booking_status_look.h"

#include <QTest>

class TestBookingStatusLook : public QObject
{
    Q_OBJECT

private slots:
    void color_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("color");
        QTest::newRow("pending") << "pending"
                                 << "#f59e0b";
        QTest::newRow("confirmed") << "confirmed"
                                   << "#3bafda";
        QTest::newRow("completed") << "completed"
                                   << "#10b981";
        QTest::newRow("cancelled") << "cancelled"
                                   << "#ef4444";
        QTest::newRow("unknown status grey") << "no_show"
                                             << "#6b7280";
    }
    void color()
    {
        QFETCH(QString, status);
        QFETCH(QString, color);
        // QColor::name() returns lower-case #rrggbb, so the expected colours must be written in
        // lower case too.
        QCOMPARE(BookingStatus::color(status).name(), color);
    }
};

// QColor needs no window or screen, so a core application is enough.
QTEST_GUILESS_MAIN(TestBookingStatusLook)
#include "test_booking_status_look.moc"
