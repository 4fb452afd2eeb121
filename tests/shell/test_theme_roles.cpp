/*
 * Checks the colour roles of the light and dark looks, from the table of values up to painted
 * widgets. The first tests look roles up by name, the resolve rows replace @name marks in style
 * sheet text, and the last ones read back a label's sheet and palette or a calendar's pixels. The
 * look is state shared by the whole process, so it is set to light before and after every test and
 * data row. A slot ending in _data feeds its rows to the slot of the same name.
 */
#include "app_theme.h"
#include "month_calendar.h"
#include "test_platform.h"

#include <QLabel>
#include <QMap>
#include <QToolButton>
#include <QTest>

class TestThemeRoles : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

    // The colour that covers most of `image`: a view's ground.
    static QColor commonest(const QImage &image)
    {
        // Counts pixels per exact colour, with alpha forced to opaque so that it never splits one
        // colour into two counts. On a tie the lowest colour value wins, since the map is walked
        // in key order and only a higher count replaces the best. An image without pixels gives
        // black.
        QMap<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ++counts[image.pixel(x, y) | 0xFF000000u];
        QRgb best = 0;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > most) {
                most = it.value();
                best = it.key();
            }
        }
        return QColor::fromRgb(best);
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // the look left by another.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        AppTheme::apply(ThemeMode::light);
    }
    void cleanup()
    {
        // The look outlives the test's widgets, so it goes back to light here even when a test
        // stopped early in dark.
        AppTheme::apply(ThemeMode::light);
        env.reset();
    }

    // A role left out of one look would paint as black or not at all.
    void everyRole_hasAColourInBothLooks()
    {
        const QStringList names = AppTheme::roleNames();
        // Without a lower bound an empty list of names would let the loops below pass with nothing
        // checked.
        QVERIFY(names.size() > 40);
        for (const ThemeMode mode : { ThemeMode::light, ThemeMode::dark }) {
            const AppTheme::Colors c = AppTheme::colors(mode);
            for (const QString &name : names)
                QVERIFY2(AppTheme::role(c, name).isValid(), qPrintable(name));
        }
        // Shows that an unknown name yields an invalid colour, without which the check above could
        // not fail.
        QVERIFY(!AppTheme::role(AppTheme::light(), u"noSuchRole").isValid());
    }

    // The light values are the ones the screens were drawn with.
    void role_lightValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("light");
        QTest::newRow("primary") << "primary" << QColor(0x0F9D7A);
        QTest::newRow("danger") << "error" << QColor(0xEF4444);
        QTest::newRow("warning") << "warning" << QColor(0xF59E0B);
        QTest::newRow("success") << "success" << QColor(0x10B981);
        QTest::newRow("info") << "info" << QColor(0x3BAFDA);
        QTest::newRow("muted text") << "mutedText" << QColor(0x6B7280);
        QTest::newRow("border") << "border" << QColor(0xE5E7EB);
        QTest::newRow("primary tint") << "primaryTint" << QColor(0xE6F5F1);
        QTest::newRow("booking pending") << "bookingPending" << QColor(0xF59E0B);
        QTest::newRow("booking confirmed") << "bookingConfirmed" << QColor(0x3BAFDA);
        QTest::newRow("stock expired row") << "stockExpiredRow" << QColor(0xFEE2E2);
        QTest::newRow("payment card") << "paymentCard" << QColor(0x0F9D7A);
    }
    void role_lightValues()
    {
        QFETCH(QString, name);
        QFETCH(QColor, light);
        QCOMPARE(AppTheme::role(AppTheme::light(), name), light);
    }

    // Text on a page must differ from the page in each look, so a dark page
    // never shows a light-only colour.
    void textRoles_standOutFromTheirGround_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : { "mutedText", "faintText", "strongText", "iconText", "warningText", "successText",
                 "dangerStrong", "primaryDeep" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void textRoles_standOutFromTheirGround()
    {
        QFETCH(QString, name);
        for (const ThemeMode mode : { ThemeMode::light, ThemeMode::dark }) {
            const AppTheme::Colors c = AppTheme::colors(mode);
            // Lightness runs from 0 to 255. The light mutedText #6b7280 has 117, so it passes only
            // on a surface of 187 or more, or of 47 or less.
            const int gap = std::abs(AppTheme::role(c, name).lightness() - c.surface.lightness());
            QVERIFY2(gap >= 70, qPrintable(QStringLiteral("%1 in %2: %3").arg(name).arg(int(mode)).arg(gap)));
        }
    }

    void resolve_fillsInRoles_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("one role") << "color: @mutedText;" << "color: #6b7280;";
        QTest::newRow("two roles") << "QLabel { background: @primaryTint; color: @primary; }"
                                   << "QLabel { background: #e6f5f1; color: #0f9d7a; }";
        // With a number after the colon the role becomes rgba: #0f9d7a is 15, 157, 122, and 0.14
        // is carried over as the alpha.
        QTest::newRow("with alpha") << "background: @primary:0.14;" << "background: rgba(15, 157, 122, 0.14);";
        QTest::newRow("alpha without a leading zero")
            << "border: 1px solid @warning:.45;" << "border: 1px solid rgba(245, 158, 11, 0.45);";
        // Only a name after an at sign is a role, so the colon of :checked is not taken for the
        // start of an alpha.
        QTest::newRow("pseudo-state untouched")
            << "QToolButton:checked { color: @error; }" << "QToolButton:checked { color: #ef4444; }";
        QTest::newRow("no role") << "font-size: 11px;" << "font-size: 11px;";
        QTest::newRow("unknown role kept") << "color: @nothing;" << "color: @nothing;";
        QTest::newRow("a role ending the text") << "color: @primary" << "color: #0f9d7a";
        QTest::newRow("a colon without a number stays")
            << "color: @primary:x;" << "color: #0f9d7a:x;";
        // The number ends before a point that has no digit after it, and 5 is written out as it
        // is, not limited to 1.
        QTest::newRow("a point after the number stays")
            << "background: @primary:5.;" << "background: rgba(15, 157, 122, 5).;";
        // An at sign followed by a space or a digit starts no role, and the scan goes on to the
        // real one after it.
        QTest::newRow("an at sign before no name stays") << "a @ b @1 @primary" << "a @ b @1 #0f9d7a";
    }
    void resolve_fillsInRoles()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, resolved);
        // Must be announced before resolve runs. Qt Test also fails the row if the warning never
        // comes, so this checks the message as well as the unchanged text.
        if (sheet.contains(QLatin1String("@nothing")))
            QTest::ignoreMessage(QtWarningMsg, "AppTheme: no colour role \"nothing\" in a style sheet");
        QCOMPARE(AppTheme::resolve(sheet, AppTheme::light()), resolved);
    }

    // A sheet set from roles follows a change of look without its view being built again.
    void setSheet_followsTheLook()
    {
        QLabel label;
        AppTheme::setSheet(&label, QStringLiteral("color: @mutedText; font-size: 11px;"));
        QCOMPARE(label.styleSheet(), QStringLiteral("color: #6b7280; font-size: 11px;"));
        AppTheme::apply(ThemeMode::dark);
        // No second setSheet call is made: apply alone has to fill the roles in again for the
        // label.
        QCOMPARE(label.styleSheet(),
            QStringLiteral("color: %1; font-size: 11px;").arg(AppTheme::dark().mutedText.name()));
        // An empty sheet must also end the following, or the next change of look would bring the
        // old text back.
        AppTheme::setSheet(&label, QString());
        AppTheme::apply(ThemeMode::light);
        QVERIFY(label.styleSheet().isEmpty());
    }

    void setTone_showsAtOnce()
    {
        QLabel label(QStringLiteral("Saved"));
        AppTheme::setTone(&label, "muted");
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QCOMPARE(label.palette().color(QPalette::WindowText), AppTheme::current().mutedText);
        // The label is already on screen and no events are processed before the palette is read,
        // so the new tone has to take effect within the call.
        AppTheme::setTone(&label, "danger");
        QCOMPARE(label.palette().color(QPalette::WindowText), AppTheme::current().error);
    }

    // A date picker takes the look's window ground, as the clinic's does, not a white forced on it.
    void calendar_takesTheLooksGround_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void calendar_takesTheLooksGround()
    {
        QFETCH(bool, dark);
        const ThemeMode mode = dark ? ThemeMode::dark : ThemeMode::light;
        AppTheme::apply(mode);
        MonthCalendar calendar;
        // A fixed date keeps the picture the same whatever day the test is run.
        calendar.setSelectedDate(QDate(2025, 3, 12));
        calendar.resize(320, 320);
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        const QImage image = calendar.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The ground needs more pixels than any other single colour, not more than half of them,
        // and must match exactly.
        QCOMPARE(commonest(image), AppTheme::colors(mode).windowBackground);
        // The chosen day is filled with the look's primary.
        QToolButton *chosen = calendar.selectedButton();
        // Ends the test here when no button is chosen, before the pointer is used.
        QVERIFY(chosen);
        const QImage day = chosen->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(commonest(day), AppTheme::colors(mode).primary);
    }
};

// Supplies the main function and the application object that widgets need before they are made.
QTEST_MAIN(TestThemeRoles)
#include "test_theme_roles.moc"
