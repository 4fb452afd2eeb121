/*
 * Shows one doctor with two slot lists that load independently but share one selection. A load
 * raises its tab's number and asks for a page; an answer whose number still matches is stored, the
 * selection is trimmed to it and both tabs are redrawn. Scrolling near the end of the expired list
 * appends further pages. Deletes ask first, then read the pharmacy id again before a WriteSender
 * sends them, because time passes while a question is open.
 */
#include "doctor_detail_panel.h"

#include "add_slots_dialog.h"
#include "app_context.h"
#include "auth_provider.h"
#include "clock.h"
#include "confirm_question.h"
#include "day_change.h"
#include "doctor_form_dialog.h"
#include "doctor_header_card.h"
#include "doctor_provider.h"
#include "platform.h"
#include "slot_board.h"
#include "slot_groups.h"
#include "slot_tab_page.h"
#include "toast.h"
#include "write_sender.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// Read anew at each use and not kept, since the session can end while the panel is open. When it
// is empty, loads and deletes return without sending anything.
std::optional<int> pharmacyId()
{
    return AppContext::instance().auth().pharmacyId();
}

QDate today()
{
    return Platform::clock().now().date();
}

// The service's words for an unreadable page, as the other clinic lists show theirs.
QString loadFailure(const ApiException &e)
{
    // An empty message would leave the tab with a blank error, so it gets the same wording as an
    // unreadable page. Other messages are shown as they came.
    if (e.message.isEmpty() || e.message == SlotService::unreadableAnswer())
        return QCoreApplication::translate("DoctorDetailPanel", "Failed to load slots");
    return e.message;
}

} // namespace

DoctorDetailPanel::DoctorDetailPanel(const DoctorModel &doctor, QWidget *parent)
    : QWidget(parent)
    , _doctor(doctor)
{
    setObjectName(QStringLiteral("doctorDetailPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    _header = new DoctorHeaderCard(this);
    layout->addWidget(_header);

    _tabs = new QTabWidget(this);
    _tabs->setObjectName(QStringLiteral("slotTabs"));
    _currentTab = new SlotTabPage(tr("No upcoming slots for the next 3 days.\nClick \"Add Slots\" to create some."),
        QStringLiteral("current"), this);
    _expiredTab = new SlotTabPage(tr("No expired slots found (last 7 days)."), QStringLiteral("expired"), this);
    _tabs->addTab(_currentTab, tr("Current Slots"));
    _tabs->addTab(_expiredTab, tr("Expired Slots"));
    layout->addWidget(_tabs, 1);

    _slotDeleter = new WriteSender(this,
        WriteWording { tr("the slots"), tr("deleted"), tr("the doctor's slots"), tr("deleting them"),
            tr("Failed to delete slots") });
    // The state of the header's button for deleting slots depends on the selection and on a
    // running delete together. The flag therefore goes through _refreshSelection, while the button
    // for deleting the doctor is simply held by its sender.
    connect(_slotDeleter, &WriteSender::sendingChanged, this, [this](bool sending) {
        _deleting = sending;
        _refreshSelection();
    });
    _doctorDeleter = new WriteSender(this,
        WriteWording { tr("the doctor"), tr("deactivated"), tr("the doctors list"), tr("deleting"),
            tr("Failed to delete doctor") });
    _doctorDeleter->holdWhileSending({ _header->deleteDoctorButton() });

    connect(_header, &DoctorHeaderCard::addSlotsClicked, this, &DoctorDetailPanel::_onAddSlots);
    connect(_header, &DoctorHeaderCard::editClicked, this, &DoctorDetailPanel::_onEdit);
    connect(_header, &DoctorHeaderCard::deleteDoctorClicked, this, &DoctorDetailPanel::_confirmDeactivate);
    connect(_header, &DoctorHeaderCard::cancelSelectionClicked, this, &DoctorDetailPanel::_exitSelectionMode);
    connect(_header, &DoctorHeaderCard::deleteSlotsClicked, this, &DoctorDetailPanel::_deleteSelectedSlots);
    connect(_currentTab, &SlotTabPage::selectClicked, this, [this] { _selectAll(true); });
    connect(_expiredTab, &SlotTabPage::selectClicked, this, [this] { _selectAll(false); });
    connect(_currentTab, &SlotTabPage::reloadRequested, this, &DoctorDetailPanel::_loadCurrentSlots);
    connect(_expiredTab, &SlotTabPage::reloadRequested, this, &DoctorDetailPanel::_loadExpiredSlots);
    // Past midnight "Today" is another day, and yesterday's slots are expired.
    connect(&DayChange::instance(), &DayChange::dayChanged, this, &DoctorDetailPanel::reloadSlots);
    connect(_currentTab->board(), &SlotBoard::toggled, this, &DoctorDetailPanel::_toggle);
    connect(_expiredTab->board(), &SlotBoard::toggled, this, &DoctorDetailPanel::_toggle);
    connect(_expiredTab->board()->verticalScrollBar(), &QScrollBar::valueChanged, this,
        &DoctorDetailPanel::_maybeLoadMoreExpired);

    // The widgets are filled once before the loads start, because a load without a pharmacy id
    // returns before it draws anything.
    _header->setDoctor(_doctor);
    _refreshTabs();
    _refreshSelection();
    _loadCurrentSlots();
    _loadExpiredSlots();
}

DoctorDetailPanel::~DoctorDetailPanel() = default;

SlotBoard *DoctorDetailPanel::currentBoard() const
{
    return _currentTab->board();
}

SlotBoard *DoctorDetailPanel::expiredBoard() const
{
    return _expiredTab->board();
}

// Only the header is redrawn; slots and selection stay. The record must therefore be of the same
// doctor, or the lists would belong to someone else.
void DoctorDetailPanel::setDoctor(const DoctorModel &doctor)
{
    _doctor = doctor;
    _header->setDoctor(_doctor);
}

void DoctorDetailPanel::_refreshTabs()
{
    const QDate day = today();
    _currentTab->showLoad(_current.loading, _current.list.isEmpty(), _current.error);
    _expiredTab->showLoad(_expired.loading, _expired.list.isEmpty(), _expired.error);
    _currentTab->board()->setSlots(_current.list, day);
    SlotBoard *expired = _expiredTab->board();
    // The position is read before the slots are replaced, since new content can move the scroll
    // bar.
    const int expiredScroll = expired->verticalScrollBar()->value();
    {
        // Keeping the place while a page is appended must not ask for the next one.
        const QSignalBlocker blocker(expired->verticalScrollBar());
        expired->setSlots(_expired.list, day);
        expired->verticalScrollBar()->setValue(expiredScroll);
    }
    // The footer appears only when everything is loaded: 30 of 75 slots show none, 75 of 75 show
    // "75 of 75 loaded". The test for more than 0 keeps "0 of 0 loaded" off an empty tab.
    const int loaded = int(_expired.list.size());
    expired->setFooter(
        loaded >= _expired.total && loaded > 0 ? tr("%1 of %2 loaded").arg(loaded).arg(_expired.total) : QString());
    _expiredTab->showLoadingMore(_loadingMore);
}

void DoctorDetailPanel::_refreshSelection()
{
    const bool active = _selection.isActive();
    // The count covers both tabs: two slots toggled in one and one in the other show as 3.
    // Deleting needs at least one picked slot and no delete under way.
    _header->showSelection(active, int(_selection.ids().size()), !_selection.ids().isEmpty() && !_deleting);
    _currentTab->showSelection(active, _selection.ids());
    _expiredTab->showSelection(active, _selection.ids());
}

void DoctorDetailPanel::_afterLoad()
{
    // Both lists are joined because the selection spans both tabs; checking only the tab just
    // loaded would drop the picks of the other. This comes before the redraw so that the count and
    // the marks show the trimmed selection.
    _selection.keepOnlyFree(_current.list + _expired.list);
    _refreshTabs();
    _refreshSelection();
}

void DoctorDetailPanel::_fetchSlots(const SlotQuery &query, const TabSlots &tab,
    std::function<void(const PaginatedSlots &)> onPage, std::function<void(const QString &)> onFailure)
{
    // This return calls neither callback. A caller that sets a loading flag must check the
    // pharmacy id before setting it, or the flag would stay on.
    const std::optional<int> pid = pharmacyId();
    if (!pid)
        return;
    // The number is copied now, while the tab is captured by reference and read again when the
    // answer arrives. If load 3 is on its way and a refresh makes it 4, the answer to 3 is
    // dropped, whether it is a page or a failure.
    const quint64 load = tab.load;
    _slotService.getSlots(_doctor.doctorId, *pid, query)
        .then(
            this,
            [&tab, load, onPage](const PaginatedSlots &page) {
                if (load == tab.load)
                    onPage(page);
            },
            [&tab, load, onFailure](const ApiException &e) {
                if (load == tab.load)
                    onFailure(loadFailure(e));
            });
}

void DoctorDetailPanel::_loadFirstPage(TabSlots &tab, const SlotQuery &query)
{
    // Checked before the state is touched, so a load that cannot be sent leaves list, error and
    // flags as they were.
    if (!pharmacyId())
        return;
    // Raised before the fetch, which copies the number; raised afterwards, it would make this
    // load's own answer look overtaken. The old list stays on view until the answer comes.
    ++tab.load;
    tab.loading = true;
    tab.error.reset();
    _refreshTabs();
    _fetchSlots(
        query, tab,
        [this, &tab](const PaginatedSlots &page) {
            // The page replaces the list, so an expired tab that had grown by several pages falls
            // back to its first.
            tab.list = page.slotList;
            tab.total = page.totalCount;
            tab.loading = false;
            _afterLoad();
        },
        [this, &tab](const QString &error) {
            // List and total are left alone, so slots loaded earlier stay usable beside the error.
            tab.error = error;
            tab.loading = false;
            _afterLoad();
        });
}

void DoctorDetailPanel::_loadCurrentSlots()
{
    // Both ends come from one reading of the clock. From 1 May the query covers 1 to 3 May, which
    // makes three days.
    const QDate day = today();
    SlotQuery query;
    query.date = slotDateText(day);
    query.dateTo = slotDateText(day.addDays(2));
    _loadFirstPage(_current, query);
}

// The flag for further pages is cleared here because the callbacks of an overtaken page, which
// would clear it, no longer run. Left on, it would block all later paging.
void DoctorDetailPanel::_loadExpiredSlots()
{
    // Further pages still on the way are overtaken too: they carry the tab's load number.
    _loadingMore = false;
    SlotQuery query;
    query.expired = true;
    _loadFirstPage(_expired, query);
}

void DoctorDetailPanel::_maybeLoadMoreExpired()
{
    const QScrollBar *bar = _expiredTab->board()->verticalScrollBar();
    // The next page is asked for 200 scroll units before the end: with a maximum of 1000, from 800
    // on. Many scroll events can pass this test, so the called method does the guarding against
    // repeats.
    if (bar->value() >= bar->maximum() - 200)
        _loadMoreExpiredSlots();
}

void DoctorDetailPanel::_loadMoreExpiredSlots()
{
    // One page at a time, and none during a first-page load, whose answer replaces the list the
    // offset is counted from. The pharmacy id is checked here because _fetchSlots would return
    // silently and leave _loadingMore on.
    if (_loadingMore || _expired.loading || _expired.list.size() >= _expired.total || !pharmacyId())
        return;
    _loadingMore = true;
    _refreshTabs();
    SlotQuery query;
    query.expired = true;
    // The offset is the number of slots held: with 50 loaded, the next page starts after the 50th.
    // The tab's load number is not raised, so this page and a refresh can be told apart.
    query.offset = int(_expired.list.size());
    _fetchSlots(
        query, _expired,
        [this](const PaginatedSlots &page) {
            _expired.list += page.slotList;
            // The total is taken from each page, so the end of paging follows the backend's latest
            // count.
            _expired.total = page.totalCount;
            _loadingMore = false;
            _afterLoad();
        },
        [this](const QString &error) {
            // The list has not changed, so the selection needs no trimming. With the flag off
            // again, further scrolling can repeat the request.
            _expired.error = error;
            _loadingMore = false;
            _refreshTabs();
        });
}

void DoctorDetailPanel::reloadSlots()
{
    // The selection goes first, so no picks survive into the new lists. Code that wants to keep
    // them calls the two loads directly, as the unknown outcome of a slot delete does.
    _selection.clear();
    _refreshSelection();
    _loadCurrentSlots();
    _loadExpiredSlots();
}

void DoctorDetailPanel::_toggle(int slotId)
{
    _selection.toggle(slotId);
    _refreshSelection();
}

void DoctorDetailPanel::_selectAll(bool currentTab)
{
    // The first click only turns selection mode on; a click while it is on picks from the list of
    // the clicked tab.
    if (!_selection.isActive())
        _selection.start();
    else
        _selection.selectAll(currentTab ? _current.list : _expired.list);
    _refreshSelection();
    (currentTab ? _currentTab : _expiredTab)->board()->setFocus();
}

void DoctorDetailPanel::_exitSelectionMode()
{
    _selection.clear();
    _refreshSelection();
}

namespace
{

QByteArray slotsRequest(int doctorId, QList<int> ids)
{
    // Sorting makes the key independent of the order of picking: for doctor 7, slots 12 and 5 give
    // "7 5 12", just as 5 and 12 do. The list is taken by value, so the caller's order is
    // untouched.
    std::sort(ids.begin(), ids.end());
    QByteArray key = QByteArray::number(doctorId);
    for (int id : std::as_const(ids))
        key += ' ' + QByteArray::number(id);
    return key;
}

} // namespace

void DoctorDetailPanel::_deleteSelectedSlots()
{
    const QList<int> ids = _selection.ids();
    // A running delete also stops here, before a question is opened whose answer could not be
    // acted on.
    if (ids.isEmpty() || _deleting)
        return;
    // After an attempt without a clear answer the sender's own question stands in for this one.
    if (_slotDeleter->wouldAsk(slotsRequest(_doctor.doctorId, ids))) {
        _sendSlotDelete();
        return;
    }
    askConfirmation(
        this, tr("Delete Slots"), tr("Delete %1 slot(s)?").arg(ids.size()), tr("Delete"), ConfirmLook::destructive)
        .then(this, [this](const bool &yes) {
            if (yes)
                _sendSlotDelete();
        });
}

void DoctorDetailPanel::_sendSlotDelete()
{
    // A load may have dropped slots booked while the question was open.
    const QList<int> ids = _selection.ids();
    // Checked again after the question: the session may have ended, another delete may have
    // started, or a load may have emptied the selection.
    const std::optional<int> pid = pharmacyId();
    if (!pid || _deleting || ids.isEmpty())
        return;
    const int doctorId = _doctor.doctorId;
    WriteSender::Steps steps;
    steps.doneText = [](const QJsonObject &) -> QString { return tr("Slots deleted"); };
    // After a done delete the picked ids are gone, so this full reload also leaves selection mode.
    steps.done = [this](const QJsonObject &) { reloadSlots(); };
    // The picked slots stay picked; a load keeps only those still listed as free.
    steps.unknown = [this] {
        _loadCurrentSlots();
        _loadExpiredSlots();
    };
    // Key and call use the same ids, so a repeat with the same picks gives the key that wouldAsk
    // is given in _deleteSelectedSlots. The callable holds copies and does not depend on the
    // panel.
    _slotDeleter->send(
        slotsRequest(doctorId, ids),
        [doctorId, pid = *pid, ids] { return SlotService().deleteSlots(doctorId, pid, ids); }, steps);
}

void DoctorDetailPanel::_confirmDeactivate()
{
    // The doctor's id alone is the key, built the same way when sending, so that wouldAsk
    // recognises a repeated attempt.
    const QByteArray request = QByteArray::number(_doctor.doctorId);
    if (_doctorDeleter->isSending())
        return;
    if (_doctorDeleter->wouldAsk(request)) {
        _sendDeactivate();
        return;
    }
    // Nothing in the application brings a doctor back, so the question promises nothing of the kind.
    askConfirmation(this, tr("Delete Doctor"), tr("Deactivate Dr. %1?").arg(_doctor.doctorName), tr("Delete"),
        ConfirmLook::destructive)
        .then(this, [this](const bool &yes) {
            if (yes)
                _sendDeactivate();
        });
}

void DoctorDetailPanel::_sendDeactivate()
{
    // Read after the question was answered; without a pharmacy id nothing is sent.
    const std::optional<int> pid = pharmacyId();
    if (!pid)
        return;
    const int doctorId = _doctor.doctorId;
    WriteSender::Steps steps;
    steps.doneText = [](const QJsonObject &) -> QString { return tr("Doctor deactivated"); };
    steps.done = [this](const QJsonObject &) { emit doctorDeactivated(); };
    // The state holder reloads the doctor list itself, after a done or an unknown outcome.
    _doctorDeleter->send(
        QByteArray::number(doctorId),
        [doctorId, pid = *pid] {
            // The call goes through the provider and not straight to the service, since the
            // provider also keeps the doctor list. Its Done carries no JSON, so it is turned into
            // the kind of answer the sender expects for a success.
            return AppContext::instance().provider<DoctorProvider>().deleteDoctor(doctorId, pid).map([](const Done &) {
                return WriteSender::doneAnswer();
            });
        },
        steps);
}

void DoctorDetailPanel::_onEdit()
{
    // A save reloads the doctor list, and the section hands the new record back.
    showDoctorFormDialog(this, _doctor);
}

void DoctorDetailPanel::_onAddSlots()
{
    // The dialog reloads the slots after a done save and after one of unknown outcome.
    QPointer<DoctorDetailPanel> self(this);
    // The callback can run after the panel is gone; the QPointer is null then and the reload is
    // skipped.
    showAddSlotsDialog(this, _doctor, [self] {
        if (self)
            self->reloadSlots();
    });
}
