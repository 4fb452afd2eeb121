#pragma once

#include "sale_filters.h"

#include <QDate>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

/// The two filter rows of the bill history: search, status, payment, "Due
/// only" and Clear; the From and To dates, customer, counter and the amount
/// bounds. Says when the bills must be fetched again and when only the view
/// needs a refresh (a keystroke in the search, an amount still being typed).
class SaleHistoryFilterBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaleHistoryFilterBar)

public:
    /// The amount fields ask for a reload this long after their last change.
    static constexpr int kAmountDelayMs = 600;

    explicit SaleHistoryFilterBar(QWidget *parent = nullptr);
    ~SaleHistoryFilterBar() override;

    /// The filters as the controls hold them at this moment.
    SaleFilters filters() const;
    bool hasActiveFilters() const;
    QLineEdit *searchField() const { return _search; }

    /// The counters the backend knows, after "All counters". True when the
    /// counter chosen is not among them, so the filter went back to "All counters".
    bool setCounterOptions(const QStringList &options);
    /// The customers to pick from, after "All customers"; the one chosen stays.
    void setCustomerNames(const QStringList &names);
    /// A reload is starting that reads the amount fields as they are now.
    void settle();
    /// The Clear button, the date buttons' texts and the clear-dates button as the filters are.
    void refresh();

signals:
    /// The filters changed: the bills must be fetched again.
    void changed();
    /// A text was edited that the view shows but that does not reload yet.
    void edited();

private:
    void _pickDate(bool from);
    void _clearDates();
    void _clearAll();

    QLineEdit *_search = nullptr;
    QComboBox *_status = nullptr;
    QComboBox *_payment = nullptr;
    QPushButton *_dueOnly = nullptr;
    QPushButton *_clear = nullptr;
    QPushButton *_from = nullptr;
    QPushButton *_to = nullptr;
    QToolButton *_clearDatesButton = nullptr;
    QComboBox *_customer = nullptr;
    QComboBox *_counter = nullptr;
    QLineEdit *_min = nullptr;
    QLineEdit *_max = nullptr;

    std::optional<QDate> _fromDate;
    std::optional<QDate> _toDate;
    QTimer _amountTimer;
};
