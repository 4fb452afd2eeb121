#pragma once

#include "sale_filters.h"
#include "sale_history_delegate.h"
#include "sale_history_filter_bar.h"
#include "sales_history_summary.h"
#include "sales_service.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class BillDetailDialog;
class BusySpinner;
class SaleDetailCache;
class LoadStateView;
class QLabel;
class QPushButton;
class QToolButton;
class SaleHistoryModel;
class SaleHistorySummaryBar;
class SaleHistoryTable;
class WriteSender;

/// The History tab of the sales section: saved bills by filters in pages of
/// 50, the backend's totals for the same filters, per-bill PDF and print, the
/// bill detail with its cancellation, and export of every matching bill.
///
/// Every first-page load starts a new generation; an answer that belongs to
/// an older one (a slow answer for an earlier filter, a "Load more" that a
/// reset overtook) is dropped, so the list always matches the filters shown.
class SaleHistoryPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaleHistoryPanel)

public:
    /// The amount fields reload this long after their last change.
    static constexpr int kAmountDelayMs = SaleHistoryFilterBar::kAmountDelayMs;

    explicit SaleHistoryPanel(QWidget *parent = nullptr);
    ~SaleHistoryPanel() override;

    /// The filters as the controls hold them at this moment.
    SaleFilters currentFilters() const;
    bool hasActiveFilters() const;

    const SaleHistoryModel &model() const { return *_model; }
    SaleHistoryTable *table() const { return _table; }
    std::optional<SalesHistorySummary> summary() const { return _summary; }
    bool isLoading() const { return _loading; }
    bool isLoadingMore() const { return _loadingMore; }
    bool hasMore() const { return _hasMore; }
    bool isExporting() const { return _exporting; }
    /// Bills whose detail is held since the last first-page load.
    bool hasCachedDetail(int invoiceId) const;

    /// The refresh button and F5: the first page and the customers read again.
    void reload();

    /// The focus to the current bill, or to the search field when there is
    /// none; while the first page loads, once it has arrived.
    void focusBills();

private:
    void _buildHeader(class QVBoxLayout *layout);
    void _buildBody(QVBoxLayout *layout);

    void _load(bool reset);
    void _applyFirstPage(const QList<SaleInvoice> &bills, const std::optional<SalesHistorySummary> &summary);
    void _loadCustomers();

    void _openDetail(int row);
    void _confirmCancel(BillDetailDialog *dialog);
    void _sendCancel(BillDetailDialog *dialog);
    void _invoiceAction(int row, SaleHistoryDelegate::Action action);
    void _export(bool print);
    void _refreshView();

    SalesService _service;

    QLabel *_title = nullptr;
    QToolButton *_refresh = nullptr;
    QPushButton *_csv = nullptr;
    BusySpinner *_csvSpinner = nullptr;
    QPushButton *_print = nullptr;
    SaleHistoryFilterBar *_filters = nullptr;
    SaleHistorySummaryBar *_summaryBar = nullptr;
    LoadStateView *_body = nullptr;
    SaleHistoryModel *_model = nullptr;
    SaleHistoryTable *_table = nullptr;
    QPushButton *_loadMore = nullptr;

    bool _loading = true;
    std::optional<QString> _error;
    int _offset = 0;
    bool _hasMore = true;
    bool _loadingMore = false;
    std::optional<SalesHistorySummary> _summary;
    bool _exporting = false;
    /// Bumped by every first-page load; answers of an older one are dropped.
    quint64 _generation = 0;
    SaleDetailCache *_details = nullptr;
    bool _openingDetail = false;
    bool _focusWhenLoaded = false;
    QPointer<BillDetailDialog> _detailDialog;
    /// One for the panel, not per dialog: a bill whose cancellation got no
    /// clear answer asks before it is sent again, also from a reopened dialog.
    WriteSender *_cancelSender = nullptr;
};
