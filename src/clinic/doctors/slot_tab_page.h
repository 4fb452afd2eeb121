#pragma once

#include <QList>
#include <QWidget>

#include <optional>

class BusySpinner;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class RetryBar;
class SlotBoard;

/// One tab of a doctor's slots: Select (Select all while slots are picked)
/// and refresh over the board; a spinner while the tab loads, a line when it
/// holds no slots, and a failed load's message with Retry over the slots the
/// tab kept. Its children are named after `prefix` ("current" ->
/// "currentBoard", "currentSelectButton").
class SlotTabPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlotTabPage)

public:
    SlotTabPage(const QString &emptyText, const QString &prefix, QWidget *parent = nullptr);
    ~SlotTabPage() override;

    SlotBoard *board() const { return _board; }

    /// The spinner while `loading`; after it the board, or the empty line
    /// when the tab has no slots and no `error` to show over them.
    void showLoad(bool loading, bool noSlots, const std::optional<QString> &error);
    void showLoadingMore(bool loadingMore);
    void showSelection(bool picking, const QList<int> &selectedIds);

signals:
    void selectClicked();
    /// The refresh button or the failure's Retry.
    void reloadRequested();

private:
    QPushButton *_select = nullptr;
    QToolButton *_refresh = nullptr;
    RetryBar *_retryBar = nullptr;
    QStackedWidget *_stack = nullptr;
    SlotBoard *_board = nullptr;
    BusySpinner *_moreSpinner = nullptr;
};
