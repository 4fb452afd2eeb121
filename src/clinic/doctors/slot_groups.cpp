/*
 * Sorts slots into groups by their date text and turns that text into a heading. Dates are
 * compared as text, so a received date must have the form slotDateText builds to be named "Today"
 * or "Tomorrow".
 */
#include "slot_groups.h"

#include <QMap>
#include <QStringList>

QList<SlotGroup> groupSlotsByDate(const QList<SlotModel> &list)
{
    // QMap orders its keys as text; "unknown" sorts after every digit.
    QMap<QString, QList<SlotModel>> byKey;
    for (const SlotModel &s : list)
        byKey[s.slotDate.value_or(QStringLiteral("unknown"))].append(s);
    QList<SlotGroup> groups;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
        groups.append(SlotGroup { it.key(), it.value() });
    return groups;
}

// The zero padding matters: 7 March 2025 must give "2025-03-07", because slotDateLabel compares
// the result with received text.
QString slotDateText(const QDate &date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString slotDateLabel(const QString &date, const QDate &today)
{
    if (date == slotDateText(today))
        return QStringLiteral("Today");
    if (date == slotDateText(today.addDays(1)))
        return QStringLiteral("Tomorrow");
    if (date == slotDateText(today.addDays(2)))
        return QStringLiteral("Day After");
    const QStringList parts = date.split(QLatin1Char('-'));
    // The key "unknown" has one part and is returned here.
    if (parts.size() != 3)
        return date;
    static const char *const kMonths[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    bool ok = false;
    const int month = parts.at(1).toInt(&ok);
    QString name;
    // Month 0 matches neither branch, so "2025-00-07" gives "07 " with an empty name.
    if (ok && month >= 1 && month <= 12)
        name = QString::fromLatin1(kMonths[month - 1]);
    else if (ok && month > 12)
        name = parts.at(1);
    return parts.at(2) + QLatin1Char(' ') + name;
}
