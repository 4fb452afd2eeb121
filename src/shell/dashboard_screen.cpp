#include "dashboard_screen.h"

#include "app_context.h"
#include "app_sidebar.h"
#include "dashboard_title_bar.h"
#include "section_focus.h"
#include "update_indicator.h"
#include "update_provider.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

DashboardScreen::DashboardScreen(AppContext &context, QWidget *parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("dashboardScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _titleBar = new DashboardTitleBar(_context.auth(), this);
    column->addWidget(_titleBar);
    if (_context.hasProvider<UpdateProvider>())
        _titleBar->trailing()->addWidget(new UpdateIndicator(_context.provider<UpdateProvider>(), _titleBar));

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _sidebar = new AppSidebar([this](int index) { goTo(index); }, this);
    row->addWidget(_sidebar);
    _sectionHost = new QWidget(this);
    _sectionHost->setObjectName(QStringLiteral("sectionHost"));
    _sectionLayout = new QVBoxLayout(_sectionHost);
    _sectionLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(_sectionHost, 1);
    column->addLayout(row, 1);

    _showSection();

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // The widget that held the focus went (a row rebuilt, a toast gone)
        // and Qt found no successor, or one outside the section (a "Load
        // more" hidden once all is read hands it to the title bar): the
        // section's keys would answer nothing.
        const bool wentAway = old && _inSection(old) && (!old->isVisible() || !old->isEnabled());
        const bool outside = !now || (wentAway && !_inSection(now) && isAncestorOf(now));
        if (outside && isVisible() && window()->isActiveWindow())
            QTimer::singleShot(0, this, [this] {
                QWidget *f = QApplication::focusWidget();
                if ((!f || (!_inSection(f) && isAncestorOf(f))) && window()->isActiveWindow()
                    && !QApplication::activePopupWidget())
                    _keepFocusInSection();
            });
    });
}

DashboardScreen::~DashboardScreen() = default;

void DashboardScreen::goTo(int index, const std::optional<QVariantMap> &args)
{
    if (_state.goTo(index, args)) {
        _sidebar->setSelectedIndex(index);
        _showSection();
    }
    _land();
}

void DashboardScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (_watchedWindow != window()) {
        if (_watchedWindow)
            _watchedWindow->removeEventFilter(this);
        _watchedWindow = window();
        _watchedWindow->installEventFilter(this);
    }
    // After the login the dashboard is shown with the section already built.
    if (!_inSection(QApplication::focusWidget()))
        QTimer::singleShot(0, this, [this] {
            if (!_inSection(QApplication::focusWidget()))
                _land();
        });
}

bool DashboardScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _watchedWindow) {
        if (event->type() == QEvent::WindowDeactivate) {
            _beforeLeaving = window()->focusWidget();
        } else if (event->type() == QEvent::WindowActivate && isVisible()) {
            // Qt gives the focus back first; when what held it has gone it
            // picks the window's first stop (the title bar) instead.
            QTimer::singleShot(0, this, [this] {
                if (window()->isActiveWindow() && !QApplication::activePopupWidget()
                    && QApplication::focusWidget() != _beforeLeaving.data())
                    _keepFocusInSection();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool DashboardScreen::_inSection(const QWidget *w) const
{
    return w && _section && (w == _section || _section->isAncestorOf(w));
}

void DashboardScreen::_land()
{
    if (_section && isVisible())
        SectionFocus::land(_section);
}

void DashboardScreen::_keepFocusInSection()
{
    if (!isVisible() || !_section)
        return;
    QWidget *now = QApplication::focusWidget();
    // A section that put the focus on the field its outcome names keeps it.
    if (_inSection(now) && now != _section.data())
        return;
    QWidget *before = _beforeLeaving.data();
    if (before && before->window() == window() && before->isVisible() && before->isEnabled()
        && (isAncestorOf(before))) {
        before->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    SectionFocus::land(_section);
}

void DashboardScreen::_showSection()
{
    if (_section) {
        _sectionLayout->removeWidget(_section);
        _section->hide();
        // A section may be the caller of goTo (the home view's tile); it goes
        // once control is back at the event loop.
        _section->deleteLater();
    }
    const int index = _state.selected();
    const std::optional<QVariantMap> args = _state.args(index);
    QWidget *view = _context.createSection(index, args ? &*args : nullptr, _sectionHost);
    if (!view) {
        view = new QWidget(_sectionHost);
        view->setObjectName(QStringLiteral("emptySection"));
    }
    view->setProperty("sectionIndex", index);
    _section = view;
    _sectionLayout->addWidget(view);
    view->show();
    _beforeLeaving.clear();
}

DashboardScreen *DashboardScreen::of(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *screen = qobject_cast<DashboardScreen *>(w))
            return screen;
    }
    return nullptr;
}
