#pragma once

#include <QWidget>


class BusySpinner;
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

    int _tab = 0;
    int _historyVersion = 0;
    SaleEditor *_editor = nullptr;
    QWidget *_history = nullptr;
    QStackedWidget *_stack = nullptr;
    QToolButton *_newSaleTab = nullptr;
    QToolButton *_historyTab = nullptr;
    QWidget *_actions = nullptr;
    QLabel *_count = nullptr;
    QPushButton *_add = nullptr;
    QPushButton *_save = nullptr;
    BusySpinner *_spinner = nullptr;
};
