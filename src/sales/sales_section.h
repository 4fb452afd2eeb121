#pragma once

#include <QWidget>


class BusySpinner;
class QButtonGroup;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class SaleEditor;

/// The sales counter: the "New Sale" and "History" tabs, and on the New Sale
/// tab the sale's count and total, "Add" and "Save & Print (F9)". F9 saves
/// from anywhere in the section: one save per press, none from a held key,
/// none while saving or on the History tab. Both tabs live at once, so the
/// unsaved sale and its phone scans survive a look at the history.
///
/// Keys: Alt+1 and Alt+2 pick the tabs, Ctrl+N or Insert adds a row, F5
/// reads the History tab's bills again; showing a tab puts the focus where
/// typing starts (the first empty medicine field, or the current bill).
class SalesSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SalesSection)

public:
    explicit SalesSection(QWidget *parent = nullptr);
    ~SalesSection() override;

    int currentTab() const { return _tab; }
    void setTab(int tab);
    SaleEditor *editor() const { return _editor; }
    QWidget *historyView() const { return _history; }
    int historyVersion() const { return _historyVersion; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void _refreshBar();
    void _onSaved();
    void _makeHistory();
    void _focusTab();

    int _tab = 0;
    int _historyVersion = 0;
    SaleEditor *_editor = nullptr;
    QWidget *_history = nullptr;
    QStackedWidget *_stack = nullptr;
    QToolButton *_newSaleTab = nullptr;
    QToolButton *_historyTab = nullptr;
    QButtonGroup *_tabs = nullptr;
    QWidget *_actions = nullptr;
    QLabel *_count = nullptr;
    QPushButton *_add = nullptr;
    QPushButton *_save = nullptr;
    BusySpinner *_spinner = nullptr;
};
