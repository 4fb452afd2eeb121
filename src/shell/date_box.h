#pragma once

#include <QDateEdit>

/// A date field whose drop-down is the application's own month calendar: a
/// click on its arrow, Alt+Down or F4 opens the date picker over the form,
/// limited to the field's minimum and maximum and opened at its date. A pick
/// replaces the date; Esc or a click outside keeps it. Typing a date into
/// the box works as in any date field.
///
/// The picker's title is the field's accessible name ("Invoice Date").
class DateBox final : public QDateEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DateBox)

public:
    /// Drawn with its arrow from the start; the range and the date are the caller's to set.
    explicit DateBox(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    /// Nothing while the field is read-only.
    void _openPicker();
    bool _onArrow(const QPoint &pos) const;
};
