/*
 * Holds the bill history's filter fields and reports when they change; it does no filtering
 * itself. `edited` goes out at each keystroke in the search or an amount, `changed` when
 * `filters()` is to be read anew. Combos, dates and the "Due only" chip send `changed` at once,
 * the search waits for Return or its arrow, and typed amounts wait for a pause. The option lists
 * come in through `setCounterOptions` and `setCustomerNames`, which send no signal, and `refresh`
 * brings the buttons in line with the fields.
 */
#include "sale_history_filter_bar.h"

#include "app_theme.h"
#include "clean_text.h"

#include "clock.h"
#include "date_pick_dialog.h"
#include "material_icons.h"
#include "money_field.h"
#include "platform.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

QString comboValue(const QComboBox *combo)
{
    return combo->currentData().toString();
}

// Pairs each label shown with the value `comboValue` reads back. The "All" entry with its empty
// value has to come first: a new combo stands on its first item, and `_clearAll` goes back to
// index 0.
QComboBox *makeCombo(const QString &name, const QList<std::pair<QString, QString>> &items, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    for (const auto &[label, value] : items)
        combo->addItem(label, value);
    return combo;
}

/// A typed amount bound: a positive number, else 0 (no bound).
double amountBound(const QLineEdit *field)
{
    const std::optional<double> v = MoneyField::read(field).value;
    return v && *v > 0 ? *v : 0.0;
}

} // namespace

SaleHistoryFilterBar::SaleHistoryFilterBar(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    _search = new QLineEdit(this);
    _search->setObjectName(QStringLiteral("searchField"));
    _search->setPlaceholderText(QStringLiteral("Search invoice / customer / phone\u2026"));
    _search->addAction(MaterialIcons::icon(MaterialIcons::Glyph::search, AppTheme::current().mutedText, 18), QLineEdit::LeadingPosition);
    QAction *go = _search->addAction(
        MaterialIcons::icon(MaterialIcons::Glyph::arrowForward, AppTheme::current().primary, 18), QLineEdit::TrailingPosition);
    go->setObjectName(QStringLiteral("searchGo"));
    go->setToolTip(QStringLiteral("Search"));
    connect(go, &QAction::triggered, this, [this] { emit changed(); });
    connect(_search, &QLineEdit::returnPressed, this, [this] { emit changed(); });
    // Typing alone does not send `changed`; the search takes effect with Return or the arrow.
    connect(_search, &QLineEdit::textEdited, this, &SaleHistoryFilterBar::edited);
    first->addWidget(_search, 1);

    _status = makeCombo(QStringLiteral("statusFilter"),
        { { QStringLiteral("All status"), QString() }, { QStringLiteral("Completed"), QStringLiteral("completed") },
            { QStringLiteral("Cancelled"), QStringLiteral("cancelled") } },
        this);
    _payment = makeCombo(QStringLiteral("paymentFilter"),
        { { QStringLiteral("All pay"), QString() }, { QStringLiteral("Cash"), QStringLiteral("cash") },
            { QStringLiteral("UPI"), QStringLiteral("upi") }, { QStringLiteral("Card"), QStringLiteral("card") },
            { QStringLiteral("Credit"), QStringLiteral("credit") } },
        this);
    first->addWidget(_status);
    first->addWidget(_payment);

    _dueOnly = new QPushButton(QStringLiteral("Due only"), this);
    _dueOnly->setObjectName(QStringLiteral("dueOnlyChip"));
    _dueOnly->setCheckable(true);
    _dueOnly->setProperty("variant", QStringLiteral("outlined"));
    connect(_dueOnly, &QPushButton::toggled, this, [this] { emit changed(); });
    first->addWidget(_dueOnly);

    _clear = new QPushButton(QStringLiteral("Clear"), this);
    _clear->setObjectName(QStringLiteral("clearFiltersButton"));
    _clear->setProperty("variant", QStringLiteral("text"));
    connect(_clear, &QPushButton::clicked, this, &SaleHistoryFilterBar::_clearAll);
    first->addWidget(_clear);
    layout->addLayout(first);

    auto *second = new QHBoxLayout;
    second->setSpacing(8);
    _from = new QPushButton(QStringLiteral("From"), this);
    _from->setObjectName(QStringLiteral("fromDateButton"));
    _from->setProperty("variant", QStringLiteral("outlined"));
    _from->setIcon(MaterialIcons::icon(MaterialIcons::Glyph::calendarToday, AppTheme::current().primary, 16));
    connect(_from, &QPushButton::clicked, this, [this] { _pickDate(true); });
    _to = new QPushButton(QStringLiteral("To"), this);
    _to->setObjectName(QStringLiteral("toDateButton"));
    _to->setProperty("variant", QStringLiteral("outlined"));
    _to->setIcon(MaterialIcons::icon(MaterialIcons::Glyph::calendarToday, AppTheme::current().primary, 16));
    connect(_to, &QPushButton::clicked, this, [this] { _pickDate(false); });
    _clearDatesButton = new QToolButton(this);
    _clearDatesButton->setObjectName(QStringLiteral("clearDatesButton"));
    _clearDatesButton->setIcon(MaterialIcons::icon(MaterialIcons::Glyph::close, AppTheme::current().mutedText, 18));
    _clearDatesButton->setToolTip(QStringLiteral("Clear dates"));
    _clearDatesButton->setAccessibleName(QStringLiteral("Clear dates"));
    _clearDatesButton->setAutoRaise(true);
    connect(_clearDatesButton, &QToolButton::clicked, this, &SaleHistoryFilterBar::_clearDates);
    second->addWidget(_from);
    second->addWidget(_to);
    second->addWidget(_clearDatesButton);

    _customer = makeCombo(QStringLiteral("customerFilter"), { { QStringLiteral("All customers"), QString() } }, this);
    // Sized for 16 characters instead of the longest name, so a long customer name does not widen
    // the bar; the open list cuts such a name at its end.
    _customer->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _customer->setMinimumContentsLength(16);
    _customer->view()->setTextElideMode(Qt::ElideRight);
    _counter = makeCombo(QStringLiteral("counterFilter"), { { QStringLiteral("All counters"), QString() } }, this);
    _counter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _counter->setMinimumContentsLength(12);
    second->addWidget(_customer);
    second->addWidget(_counter);

    // Connected after `makeCombo` has filled them: the first item added moves the index from -1 to
    // 0, which would already send `changed`.
    for (QComboBox *combo : { _status, _payment, _customer, _counter })
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { emit changed(); });

    _min = new QLineEdit(this);
    MoneyField::install(_min);
    _min->setObjectName(QStringLiteral("minAmountField"));
    _min->setPlaceholderText(QStringLiteral("Min \u20B9"));
    _max = new QLineEdit(this);
    MoneyField::install(_max);
    _max->setObjectName(QStringLiteral("maxAmountField"));
    _max->setPlaceholderText(QStringLiteral("Max \u20B9"));
    for (QLineEdit *field : { _min, _max }) {
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        field->setMaximumWidth(110);
        connect(field, &QLineEdit::textEdited, this, [this] {
            // Each keystroke starts the wait over, so typing 1, 2, 5 without a pause of
            // `kAmountDelayMs` sends `changed` once, for 125.
            _amountTimer.start();
            emit edited();
        });
        second->addWidget(field);
    }
    second->addStretch(1);
    layout->addLayout(second);

    _amountTimer.setSingleShot(true);
    _amountTimer.setInterval(kAmountDelayMs);
    connect(&_amountTimer, &QTimer::timeout, this, [this] { emit changed(); });
}

SaleHistoryFilterBar::~SaleHistoryFilterBar() = default;

// A snapshot of the fields as they are now, including an amount still waiting for its timer. An
// unset date, an "All" entry or an empty search gives an empty text, and an unset bound gives 0; a
// From of 31 January 2025 gives "2025-01-31".
SaleFilters SaleHistoryFilterBar::filters() const
{
    SaleFilters f;
    f.dateFrom = _fromDate ? _fromDate->toString(QStringLiteral("yyyy-MM-dd")) : QString();
    f.dateTo = _toDate ? _toDate->toString(QStringLiteral("yyyy-MM-dd")) : QString();
    f.search = _search->text().trimmed();
    f.paymentMethod = comboValue(_payment);
    f.status = comboValue(_status);
    f.customer = comboValue(_customer);
    f.soldBy = comboValue(_counter);
    f.minTotal = amountBound(_min);
    f.maxTotal = amountBound(_max);
    f.dueOnly = _dueOnly->isChecked();
    return f;
}

// Looks at the raw texts of the amounts, not at their bounds: a field holding "0" sets no bound,
// yet counts as active, since there is still something for "Clear" to empty.
bool SaleHistoryFilterBar::hasActiveFilters() const
{
    return !comboValue(_status).isEmpty() || !comboValue(_payment).isEmpty() || !comboValue(_customer).isEmpty()
        || !comboValue(_counter).isEmpty() || _dueOnly->isChecked() || _fromDate || _toDate
        || !_min->text().trimmed().isEmpty() || !_max->text().trimmed().isEmpty()
        || !_search->text().trimmed().isEmpty();
}

// Replaces the counters and keeps the chosen one if it is still listed. If not, the combo falls
// back to "All counters" and the result is true; with the signals blocked, that result is how the
// caller learns that the filter in effect has changed. With B chosen, the options A and C give
// true, A and B give false; with no counter chosen it is false.
bool SaleHistoryFilterBar::setCounterOptions(const QStringList &options)
{
    const QString selected = comboValue(_counter);
    const bool dropped = !selected.isEmpty() && !options.contains(selected);
    // Emptying and refilling moves the index, and each move would send `changed`; the block lasts
    // to the end of the method.
    const QSignalBlocker block(_counter);
    _counter->clear();
    _counter->addItem(QStringLiteral("All counters"), QString());
    // The cleaned text is for display; the name as it came is the value that `filters()` hands out
    // and `findData` looks for.
    for (const QString &name : options)
        _counter->addItem(CleanText::shown(name), name);
    const int index = selected.isEmpty() ? 0 : _counter->findData(selected);
    _counter->setCurrentIndex(index < 0 ? 0 : index);
    return dropped;
}

// Returns nothing, unlike `setCounterOptions`, because the filter in effect does not change here:
// the chosen name is found again or added at the end.
void SaleHistoryFilterBar::setCustomerNames(const QStringList &names)
{
    const QString selected = comboValue(_customer);
    const QSignalBlocker block(_customer);
    _customer->clear();
    _customer->addItem(QStringLiteral("All customers"), QString());
    for (const QString &name : names)
        _customer->addItem(CleanText::shown(name), name);
    if (selected.isEmpty())
        return;
    // The customer in effect stays shown even when the fresh list no longer names it.
    int index = _customer->findData(selected);
    if (index < 0) {
        _customer->addItem(selected, selected);
        index = _customer->count() - 1;
    }
    _customer->setCurrentIndex(index);
}

// Drops the `changed` still waiting for a pause in typing an amount. No input is lost, since
// `filters()` reads the fields directly. It suits a caller that is applying the filters anyway and
// would otherwise be told of the same amounts a second time.
void SaleHistoryFilterBar::settle()
{
    _amountTimer.stop();
}

// None of the click and typing handlers here calls this, so the owner has to after a change that
// should show. The date buttons leave out the year: 2025-01-31 reads "01-31".
void SaleHistoryFilterBar::refresh()
{
    _clear->setVisible(hasActiveFilters());
    _from->setText(_fromDate ? _fromDate->toString(QStringLiteral("MM-dd")) : QStringLiteral("From"));
    _to->setText(_toDate ? _toDate->toString(QStringLiteral("MM-dd")) : QStringLiteral("To"));
    _clearDatesButton->setVisible(_fromDate || _toDate);
}

void SaleHistoryFilterBar::_pickDate(bool from)
{
    const QDate today = Platform::clock().now().date();
    // The calendar opens on the date in effect, or on today when that side is not set.
    const std::optional<QDate> current = from ? _fromDate : _toDate;
    // The choice arrives in the callback, not on return from this call. The range offered runs
    // from 1 January 2023 to today; when no date is picked the old one stays and no signal goes
    // out.
    DatePickDialog::pick(this, current.value_or(today), QDate(2023, 1, 1), today, QStringLiteral("Select date"))
        .then(this, [this, from](const std::optional<QDate> &picked) {
            if (!picked)
                return;
            (from ? _fromDate : _toDate) = *picked;
            emit changed();
        });
}

// Both dates go before the single `changed`, so a listener does not read a half-cleared range.
void SaleHistoryFilterBar::_clearDates()
{
    _fromDate.reset();
    _toDate.reset();
    emit changed();
}

void SaleHistoryFilterBar::_clearAll()
{
    // Index 0 is the "All" entry. Without the block each combo that moves would send its own
    // `changed` while the fields after it still held their old values.
    for (QComboBox *combo : { _status, _payment, _customer, _counter }) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(0);
    }
    {
        // `toggled` also fires for a change made in code, so the chip needs the same block.
        const QSignalBlocker block(_dueOnly);
        _dueOnly->setChecked(false);
    }
    _fromDate.reset();
    _toDate.reset();
    // `clear()` does not send `textEdited`, so emptying the three text fields starts no amount
    // wait and sends no `edited`; the one `changed` below speaks for all the fields.
    _min->clear();
    _max->clear();
    _search->clear();
    emit changed();
}
