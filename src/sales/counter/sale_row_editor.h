#pragma once

#include "sale_row.h"

#include "future.h"
#include "inventory_service.h"
#include "stock_batch.h"

#include <QFrame>
#include <QList>

#include <functional>
#include <memory>

class BusySpinner;
class ChoiceChip;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;
class SearchFailure;
class QToolButton;

/// One sale row as a card: the medicine field with its stock search, the
/// barcode field, the batch chip, Strip/Tab, the quantity stepper, the MRP
/// and the amount or the stock warning. The card is bound to its row object,
/// not to a position, so answers that arrive after rows moved still land on
/// the right row, and none arrive after the card is gone.
class SaleRowEditor final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaleRowEditor)

public:
    /// Looks up the row's barcode; completes when the look-up has ended.
    using BarcodeLookup = std::function<Future<Done>(const std::shared_ptr<SaleRow> &row)>;

    SaleRowEditor(std::shared_ptr<SaleRow> row, BarcodeLookup lookup, QWidget *parent = nullptr);
    ~SaleRowEditor() override;

    const std::shared_ptr<SaleRow> &row() const { return _row; }
    void setIndex(int index);
    /// Shows the row's values again after the editor changed them (a fill, a scan).
    void refresh();
    /// No editing while a sale is being saved.
    void setLocked(bool locked);
    void focusMedicine();
    /// Nothing typed, scanned or picked: Delete may take the row away.
    bool isBlank() const;
    /// The fields a clerk types in, in screen order.
    QList<QWidget *> typingFields() const;
    /// The row's own buttons, reachable after all the fields of the form.
    QList<QWidget *> buttons() const;

    /// The same rule as the badge colour: fewer than ten strips in hand.
    static bool isLowStock(int availableTabs, int unitsPerPack);
    /// "2 strips = 20 tabs (1 strip = 10 tabs)" / "1 tab • 1 strip = 10 tabs".
    static QString unitLine(const SaleRow &row);
    /// The stock warning or the amount: "Only 5 available!" / "₹35.50".
    /// "Only … available!" for a row over its batch's stock on its own; the
    /// batch's shortfall when the rows of its batch together are over; a row
    /// without a batch shows ₹0.00, never the amount of a batch cleared away.
    static QString amountText(const SaleRow &row, qint64 batchShortfall = 0);
    /// Tabs that the rows of this row's batch together ask beyond its stock; set by the sale editor.
    void setBatchShortfall(qint64 tabs);
    /// The parts of a suggestion line: name, "exp 03/2026", batch or "-",
    /// "stk 25 (2s+5)", "₹35.50".
    static QStringList suggestionParts(const StockBatch &stock);
    /// 90 days or fewer to the expiry, or already past.
    static bool expiringSoon(const StockBatch &stock, const QDate &today);

signals:
    void removeRequested();
    /// The row's content changed.
    void changed();
    /// The clerk works in this row now.
    void focused();
    /// Enter in the MRP field, the row's last field.
    void lastFieldEntered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _build();
    void _onNameEdited(const QString &text);
    void _search();
    void _showSuggestions(const QList<StockBatch> &list, const QString &query);
    void _hideSuggestions();
    /// Fills the row from `stock`; an expired batch asks first.
    void _pick(const StockBatch &stock);
    void _fill(const StockBatch &stock);
    void _pickFirstMatch();
    void _clearMedicine();
    void _submitBarcode();
    void _setUnit(const QString &unit);
    void _step(int delta);
    void _updateDerived();

    std::shared_ptr<SaleRow> _row;
    BarcodeLookup _lookup;
    InventoryService _inventoryService;
    QTimer *_searchTimer = nullptr;
    QList<StockBatch> _suggestions;
    bool _searching = false;
    bool _barcodeBusy = false;
    QString _lastQuery;
    int _searchSeq = 0;

    QLabel *_number = nullptr;
    QLineEdit *_name = nullptr;
    BusySpinner *_searchSpinner = nullptr;
    QToolButton *_clearName = nullptr;
    QLineEdit *_barcode = nullptr;
    BusySpinner *_barcodeSpinner = nullptr;
    QToolButton *_lookupButton = nullptr;
    QToolButton *_remove = nullptr;
    QListWidget *_suggestionList = nullptr;
    SearchFailure *_searchFailure = nullptr;
    QAction *_searchIcon = nullptr;
    QLabel *_batchChip = nullptr;
    ChoiceChip *_stripChip = nullptr;
    ChoiceChip *_tabChip = nullptr;
    QToolButton *_minus = nullptr;
    QLineEdit *_qty = nullptr;
    QToolButton *_plus = nullptr;
    QLabel *_mrpLabel = nullptr;
    QLineEdit *_mrp = nullptr;
    QLabel *_amount = nullptr;
    QLabel *_unitLine = nullptr;
    qint64 _batchShortfall = 0;
};
