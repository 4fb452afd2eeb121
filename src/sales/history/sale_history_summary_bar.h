#pragma once

#include "sales_history_summary.h"

#include <QFrame>
#include <QHash>
#include <QStringList>

class QHBoxLayout;
class QLabel;

/// The totals the backend computes for the history's filters: Bills, Revenue,
/// Collected, Due (red when above 0, else green), Cancelled and Items, and one
/// chip per payment method ("Cash • 12 • ₹4,500") in the order received.
class SaleHistorySummaryBar final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaleHistorySummaryBar)

public:
    explicit SaleHistorySummaryBar(QWidget *parent = nullptr);
    ~SaleHistorySummaryBar() override;

    void setSummary(const SalesHistorySummary &summary);

    /// The value shown for a figure ("Bills", "Revenue", ...), for reading back.
    QString figure(const QString &label) const;
    QStringList chipTexts() const;

private:
    QLabel *_addFigure(QHBoxLayout *row, char32_t glyph, const QString &label);

    QHash<QString, QLabel *> _values;
    QWidget *_chips;
    QHBoxLayout *_chipRow;
};
