#pragma once

#include <QStyledItemDelegate>

/// Paints one patient of the list as a card: the avatar letter, the name
/// with the patient code, the mobile with the booking count, a chevron. The
/// selected patient's card is tinted and edged in the primary colour.
class PatientRowDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PatientRowDelegate)

public:
    explicit PatientRowDelegate(QObject *parent = nullptr);
    ~PatientRowDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
