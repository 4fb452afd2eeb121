#pragma once

#include "future.h"

#include <QDialog>
#include <QTime>

#include <optional>

class QTimeEdit;

/// The clinic's time of day on screen, the slot chips' 24-hour form: "16:15".
QString shortTimeFormat();

/// A time of day in the slot chips' 24-hour form; Enter picks it,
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
