/*
 * Lays out the doctor header card at several fixed widths, in both of its modes, and checks the
 * real geometry of its visible controls. A row sizes the card, shows the window, collects the
 * visible controls by object name, then tests size, bounds and overlap. All rectangles are mapped
 * into the card first, because a widget's own position is relative to its parent.
 */
#include "app_theme.h"
#include "doctors/doctor_header_card.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace
{

// Built through fromJson(), so the card gets a model made the way a server answer makes one.
DoctorModel doctor()
{
    return DoctorModel::fromJson(
        QJsonObject { { "doctor_id", 4 }, { "doctor_name", "Sunita Kulkarni" }, { "specialization", "Gynecologist" },
            { "consultation_fee", 600 }, { "mobile_number", "9822011223" }, { "qualification", "MS" },
            { "is_active", 1 }, { "today_bookings", 3 }, { "tomorrow_bookings", 2 }, { "week_bookings", 12 } });
}

/// Where `w` is drawn in `card`.
QRect inCard(const QWidget *w, const QWidget *card)
{
    return QRect(w->mapTo(card, QPoint(0, 0)), w->size());
}

// Gives a failed check its numbers, for example "editDoctorButton at 10,60 120x32".
QString describe(const QWidget *w, const QWidget *card)
{
    const QRect r = inCard(w, card);
    return QStringLiteral("%1 at %2,%3 %4x%5")
        .arg(w->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

} // namespace

/// The header's buttons keep their whole width at any pane width: beside the
/// doctor when there is room, under the doctor otherwise, never squeezed,
/// never over the name or each other.
class TestDoctorHeaderCard : public QObject
{
    Q_OBJECT

private slots:
    // Size hints depend on the style and fonts, so the theme is applied once before anything is
    // measured.
    void initTestCase() { AppTheme::apply(ThemeMode::light); }

    void buttons_keepTheirWidth_andOverlapNothing_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("picking");
        // Four widths in two modes give eight rows.
        for (int width : { 340, 420, 560, 900 }) {
            QTest::newRow(qPrintable(QStringLiteral("%1, doctor's buttons").arg(width))) << width << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, slots picked").arg(width))) << width << true;
        }
    }
    void buttons_keepTheirWidth_andOverlapNothing()
    {
        QFETCH(int, width);
        QFETCH(bool, picking);
        // The pane gives the card its width whatever the card would like, as the detail side does.
        QWidget host;
        // Owned by host and freed with it at the end of the row.
        auto *card = new DoctorHeaderCard(&host);
        card->setDoctor(doctor());
        card->showSelection(picking, 12, true);
        host.resize(width, 400);
        // No layout manages the card, so nothing widens it if its content needs more than the
        // given width.
        card->setGeometry(0, 0, width, 400);
        host.show();
        // Child positions are final only after the window is shown and pending layout events have
        // run.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCoreApplication::processEvents();

        QList<QWidget *> shown;
        for (const char *name : { "addSlotsButton", "editDoctorButton", "deleteDoctorButton", "selectedCount",
                 "cancelSelectionButton", "deleteSlotsButton" }) {
            // A missing name fails here, so a renamed control cannot pass as a hidden one.
            auto *w = card->findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(w, name);
            if (w->isVisible())
                shown.append(w);
        }
        // Each mode shows three of the six controls, so the other group must be hidden completely.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.first()->objectName(), QLatin1String(picking ? "selectedCount" : "addSlotsButton"));
        // The name joins after the count, so it is measured with the buttons without changing the
        // 3.
        shown.append(card->findChild<QLabel *>(QStringLiteral("doctorName")));
        for (QWidget *w : std::as_const(shown)) {
            QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(describe(w, card)));
            QVERIFY2(card->rect().contains(inCard(w, card)), qPrintable(describe(w, card)));
        }
        // Starting j at i + 1 compares each pair once and never a widget with itself.
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j)
                QVERIFY2(!inCard(shown[i], card).intersects(inCard(shown[j], card)),
                    qPrintable(describe(shown[i], card) + QStringLiteral(" / ") + describe(shown[j], card)));
    }
};

QTEST_MAIN(TestDoctorHeaderCard)
#include "test_doctor_header_card.moc"
