#pragma once

#include "figures/day_stat.h"

#include <QList>
#include <QWidget>

/// The period's bookings and the money paid on them, per booking date, newest first.
class DailyRegisterPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DailyRegisterPanel)

public:
    DailyRegisterPanel(const QList<BookingModel> &bookings, const QString &rangeLabel, const QString &cappedNote,
        QWidget *parent = nullptr);
    ~DailyRegisterPanel() override;

    ExportTable table() const;

private:
    QList<DayStat> _days;
    QString _rangeLabel;
    QString _cappedNote;
};
