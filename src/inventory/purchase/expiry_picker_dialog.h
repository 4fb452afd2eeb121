#pragma once

#include <QDate>
#include <QDialog>

#include <optional>

class QCalendarWidget;

/// Picks a purchase line's expiry on a calendar, from today to ten years on;
/// opens on the line's expiry, else two years from today. Activating a day
/// accepts.
class ExpiryPickerDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExpiryPickerDialog)

public:
    ExpiryPickerDialog(const std::optional<QDate> &current, QWidget *parent = nullptr);
    ~ExpiryPickerDialog() override;

    QCalendarWidget *calendar() const { return _calendar; }
    QDate selectedDate() const;

private:
    QCalendarWidget *_calendar = nullptr;
};
