#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;

/// The custom period of the reports: a first and a last day picked on two
/// calendars, light with the teal primary whatever the theme, offering no
/// day before `first` and none after `last`. Picking a last day before the
/// first day swaps them.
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
    QCalendarWidget *fromCalendar() const { return _from; }
    QCalendarWidget *toCalendar() const { return _to; }

private:
    QCalendarWidget *_from;
    QCalendarWidget *_to;
};
