#pragma once

#include "section_state.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class AppContext;
class AppSidebar;
class DashboardTitleBar;
class QVBoxLayout;

/// The logged-in window: the title bar, the sidebar and the selected
/// section, built by the section's registered factory (an empty page until
/// its subsystem registers one). A section that becomes visible is built
/// afresh and reads its argument map once; the selected one keeps its view.
class DashboardScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DashboardScreen)

public:
    explicit DashboardScreen(AppContext &context, QWidget *parent = nullptr);
    ~DashboardScreen() override;

    /// Selects `index`; a given map is stored for it, none removes the stored one.
    /// Sections reach it through `of(this)` (the home view's navigation).
    void goTo(int index, const std::optional<QVariantMap> &args = std::nullopt);

    int selectedIndex() const { return _state.selected(); }
    std::optional<QVariantMap> storedArgs(int index) const { return _state.args(index); }
    QWidget *currentSection() const { return _section; }
    AppSidebar *sidebar() const { return _sidebar; }
    DashboardTitleBar *titleBar() const { return _titleBar; }

    /// The dashboard that holds `widget`, or nullptr.
    static DashboardScreen *of(QWidget *widget);

private:
    void _showSection();

    AppContext &_context;
    SectionState _state;
    DashboardTitleBar *_titleBar = nullptr;
    AppSidebar *_sidebar = nullptr;
    QWidget *_sectionHost = nullptr;
    QVBoxLayout *_sectionLayout = nullptr;
    QPointer<QWidget> _section;
};
