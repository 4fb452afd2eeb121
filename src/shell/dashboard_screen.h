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
///
/// The keyboard stays with the section: opening one lands the focus on its
/// first working field, and when a dialog, a question or a toast that held
/// the focus goes (or the widget that held it does), the focus goes back to
/// where the clerk was, else to that field, never to the title bar.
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

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _showSection();
    void _land();
    /// After the window is active again or the focus went nowhere: back to
    /// where the clerk was, else to the section's landing field.
    void _keepFocusInSection();
    bool _inSection(const QWidget *w) const;

    AppContext &_context;
    SectionState _state;
    DashboardTitleBar *_titleBar = nullptr;
    AppSidebar *_sidebar = nullptr;
    QWidget *_sectionHost = nullptr;
    QVBoxLayout *_sectionLayout = nullptr;
    QPointer<QWidget> _section;
    /// Where the focus was when the window last lost it to a dialog.
    QPointer<QWidget> _beforeLeaving;
    QPointer<QWidget> _watchedWindow;
};
