#pragma once

#include "reprint_bill_picker.h"
#include "reprint_rows.h"
#include "sticker_label.h"

#include <QDialog>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>

#include <optional>

class BusySpinner;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QWidget;
class WriteSender;

/// "Reprint Barcodes": stickers for stock already on the shelves, listed by
/// a stock search or by one stored purchase bill. Rows without a code get one,
/// stored on the backend before anything is printed; stored codes print as
/// they are. Finishes with Accepted once stickers went to the printer, with
/// `closedResult` for "Close", rejected otherwise.
class BarcodeReprintDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BarcodeReprintDialog)

public:
    static constexpr int closedResult = 2;
    /// The bill search waits this long after the last change of the bill field.
    static constexpr int billSearchDelayMs = ReprintBillPicker::searchDelayMs;

    explicit BarcodeReprintDialog(QWidget *parent = nullptr);
    ~BarcodeReprintDialog() override;

    bool inPurchaseMode() const { return _purchases; }
    const QList<QJsonObject> &shownRows() const { return _shownRows; }
    const QSet<int> &ticked() const { return _ticked; }
    std::optional<QJsonObject> pickedBill() const { return _billPicker->pickedBill(); }
    const QList<QJsonObject> &bills() const { return _billPicker->bills(); }
    /// A bill search is waiting for its delay or its answer.
    bool isLoadingBills() const { return _billPicker->isLoading(); }
    int totalStickers() const;

private:
    /// What the listed rows are: the mode decides, since bill lines carry "stock_id" too.
    ReprintRows::Kind _kind() const { return _purchases ? ReprintRows::Kind::BillLine : ReprintRows::Kind::StockRow; }
    void _setMode(bool purchases);
    void _search();
    /// The bill's rows go: the bill field changed or was cleared.
    void _dropBillRows();
    void _loadBillItems(const QJsonObject &bill);
    void _clearRows();
    void _showRows(const QList<QJsonObject> &rows);
    QString _copiesText(const QJsonObject &row);
    void _export(bool download);
    void _finishExport(bool download, const QList<StickerLabel> &labels);
    void _endExport();
    void _refresh();
    void _fillRowModel();
    void _onRowItemChanged(int row, int column);

    bool _purchases = false;
    QList<QJsonObject> _shownRows;
    QSet<int> _ticked;
    /// The count field of each row by its key: typed text survives the row leaving and coming back.
    QHash<int, QString> _copies;
    bool _loading = false;
    bool _searched = false;
    bool _printing = false;
    WriteSender *_sender = nullptr;
    bool _downloading = false;
    bool _billItemsLoading = false;
    /// Bumped by every change that makes an answer on the way stale.
    int _searchGeneration = 0;
    int _pickGeneration = 0;
    bool _filling = false;

    QPushButton *_stockChip = nullptr;
    QPushButton *_purchaseChip = nullptr;
    QWidget *_stockBar = nullptr;
    QLineEdit *_searchCtrl = nullptr;
    QPushButton *_searchButton = nullptr;
    BusySpinner *_searchSpinner = nullptr;
    ReprintBillPicker *_billPicker = nullptr;
    QStackedWidget *_body = nullptr;
    QLabel *_loadingText = nullptr;
    QLabel *_bodyMessage = nullptr;
    QTableView *_rows = nullptr;
    QStandardItemModel *_rowModel = nullptr;
    QWidget *_listFooter = nullptr;
    QLabel *_summary = nullptr;
    QPushButton *_close = nullptr;
    QPushButton *_downloadButton = nullptr;
    QPushButton *_printButton = nullptr;
};
