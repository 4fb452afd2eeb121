#pragma once

#include <QStyledItemDelegate>

/// Draws one stock suggestion as the clerk scans it: the name in semi-bold,
/// the expiry grey or, when it is close, amber and bold, or past, in the
/// error colour with "Expired" after it, the batch in grey,
/// the stock in a green badge and the price. The parts travel in the item's
/// roles; the display text stays the whole line for readers and tests.
class StockSuggestionDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StockSuggestionDelegate)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        ExpiryRole, // "exp 03/2027"
        ExpirySoonRole, // bool
        BatchRole,
        BadgeRole, // "stk 25 (2s+5)"
        PriceRole, // "₹35.50"
        ExpiredRole, // bool: "Expired" beside the expiry, in the error colour
    };

    explicit StockSuggestionDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
