#pragma once

#include "sale_math.h"

#include <QFrame>

class QLabel;
class QLineEdit;

/// The foot of the sale form: the discount and the amount paid as typed,
/// and the sums they make (sub and GST, the total, what is still due).
class SaleTotalsFooter final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaleTotalsFooter)

public:
    explicit SaleTotalsFooter(QWidget *parent = nullptr);
    ~SaleTotalsFooter() override;

    QLineEdit *discountField() const { return _discount; }
    QLineEdit *paidField() const { return _paid; }
    QString discountText() const;
    QString paidText() const;
    /// On credit an empty Paid field means nothing paid, and its hint says so.
    void showTotals(const SaleTotals &totals, bool onCredit);
    void clear();
    void setLocked(bool locked);

signals:
    void discountEdited();
    void paidEdited();

private:
    QLineEdit *_discount = nullptr;
    QLineEdit *_paid = nullptr;
    QLabel *_subLine = nullptr;
    QLabel *_totalLabel = nullptr;
    QLabel *_dueLabel = nullptr;
};
