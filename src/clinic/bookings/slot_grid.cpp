#include "slot_grid.h"

#include "app_theme.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QToolButton>

namespace
{

/// How a chip looks, a hook of the grid's one style sheet.
const char *const kSlotLook = "slot";

} // namespace

SlotGrid::SlotGrid(const Look &look, QWidget *parent)
    : QWidget(parent)
    , _look(look)
{
    setObjectName(QStringLiteral("slotGrid"));
    setFocusPolicy(Qt::NoFocus);
    _grid = new QGridLayout(this);
    _grid->setContentsMargins(0, 0, 0, 0);
    _grid->setSpacing(6);
    AppTheme::setSheet(this,
        QStringLiteral("QToolButton[slot] { border-radius: 8px; padding: 4px 8px; border: none; }"
                       "QToolButton[slot=\"free\"] { background: @primary:0.12; color: @primary; }"
                       "QToolButton[slot=\"booked\"] { background: @error:0.12; color: @error;"
                       " text-decoration: line-through; }"
                       "QToolButton[slot=\"rebook\"] { background: @mutedText:0.16; color: @onSurface; }"
                       "QToolButton[slot=\"chosen\"] { background: @primary; color: @onPrimary;"
                       " border: 2px solid @onSurface; }"
                       "QToolButton[slot]:focus { outline: none; border: 2px solid @onSurface; }"));
}

SlotGrid::~SlotGrid() = default;

namespace
{

/// What a chip shows of a slot: the same for both lists leaves the chips as they are.
bool sameChips(const QList<SlotModel> &a, const QList<SlotModel> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SlotModel &x, const SlotModel &y) {
        return x.slotId == y.slotId && x.isBooked == y.isBooked && x.hasCancelledBooking == y.hasCancelledBooking
            && x.slotNumber == y.slotNumber && x.displayTime() == y.displayTime();
    });
}

} // namespace

void SlotGrid::setSlots(const QList<SlotModel> &slotList)
{
    // A redraw of the same day keeps its chips, and with them the focus.
    const bool same = sameChips(_slots, slotList);
    _slots = slotList;
    if (_chosen && std::none_of(_slots.begin(), _slots.end(), [this](const SlotModel &s) {
            return s.slotId == *_chosen && !s.isBooked;
        }))
        _chosen.reset();
    if (same)
        _restyle();
    else
        _rebuild();
}

void SlotGrid::setChosen(std::optional<int> slotId)
{
    _chosen = slotId;
    _restyle();
}

QToolButton *SlotGrid::chip(int slotId) const
{
    for (int i = 0; i < _slots.size(); ++i)
        if (_slots[i].slotId == slotId)
            return _chips.value(i);
    return nullptr;
}

void SlotGrid::_rebuild()
{
    const bool hadFocus = std::any_of(_chips.begin(), _chips.end(), [](QToolButton *b) { return b->hasFocus(); });
    for (QToolButton *b : std::as_const(_chips))
        b->hide(); // at once: deleteLater leaves them on screen until the loop turns
    for (QToolButton *b : std::as_const(_chips))
        b->deleteLater();
    _chips.clear();
    const int columns = std::max(1, _look.columns);
    for (int i = 0; i < _slots.size(); ++i) {
        const SlotModel &s = _slots[i];
        auto *chip = new QToolButton(this);
        chip->setObjectName(_look.namePrefix + QString::number(s.slotId));
        QString text = s.displayTime();
        if (_look.showNumber)
            text = QStringLiteral("#%1").arg(s.slotNumber ? *s.slotNumber : i + 1) + QLatin1Char('\n') + text;
        if (_look.showRebook && !s.isBooked && s.hasCancelledBooking)
            text = QStringLiteral("↻ ") + text + QStringLiteral("\nRebook");
        chip->setText(text);
        chip->setAccessibleName(s.isBooked ? s.displayTime() + QStringLiteral(", booked") : s.displayTime());
        chip->setEnabled(!s.isBooked);
        chip->setCheckable(!s.isBooked);
        chip->setFocusPolicy(Qt::ClickFocus);
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        chip->installEventFilter(this);
        const int slotId = s.slotId;
        connect(chip, &QToolButton::clicked, this, [this, slotId] {
            _chosen = slotId;
            _restyle();
            if (QToolButton *b = this->chip(slotId))
                b->setFocus(Qt::OtherFocusReason);
            emit slotChosen(slotId);
        });
        _grid->addWidget(chip, i / columns, i % columns);
        _chips.append(chip);
    }
    // Tab enters at the chosen chip, else at the first free one.
    _entry = nullptr;
    _restyle();
    if (hadFocus && _entry)
        _entry->setFocus();
    emit tabStopChanged();
}

void SlotGrid::_restyle()
{
    QToolButton *entry = nullptr;
    for (int i = 0; i < _chips.size(); ++i) {
        const SlotModel &s = _slots[i];
        QToolButton *b = _chips[i];
        const bool chosen = _chosen && *_chosen == s.slotId;
        b->setChecked(chosen);
        QString look = QStringLiteral("free");
        if (s.isBooked)
            look = QStringLiteral("booked");
        else if (chosen)
            look = QStringLiteral("chosen");
        else if (s.hasCancelledBooking && _look.showRebook)
            look = QStringLiteral("rebook");
        AppTheme::setHook(b, kSlotLook, look);
        if (chosen || (!entry && !s.isBooked))
            entry = b;
    }
    // A chip the arrows moved to stands for the grid until the focus leaves it.
    for (QToolButton *b : std::as_const(_chips)) {
        if (b->hasFocus() && b->isEnabled())
            entry = b;
    }
    // One chip is the grid's Tab stop; the others take the focus by click or arrow.
    for (QToolButton *b : std::as_const(_chips))
        b->setFocusPolicy(b == entry ? Qt::StrongFocus : Qt::ClickFocus);
    // No focus proxy: Qt would stop on the grid itself at its own place in
    // the chain and hand the focus to the chip, a second way into the grid.
    if (_entry == entry)
        return;
    _entry = entry;
    emit tabStopChanged();
}

void SlotGrid::_moveFocus(int from, int step)
{
    for (int i = from + step; i >= 0 && i < _chips.size(); i += step) {
        if (_chips[i]->isEnabled()) {
            _chips[i]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

bool SlotGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && _chips.contains(static_cast<QToolButton *>(watched))
        && _entry != watched)
        _restyle();
    if (event->type() == QEvent::KeyPress) {
        const int at = int(_chips.indexOf(static_cast<QToolButton *>(watched)));
        if (at >= 0) {
            const int columns = std::max(1, _look.columns);
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Right:
                _moveFocus(at, 1);
                return true;
            case Qt::Key_Left:
                _moveFocus(at, -1);
                return true;
            case Qt::Key_Down:
                _moveFocus(at, columns);
                return true;
            case Qt::Key_Up:
                _moveFocus(at, -columns);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                _chips[at]->click();
                return true;
            default:
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
