#pragma once

#include "slot_model.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QGridLayout;
class QToolButton;

/// The slots of one doctor's day as a grid of chips, `columns` to a row: a
/// free slot can be chosen, a booked one shows crossed out and cannot, and
/// one whose booking was cancelled offers "Rebook". Shared by the booking
/// form and the reschedule dialog, which differ only in columns and texts.
///
/// By keys: the grid is one Tab stop. Tab enters it at the chosen chip (or
/// the first free one), the arrows move among the free chips row by row,
/// Space or Enter chooses, the focus stays on the chosen chip, and Tab from
/// whichever chip holds the focus goes on to what follows the grid. The
/// other chips take the focus by click or arrow only, so Tab never walks them.
class SlotGrid final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlotGrid)

public:
    struct Look {
        int columns = 5;
        /// Each chip's object name is this followed by the slot id.
        QString namePrefix = QStringLiteral("slot_");
        /// "#3" above the time.
        bool showNumber = true;
        /// "↻ … Rebook" on a slot whose booking was cancelled.
        bool showRebook = true;
    };

    explicit SlotGrid(const Look &look, QWidget *parent = nullptr);
    ~SlotGrid() override;

    void setSlots(const QList<SlotModel> &slotList);
    /// Marks `slotId` chosen (none clears); no signal.
    void setChosen(std::optional<int> slotId);
    std::optional<int> chosen() const { return _chosen; }
    bool isEmpty() const { return _chips.isEmpty(); }
    /// The chip of `slotId`, or nullptr.
    QToolButton *chip(int slotId) const;
    /// The chip that is the grid's Tab stop, or nullptr without a free slot.
    QToolButton *tabStop() const { return _entry; }

signals:
    /// The user chose a free slot (click, Space or Enter).
    void slotChosen(int slotId);
    /// The chip that stands for the grid in a Tab chain changed (chips made
    /// anew, another chip chosen or focused): the chain must be set again.
    void tabStopChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _rebuild();
    void _restyle();
    void _moveFocus(int from, int step);

    Look _look;
    QGridLayout *_grid = nullptr;
    QList<SlotModel> _slots;
    QList<QToolButton *> _chips;
    std::optional<int> _chosen;
    QToolButton *_entry = nullptr;
};
