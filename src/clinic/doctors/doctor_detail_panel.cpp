#include "doctor_detail_panel.h"

#include "add_slots_dialog.h"
#include "app_context.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "busy_spinner.h"
#include "clock.h"
#include "confirm_question.h"
#include "day_change.h"
#include "doctor_form_dialog.h"
#include "doctor_form_rules.h"
#include "doctor_provider.h"
#include "doctors_glyphs.h"
#include "material_icons.h"
#include "patients/chip_flow_layout.h"
#include "platform.h"
#include "retry_bar.h"
#include "slot_board.h"
#include "slot_groups.h"
#include "toast.h"
#include "write_sender.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

std::optional<int> pharmacyId()
{
    return AppContext::instance().auth().pharmacyId();
}

QDate today()
{
    return Platform::clock().now().date();
}

QLabel *plainLabel(QWidget *parent, const char *name = nullptr)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    if (name)
        label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton *iconTextButton(
    char32_t glyph, const QString &text, const QColor &color, const char *name, const char *variant, QWidget *parent)
{
    auto *b = new QPushButton(MaterialIcons::icon(glyph, color, 18), text, parent);
    b->setObjectName(QLatin1String(name));
    if (variant)
        b->setProperty("variant", QLatin1String(variant));
    b->setAutoDefault(false);
    return b;
}

// The service's words for an unreadable page, as the other clinic lists show theirs.
QString loadFailure(const ApiException &e)
{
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

    auto *card = new QFrame(this);
    card->setProperty("card", true);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(16, 16, 16, 16);
    auto *top = new QHBoxLayout();
    _avatar = plainLabel(card, "doctorAvatar");
    _avatar->setFixedSize(48, 48);
    _avatar->setAlignment(Qt::AlignCenter);
    AppTheme::setSheet(_avatar,
        QStringLiteral("background: @primary:0.14; color: @primary; border-radius: 24px; font-weight: bold;"
                       " font-size: 20px;"));
    top->addWidget(_avatar);
    auto *names = new QVBoxLayout();
    _name = plainLabel(card, "doctorName");
    QFont bold = _name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    _name->setFont(bold);
    _specialization = plainLabel(card, "doctorSpecialization");
    names->addWidget(_name);
    names->addWidget(_specialization);
    top->addLayout(names, 1);

    _actions = new QWidget(card);
    auto *actions = new QHBoxLayout(_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    QPushButton *addSlots
        = iconTextButton(MaterialIcons::Glyph::add, tr("Add Slots"), Qt::white, "addSlotsButton", nullptr, _actions);
    QPushButton *edit = iconTextButton(
        DoctorsGlyph::edit, tr("Edit"), AppTheme::current().primary, "editDoctorButton", "outlined", _actions);
    QPushButton *remove = iconTextButton(DoctorsGlyph::deleteBin, tr("Delete"), AppTheme::current().error,
        "deleteDoctorButton", "dangerOutlined", _actions);
    actions->addWidget(addSlots);
    actions->addWidget(edit);
    actions->addWidget(remove);
    top->addWidget(_actions, 0, Qt::AlignTop);

    _selectionBar = new QWidget(card);
    auto *selection = new QHBoxLayout(_selectionBar);
    selection->setContentsMargins(0, 0, 0, 0);
    _selectedCount = plainLabel(_selectionBar, "selectedCount");
    QPushButton *cancelSelection = iconTextButton(MaterialIcons::Glyph::close, tr("Cancel"),
        AppTheme::current().primary, "cancelSelectionButton", "text", _selectionBar);
    _deleteSelected = iconTextButton(
        DoctorsGlyph::deleteBin, tr("Delete"), Qt::white, "deleteSlotsButton", "danger", _selectionBar);
    selection->addWidget(_selectedCount);
    selection->addWidget(cancelSelection);
    selection->addWidget(_deleteSelected);
    _selectionBar->hide();
    top->addWidget(_selectionBar, 0, Qt::AlignTop);
    cardLayout->addLayout(top);

    // The chips wrap onto further lines when the pane is narrow.
    auto *chipRow = new QWidget(card);
    auto *chips = new ChipFlowLayout(chipRow, 8);
    chips->setContentsMargins(0, 4, 0, 0);
    _qualChip = _makeChip(DoctorsGlyph::school, "qualificationChip", chipRow);
    _mobileChip = _makeChip(MaterialIcons::Glyph::phone, "mobileChip", chipRow);
    _feeChip = _makeChip(MaterialIcons::Glyph::currencyRupee, "feeChip", chipRow);
    _countsChip = _makeChip(MaterialIcons::Glyph::calendarToday, "countsChip", chipRow);
    for (const MetaChip &c : { _qualChip, _mobileChip, _feeChip, _countsChip })
        chips->addWidget(c.box);
    cardLayout->addWidget(chipRow);
    layout->addWidget(card);

    _tabs = new QTabWidget(this);
    _tabs->setObjectName(QStringLiteral("slotTabs"));
    _currentTab
        = _makeTab(tr("No upcoming slots for the next 3 days.\nClick \"Add Slots\" to create some."), "current");
    _expiredTab = _makeTab(tr("No expired slots found (last 7 days)."), "expired");
    _tabs->addTab(_currentTab.page, tr("Current Slots"));
    _tabs->addTab(_expiredTab.page, tr("Expired Slots"));
    layout->addWidget(_tabs, 1);

    _slotDeleter = new WriteSender(this,
        WriteWording { tr("the slots"), tr("deleted"), tr("the doctor's slots"), tr("deleting them"),
            tr("Failed to delete slots") });
    connect(_slotDeleter, &WriteSender::sendingChanged, this, [this](bool sending) {
        _deleting = sending;
        _refreshSelection();
    });
    _doctorDeleter = new WriteSender(this,
        WriteWording { tr("the doctor"), tr("deactivated"), tr("the doctors list"), tr("deleting"),
            tr("Failed to delete doctor") });
    _doctorDeleter->holdWhileSending({ remove });

    connect(addSlots, &QPushButton::clicked, this, &DoctorDetailPanel::_onAddSlots);
    connect(edit, &QPushButton::clicked, this, &DoctorDetailPanel::_onEdit);
    connect(remove, &QPushButton::clicked, this, &DoctorDetailPanel::_confirmDeactivate);
    connect(cancelSelection, &QPushButton::clicked, this, &DoctorDetailPanel::_exitSelectionMode);
    connect(_deleteSelected, &QPushButton::clicked, this, &DoctorDetailPanel::_deleteSelectedSlots);
    connect(_currentTab.select, &QPushButton::clicked, this, [this] { _selectAll(true); });
    connect(_expiredTab.select, &QPushButton::clicked, this, [this] { _selectAll(false); });
    connect(_currentTab.refresh, &QToolButton::clicked, this, &DoctorDetailPanel::_loadCurrentSlots);
    // Past midnight "Today" is another day, and yesterday's slots are expired.
    connect(&DayChange::instance(), &DayChange::dayChanged, this, &DoctorDetailPanel::reloadSlots);
    connect(_expiredTab.refresh, &QToolButton::clicked, this, &DoctorDetailPanel::_loadExpiredSlots);
    connect(_currentTab.retryBar, &RetryBar::retryRequested, this, &DoctorDetailPanel::_loadCurrentSlots);
    connect(_expiredTab.retryBar, &RetryBar::retryRequested, this, &DoctorDetailPanel::_loadExpiredSlots);
    connect(_currentTab.board, &SlotBoard::toggled, this, &DoctorDetailPanel::_toggle);
    connect(_expiredTab.board, &SlotBoard::toggled, this, &DoctorDetailPanel::_toggle);
    connect(_expiredTab.board->verticalScrollBar(), &QScrollBar::valueChanged, this,
        &DoctorDetailPanel::_maybeLoadMoreExpired);

    _showDoctor();
    _refreshTabs();
    _refreshSelection();
    _loadCurrentSlots();
    _loadExpiredSlots();
}

DoctorDetailPanel::~DoctorDetailPanel() = default;

DoctorDetailPanel::MetaChip DoctorDetailPanel::_makeChip(char32_t glyph, const char *name, QWidget *parent)
{
    MetaChip chip;
    chip.box = new QFrame(parent);
    chip.box->setObjectName(QLatin1String(name));
    AppTheme::setSheet(
        chip.box, QStringLiteral("#%1 { background: @mutedText:0.08; border-radius: 8px; }").arg(QLatin1String(name)));
    auto *row = new QHBoxLayout(chip.box);
    row->setContentsMargins(8, 4, 10, 4);
    row->setSpacing(4);
    auto *icon = new QLabel(chip.box);
    icon->setPixmap(MaterialIcons::pixmap(glyph, AppTheme::current().mutedText, 14));
    chip.text = plainLabel(chip.box);
    chip.text->setObjectName(QLatin1String(name) + QStringLiteral("Text"));
    row->addWidget(icon);
    row->addWidget(chip.text);
    return chip;
}

DoctorDetailPanel::Tab DoctorDetailPanel::_makeTab(const QString &emptyText, const char *name)
{
    Tab tab;
    const QString prefix = QLatin1String(name);
    tab.page = new QWidget(this);
    tab.page->setObjectName(prefix + QStringLiteral("Tab"));
    auto *layout = new QVBoxLayout(tab.page);
    layout->setContentsMargins(0, 8, 0, 0);
    auto *header = new QHBoxLayout();
    tab.select = new QPushButton(tab.page);
    tab.select->setObjectName(prefix + QStringLiteral("SelectButton"));
    tab.select->setProperty("variant", QStringLiteral("text"));
    tab.select->setAutoDefault(false);
    tab.refresh = MaterialIcons::iconButton(MaterialIcons::Glyph::refresh, AppTheme::current().primary,
        tr("Refresh slots"), prefix + QStringLiteral("RefreshButton"), tab.page);
    tab.refresh->setFocusPolicy(Qt::TabFocus);
    header->addWidget(tab.select);
    header->addStretch();
    header->addWidget(tab.refresh);
    layout->addLayout(header);
    tab.retryBar = new RetryBar(tab.page);
    tab.retryBar->setObjectName(prefix + QStringLiteral("RetryBar"));
    layout->addWidget(tab.retryBar);

    tab.stack = new QStackedWidget(tab.page);
    tab.spinner = new BusySpinner(tab.stack);
    tab.spinner->setObjectName(prefix + QStringLiteral("Spinner"));
    tab.spinner->setAccessibleName(tr("Loading slots"));
    auto *spinnerBox = new QWidget(tab.stack);
    auto *spinnerLayout = new QVBoxLayout(spinnerBox);
    spinnerLayout->addWidget(tab.spinner, 0, Qt::AlignCenter);

    auto *emptyBox = new QWidget(tab.stack);
    auto *emptyLayout = new QVBoxLayout(emptyBox);
    emptyLayout->addStretch();
    auto *emptyIcon = new QLabel(emptyBox);
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyIcon->setPixmap(MaterialIcons::pixmap(DoctorsGlyph::eventBusy, AppTheme::current().faintText, 40));
    tab.empty = plainLabel(emptyBox);
    tab.empty->setObjectName(prefix + QStringLiteral("Empty"));
    tab.empty->setAlignment(Qt::AlignCenter);
    tab.empty->setWordWrap(true);
    tab.empty->setText(emptyText);
    emptyLayout->addWidget(emptyIcon);
    emptyLayout->addWidget(tab.empty);
    emptyLayout->addStretch();

    auto *boardBox = new QWidget(tab.stack);
    auto *boardLayout = new QVBoxLayout(boardBox);
    boardLayout->setContentsMargins(0, 0, 0, 0);
    tab.board = new SlotBoard(boardBox);
    tab.board->setObjectName(prefix + QStringLiteral("Board"));
    boardLayout->addWidget(tab.board, 1);
    tab.moreSpinner = new BusySpinner(boardBox);
    tab.moreSpinner->setObjectName(prefix + QStringLiteral("MoreSpinner"));
    tab.moreSpinner->setDiameter(18, 2);
    tab.moreSpinner->hide();
    boardLayout->addWidget(tab.moreSpinner, 0, Qt::AlignHCenter);

    tab.stack->addWidget(spinnerBox);
    tab.stack->addWidget(emptyBox);
    tab.stack->addWidget(boardBox);
    layout->addWidget(tab.stack, 1);
    return tab;
}

void DoctorDetailPanel::setDoctor(const DoctorModel &doctor)
{
    _doctor = doctor;
    _showDoctor();
}

void DoctorDetailPanel::_showDoctor()
{
    const QString name = _doctor.doctorName;
    _avatar->setText(name.isEmpty() ? QStringLiteral("D") : name.left(1).toUpper());
    _name->setText(tr("Dr. %1").arg(name));
    _specialization->setText(_doctor.specialization);
    _specialization->setVisible(!_doctor.specialization.isEmpty());

    const QString qual = _doctor.qualification.value_or(QString());
    _qualChip.text->setText(qual);
    _qualChip.box->setVisible(!qual.isEmpty());
    const QString mobile = _doctor.mobileNumber.value_or(QString());
    _mobileChip.text->setText(mobile);
    _mobileChip.box->setVisible(!mobile.isEmpty());
    _feeChip.box->setVisible(_doctor.consultationFee.has_value());
    if (_doctor.consultationFee)
        _feeChip.text->setText(DoctorFormRules::feeLabel(*_doctor.consultationFee));
    _countsChip.text->setText(tr("Today: %1 \u2022 Tomorrow: %2 \u2022 Week: %3")
                                  .arg(_doctor.todayBookings.value_or(0))
                                  .arg(_doctor.tomorrowBookings.value_or(0))
                                  .arg(_doctor.weekBookings.value_or(0)));
}

void DoctorDetailPanel::_refreshTabs()
{
    const QDate day = today();
    // A failed load keeps the slots shown under its message; "No slots" only when none were found.
    auto show = [](Tab &tab, bool loading, const QList<SlotModel> &list, const std::optional<QString> &error) {
        tab.stack->setCurrentIndex(loading ? 0 : list.isEmpty() && !error ? 1 : 2);
        tab.select->setEnabled(!loading);
        tab.retryBar->setMessage(loading ? std::nullopt : error);
    };
    show(_currentTab, _loadingCurrent, _currentSlots, _currentError);
    show(_expiredTab, _loadingExpired, _expiredSlots, _expiredError);
    _currentTab.board->setSlots(_currentSlots, day);
    const int expiredScroll = _expiredTab.board->verticalScrollBar()->value();
    {
        // Keeping the place while a page is appended must not ask for the next one.
        const QSignalBlocker blocker(_expiredTab.board->verticalScrollBar());
        _expiredTab.board->setSlots(_expiredSlots, day);
        _expiredTab.board->verticalScrollBar()->setValue(expiredScroll);
    }
    const int loaded = int(_expiredSlots.size());
    _expiredTab.board->setFooter(
        loaded >= _expiredTotal && loaded > 0 ? tr("%1 of %2 loaded").arg(loaded).arg(_expiredTotal) : QString());
    _expiredTab.moreSpinner->setVisible(_loadingMore);
}

void DoctorDetailPanel::_refreshSelection()
{
    const bool active = _selection.isActive();
    _actions->setVisible(!active);
    _selectionBar->setVisible(active);
    _selectedCount->setText(tr("%1 selected").arg(_selection.ids().size()));
    _deleteSelected->setEnabled(!_selection.ids().isEmpty() && !_deleting);
    for (Tab *tab : { &_currentTab, &_expiredTab }) {
        tab->select->setText(active ? tr("Select all") : tr("Select"));
        tab->select->setIcon(MaterialIcons::icon(
            active ? DoctorsGlyph::checkBox : DoctorsGlyph::checkBoxBlank, AppTheme::current().primary, 18));
        tab->board->setSelection(active, _selection.ids());
    }
}

void DoctorDetailPanel::_afterLoad()
{
    _selection.keepOnlyFree(_currentSlots + _expiredSlots);
    _refreshTabs();
    _refreshSelection();
}

void DoctorDetailPanel::_loadCurrentSlots()
{
    const std::optional<int> pid = pharmacyId();
    if (!pid)
        return;
    const quint64 load = ++_currentLoad;
    _loadingCurrent = true;
    _currentError.reset();
    _refreshTabs();
    const QDate day = today();
    SlotQuery query;
    query.date = slotDateText(day);
    query.dateTo = slotDateText(day.addDays(2));
    _slotService.getSlots(_doctor.doctorId, *pid, query)
        .then(
            this,
            [this, load](const PaginatedSlots &page) {
                if (load != _currentLoad)
                    return;
                _currentSlots = page.slotList;
                _loadingCurrent = false;
                _afterLoad();
            },
            [this, load](const ApiException &e) {
                if (load != _currentLoad)
                    return;
                _currentError = loadFailure(e);
                _loadingCurrent = false;
                _afterLoad();
            });
}

void DoctorDetailPanel::_loadExpiredSlots()
{
    const std::optional<int> pid = pharmacyId();
    if (!pid)
        return;
    // A new first page overtakes every expired answer still on the way, further pages included.
    const quint64 load = ++_expiredLoad;
    _loadingExpired = true;
    _loadingMore = false;
    _expiredOffset = 0;
    _expiredError.reset();
    _refreshTabs();
    SlotQuery query;
    query.expired = true;
    _slotService.getSlots(_doctor.doctorId, *pid, query)
        .then(
            this,
            [this, load](const PaginatedSlots &page) {
                if (load != _expiredLoad)
                    return;
                _expiredSlots = page.slotList;
                _expiredTotal = page.totalCount;
                _expiredOffset = int(page.slotList.size());
                _loadingExpired = false;
                _afterLoad();
            },
            [this, load](const ApiException &e) {
                if (load != _expiredLoad)
                    return;
                _expiredError = loadFailure(e);
                _loadingExpired = false;
                _afterLoad();
            });
}

void DoctorDetailPanel::_maybeLoadMoreExpired()
{
    const QScrollBar *bar = _expiredTab.board->verticalScrollBar();
    if (bar->value() >= bar->maximum() - 200)
        _loadMoreExpiredSlots();
}

void DoctorDetailPanel::_loadMoreExpiredSlots()
{
    if (_loadingMore || _loadingExpired || _expiredSlots.size() >= _expiredTotal)
        return;
    const std::optional<int> pid = pharmacyId();
    if (!pid)
        return;
    const quint64 load = _expiredLoad;
    _loadingMore = true;
    _refreshTabs();
    SlotQuery query;
    query.expired = true;
    query.offset = _expiredOffset;
    _slotService.getSlots(_doctor.doctorId, *pid, query)
        .then(
            this,
            [this, load](const PaginatedSlots &page) {
                if (load != _expiredLoad)
                    return;
                _expiredSlots += page.slotList;
                _expiredTotal = page.totalCount;
                _expiredOffset += int(page.slotList.size());
                _loadingMore = false;
                _afterLoad();
            },
            [this, load](const ApiException &e) {
                if (load != _expiredLoad)
                    return;
                _expiredError = loadFailure(e);
                _loadingMore = false;
                _refreshTabs();
            });
}

void DoctorDetailPanel::reloadSlots()
{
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
    if (!_selection.isActive())
        _selection.start();
    else
        _selection.selectAll(currentTab ? _currentSlots : _expiredSlots);
    _refreshSelection();
    (currentTab ? _currentTab : _expiredTab).board->setFocus();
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
    const std::optional<int> pid = pharmacyId();
    if (!pid || _deleting || ids.isEmpty())
        return;
    const int doctorId = _doctor.doctorId;
    WriteSender::Steps steps;
    steps.doneText = [](const QJsonObject &) -> QString { return tr("Slots deleted"); };
    steps.done = [this](const QJsonObject &) { reloadSlots(); };
    // The picked slots stay picked; a load keeps only those still listed as free.
    steps.unknown = [this] {
        _loadCurrentSlots();
        _loadExpiredSlots();
    };
    _slotDeleter->send(
        slotsRequest(doctorId, ids),
        [doctorId, pid = *pid, ids] { return SlotService().deleteSlots(doctorId, pid, ids); }, steps);
}

void DoctorDetailPanel::_confirmDeactivate()
{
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
    showAddSlotsDialog(this, _doctor, [self] {
        if (self)
            self->reloadSlots();
    });
}
