#pragma once

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

class BusySpinner;
class QGridLayout;
class QLabel;
class QToolButton;

/// A month of days to choose one from, weeks beginning on Monday, in the
/// theme's look: the chosen day filled, today ringed, marked days tinted
/// with a dot, days outside the range greyed and closed.
///
/// By keys, on the chosen day: the arrows move it a day aside or a week up
/// or down, Page Up and Page Down a month and with Shift a year (29 February
/// 2024 a year on is 28 February 2025), into the next month when it crosses
/// one, never out of the range. Enter is left to the window (a
/// picker takes it as the pick, a form as its default button).
///
/// Each day is a button named "day_" and the date ("day_2025-03-05").
class MonthCalendar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthCalendar)

public:
    explicit MonthCalendar(QWidget *parent = nullptr);
    ~MonthCalendar() override;

    /// The days that can be chosen, both included.
    void setRange(const QDate &first, const QDate &last);
    QDate first() const { return _first; }
    QDate last() const { return _last; }
    /// Ringed as today; the system's date until set.
    void setToday(const QDate &today);

    /// Chooses `date` and shows its month; no signal.
    void setSelectedDate(const QDate &date);
    QDate selectedDate() const { return _selected; }
    /// The first day of the month in view.
    QDate shownMonth() const { return _month; }
    void showMonth(int delta);

    /// Days drawn as marked; `legend` (none hides it) explains the mark under
    /// the grid and `spoken` follows a marked day's name for a screen reader.
    void setMarks(const QSet<QDate> &days, const QString &legend = QString(), const QString &spoken = QString());
    /// A small spinner beside the month's name, while the marks load.
    void setBusy(bool busy);

    /// The chosen day's button while its month is in view, else nullptr: the
    /// calendar's one stop in a tab chain.
    QToolButton *selectedButton() const;
    QToolButton *dayButton(const QDate &date) const;

    /// The width a picker window gives the calendar: 44 pixels a day.
    static constexpr int pickerWidth = 7 * 44;

    /// Empty cells before the month's first day: 0 for a Monday, 6 for a Sunday.
    static int leadingBlanks(const QDate &anyDayOfMonth);
    /// "Mar 2025".
    static QString monthTitle(const QDate &month);

signals:
    /// The user chose `date`, by a click or a key.
    void dateChosen(const QDate &date);
    /// The user clicked `date` (after `dateChosen`).
    void dayClicked(const QDate &date);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _redraw();
    bool _canChoose(const QDate &date) const;
    void _moveBy(const QDate &target);

    QDate _first;
    QDate _last;
    QDate _today;
    QDate _selected;
    QDate _month;
    QSet<QDate> _marks;
    QString _spoken;

    QLabel *_title = nullptr;
    BusySpinner *_spinner = nullptr;
    QGridLayout *_grid = nullptr;
    QList<QToolButton *> _cells;
    QWidget *_legend = nullptr;
    QLabel *_legendText = nullptr;
};
