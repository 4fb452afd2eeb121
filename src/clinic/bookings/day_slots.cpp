/*
 * Shows one doctor's slots for one day, switching between a spinner, a grid, a retry bar and an
 * empty-day label. load() stores the doctor and date and calls reload(), which asks the slot
 * service and passes the page to setSlots(). Callers may also hand in a list through setSlots()
 * directly. Both routes end in _redraw(), which derives what is visible from the loading flag, the
 * error and the list.
 */
#include "day_slots.h"

#include "app_context.h"
#include "auth_provider.h"
#include "busy_spinner.h"
#include "retry_bar.h"
#include "slot_service.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DaySlots::DaySlots(const Look &look, QWidget *parent)
    : QWidget(parent)
    , _look(look)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _spinner = new BusySpinner(this);
    _spinner->setDiameter(20, 3);
    layout->addWidget(_spinner, 0, Qt::AlignHCenter);
    _grid = new SlotGrid(look.grid, this);
    layout->addWidget(_grid);
    connect(_grid, &SlotGrid::slotChosen, this, &DaySlots::slotChosen);
    connect(_grid, &SlotGrid::tabStopChanged, this, &DaySlots::tabStopsChanged);
    _retry = new RetryBar(this);
    _retry->setObjectName(QStringLiteral("slotsRetry"));
    layout->addWidget(_retry);
    // A retry repeats the request for the doctor and date that load() stored last.
    connect(_retry, &RetryBar::retryRequested, this, &DaySlots::reload);
    _empty = new QLabel(look.emptyText, this);
    _empty->setObjectName(look.emptyName);
    _empty->setWordWrap(true);
    _empty->setProperty("tone", "muted");
    layout->addWidget(_empty);
    _redraw();
}

DaySlots::~DaySlots() = default;

void DaySlots::load(int doctorId, const QDate &date)
{
    _doctorId = doctorId;
    _date = date;
    reload();
}

void DaySlots::reload()
{
    const auto pharmacyId = AppContext::instance().auth().pharmacyId();
    if (!pharmacyId || _doctorId <= 0)
        return;
    // Each fetch takes a new number, and both handlers drop an answer whose number is no longer
    // current. When the day changes quickly, a late reply for the first day cannot replace the
    // slots of the second.
    const quint64 request = ++_request;
    _loading = true;
    // The list belongs to the old day until the new one answers.
    _slots.clear();
    _redraw();
    SlotQuery query;
    query.date = _date.toString(QStringLiteral("yyyy-MM-dd"));
    SlotService()
        .getSlots(_doctorId, *pharmacyId, query)
        .then(
            this,
            [this, request](const PaginatedSlots &page) {
                if (request != _request)
                    return;
                _loading = false;
                setSlots(page.slotList);
                emit answered();
            },
            [this, request](const ApiException &e) {
                if (request != _request)
                    return;
                _slots.clear();
                _error = ApiException::withFallback(e.message, QStringLiteral("Failed to load slots")).message;
                _loading = false;
                _redraw();
                emit answered();
            });
}

void DaySlots::setSlots(const QList<SlotModel> &slotList)
{
    // Raising the number makes a list set from outside win over a fetch still under way: if
    // request 4 is pending, the counter becomes 5 and answer 4 is dropped. The fetch's own handler
    // has already passed its check by then.
    ++_request;
    _loading = false;
    _error.reset();
    _slots.clear();
    for (const SlotModel &s : slotList) {
        if (!_look.freeOnly || !s.isBooked)
            _slots.append(s);
    }
    _redraw();
}

std::optional<SlotModel> DaySlots::freeSlot(int slotId) const
{
    for (const SlotModel &s : _slots) {
        // Booked slots stay in the list unless freeOnly is set, so they are ruled out here too.
        // During a fetch the list is empty and no slot is found.
        if (s.slotId == slotId && !s.isBooked)
            return s;
    }
    return std::nullopt;
}

void DaySlots::setChosen(std::optional<int> slotId)
{
    _grid->setChosen(slotId);
}

QList<QWidget *> DaySlots::tabStops() const
{
    return { _grid->tabStop(), _retry->findChild<QPushButton *>() };
}

void DaySlots::_redraw()
{
    _spinner->setVisible(_loading);
    // An error from the previous fetch stays stored until setSlots() clears it, so it is held back
    // while a new fetch runs.
    _retry->setMessage(_loading ? std::nullopt : _error);
    const bool loaded = !_loading && !_error;
    _grid->setSlots(loaded ? _slots : QList<SlotModel>());
    _grid->setVisible(loaded && !_slots.isEmpty());
    _empty->setVisible(loaded && _slots.isEmpty());
}
