#pragma once

#include "doctor_model.h"
#include "slot_model.h"
#include "slot_selection.h"
#include "slot_service.h"

#include <QList>
#include <QWidget>

#include <functional>

class DoctorHeaderCard;
class QTabWidget;
class SlotBoard;
class SlotTabPage;
class WriteSender;

/// One doctor's particulars and counts, and the doctor's slots in two tabs:
/// the coming three days and the expired ones the backend pages. Free slots
/// can be picked in either tab and deleted together; the doctor can be
/// edited, given slots or deactivated from here.
///
/// Each tab numbers its loads: only the latest answer of a tab applies, and
/// a refresh of the expired tab also drops further pages still on the way.
/// After every load the picked slots keep only those still listed as free.
class DoctorDetailPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DoctorDetailPanel)

public:
    explicit DoctorDetailPanel(const DoctorModel &doctor, QWidget *parent = nullptr);
    ~DoctorDetailPanel() override;

    const DoctorModel &doctor() const { return _doctor; }
    /// The reloaded record of the same doctor: particulars and counts follow it.
    void setDoctor(const DoctorModel &doctor);

    const QList<SlotModel> &currentSlots() const { return _current.list; }
    const QList<SlotModel> &expiredSlots() const { return _expired.list; }
    bool isLoadingCurrent() const { return _current.loading; }
    bool isLoadingExpired() const { return _expired.loading; }
    bool isLoadingMore() const { return _loadingMore; }
    int expiredTotal() const { return _expired.total; }
    const SlotSelection &selection() const { return _selection; }
    SlotBoard *currentBoard() const;
    SlotBoard *expiredBoard() const;

    /// Selection off, both tabs loaded afresh.
    void reloadSlots();

signals:
    /// The doctor was deactivated on the backend and the list reloaded.
    void doctorDeactivated();

private:
    /// What a tab holds: its slots, and its latest load.
    struct TabSlots {
        QList<SlotModel> list;
        /// All the backend lists for the tab; the expired tab is paged up to it.
        int total = 0;
        bool loading = false;
        /// The message of the tab's last failed load, over the slots it kept.
        std::optional<QString> error;
        /// Numbers the tab's first-page loads: only the latest one's answers apply.
        quint64 load = 0;
    };

    void _refreshTabs();
    void _refreshSelection();
    void _afterLoad();

    /// Loads the first page of `tab` afresh, overtaking every answer of the tab still on the way.
    void _loadFirstPage(TabSlots &tab, const SlotQuery &query);
    /// Asks for a page of slots for `tab`; the answer is handed on only while
    /// the tab's latest load is still the one it was sent for.
    void _fetchSlots(const SlotQuery &query, const TabSlots &tab, std::function<void(const PaginatedSlots &)> onPage,
        std::function<void(const QString &)> onFailure);
    void _loadCurrentSlots();
    void _loadExpiredSlots();
    void _maybeLoadMoreExpired();
    void _loadMoreExpiredSlots();

    void _toggle(int slotId);
    void _selectAll(bool currentTab);
    void _exitSelectionMode();
    void _deleteSelectedSlots();
    void _sendSlotDelete();
    void _confirmDeactivate();
    void _sendDeactivate();
    void _onEdit();
    void _onAddSlots();

    DoctorModel _doctor;
    SlotService _slotService;

    TabSlots _current;
    TabSlots _expired;
    bool _loadingMore = false;
    SlotSelection _selection;
    bool _deleting = false;
    WriteSender *_slotDeleter = nullptr;
    WriteSender *_doctorDeleter = nullptr;

    DoctorHeaderCard *_header = nullptr;
    QTabWidget *_tabs = nullptr;
    SlotTabPage *_currentTab = nullptr;
    SlotTabPage *_expiredTab = nullptr;
};
