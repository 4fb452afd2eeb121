/*
 * Draws one month as a grid of 42 buttons that are created once and reused for whichever month is
 * in view. The selected date and the shown month are separate state, so paging through months
 * leaves the selection where it was. The setters for dates and marks store their values and call
 * `_redraw`, which derives the names, texts, enabled state and look of the buttons from the
 * fields. Clicks and keys both pass `_canChoose` before they change the selection, and only these
 * two paths emit signals.
 */
#include "month_calendar.h"

#include "app_theme.h"
#include "busy_spinner.h"
#include "material_icons.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

/// Six weeks hold any month.
constexpr int kCells = 42;

// Name of the dynamic property that the style sheet's `QToolButton[day="..."]` rules match; both
// spellings must stay the same.
const char *const kDayLook = "day";

QString dayName(const QDate &date)
{
    return QStringLiteral("day_") + date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

MonthCalendar::MonthCalendar(QWidget *parent)
    : QWidget(parent)
    , _today(QDate::currentDate())
{
    setObjectName(QStringLiteral("monthCalendar"));
    AppTheme::setSheet(this,
        QStringLiteral("QToolButton[day] { border: none; border-radius: 8px; }"
                       "QToolButton[day=\"off\"] { color: @mutedText:0.3; }"
                       "QToolButton[day=\"today\"] { border: 1.5px solid @primary; font-weight: 700; }"
                       "QToolButton[day=\"marked\"] { background: @primaryTint; border: 1px solid @primary;"
                       " color: @primaryDeep; }"
                       "QToolButton[day=\"selected\"] { background: @primary; color: @onPrimary; font-weight: 700; }"
                       "QToolButton[day=\"selected\"]:focus { border: 2px solid @onSurface; }"
                       "QLabel#calendarMarkSquare { background: @primaryTint; border: 1px solid @primary;"
                       " border-radius: 2px; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *header = new QHBoxLayout();
    const QColor icon = AppTheme::current().iconText;
    auto *prev = MaterialIcons::iconButton(MaterialIcons::Glyph::chevronLeft, icon, QStringLiteral("Previous month"),
        QStringLiteral("previousMonth"), this);
    auto *next = MaterialIcons::iconButton(
        MaterialIcons::Glyph::chevronRight, icon, QStringLiteral("Next month"), QStringLiteral("nextMonth"), this);
    _title = new QLabel(this);
    _title->setObjectName(QStringLiteral("monthTitle"));
    QFont bold = _title->font();
    bold.setBold(true);
    _title->setFont(bold);
    _spinner = new BusySpinner(this);
    _spinner->setDiameter(14, 2);
    _spinner->hide();
    header->addWidget(prev);
    header->addStretch(1);
    header->addWidget(_title);
    header->addWidget(_spinner);
    header->addStretch(1);
    header->addWidget(next);
    layout->addLayout(header);
    connect(prev, &QToolButton::clicked, this, [this] { showMonth(-1); });
    connect(next, &QToolButton::clicked, this, [this] { showMonth(1); });

    _grid = new QGridLayout();
    _grid->setSpacing(4);
    const QStringList names { QStringLiteral("Mo"), QStringLiteral("Tu"), QStringLiteral("We"), QStringLiteral("Th"),
        QStringLiteral("Fr"), QStringLiteral("Sa"), QStringLiteral("Su") };
    for (int c = 0; c < 7; ++c) {
        auto *l = new QLabel(names[c], this);
        l->setAlignment(Qt::AlignCenter);
        l->setProperty("tone", "caption");
        _grid->addWidget(l, 0, c);
    }
    for (int i = 0; i < kCells; ++i) {
        auto *b = new QToolButton(this);
        b->setFixedHeight(40);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setProperty(kDayLook, QStringLiteral("plain"));
        b->installEventFilter(this);
        b->hide();
        connect(b, &QToolButton::clicked, this, [this, i] {
            // The date is worked out at click time, since a button stands for a different day in
            // each month: for March 2025, with 5 blanks, cell 9 gives 1 March plus 4 days, 5
            // March.
            const QDate date = _month.addDays(i - leadingBlanks(_month));
            if (!_canChoose(date))
                return;
            _selected = date;
            _redraw();
            if (QToolButton *chosen = selectedButton())
                chosen->setFocus(Qt::MouseFocusReason);
            emit dateChosen(date);
            emit dayClicked(date);
        });
        _grid->addWidget(b, 1 + i / 7, i % 7);
        _cells.append(b);
    }
    layout->addLayout(_grid);

    _legend = new QWidget(this);
    auto *legend = new QHBoxLayout(_legend);
    legend->setContentsMargins(0, 0, 0, 0);
    auto *square = new QLabel(_legend);
    square->setObjectName(QStringLiteral("calendarMarkSquare"));
    square->setFixedSize(12, 12);
    legend->addWidget(square);
    _legendText = new QLabel(_legend);
    _legendText->setObjectName(QStringLiteral("legend"));
    _legendText->setProperty("tone", "muted");
    legend->addWidget(_legendText);
    legend->addStretch(1);
    _legend->hide();
    layout->addWidget(_legend);

    _selected = _today;
    _month = QDate(_today.year(), _today.month(), 1);
    _redraw();
}

MonthCalendar::~MonthCalendar() = default;

// `dayOfWeek` runs from 1 for Monday to 7 for Sunday; 1 March 2025 is a Saturday, so 6 - 1 gives 5
// blanks.
int MonthCalendar::leadingBlanks(const QDate &anyDayOfMonth)
{
    const QDate first(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
    return first.dayOfWeek() - 1;
}

QString MonthCalendar::monthTitle(const QDate &month)
{
    return QLocale::c().toString(month, QStringLiteral("MMM yyyy"));
}

void MonthCalendar::setRange(const QDate &first, const QDate &last)
{
    if (first == _first && last == _last)
        return;
    _first = first;
    _last = last;
    _redraw();
}

void MonthCalendar::setToday(const QDate &today)
{
    if (today == _today)
        return;
    _today = today;
    _redraw();
}

// The range is not checked here, so a caller can select a day the user could not. The month is
// compared as well as the date, because after `showMonth` the same selected date must still bring
// its own month back into view.
void MonthCalendar::setSelectedDate(const QDate &date)
{
    const QDate month(date.year(), date.month(), 1);
    if (date == _selected && month == _month)
        return;
    _selected = date;
    _month = month;
    _redraw();
}

// `_month` is the first of a month, so adding months never has to shorten the day. The range does
// not limit paging; days beyond it are shown disabled.
void MonthCalendar::showMonth(int delta)
{
    _month = _month.addMonths(delta);
    _redraw();
}

void MonthCalendar::setMarks(const QSet<QDate> &days, const QString &legend, const QString &spoken)
{
    _marks = days;
    _spoken = spoken;
    _legendText->setText(legend);
    _legend->setVisible(!legend.isEmpty());
    _redraw();
}

void MonthCalendar::setBusy(bool busy)
{
    _spinner->setVisible(busy);
}

QToolButton *MonthCalendar::selectedButton() const
{
    return dayButton(_selected);
}

QToolButton *MonthCalendar::dayButton(const QDate &date) const
{
    if (!date.isValid() || date.year() != _month.year() || date.month() != _month.month())
        return nullptr;
    // The inverse of the cell-to-date sum in the click handler: 5 March 2025 gives 5 + 5 - 1, cell
    // 9.
    return _cells.value(leadingBlanks(_month) + date.day() - 1);
}

// An invalid bound leaves that side of the range open, so with neither set every valid date can be
// chosen.
bool MonthCalendar::_canChoose(const QDate &date) const
{
    return date.isValid() && (!_first.isValid() || date >= _first) && (!_last.isValid() || date <= _last);
}

void MonthCalendar::_redraw()
{
    _title->setText(monthTitle(_month));
    const int blanks = leadingBlanks(_month);
    const int days = _month.daysInMonth();
    for (int i = 0; i < kCells; ++i) {
        QToolButton *b = _cells[i];
        // With 5 blanks, cell 4 gives day 0 and is hidden, cell 5 gives day 1, and in a 31-day
        // month cell 35 is the last one shown.
        const int day = i - blanks + 1;
        if (day < 1 || day > days) {
            b->hide();
            // A hidden cell gives up its name, so a lookup by a "day_" name does not find a button
            // left over from another month.
            b->setObjectName(QString());
            continue;
        }
        const QDate date(_month.year(), _month.month(), day);
        const bool enabled = _canChoose(date);
        const bool selected = date == _selected;
        const bool marked = _marks.contains(date);
        b->setObjectName(dayName(date));
        b->setText(marked && !selected ? QString::number(day) + QStringLiteral("\n•") : QString::number(day));
        b->setEnabled(enabled);
        // Only the selected day can be reached with Tab; the others take focus by click alone,
        // which keeps the grid to one tab stop.
        b->setFocusPolicy(selected ? Qt::StrongFocus : Qt::ClickFocus);
        b->setAccessibleName(QLocale::c().toString(date, QStringLiteral("d MMMM yyyy"))
            + (marked && !_spoken.isEmpty() ? QStringLiteral(", ") + _spoken : QString()));
        // The order ranks the looks: a marked day keeps its tint even when it is today or out of
        // range, and selection overrides both tint and ring.
        if (selected)
            AppTheme::setHook(b, kDayLook, QStringLiteral("selected"));
        else if (marked)
            AppTheme::setHook(b, kDayLook, QStringLiteral("marked"));
        else if (date == _today)
            AppTheme::setHook(b, kDayLook, QStringLiteral("today"));
        else if (!enabled)
            AppTheme::setHook(b, kDayLook, QStringLiteral("off"));
        else
            AppTheme::setHook(b, kDayLook, QStringLiteral("plain"));
        b->show();
    }
}

void MonthCalendar::_moveBy(const QDate &target)
{
    if (!_canChoose(target))
        return;
    // This can turn to another month, so the button to focus is looked up only afterwards.
    setSelectedDate(target);
    if (QToolButton *b = selectedButton())
        b->setFocus(Qt::TabFocusReason);
    emit dateChosen(target);
}

bool MonthCalendar::eventFilter(QObject *watched, QEvent *event)
{
    // While the selected date's month is out of view `selectedButton` is null, so keys pass on
    // unhandled.
    if (event->type() != QEvent::KeyPress || watched != selectedButton())
        return QWidget::eventFilter(watched, event);
    // A day either way, a week up or down, a month by page; Shift turns a page
    // into a year, since an expiry's range spans ten of them.
    struct Step {
        int key;
        int days;
        int months;
    };
    static constexpr Step steps[] = { { Qt::Key_Left, -1, 0 }, { Qt::Key_Right, 1, 0 }, { Qt::Key_Up, -7, 0 },
        { Qt::Key_Down, 7, 0 }, { Qt::Key_PageUp, 0, -1 }, { Qt::Key_PageDown, 0, 1 } };
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    for (const Step &step : steps) {
        if (step.key == key->key()) {
            // At most one of the two steps is non-zero. `addMonths` shortens the day where needed:
            // Page Down from 31 January 2025 gives 28 February, and Page Down again gives 28
            // March.
            _moveBy(_selected.addDays(step.days).addMonths(shift ? step.months * 12 : step.months));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
