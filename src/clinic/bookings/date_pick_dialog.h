#pragma once

#include "future.h"

#include <QDate>
#include <QDialog>

#include <optional>

class QCalendarWidget;

/// A month calendar limited to a range of days. Enter or a double click on
/// a day picks it; Esc, "Cancel" and a click outside give none.
class DatePickDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DatePickDialog)

public:
    /// An `initial` outside the range opens at the nearest day of it.
    static Future<std::optional<QDate>> pick(
        QWidget *parent, const QDate &initial, const QDate &first, const QDate &last, const QString &title);

    QCalendarWidget *calendar() const { return _calendar; }

private:
    DatePickDialog(QWidget *parent, const QDate &initial, const QDate &first, const QDate &last, const QString &title);

    QCalendarWidget *_calendar = nullptr;
};
