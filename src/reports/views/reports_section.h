#pragma once

#include "report_range_picker.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>

class BusinessReportProvider;
class BusySpinner;
class DoctorProvider;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;
class ReportListCard;
class ReportProvider;

/// The reports: the period and doctor filter bar, the list of the ten
/// reports and the chosen report's panel, side by side from 1000 px of width
/// (the list's 300 px leave a report the room its money columns take) and
/// one at a time below it, as on a 1024 x 768 counter screen. Opening it loads the booking report, the
/// doctors when none are held, and the sales and inventory reports; the
/// holders outlive it, so the period and figures survive leaving it.
///
/// Panels always show the figures with the period they were loaded for: a
/// note over the panel says so while another period loads or failed.
class ReportsSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportsSection)

public:
    /// The list stands beside the report from this body width, for each
    /// report whose tables fit beside it (`detailNeeds`); one that does not
    /// is read alone, under the back bar, at that width.
    static constexpr int kWideFrom = 720;
    static constexpr int kListWidth = 300;
    /// Stepping through the closed period list loads this long after the last step.
    static constexpr int kPeriodSettleMs = 400;

    /// "report" from 0 to 9 in `args` preselects that report.
    explicit ReportsSection(const QVariantMap *args = nullptr, QWidget *parent = nullptr);
    ~ReportsSection() override;

    int selected() const { return _selected; }
    void select(int index);
    bool isWide() const;
    /// The width `panel` needs for every column of its tables (its money
    /// columns at the right) without a sideways scroll; 0 for none.
    static int detailNeeds(const QWidget *panel);
    /// Whether `panel` stands beside the list in a body `bodyWidth` wide.
    static bool fitsBeside(int bodyWidth, const QWidget *panel);
    /// The panel shown in the detail pane, or nullptr (spinner, error, empty).
    QWidget *currentPanel() const { return _panel; }
    ReportRangePicker *rangePicker() const { return _picker; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _startLoads();
    /// The refresh button and F5: both sets of figures for the period the clock gives now.
    void _reloadAll();
    /// "Retry" under a failed read of the bookings (or of the sales).
    void _retry(bool bookings);
    void _refresh();
    void _refreshBar();
    void _refreshList();
    void _refreshLayout();
    void _refreshDetail(bool force = false);
    /// The list and detail, or in their place the booking report's spinner or failure.
    void _refreshBody();
    void _rebuildPeriodCombo();
    void _rebuildDoctorCombo();
    void _onPeriodChosen(int index);
    void _openRangePicker();
    void _reloadSalesAfter(const QDateTime &from, const QDateTime &to, quint64 choice);
    QString _doctorLabel(int doctorId) const;
    QString _bookingPanelLabel() const;
    QString _heldNotice() const;
    QWidget *_errorView(const QString &message, const QString &retryName, std::function<void()> retry, QWidget *parent);
    QWidget *_spinnerView(const QString &name, QWidget *parent);
    std::optional<int> _pharmacyId() const;

    ReportProvider &_reports;
    BusinessReportProvider &_business;
    DoctorProvider &_doctors;
    int _selected = 0;
    bool _started = false;
    /// Counts the period choices; only the latest reloads the sales.
    quint64 _periodChoice = 0;

    QComboBox *_period = nullptr;
    QLabel *_rangeChip = nullptr;
    QLabel *_cappedChip = nullptr;
    QComboBox *_doctor = nullptr;
    QToolButton *_refreshButton = nullptr;
    QStackedWidget *_body = nullptr;
    /// The list and detail panes, one page of `_body`.
    QWidget *_content = nullptr;
    /// The page that stands in for `_content`, and what it shows ("" for none).
    QWidget *_bodyCover = nullptr;
    QString _bodyKey;
    QTimer *_periodSettle = nullptr;
    bool _periodStepping = false;
    QWidget *_listPane = nullptr;
    QLabel *_listHeading = nullptr;
    QList<ReportListCard *> _cards;
    QWidget *_divider = nullptr;
    QWidget *_detailColumn = nullptr;
    QWidget *_backBar = nullptr;
    QLabel *_backTitle = nullptr;
    QLabel *_heldNoticeLabel = nullptr;
    QVBoxLayout *_detailLayout = nullptr;
    QWidget *_detail = nullptr;
    QWidget *_panel = nullptr;
    QString _detailKey;
    QString _periodComboPreset;
    QString _doctorComboKey;
    QPointer<ReportRangePicker> _picker;
};
