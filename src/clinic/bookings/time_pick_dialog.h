#pragma once

#include "future.h"

#include <QDialog>
#include <QTime>

#include <optional>

class QTimeEdit;

/// The system's short time form without seconds: "h:mm AP" or "HH:mm".
QString shortTimeFormat();

/// A time of day in the system's 12- or 24-hour form; Enter picks it,
/// Esc, "Cancel" and a click outside give none.
class TimePickDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TimePickDialog)

public:
    static Future<std::optional<QTime>> pick(QWidget *parent, const QTime &initial);

    QTimeEdit *edit() const { return _edit; }

private:
    TimePickDialog(QWidget *parent, const QTime &initial);

    QTimeEdit *_edit = nullptr;
};
