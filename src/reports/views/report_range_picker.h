#pragma once

#include <QDate>
#include <QDialog>

class MonthCalendar;

/// The custom period of the reports: a first and a last day picked on two
/// month calendars in the application's look, offering no day before `first`
/// and none after `last`. Picking a last day before the first day swaps them.
class ReportRangePicker final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportRangePicker)

public:
    ReportRangePicker(
        const QDate &start, const QDate &end, const QDate &first, const QDate &last, QWidget *parent = nullptr);
    ~ReportRangePicker() override;

    QDate startDate() const;
    QDate endDate() const;
    MonthCalendar *fromCalendar() const { return _from; }
    MonthCalendar *toCalendar() const { return _to; }

private:
    MonthCalendar *_from;
    MonthCalendar *_to;
};
