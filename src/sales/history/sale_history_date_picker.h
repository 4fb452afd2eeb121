#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;

/// The calendar the bill history's From and To buttons open, drawn light with
/// the teal primary whatever the theme. Accepting gives `selectedDate`.
class SaleHistoryDatePicker final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaleHistoryDatePicker)

public:
    SaleHistoryDatePicker(const QDate &initial, const QDate &first, const QDate &last, QWidget *parent = nullptr);
    ~SaleHistoryDatePicker() override;

    QDate selectedDate() const;
    QCalendarWidget *calendar() const { return _calendar; }

private:
    QCalendarWidget *_calendar;
};
