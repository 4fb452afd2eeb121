#pragma once

#include <QStyledItemDelegate>

/// Paints one booking of a patient's history as a small card: date, time
/// and status badge; the doctor; the fee and what was paid; the slot.
class PatientHistoryDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PatientHistoryDelegate)

public:
    explicit PatientHistoryDelegate(QObject *parent = nullptr);
    ~PatientHistoryDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
