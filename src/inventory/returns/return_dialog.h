#pragma once

#include "future.h"
#include "stock/stock_dialog_parts.h"
#include "stock_batch.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class StockSearchField;
class WriteSender;

/// Records one return of goods to their supplier against a stock batch
/// found by search. It closes with Accepted once the return was booked. When
/// the request got no clear answer it stays open as typed and the list
/// behind it is read again; the same return then asks before it is sent
/// again. While the request runs it cannot be closed. A batch is only ever returned while it is in the list
/// the clerk sees: replacing or emptying the list drops the selection.
class ReturnDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReturnDialog)

public:
    explicit ReturnDialog(QWidget *parent = nullptr, std::function<void()> reloadList = {});
    ~ReturnDialog() override;

    const QList<StockBatch> &results() const { return _results; }
    const std::optional<StockBatch> &selected() const { return _selected; }
    bool isSearching() const;
    bool isSaving() const;

private:
    void _setResults(const QList<StockBatch> &results);
    /// Makes `row` the batch returned, its quantity prefilled.
    void _choose(int row);
    /// Chooses `row` and goes on to its quantity (Enter or a click).
    void _select(int row);
    /// The typed tabs in strips too, under the field.
    void _showQtyUnits();
    void _showResults();
    void _submit();
    void _setSaving(bool saving);

    QList<StockBatch> _results;
    std::optional<StockBatch> _selected;
    bool _filling = false;
    std::function<void()> _reloadList;
    WriteSender *_sender = nullptr;
    StockDialogParts::ActionRow _actions;

    StockSearchField *_searchField = nullptr;
    QListWidget *_list = nullptr;
    QLineEdit *_qty = nullptr;
    QLabel *_qtyUnits = nullptr;
    QComboBox *_reason = nullptr;
    QDateEdit *_date = nullptr;
};

/// Opens the dialog (a click outside closes it) and returns at once; true
/// when the return was booked. `reloadList` runs, while `parent` lives,
/// after a booked return and after one of unknown outcome.
Future<bool> showReturnDialog(QWidget *parent, std::function<void()> reloadList = {});
