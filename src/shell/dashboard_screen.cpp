#include "dashboard_screen.h"

#include "app_context.h"
#include "app_sidebar.h"
#include "dashboard_title_bar.h"
#include "update_indicator.h"
#include "update_provider.h"

#include <QHBoxLayout>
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
}

DashboardScreen::~DashboardScreen() = default;

void DashboardScreen::goTo(int index, const std::optional<QVariantMap> &args)
{
    if (!_state.goTo(index, args))
        return;
    _sidebar->setSelectedIndex(index);
    _showSection();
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
}

DashboardScreen *DashboardScreen::of(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *screen = qobject_cast<DashboardScreen *>(w))
            return screen;
    }
    return nullptr;
}
