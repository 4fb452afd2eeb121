#include "api_service.h"
#include "app_context.h"
#include "app_theme.h"
#include "built_in_fonts.h"
#include "fake_backend.h"
#include "test_platform.h"
#include "shared_icon_style.h"
#include "theme_provider.h"
#include "velora_desk_app.h"

#include <QComboBox>
#include <QCommonStyle>
#include <QPainter>
#include <QStyleOption>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QSignalSpy>
#include <QRawFont>
#include <QTest>

class TestTheme : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;

    static QColor windowColor() { return QApplication::palette().color(QPalette::Window); }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        AppTheme::apply(ThemeMode::light);
    }
    void cleanup()
    {
        backend.reset();
        env.reset();
    }

    void storedChoice_appliesAfterRead_data()
    {
        QTest::addColumn<bool>("hasStored");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << true << "dark" << true;
        QTest::newRow("light") << true << "light" << false;
        QTest::newRow("capitalised") << true << "Dark" << false;
        QTest::newRow("empty") << true << "" << false;
        QTest::newRow("none") << false << "" << false;
    }
    void storedChoice_appliesAfterRead()
    {
        QFETCH(bool, hasStored);
        QFETCH(QString, stored);
        QFETCH(bool, dark);
        if (hasStored)
            env->store.values.insert("theme_mode", stored);
        VeloraDeskApp app;
        auto &theme = app.context().provider<ThemeProvider>();
        QSignalSpy changed(&theme, &ThemeProvider::changed);
        // The window starts light; the stored word is read on the event loop.
        QCOMPARE(theme.themeMode(), ThemeMode::light);
        QCOMPARE(windowColor(), QColor(0xF4F7F6));
        QTRY_COMPARE(changed.size(), 1); // notified also when nothing was stored
        QCOMPARE(theme.themeMode(), dark ? ThemeMode::dark : ThemeMode::light);
        QCOMPARE(windowColor(), dark ? QColor(0x121212) : QColor(0xF4F7F6));
        QCOMPARE(AppTheme::current().mode, theme.themeMode());
    }

    void failedRead_staysLight()
    {
        env->store.values.insert("theme_mode", "dark");
        env->store.failReads = true;
        ThemeProvider theme;
        auto f = theme.init();
        QTRY_VERIFY(f.isFinished());
        QVERIFY(!f.isFailed());
        QCOMPARE(theme.themeMode(), ThemeMode::light);
    }

    void toggleTwice_returnsAndStoresTheWord()
    {
        ThemeProvider theme;
        QSignalSpy changed(&theme, &ThemeProvider::changed);
        auto first = theme.toggleTheme();
        QCOMPARE(theme.themeMode(), ThemeMode::dark);
        QCOMPARE(changed.size(), 1); // notified before the write
        QTRY_VERIFY(first.isFinished());
        QCOMPARE(env->store.values.value("theme_mode"), QStringLiteral("dark"));
        auto second = theme.toggleTheme();
        QTRY_VERIFY(second.isFinished());
        QCOMPARE(theme.themeMode(), ThemeMode::light);
        QCOMPARE(env->store.values.value("theme_mode"), QStringLiteral("light"));
        QCOMPARE(changed.size(), 2);
    }

    void setThemeMode_failedWriteIsIgnored()
    {
        env->store.failWrites = true;
        ThemeProvider theme;
        auto f = theme.setThemeMode(ThemeMode::dark);
        QTRY_VERIFY(f.isFinished());
        QVERIFY(!f.isFailed());
        QCOMPARE(theme.themeMode(), ThemeMode::dark);
        QVERIFY(!env->store.values.contains("theme_mode"));
    }

    void changeOnShownWindow_fadesOverTwoHundredMs()
    {
        VeloraDeskApp app;
        app.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app));
        auto &theme = app.context().provider<ThemeProvider>();
        QTest::qWait(20);
        QElapsedTimer clock;
        clock.start();
        theme.setThemeMode(ThemeMode::dark);
        QCOMPARE(windowColor(), QColor(0x121212)); // the new look is underneath at once
        auto *overlay = app.findChild<QLabel *>(QStringLiteral("themeFadeOverlay"));
        QVERIFY(overlay);
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->size(), app.size());
        QTRY_VERIFY(!app.findChild<QLabel *>(QStringLiteral("themeFadeOverlay")));
        QVERIFY(clock.elapsed() >= 190);
    }

    // The drop-down of a combo box is the field's own fill with the arrow in
    // the theme's grey on it, not the platform's button.
    void comboBox_dropDownTakesTheFieldsFill_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("arrow");
        QTest::newRow("light") << false << QColor(0x6B7280);
        QTest::newRow("dark") << true << QColor(0xBDBDBD);
    }
    void comboBox_dropDownTakesTheFieldsFill()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, arrow);
        const ThemeMode mode = dark ? ThemeMode::dark : ThemeMode::light;
        AppTheme::apply(mode);
        const QColor fill = AppTheme::colors(mode).inputFill;
        QWidget host;
        auto *combo = new QComboBox(&host);
        combo->addItems({ QStringLiteral("Cash"), QStringLiteral("UPI") });
        combo->setGeometry(10, 10, 220, 44);
        host.resize(240, 64);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QImage image = combo->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int w = image.width() / combo->devicePixelRatioF();
        const int h = image.height() / combo->devicePixelRatioF();
        auto near = [](const QColor &a, const QColor &b, int tolerance) {
            return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
                && std::abs(a.blue() - b.blue()) <= tolerance;
        };
        // Above and below the arrow, across the drop-down's width: the fill.
        for (int x = w - 26; x <= w - 6; x += 4) {
            for (int y : { 5, h - 6 }) {
                const QColor c = image.pixelColor(QPoint(x, y) * combo->devicePixelRatioF());
                QVERIFY2(near(c, fill, 16), qPrintable(QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(c.name())));
            }
        }
        // The arrow itself, in the middle of the drop-down.
        bool arrowSeen = false;
        for (int x = w - 28; x < w - 2 && !arrowSeen; ++x)
            for (int y = h / 2 - 6; y <= h / 2 + 6 && !arrowSeen; ++y)
                arrowSeen = near(image.pixelColor(QPoint(x, y) * combo->devicePixelRatioF()), arrow, 40);
        QVERIFY(arrowSeen);
    }

    // Every field's clear button draws the one icon of the run: a fresh icon
    // per field put new copies of its picture in Qt's pixmap cache each time
    // a view opened, and the window's memory grew with every visit.
    void clearButtons_ofEveryField_shareOneIcon()
    {
        AppTheme::apply(ThemeMode::light);
        QWidget host;
        auto *first = new QLineEdit(&host);
        auto *second = new QLineEdit(&host);
        first->setClearButtonEnabled(true);
        second->setClearButtonEnabled(true);
        const QIcon a = first->style()->standardIcon(QStyle::SP_LineEditClearButton, nullptr, first);
        const QIcon b = second->style()->standardIcon(QStyle::SP_LineEditClearButton, nullptr, second);
        QVERIFY(!a.isNull());
        QCOMPARE(a.cacheKey(), b.cacheKey());
        AppTheme::apply(ThemeMode::dark);
        QCOMPARE(first->style()->standardIcon(QStyle::SP_LineEditClearButton, nullptr, first).cacheKey(), a.cacheKey());
        AppTheme::apply(ThemeMode::light);
    }

    // Whatever faces the desktop has installed, the mask is a glyph of the
    // interface face itself.
    void passwordFields_maskWithTheInterfaceFacesOwnBullet()
    {
        BuiltInFonts::useInterfaceFace();
        AppTheme::apply(ThemeMode::light);
        QLineEdit field;
        field.setEchoMode(QLineEdit::Password);
        field.setText(QStringLiteral("abc"));
        QCOMPARE(field.displayText(), QString(3, QChar(0x2022)));
        const QRawFont face = QRawFont::fromFont(field.font());
        QCOMPARE(face.familyName(), BuiltInFonts::interfaceFamily());
        QVERIFY(face.supportsCharacter(0x2022));
    }

    // The style caches its pictures of buttons, arrows and drop-downs under
    // the key of the palette they were drawn with, and under the style sheet
    // every widget has a palette of its own: each view opened added pictures
    // that nothing looked up again. Widgets of the same colours hand the base
    // style one palette, so they share one picture, drawn as before.
    void sameColours_reachTheBaseStyle_asOnePalette_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("push button panel") << int(QStyleOption::SO_Button);
        QTest::newRow("tool button") << int(QStyleOption::SO_ToolButton);
        QTest::newRow("drop-down") << int(QStyleOption::SO_ComboBox);
        QTest::newRow("arrow") << int(QStyleOption::SO_Default);
    }
    void sameColours_reachTheBaseStyle_asOnePalette()
    {
        QFETCH(int, kind);
        struct Seen
        {
            QPalette palette;
            int type = 0;
            QString text;
        };
        // Records what reaches the base style, as the platform's style would read it.
        class Recorder final : public QCommonStyle
        {
        public:
            QList<Seen> *seen = nullptr;
            void record(const QStyleOption *o) const
            {
                QString text;
                if (const auto *b = qstyleoption_cast<const QStyleOptionButton *>(o))
                    text = b->text;
                else if (const auto *t = qstyleoption_cast<const QStyleOptionToolButton *>(o))
                    text = t->text;
                else if (const auto *c = qstyleoption_cast<const QStyleOptionComboBox *>(o))
                    text = c->currentText;
                seen->append({ o->palette, o->type, text });
            }
            void drawPrimitive(PrimitiveElement, const QStyleOption *o, QPainter *, const QWidget *) const override
            {
                record(o);
            }
            void drawComplexControl(ComplexControl, const QStyleOptionComplex *o, QPainter *,
                const QWidget *) const override
            {
                record(o);
            }
        };
        QList<Seen> seen;
        auto *recorder = new Recorder;
        recorder->seen = &seen;
        SharedIconStyle style(recorder);
        QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        const auto draw = [&](const QPalette &palette) {
            switch (kind) {
            case QStyleOption::SO_Button: {
                QStyleOptionButton o;
                o.palette = palette;
                o.text = QStringLiteral("Save");
                style.drawPrimitive(QStyle::PE_PanelButtonCommand, &o, &painter);
                break;
            }
            case QStyleOption::SO_ToolButton: {
                QStyleOptionToolButton o;
                o.palette = palette;
                o.text = QStringLiteral("Date");
                style.drawComplexControl(QStyle::CC_ToolButton, &o, &painter);
                break;
            }
            case QStyleOption::SO_ComboBox: {
                QStyleOptionComboBox o;
                o.palette = palette;
                o.currentText = QStringLiteral("All bills");
                style.drawComplexControl(QStyle::CC_ComboBox, &o, &painter);
                break;
            }
            default: {
                QStyleOption o;
                o.palette = palette;
                style.drawPrimitive(QStyle::PE_IndicatorArrowDown, &o, &painter);
                break;
            }
            }
            return seen.takeLast();
        };
        const QColor teal(0x0F9D7A);
        // Two widgets of one look, each with its palette, as the style sheet leaves them.
        const QPalette first(teal);
        QPalette second(teal);
        second.setCurrentColorGroup(QPalette::Disabled);
        QVERIFY(first.cacheKey() != second.cacheKey());
        const Seen a = draw(first);
        const Seen b = draw(second);
        QCOMPARE(a.type, kind);
        QCOMPARE(b.type, kind);
        QCOMPARE(b.palette.cacheKey(), a.palette.cacheKey());
        // Drawn as before: the same colours, the widget's own colour group, the rest of the option kept.
        QVERIFY(a.palette == first);
        QCOMPARE(b.palette.currentColorGroup(), QPalette::Disabled);
        if (kind != QStyleOption::SO_Default)
            QVERIFY(!a.text.isEmpty());
        QCOMPARE(b.text, a.text);
        // Another look keeps a picture of its own.
        const Seen other = draw(QPalette(QColor(0xB91C1C)));
        QVERIFY(other.palette.cacheKey() != a.palette.cacheKey());
        QCOMPARE(other.palette.color(QPalette::Button), QColor(0xB91C1C));
        // A brush that is more than a colour is handed on untouched.
        QPalette patterned(teal);
        patterned.setBrush(QPalette::Button, QBrush(QColor(0x0F9D7A), Qt::Dense4Pattern));
        const Seen asIs = draw(patterned);
        QCOMPARE(asIs.palette.cacheKey(), patterned.cacheKey());
    }

    void looks_followTheTable()
    {
        const AppTheme::Colors light = AppTheme::light();
        const AppTheme::Colors dark = AppTheme::dark();
        QCOMPARE(light.primary, QColor(0x0F9D7A));
        QCOMPARE(dark.primary, QColor(0x0F9D7A));
        QCOMPARE(light.titleBar, QColor(0x0F9D7A));
        QCOMPARE(dark.titleBar, QColor(0x1E1E1E));
        QCOMPARE(light.inputBorder, QColor(0xE5E7EB));
        QCOMPARE(dark.inputBorder, QColor(0x444444));
        QCOMPARE(dark.inputFill, QColor(0x2C2C2C));
        QCOMPARE(dark.onPrimary, QColor(Qt::black));
        const QString sheet = AppTheme::styleSheet(light);
        QVERIFY(sheet.contains(QStringLiteral("border: 1px solid #e5e7eb; border-radius: 10px")));
        QVERIFY(sheet.contains(QStringLiteral("border: 2px solid #0f9d7a")));
        QVERIFY(sheet.contains(QStringLiteral("border: 1px solid #ef4444")));
        QVERIFY(AppTheme::styleSheet(dark).contains(QStringLiteral("background: #2c2c2c")));
    }
};

QTEST_MAIN(TestTheme)
#include "test_theme.moc"
