#pragma once

#include "slot_grid.h"
#include "slot_model.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class BusySpinner;
class QLabel;
class RetryBar;

/// One doctor's slots on one day as the backend has them: a spinner while
/// they come, then the chips, a word when there are none, or the failure
/// with Retry (a failed read is no empty day). Only the latest read fills it.
class DaySlots final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DaySlots)

public:
    struct Look {
        SlotGrid::Look grid;
        /// What an empty day says, and its label's object name.
        QString emptyText;
        QString emptyName;
        /// Booked slots are left out of the list.
        bool freeOnly = false;
    };

    explicit DaySlots(const Look &look, QWidget *parent = nullptr);
    ~DaySlots() override;

    /// Reads `doctorId`'s slots of `date`; the list is empty until they come.
    void load(int doctorId, const QDate &date);
    /// Reads the last day again.
    void reload();
    /// Shows `slots` as the day's answer, in place of any read on its way.
    void setSlots(const QList<SlotModel> &slotList);

    const QList<SlotModel> &slotList() const { return _slots; }
    /// The free slot of `slotId` in the list.
    std::optional<SlotModel> freeSlot(int slotId) const;
    bool isLoading() const { return _loading; }
    /// Marks `slotId` chosen (none clears); no signal.
    void setChosen(std::optional<int> slotId);
    /// Where the day takes the focus in a tab chain: the chips, then Retry.
    QList<QWidget *> tabStops() const;

signals:
    /// The user chose a free slot.
    void slotChosen(int slotId);
    /// A read answered, with the slots or a failure.
    void answered();
    /// The stops of `tabStops` changed: a dialog sets its Tab chain again.
    void tabStopsChanged();

private:
    void _redraw();

    Look _look;
    int _doctorId = 0;
    QDate _date;
    QList<SlotModel> _slots;
    bool _loading = false;
    /// Why the day's slots could not be read; none once they were.
    std::optional<QString> _error;
    /// Counts reads: an answer a later read overtook is dropped.
    quint64 _request = 0;

    BusySpinner *_spinner = nullptr;
    SlotGrid *_grid = nullptr;
    RetryBar *_retry = nullptr;
    QLabel *_empty = nullptr;
};
