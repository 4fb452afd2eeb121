#pragma once

#include "reprint_rows.h"
#include "sticker_label.h"

#include <QDialog>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QTimer>

#include <optional>

class BusySpinner;
class QLabel;
class QLineEdit;
class QListView;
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
    static constexpr int billSearchDelayMs = 400;

    explicit BarcodeReprintDialog(QWidget *parent = nullptr);
    ~BarcodeReprintDialog() override;

    bool inPurchaseMode() const { return _purchases; }
    const QList<QJsonObject> &shownRows() const { return _shownRows; }
    const QSet<int> &ticked() const { return _ticked; }
    std::optional<QJsonObject> pickedBill() const { return _bill; }
    const QList<QJsonObject> &bills() const { return _bills; }
    /// A bill search is waiting for its delay or its answer.
    bool isLoadingBills() const { return _billsLoading; }
    int totalStickers() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// What the listed rows are: the mode decides, since bill lines carry "stock_id" too.
    ReprintRows::Kind _kind() const { return _purchases ? ReprintRows::Kind::BillLine : ReprintRows::Kind::StockRow; }
    void _setMode(bool purchases);
    void _search();
    void _onBillChanged();
    void _startBillSearch(const QString &text);
    void _runBillSearch();
    void _pickBill(const QJsonObject &bill);
    void _clearBill();
    void _clearRows();
    void _showRows(const QList<QJsonObject> &rows);
    QString _copiesText(const QJsonObject &row);
    void _export(bool download);
    void _finishExport(bool download, const QList<StickerLabel> &labels);
    void _endExport();
    void _refresh();
    void _fillRowModel();
    void _fillBillModel();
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
    QTimer _billDebounce;
    QString _pendingBillText;
    QList<QJsonObject> _bills;
    /// The bill field's text that `_bills` answers.
    std::optional<QString> _billsText;
    bool _billsLoading = false;
    bool _billsSearched = false;
    std::optional<QJsonObject> _bill;
    bool _billItemsLoading = false;
    /// Bumped by every change that makes an answer on the way stale.
    int _searchGeneration = 0;
    int _billSearchGeneration = 0;
    int _pickGeneration = 0;
    bool _settingBillText = false;
    bool _filling = false;

    QPushButton *_stockChip = nullptr;
    QPushButton *_purchaseChip = nullptr;
    QWidget *_stockBar = nullptr;
    QLineEdit *_searchCtrl = nullptr;
    QPushButton *_searchButton = nullptr;
    BusySpinner *_searchSpinner = nullptr;
    QWidget *_billBar = nullptr;
    QLineEdit *_billCtrl = nullptr;
    BusySpinner *_billSpinner = nullptr;
    QPushButton *_billClear = nullptr;
    QListView *_billList = nullptr;
    QStandardItemModel *_billModel = nullptr;
    QLabel *_noBills = nullptr;
    QWidget *_billCard = nullptr;
    QLabel *_billCardTitle = nullptr;
    QLabel *_billCardSub = nullptr;
    QPushButton *_change = nullptr;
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
