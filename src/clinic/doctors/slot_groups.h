#pragma once

#include "slot_model.h"

#include <QDate>
#include <QList>
#include <QString>

/// One date's slots, in the order of the answer.
struct SlotGroup {
    /// The slot date as received, or "unknown".
    QString key;
    QList<SlotModel> slotList;
};

/// The slots by date, dates ascending as text; slots without a date come
/// under "unknown", after the dates.
QList<SlotGroup> groupSlotsByDate(const QList<SlotModel> &list);

/// Year-month-day with dashes, the form of dates sent for slots.
QString slotDateText(const QDate &date);

/// The label of a group: "Today", "Tomorrow" and "Day After" from `today`,
/// else day and short month: "2025-03-07" -> "07 Mar"; "2025-13-07" ->
/// "07 13"; "2025-x-07" -> "07 "; a text not in three parts stays whole.
QString slotDateLabel(const QString &date, const QDate &today);
