#include "app_theme.h"
#include "date_box.h"
#include "style_cache_guard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace
{

using Make = std::function<QWidget *()>;

/// A form of three of one control, laid out, shown and painted in `host`.
QWidget *formOf(QWidget *host, const Make &make)
{
    auto *form = new QWidget(host);
    auto *column = new QVBoxLayout(form);
    for (int i = 0; i < 3; ++i)
        column->addWidget(make());
    host->layout()->addWidget(form);
    form->show();
    QTest::qWait(1);
    form->repaint();
    return form;
}

/// Sent away as the sidebar sends away a section.
void sendAway(QWidget *form)
{
    form->hide();
    form->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

/// The controls whose inner widgets the style-sheet style files but never
/// styles (a drop-down's list, the text field of a date, number or editable
/// drop-down field) leave nothing behind in it once their form has gone.
class TestStyleCacheGuard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppTheme::apply(ThemeMode::light);
        // The process's own tables grow over its first few hundred forms,
        // whatever their controls.
        QWidget host;
        host.resize(500, 400);
        new QVBoxLayout(&host);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        for (int i = 0; i < 300; ++i) {
            sendAway(formOf(&host, [i]() -> QWidget * {
                if (i % 2)
                    return new DateBox;
                auto *box = new QComboBox;
                box->view();
                return box;
            }));
        }
    }

    void installedWithTheApplication() { QVERIFY(StyleCacheGuard::isInstalled()); }

    void goneForms_leaveNothingOfTheirControlsInTheStyle_data()
    {
        QTest::addColumn<Make>("make");
        QTest::newRow("drop-down with its list") << Make([] {
            auto *box = new QComboBox;
            box->addItems({ QStringLiteral("Paid"), QStringLiteral("Unpaid") });
            box->view();
            return box;
        });
        QTest::newRow("drop-down sized to its items") << Make([] {
            auto *box = new QComboBox;
            box->addItems({ QStringLiteral("Paid"), QStringLiteral("Unpaid") });
            box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            return box;
        });
        QTest::newRow("editable drop-down") << Make([] {
            auto *box = new QComboBox;
            box->setEditable(true);
            return box;
        });
        QTest::newRow("date field") << Make([] { return new DateBox; });
        QTest::newRow("number field") << Make([] { return new QSpinBox; });
    }

    void goneForms_leaveNothingOfTheirControlsInTheStyle()
    {
#if !defined(__GLIBC__)
        QSKIP("reads the heap's live blocks from the C library");
#elif defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer's allocator keeps the blocks, not the C library's");
#else
        QFETCH(Make, make);
        QWidget host;
        host.resize(500, 400);
        new QVBoxLayout(&host);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The first forms fill what is filled once (glyphs, the style's
        // pictures, the tables' room).
        for (int i = 0; i < 100; ++i)
            sendAway(formOf(&host, make));
        constexpr int kForms = 300;
        const size_t before = mallinfo2().uordblks;
        std::vector<void *> spacers;
        for (int i = 0; i < kForms; ++i) {
            sendAway(formOf(&host, make));
            // Each form lands elsewhere in the heap, as a clerk's views do:
            // an entry kept per widget address is not found again.
            spacers.push_back(std::malloc(64 + (i % 7) * 48));
        }
        for (void *spacer : spacers)
            std::free(spacer);
        const double perForm = (double(mallinfo2().uordblks) - double(before)) / kForms;
        // Kept, the style's records of a form's inner widgets came to 150 to
        // 1,450 bytes; forgotten, what stays is under 50.
        QVERIFY2(perForm < 100, qPrintable(QStringLiteral("%1 bytes kept per form").arg(perForm)));
#endif
    }

    void livingControls_keepTheirLook()
    {
        QWidget host;
        auto *column = new QVBoxLayout(&host);
        auto *box = new QComboBox;
        box->addItems({ QStringLiteral("Paid"), QStringLiteral("Unpaid") });
        auto *date = new DateBox;
        column->addWidget(box);
        column->addWidget(date);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto *gone = new QWidget(&host);
        sendAway(gone);
        // Only a form on its way out is touched: the controls that stay keep
        // no sheet of their own, which would change how their list is drawn.
        QWidget *list = box->view()->window();
        QVERIFY(list != &host);
        QVERIFY(list->styleSheet().isEmpty());
        for (QWidget *inner : date->findChildren<QWidget *>())
            QVERIFY(inner->styleSheet().isEmpty());
    }
};

QTEST_MAIN(TestStyleCacheGuard)
#include "test_style_cache_guard.moc"
