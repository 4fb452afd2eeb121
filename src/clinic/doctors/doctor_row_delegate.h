#pragma once

#include <QStyledItemDelegate>

/// A doctor's row as a card: the initial in a circle, "Dr. <name>" with a
/// green or grey dot for active or not, the detail line, a "<n> today" chip
/// and a chevron. The selected doctor's card is tinted and outlined.
class DoctorRowDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DoctorRowDelegate)

public:
    explicit DoctorRowDelegate(QObject *parent = nullptr);
    ~DoctorRowDelegate() override;

    /// The doctor whose card is drawn as selected (-1 none).
    void setSelectedId(int doctorId) { _selectedId = doctorId; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int _selectedId = -1;
};
