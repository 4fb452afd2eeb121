#pragma once

#include <QStyledItemDelegate>

/// Draws the bill rows of the history table: the invoice number over its date
/// and payment line, the per-bill "Download PDF" and "Print" buttons (or a
/// spinner while that bill's invoice is being prepared) and the thin divider
/// under every row but the last. A click on a button asks for that action; a
/// click anywhere else on the row asks to open the bill.
class SaleHistoryDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaleHistoryDelegate)

public:
    enum class Action { DownloadPdf, Print };

    explicit SaleHistoryDelegate(QObject *parent = nullptr);
    ~SaleHistoryDelegate() override;

    /// Where an action's button sits inside the actions cell.
    static QRect actionRect(const QRect &cell, Action action);

    /// The spinner's turn in degrees; the table advances it while a bill is busy.
    void setSpinnerAngle(int degrees) { _spinnerAngle = degrees; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

signals:
    void openRequested(int row);
    void actionRequested(int row, SaleHistoryDelegate::Action action);

private:
    void _paintInvoice(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void _paintActions(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    int _spinnerAngle = 0;
};
