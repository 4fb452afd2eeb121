// Where the keyboard is after a dialog closes: back inside the section, on
// the control that opened it. Every dialog is reached as the clerk reaches
// it, by keys on the buttons and rows of each section of the demo pharmacy
// and on the buttons of the dialogs those open, and the dialog classes found
// in the sources are held to what the walk reached.

#include "api_service.h"
#include "app_context.h"
#include "app_setup.h"
#include "busy_spinner.h"
#include "counter/sale_editor.h"
#include "counter/sale_row_editor.h"
#include "dashboard_screen.h"
#include "demo_pharmacy.h"
#include "demo_transport.h"
#include "dialog_classes.h"
#include "login_screen.h"
#include "platform.h"
#include "purchase/medicine_row_editor.h"
#include "purchase/purchase_editor.h"
#include "purchase/receive_view.h"
#include "purchase_row.h"
#include "sales_section.h"
#include "section/inventory_section.h"
#include "test_platform.h"
#include "toast_card.h"
#include "velora_desk_app.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace
{

/// The demo's server behind a line that counts what is on its way, so the
/// walk knows when a press's reads are answered without waiting blind.
class CountingTransport final : public ApiTransport
{
public:
    explicit CountingTransport(ApiTransport &inner)
        : _inner(inner)
    {
    }
    void send(const ApiRequest &request, QObject *context, std::function<void(ApiTransportResult)> done) override
    {
        auto answered = std::make_shared<bool>(false);
        _open.append({ context, context != nullptr, answered });
        _inner.send(request, context, [answered, done = std::move(done)](ApiTransportResult result) {
            *answered = true;
            done(std::move(result));
        });
    }
    /// Requests not answered yet whose asker still waits.
    int open()
    {
        _open.removeIf([](const Open &o) { return *o.answered || (o.hasContext && !o.context); });
        return int(_open.size());
    }

private:
    struct Open {
        QPointer<QObject> context;
        bool hasContext = false;
        std::shared_ptr<bool> answered;
    };
    ApiTransport &_inner;
    QList<Open> _open;
};

bool spinning(const QWidget *view)
{
    const QList<BusySpinner *> spinners = view->findChildren<BusySpinner *>();
    return std::any_of(spinners.cbegin(), spinners.cend(), [](const BusySpinner *s) { return s->isVisible(); });
}

/// The dialog shown last over the others (a question over a dialog), or none.
QDialog *dialogOnTop()
{
    if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        return modal;
    QDialog *top = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(w);
        if (!dialog || !dialog->isVisible())
            continue;
        const QList<QDialog *> over = dialog->findChildren<QDialog *>();
        if (std::none_of(over.cbegin(), over.cend(), [](const QDialog *d) { return d->isVisible(); }))
            top = dialog;
    }
    return top;
}

QString nameOf(const QWidget *w)
{
    if (w->objectName().isEmpty())
        if (auto *b = qobject_cast<const QAbstractButton *>(w))
            return QStringLiteral("\"%1\"").arg(b->text());
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QString focusName(const QWidget *f = QApplication::focusWidget())
{
    return f ? QStringLiteral("%1 in %2").arg(nameOf(f), nameOf(f->window())) : QStringLiteral("nothing");
}

/// A control the clerk opens things with: a button, or a list with rows
/// (Enter on its row). Found again in a fresh view by its name and place.
struct Opener {
    QString name;
    int nth = 0;
};

QList<QWidget *> openersIn(QWidget *area)
{
    QList<QWidget *> out;
    for (QWidget *w : area->findChildren<QWidget *>()) {
        if (w->window() != area->window() || !w->isVisible() || !w->isEnabled() || w->width() == 0)
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            // Choices (pills, chips, switches) change a page; refreshes read it again.
            if (!b->isCheckable() && !b->objectName().startsWith(QLatin1String("refresh")))
                out.append(b);
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            if (view->model() && view->model()->rowCount(view->rootIndex()) > 0 && (view->focusPolicy() & Qt::TabFocus))
                out.append(view);
        }
    }
    return out;
}

QWidget *findOpener(QWidget *area, const Opener &key)
{
    int seen = 0;
    for (QWidget *w : openersIn(area))
        if (nameOf(w) == key.name && seen++ == key.nth)
            return w;
    return nullptr;
}

QList<Opener> keysOf(QWidget *area)
{
    QList<Opener> keys;
    QHash<QString, int> counts;
    for (QWidget *w : openersIn(area)) {
        const QString name = nameOf(w);
        keys.append({ name, counts[name]++ });
    }
    return keys;
}

/// Presses `opener` as the clerk does: the focus on it, then Space on a
/// button, Enter on a list's first row. A button that takes no focus (an
/// icon in a card) is clicked.
void press(QWidget *opener)
{
    if (auto *view = qobject_cast<QAbstractItemView *>(opener)) {
        view->setFocus(Qt::TabFocusReason);
        view->setCurrentIndex(view->model()->index(0, 0, view->rootIndex()));
        QTest::keyClick(view, Qt::Key_Return);
    } else if (opener->focusPolicy() & Qt::TabFocus) {
        opener->setFocus(Qt::TabFocusReason);
        QTest::keyClick(opener, Qt::Key_Space);
    } else {
        QTest::mouseClick(opener, Qt::LeftButton);
    }
}

/// The dialog classes the walk reached, over all its rows.
QSet<QString> &reached()
{
    static QSet<QString> set;
    return set;
}

/// The demo pharmacy in the whole window, logged in through the real login
/// screen; its writes stay in memory, so each desk starts from the same shop.
struct DemoDesk {
    TestEnvironment env;
    DemoTransport demo { DemoPharmacy::build(QDate::currentDate(), DemoSize::Standard), env.clock };
    std::unique_ptr<CountingTransport> line;
    AppContext context;
    std::unique_ptr<VeloraDeskApp> window;
    DashboardScreen *dashboard = nullptr;

    DemoDesk()
    {
        env.clock.current = QDateTime::currentDateTime();
        demo.setDelayRange(0, 1);
        line = std::make_unique<CountingTransport>(demo);
        ApiService::instance().setTransport(line.get());
        ToastCard::setTimeScaleForTesting(0.05);
        AppContext::setInstance(&context);
        registerSubsystems(context);
    }
    ~DemoDesk()
    {
        window.reset();
        AppContext::setInstance(nullptr);
        ToastCard::setTimeScaleForTesting(1);
        ApiService::instance().setTransport(nullptr);
    }
    bool loggedIn()
    {
        window = std::make_unique<VeloraDeskApp>(&context);
        window->resize(1280, 860);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        LoginScreen *login = nullptr;
        if (!QTest::qWaitFor([&] { return (login = window->findChild<LoginScreen *>()); }, TestWait::acrossProcessMs))
            return false;
        auto *password = login->findChild<QLineEdit *>(QStringLiteral("passwordField"));
        if (!QTest::qWaitFor([&] { return password->isVisible(); }, TestWait::acrossProcessMs))
            return false;
        const DemoPharmacy &pharmacy = demo.server().pharmacy();
        login->findChild<QLineEdit *>(QStringLiteral("mobileField"))->setText(pharmacy.mobile);
        password->setText(pharmacy.password);
        password->setFocus();
        QTest::keyClick(password, Qt::Key_Return);
        return QTest::qWaitFor(
            [&] { return (dashboard = window->findChild<DashboardScreen *>()); }, TestWait::acrossProcessMs);
    }
};

constexpr int kSections = 8;

} // namespace

class TestFocusAfterDialogs : public QObject
{
    Q_OBJECT

private slots:
    void everyDialog_closedByEsc_givesTheKeyboardBackToWhatOpenedIt_data()
    {
        QTest::addColumn<int>("index");
        for (int index = 0; index < kSections; ++index)
            QTest::addRow("section %d", index) << index;
    }
    void everyDialog_closedByEsc_givesTheKeyboardBackToWhatOpenedIt()
    {
        QFETCH(int, index);
        DemoDesk desk;
        QVERIFY(desk.loggedIn());
        CountingTransport &line = *desk.line;
        VeloraDeskApp *window = desk.window.get();
        DashboardScreen *dashboard = desk.dashboard;
        const auto settled = [&] {
            // A view reads once its first frame is painted: paint it now, let
            // its start run, then wait for what that asked.
            if (QWidget *s = dashboard->currentSection(); s && s->isVisible())
                s->repaint();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            return QTest::qWaitFor(
                [&] {
                    QWidget *s = dashboard->currentSection();
                    return line.open() == 0 && s && s->isVisible() && !spinning(s);
                },
                TestWait::acrossProcessMs);
        };
        const auto enter = [&] {
            dashboard->goTo(index == 0 ? 1 : 0);
            settled();
            dashboard->goTo(index);
            window->activateWindow();
            return QTest::qWaitForWindowActive(window) && settled();
        };
        // What a press opened, once its reads are in: a dialog, a menu, or nothing.
        const auto opened = [&] {
            (void)QTest::qWaitFor(
                [&] { return dialogOnTop() || QApplication::activePopupWidget() || line.open() == 0; },
                TestWait::acrossProcessMs);
            QCoreApplication::processEvents();
            (void)QTest::qWaitFor([&] { return line.open() == 0; }, TestWait::acrossProcessMs);
            QCoreApplication::processEvents();
        };
        const auto inside = [](QWidget *area) {
            QWidget *f = QApplication::focusWidget();
            return f && (f == area || area->isAncestorOf(f));
        };
        QStringList faults;
        int walked = 0;
        // An opener on every page (a header's button) is walked once.
        QSet<QString> seenOpeners;
        const auto path0 = [](const Opener &key) -> QString { return key.name + u'#' + QString::number(key.nth); };
        // Where the keyboard last was in each window: in the window under a
        // dialog, the control the dialog was opened from.
        QHash<QWidget *, QPointer<QWidget>> lastIn;
        const QMetaObject::Connection tracking
            = connect(qApp, &QApplication::focusChanged, this, [&lastIn](QWidget *, QWidget *now) {
                  if (now)
                      lastIn[now->window()] = now;
              });
        const auto untrack = qScopeGuard([tracking] { disconnect(tracking); });
        // Closes the dialog on top by Esc and checks the keyboard went back
        // to what opened it (the control pressed, or the one a press moved
        // the keyboard to), inside `area`: the section or the dialog under.
        const auto escAndCheck = [&](QDialog *dialog, QPointer<QWidget> opener, QWidget *area, const QString &path) {
            if (QWidget *was = lastIn.value(area->window()); was && was != opener && area->isAncestorOf(was))
                opener = was;
            const QString cls = QString::fromLatin1(dialog->metaObject()->className());
            reached().insert(cls);
            ++walked;
            QPointer<QDialog> shown(dialog);
            QWidget *target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            QTest::keyClick(target, Qt::Key_Escape);
            if (!QTest::qWaitFor([&] { return !shown || !shown->isVisible(); }, TestWait::acrossProcessMs)) {
                faults.append(QStringLiteral("%1: %2 did not close on Esc").arg(path, cls));
                shown->reject();
                return;
            }
            // The window manager gives the activation back to the window under
            // a closed one; the offscreen platform leaves none active.
            QWidget *under = area->window();
            if (QApplication::activeWindow() != under) {
                under->activateWindow();
                (void)QTest::qWaitForWindowActive(under);
            }
            const bool back = QTest::qWaitFor(
                [&] {
                    if (opener && opener->isVisible() && (opener->focusPolicy() & Qt::TabFocus))
                        return QApplication::focusWidget() == opener.data();
                    return inside(area);
                },
                TestWait::acrossProcessMs);
            if (!back)
                faults.append(
                    QStringLiteral("%1: after %2 closed by Esc the keyboard is on %3, not on %4")
                        .arg(path, cls, focusName(), opener ? nameOf(opener) : QStringLiteral("the section")));
        };
        const auto closeAll = [&] {
            for (int round = 0; round < 10 && (dialogOnTop() || QApplication::activePopupWidget()); ++round) {
                if (QWidget *popup = QApplication::activePopupWidget())
                    popup->close();
                else
                    dialogOnTop()->reject();
                QCoreApplication::processEvents();
            }
        };

        QVERIFY2(enter(), "the section did not settle");
        // Each page of the section (its tabs, a list's segments) is walked in
        // turn: the section as it opens first, then each page shown by its choice.
        QList<std::optional<Opener>> pages { std::nullopt };
        {
            QHash<QString, int> counts;
            for (QAbstractButton *b : dashboard->currentSection()->findChildren<QAbstractButton *>()) {
                // A section's tab pills are checked by the section itself, in no group.
                const bool oneOf = b->autoExclusive() || (b->group() && b->group()->exclusive())
                    || b->objectName().startsWith(QLatin1String("tab"));
                if (b->isCheckable() && oneOf && b->isVisibleTo(dashboard->currentSection()) && b->isEnabled()
                    && !b->objectName().isEmpty())
                    pages.append(Opener { b->objectName(), counts[b->objectName()]++ });
            }
        }
        const auto showPage = [&](const std::optional<Opener> &page) {
            if (!page)
                return true;
            int seen = 0;
            for (QAbstractButton *b : dashboard->currentSection()->findChildren<QAbstractButton *>()) {
                if (b->objectName() == page->name && seen++ == page->nth && b->isVisible()) {
                    if (!b->isChecked())
                        b->click();
                    return settled();
                }
            }
            return false;
        };
        // The dialog's own openers (a date, a time) first, each closed by Esc over it.
        const auto walkInner = [&](const QPointer<QDialog> &outer, const QString &path) {
            const QList<Opener> inner = keysOf(outer);
            for (const Opener &innerKey : inner) {
                if (!outer || !outer->isVisible())
                    break;
                QPointer<QWidget> innerOpener = findOpener(outer, innerKey);
                if (!innerOpener || qobject_cast<QAbstractItemView *>(innerOpener.data()))
                    continue;
                // Only what opens a dialog over this one: a press that would act (save, delete) is left.
                if (!innerOpener->property("field").toBool()
                    && !innerOpener->objectName().contains(QLatin1String("Date"))
                    && !innerOpener->objectName().contains(QLatin1String("Time")))
                    continue;
                press(innerOpener);
                opened();
                QDialog *over = dialogOnTop();
                if (over && over != outer)
                    escAndCheck(over, innerOpener, outer, path + QStringLiteral(" → ") + innerKey.name);
                else if (QWidget *popup = QApplication::activePopupWidget())
                    popup->close();
            }
        };
        // A press that opened a menu: each of its entries in turn, by keys,
        // the menu opened again from `opener` each time. False when none opened.
        const auto walkMenu = [&](const std::function<QWidget *()> &openerNow, const QString &path) {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return false;
            QStringList entries;
            for (QAction *a : menu->actions())
                if (a->isEnabled() && !a->isSeparator() && !a->menu())
                    entries.append(a->text());
            menu->close();
            for (const QString &entry : std::as_const(entries)) {
                QPointer<QWidget> again = openerNow();
                if (!again)
                    break;
                press(again);
                opened();
                auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!m)
                    break;
                for (QAction *a : m->actions())
                    if (a->text() == entry)
                        m->setActiveAction(a);
                QTest::keyClick(m, Qt::Key_Return);
                opened();
                if (const QPointer<QDialog> dialog = dialogOnTop()) {
                    walkInner(dialog, path + QStringLiteral(" → ") + entry);
                    if (dialog && dialog->isVisible())
                        escAndCheck(dialog, again, dashboard->currentSection(), path + QStringLiteral(" → ") + entry);
                }
                closeAll();
            }
            return true;
        };
        // The openers a chosen row brought that the page had not, each pressed once.
        const auto walkDetail = [&](const QList<Opener> &before, const QString &path) {
            QSet<QString> had;
            for (const Opener &k : before)
                had.insert(path0(k));
            for (const Opener &k : keysOf(dashboard->currentSection())) {
                const QString id = QStringLiteral("detail:") + path0(k);
                if (had.contains(path0(k)) || seenOpeners.contains(id))
                    continue;
                seenOpeners.insert(id);
                QPointer<QWidget> w = findOpener(dashboard->currentSection(), k);
                if (!w || qobject_cast<QAbstractItemView *>(w.data()))
                    continue;
                const QString here = path + QStringLiteral(" → ") + k.name;
                press(w);
                opened();
                if (walkMenu([&] { return findOpener(dashboard->currentSection(), k); }, here))
                    continue;
                if (QDialog *dialog = dialogOnTop())
                    escAndCheck(dialog, w, dashboard->currentSection(), here);
                closeAll();
            }
        };
        for (const std::optional<Opener> &page : std::as_const(pages)) {
            if (!enter() || !showPage(page))
                continue;
            const QString pageName = page ? QStringLiteral(" (%1)").arg(page->name) : QString();
            const QList<Opener> keys = keysOf(dashboard->currentSection());
            for (const Opener &key : keys) {
                QWidget *section = dashboard->currentSection();
                if (!section || !section->isVisible() || dashboard->selectedIndex() != index
                    || !findOpener(section, key)) {
                    if (!enter() || !showPage(page))
                        faults.append(QStringLiteral("the section did not settle before %1").arg(key.name));
                    section = dashboard->currentSection();
                }
                QPointer<QWidget> opener = findOpener(section, key);
                if (!opener || (page && seenOpeners.contains(path0(key))))
                    continue;
                seenOpeners.insert(path0(key));
                const QString path = QStringLiteral("section %1%2 → %3").arg(index).arg(pageName, key.name);
                press(opener);
                opened();
                if (walkMenu([&] { return findOpener(dashboard->currentSection(), key); }, path))
                    continue;
                QDialog *dialog = dialogOnTop();
                if (!dialog) {
                    closeAll();
                    // A row chosen shows its detail: what opens from there, the row still chosen.
                    if (qobject_cast<QAbstractItemView *>(opener.data()))
                        walkDetail(keys, path);
                    continue;
                }
                const QPointer<QDialog> outer(dialog);
                walkInner(outer, path);
                if (outer && outer->isVisible())
                    escAndCheck(outer, opener, section, path);
                closeAll();
            }
        }
        closeAll();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        qDebug().noquote() << QStringLiteral("%1 dialogs closed by Esc in section %2").arg(walked).arg(index);
    }

    // The dialogs a clerk opens from a filled form or a card's own keys, on
    // a fresh demo each: closed by Esc the keyboard is back where it was;
    // accepted, it is where the outcome sends the clerk next.
    void dialogOfAFormOrACard_givesTheKeyboardToWhatComesNext_data()
    {
        QTest::addColumn<QString>("journey");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("dialogClass");
        QTest::newRow("sale, F9, Esc") << "sale" << false << "SaleConfirmDialog";
        QTest::newRow("purchase, F9, Esc") << "purchase" << false << "PurchaseSummaryDialog";
        QTest::newRow("purchase, F9, confirmed") << "purchase" << true << "PurchaseSummaryDialog";
        QTest::newRow("distributor, L") << "ledger" << false << "DistributorLedgerDialog";
        QTest::newRow("distributor, P") << "pay" << false << "PayDialog";
    }
    void dialogOfAFormOrACard_givesTheKeyboardToWhatComesNext()
    {
        QFETCH(QString, journey);
        QFETCH(bool, accept);
        QFETCH(QString, dialogClass);
        DemoDesk desk;
        QVERIFY(desk.loggedIn());
        VeloraDeskApp *window = desk.window.get();
        const auto keys = [window](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : window, key, modifiers);
        };
        const auto idle
            = [&] { return QTest::qWaitFor([&] { return desk.line->open() == 0; }, TestWait::acrossProcessMs); };
        // The window manager gives the activation back to the window under a
        // closed dialog; the offscreen platform leaves none active.
        const auto activeAgain = [window] {
            if (QApplication::activeWindow() != window)
                window->activateWindow();
            return QTest::qWaitForWindowActive(window);
        };
        // The section by its sidebar key, as the clerk goes there.
        const auto goTo = [&](int index) {
            if (!activeAgain())
                return false;
            keys(Qt::Key(Qt::Key_1 + index), Qt::ControlModifier);
            return QTest::qWaitFor([&] { return desk.dashboard->selectedIndex() == index; }, TestWait::acrossProcessMs)
                && idle();
        };
        const auto dialogShown = [&] {
            QDialog *d = nullptr;
            (void)QTest::qWaitFor([&] { return (d = dialogOnTop()) && d->isVisible(); }, TestWait::acrossProcessMs);
            return d;
        };
        const auto focusedInside = [](const QWidget *area) {
            return QTest::qWaitFor(
                [area] {
                    QWidget *f = QApplication::focusWidget();
                    return f && area->isAncestorOf(f) && f->isVisible();
                },
                TestWait::acrossProcessMs);
        };
        QPointer<QWidget> opener;
        // Where the keyboard goes when the dialog is accepted.
        std::function<bool()> outcome;
        InventorySection *inventory = nullptr;
        if (journey == QLatin1String("sale")) {
            QVERIFY(goTo(5));
            auto *sales = qobject_cast<SalesSection *>(desk.dashboard->currentSection());
            QVERIFY(sales);
            // The section lands on the medicine field: the clerk types at once.
            auto *medicine = sales->editor()->rowEditorAt(0)->findChild<QLineEdit *>(QStringLiteral("medicineField"));
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), medicine, TestWait::acrossProcessMs);
            QTest::keyClicks(medicine, QStringLiteral("para"));
            QWidget *suggestions
                = sales->editor()->rowEditorAt(0)->findChild<QWidget *>(QStringLiteral("suggestionList"));
            QTRY_VERIFY(suggestions->isVisible());
            QVERIFY(idle());
            keys(Qt::Key_Return);
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("qtyField"));
            keys(Qt::Key_1);
            QTRY_COMPARE(sales->editor()->validCount(), 1);
            opener = QApplication::focusWidget();
            outcome = [=] {
                auto *history = sales->findChild<QWidget *>(QStringLiteral("saleHistoryPanel"));
                auto *tab = sales->findChild<QAbstractButton *>(QStringLiteral("tabHistory"));
                return history && tab && tab->isChecked() && focusedInside(history);
            };
            keys(Qt::Key_F9);
        } else if (journey == QLatin1String("purchase")) {
            QVERIFY(goTo(4));
            inventory = qobject_cast<InventorySection *>(desk.dashboard->currentSection());
            QVERIFY(inventory);
            keys(Qt::Key_1, Qt::AltModifier);
            QTRY_COMPARE(inventory->currentTab(), InventorySection::Tab::receive);
            PurchaseEditor *editor
                = qobject_cast<ReceiveView *>(inventory->tabPage(InventorySection::Tab::receive))->editor();
            QTRY_VERIFY(!editor->distributors().isEmpty());
            auto *choice = editor->findChild<QComboBox *>(QStringLiteral("distributorChoice"));
            choice->setFocus();
            keys(Qt::Key_Down);
            QVERIFY(editor->distributor());
            MedicineRowEditor *row = editor->rowEditorAt(0);
            for (const auto &[field, text] : { std::pair { "nameField", "Dolo 650" }, std::pair { "qtyField", "10" },
                     std::pair { "rateField", "246.60" } }) {
                row->findChild<QLineEdit *>(QString::fromLatin1(field))->setFocus();
                keys(Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
            }
            QVERIFY(idle());
            opener = QApplication::focusWidget();
            outcome = [=] {
                // Stock Control, where the received lines now show; nothing of the hidden bill form.
                const QWidget *receive = inventory->tabPage(InventorySection::Tab::receive);
                return inventory->currentTab() == InventorySection::Tab::stockControl && focusedInside(inventory)
                    && !receive->isAncestorOf(QApplication::focusWidget());
            };
            keys(Qt::Key_F9);
        } else {
            QVERIFY(goTo(4));
            inventory = qobject_cast<InventorySection *>(desk.dashboard->currentSection());
            QVERIFY(inventory);
            keys(Qt::Key_4, Qt::AltModifier);
            QTRY_COMPARE(inventory->currentTab(), InventorySection::Tab::masters);
            auto *list = inventory->tabPage(InventorySection::Tab::masters)
                             ->findChild<QListWidget *>(QStringLiteral("distributorList"));
            QTRY_VERIFY(list->count() > 0);
            QVERIFY(idle());
            list->setFocus(Qt::TabFocusReason);
            list->setCurrentRow(0);
            opener = list;
            keys(journey == QLatin1String("ledger") ? Qt::Key_L : Qt::Key_P);
        }
        QPointer<QDialog> dialog = dialogShown();
        QVERIFY2(dialog, "no dialog opened");
        QCOMPARE(QString::fromLatin1(dialog->metaObject()->className()), dialogClass);
        reached().insert(dialogClass);
        QVERIFY(idle());
        QTest::keyClick(
            dialog->focusWidget() ? dialog->focusWidget() : dialog.data(), accept ? Qt::Key_Return : Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog || !dialog->isVisible(), TestWait::acrossProcessMs);
        if (!accept) {
            QVERIFY(activeAgain());
            QTRY_COMPARE_WITH_TIMEOUT(
                focusName(), opener ? focusName(opener) : QStringLiteral("?"), TestWait::acrossProcessMs);
            return;
        }
        QVERIFY(idle());
        // A stored purchase offers the stickers of what came in; closed, the
        // keyboard is where the saved bill sent the clerk.
        if (journey == QLatin1String("purchase")) {
            QPointer<QDialog> stickers = dialogShown();
            QVERIFY2(stickers, "the stickers were not offered");
            QCOMPARE(QString::fromLatin1(stickers->metaObject()->className()), QStringLiteral("StickerPrintDialog"));
            reached().insert(QStringLiteral("StickerPrintDialog"));
            // It stores the stickers' codes as it opens and stays open until they are in.
            QVERIFY(idle());
            QTRY_VERIFY(stickers->findChild<QWidget *>(QStringLiteral("closeButton"))->isEnabled());
            QTest::keyClick(stickers->focusWidget() ? stickers->focusWidget() : stickers.data(), Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!stickers || !stickers->isVisible(), TestWait::acrossProcessMs);
        }
        QVERIFY(activeAgain());
        QVERIFY2(outcome(), qPrintable(QStringLiteral("the keyboard is on ") + focusName()));
    }

    // The walks above reach every dialog class of the sources: a new one
    // that no button, row, menu, page, form or card key opens cannot escape
    // them. Those below open only from a dialog opened from a detail, a
    // draft stored first, a chip chosen or the title bar, which no walk
    // drives yet; a class a walk reaches comes off the list.
    void everyDialogClass_isReachedByTheWalk()
    {
        const QSet<QString> notReachedYet { QStringLiteral("BillCancelConfirmDialog"),
            QStringLiteral("ManageDraftsDialog"), QStringLiteral("PurchaseBillDialog"),
            QStringLiteral("ReportRangePicker"), QStringLiteral("UpdateDialog") };
        const QString root = qEnvironmentVariable("VELORA_SOURCE_DIR");
        QVERIFY(!root.isEmpty());
        QVERIFY2(!reached().isEmpty(), "the walk ran first");
        QStringList missed = (dialogClassesIn(root + QStringLiteral("/src")) - reached() - notReachedYet).values();
        missed.sort();
        QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("no walk reaches: ") + missed.join(u' ')));
        QStringList nowReached = (notReachedYet & reached()).values();
        nowReached.sort();
        QVERIFY2(nowReached.isEmpty(),
            qPrintable(QStringLiteral("reached now, take off the list: ") + nowReached.join(u' ')));
    }
};

QTEST_MAIN(TestFocusAfterDialogs)
#include "test_focus_after_dialogs.moc"
