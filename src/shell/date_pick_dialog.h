#pragma once

#include "future.h"

#include <QDate>
#include <QDialog>

#include <optional>

class MonthCalendar;

/// A month calendar limited to a range of days, in a small window of its
/// own. A click on a day or Enter on the chosen one picks it; the arrows
/// move the chosen day; Esc and a click outside give none.
class DatePickDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DatePickDialog)

public:
    /// An `initial` outside the range opens at the nearest day of it.
    static Future<std::optional<QDate>> pick(
        QWidget *parent, const QDate &initial, const QDate &first, const QDate &last, const QString &title);

    MonthCalendar *calendar() const { return _calendar; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    DatePickDialog(QWidget *parent, const QDate &initial, const QDate &first, const QDate &last, const QString &title);

    MonthCalendar *_calendar = nullptr;
};
