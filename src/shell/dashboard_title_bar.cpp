/*
 * Paints a fixed-height bar in the theme's colour and shows the pharmacy name held by the session.
 * The constructor lays out the logo, the title and a trailing row that starts empty, then ties the
 * provider's change signal to the refresh that sets the title.
 */
#include "dashboard_title_bar.h"

#include "app_logo.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "elided_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

DashboardTitleBar::DashboardTitleBar(AuthProvider &auth, QWidget *parent) : QWidget(parent), _auth(auth)
{
    setObjectName(QStringLiteral("dashboardTitleBar"));
    setFixedHeight(barHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 4, 0);
    row->setSpacing(0);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("titleBarLogo"));
    logo->setPixmap(appLogoPixmap(28, 7));
    logo->setFixedSize(28, 28);
    row->addWidget(logo);
    row->addSpacing(10);

    _title = new ElidedLabel(this);
    _title->setObjectName(QStringLiteral("titleBarName"));
    AppTheme::setSheet(
        _title, QStringLiteral("color: @onTitleBar; font-size: 19px; font-weight: 600; background: transparent;"));
    row->addWidget(_title, 1);
    _trailing = new QHBoxLayout;
    _trailing->setSpacing(4);
    row->addLayout(_trailing);

    connect(&_auth, &AuthProvider::changed, this, &DashboardTitleBar::_refresh);
    // The signal brings later changes only, so this call shows the name already known at
    // construction.
    _refresh();
}

DashboardTitleBar::~DashboardTitleBar() = default;

QString DashboardTitleBar::title() const
{
    return _title->fullText();
}

void DashboardTitleBar::_refresh()
{
    const std::optional<QString> name = _auth.pharmacyName();
    // A blank name would leave the bar empty; it reads like no name at all.
    const bool hasName = name && !name->trimmed().isEmpty();
    // Trimming serves the test alone: "  " falls back, while " A " is passed on with its spaces.
    _title->setFullText(hasName ? *name : QStringLiteral("Velora PC"));
}

void DashboardTitleBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // paintEvent reads the theme's colour each time, so a repaint is enough to pick up a new one.
    if (event->type() == QEvent::PaletteChange)
        update();
}

void DashboardTitleBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::current().titleBar);
}
