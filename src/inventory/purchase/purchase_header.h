#pragma once

#include "distributor_model.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class SearchFailure;

/// The header fields of a purchase bill: the distributor (listed, or a name
/// the list lacks), the invoice number and date and the bill discount. Enter
/// walks them in screen order.
class PurchaseHeader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PurchaseHeader)

public:
    explicit PurchaseHeader(QWidget *parent = nullptr);
    ~PurchaseHeader() override;

    static QString discountTooLargeMessage();

    /// Where a bill starts: the distributor.
    QWidget *firstField() const;

    const std::optional<DistributorModel> &distributor() const { return _distributor; }
    /// The chosen distributor's name, or empty.
    QString distributorName() const;
    QList<DistributorModel> distributors() const { return _distributors; }
    QDate invoiceDate() const { return _invoiceDate; }
    QString invoiceNo() const;
    QString billDiscountText() const;
    /// The bill discount in percent; an unreadable text reads 0.
    double billDiscount() const;

    void loadDistributors();
    /// Picks the listed distributor of that name, or keeps the name as an
    /// unlisted choice: a name is never swapped for another or dropped.
    void chooseDistributor(const QString &name, Qt::CaseSensitivity cs);
    void setInvoiceNo(const QString &text);
    /// An invalid date keeps the one shown.
    void setInvoiceDate(const QDate &date);
    void setBillDiscountText(const QString &text);
    /// No distributor, no invoice number, no discount, today's date.
    void reset();
    void setLocked(bool locked);

signals:
    /// A distributor was picked or the discount typed.
    void changed();
    /// Enter in the last field.
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _newDistributor();
    void _showDistributor();
    QList<QWidget *> _fields() const;

    std::optional<DistributorModel> _distributor;
    QList<DistributorModel> _distributors;
    QDate _invoiceDate;

    QComboBox *_distributorChoice = nullptr;
    SearchFailure *_distributorFailure = nullptr;
    QLineEdit *_invoiceNoField = nullptr;
    QDateEdit *_dateField = nullptr;
    QLineEdit *_billDiscField = nullptr;
};
