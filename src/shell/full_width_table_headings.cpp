/*
 * Passes a source model through unchanged except for the alignment of horizontal headings, which
 * is answered from the column set held here.
 */
#include "full_width_table_headings.h"

FullWidthTableHeadings::FullWidthTableHeadings(QObject *parent)
    : QIdentityProxyModel(parent)
{
}

FullWidthTableHeadings::~FullWidthTableHeadings() = default;

void FullWidthTableHeadings::setRightAligned(const QSet<int> &columns)
{
    _rightAligned = columns;
    // Without columns the last section would be 0 - 1 = -1, so nothing is emitted.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QVariant FullWidthTableHeadings::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            (_rightAligned.contains(section) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return QIdentityProxyModel::headerData(section, orientation, role);
}
