#pragma once

#include "future.h"
#include "stock_batch.h"
#include "stock_rules.h"

#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class BusySpinner;
class FullWidthTable;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class RetryBar;
class StockTableModel;
class WriteSender;

/// The Stock Control tab's body: every batch with its expiry and quantity,
/// loaded once and searched and filtered locally as the clerk types, with a
/// menu per row (edit, sticker reprint, adjustment, count) and, above the
/// table, the merge, MRP revision and sticker reprint views.
///
/// Keyboard: focus starts in the search field; Down moves into the table,
/// whose rows move by arrows; Enter or the menu key opens the row's menu.
class StockPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StockPanel)

public:
    explicit StockPanel(QWidget *parent = nullptr);
    ~StockPanel() override;

    /// Fetches the whole stock again, keeping the search and the chip. Only
    /// the latest load's answer is shown; an earlier one arriving late is dropped.
    void load();
    bool isLoading() const { return _loading; }
    std::optional<QString> error() const { return _error; }

    StockTableModel *model() const { return _model; }
    FullWidthTable *table() const { return _table; }
    QLineEdit *searchField() const { return _search; }

    /// The row menu of a shown row, opened under the row.
    void openRowMenu(int row);
    void quickReprint(const StockBatch &batch);

signals:
    /// A load finished and its answer (or failure) is shown.
    void loaded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void _refresh();
    void _setFilter(StockRules::Filter filter);
    void _reloadOnTrue(Future<bool> result);
    void _printSticker(const StockBatch &batch, const QString &code);

    int _generation = 0;
    bool _loading = true;
    bool _shownBefore = false;
    WriteSender *_codeSender = nullptr;
    std::optional<QString> _error;

    StockTableModel *_model = nullptr;
    FullWidthTable *_table = nullptr;
    QLabel *_title = nullptr;
    QToolButton *_refreshButton = nullptr;
    QPushButton *_barcodes = nullptr;
    QLineEdit *_search = nullptr;
    std::array<QPushButton *, 4> _chips {};
    QStackedWidget *_body = nullptr;
    BusySpinner *_spinner = nullptr;
    QLabel *_errorText = nullptr;
    QWidget *_errorPage = nullptr;
    RetryBar *_retryBar = nullptr;
    QWidget *_emptyPage = nullptr;
};
