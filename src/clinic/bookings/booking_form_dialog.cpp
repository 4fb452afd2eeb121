#include "booking_form_dialog.h"

#include "layout_clear.h"
#include "booking_calendar.h"
#include "booking_question.h"
#include "confirm_question.h"
#include "patient_auto_pick.h"
#include "payment_rules.h"
#include "slot_grid.h"

#include "api_service.h"
#include "app_context.h"
#include "auth_provider.h"
#include "booking_provider.h"
#include "booking_status.h"
#include "busy_spinner.h"
#include "clock.h"
#include "clinic_json.h"
#include "doctor_provider.h"
#include "doctor_service.h"
#include "json_read.h"
#include "material_icons.h"
#include "ordered_json.h"
#include "outside_click_closer.h"
#include "patients/patient_list_model.h"
#include "patients/patient_row_delegate.h"
#include "platform.h"
#include "retry_bar.h"
#include "patient_service.h"
#include "slot_service.h"
#include "app_theme.h"
#include "day_change.h"
#include "toast.h"
#include "write_sender.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace
{

/// Patients in view in the search results before the list scrolls.
constexpr int kVisiblePatients = 5;

const QColor kPrimary(0x0F9D7A);

std::optional<int> currentPharmacy()
{
    return AppContext::instance().auth().pharmacyId();
}

QLabel *sectionLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("font-weight: 600; margin-top: 6px;"));
    return l;
}

QLabel *greyLabel(const QString &text, QWidget *parent, const QString &name)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: #6B7280;"));
    return l;
}

void clearGrid(QGridLayout *grid)
{
    clearLayoutLater(grid);
}

QString doctorItemText(const DoctorModel &d)
{
    QString text = QStringLiteral("Dr. ") + d.doctorName;
    if (!d.specialization.isEmpty())
        text += QStringLiteral(" • ") + d.specialization;
    QStringList dates = d.upcomingSlotDates;
    if (dates.isEmpty() && d.nearestSlotDate)
        dates << *d.nearestSlotDate;
    if (dates.isEmpty()) {
        text += QStringLiteral("   No slots");
    } else {
        for (qsizetype i = 0; i < std::min<qsizetype>(2, dates.size()); ++i)
            text += QStringLiteral("   ") + BookingCalendar::chipText(dates[i]);
        if (dates.size() > 2)
            text += QStringLiteral("  +%1").arg(dates.size() - 2);
    }
    if (d.todayBookings.value_or(0) >= 1)
        text += QStringLiteral("   %1 today").arg(*d.todayBookings);
    else if (d.weekBookings.value_or(0) > 0)
        text += QStringLiteral("   %1 week").arg(*d.weekBookings);
    return text;
}

} // namespace

BookingFormDialog::BookingFormDialog(const BookingFormPresets &presets, QWidget *parent)
    : QDialog(parent)
    , _presets(presets)
{
    setObjectName(QStringLiteral("bookingFormDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("New Booking"));
    // Two columns, so the patient is in view on a 768-pixel screen: the
    // doctor, day and slot at the left, the patient and payment at the right.
    resize(1000, 700);

    _selectedDate = (presets.initialDate ? *presets.initialDate : Platform::clock().now()).date();
    _calendarMonth = QDate(_selectedDate.year(), _selectedDate.month(), 1);

    auto *outer = new QVBoxLayout(this);
    auto *titleRow = new QHBoxLayout();
    auto *icon = new QLabel(this);
    icon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::add, kPrimary, 22));
    titleRow->addWidget(icon);
    auto *title = new QLabel(QStringLiteral("New Booking"), this);
    title->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: 700;"));
    titleRow->addWidget(title, 1);
    outer->addLayout(titleRow);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    auto *columns = new QHBoxLayout(body);
    columns->setSpacing(24);
    auto *layout = new QVBoxLayout();
    auto *right = new QVBoxLayout();
    columns->addLayout(layout, 1);
    columns->addLayout(right, 1);

    // Doctor.
    layout->addWidget(sectionLabel(QStringLiteral("Doctor *"), body));
    _doctorStack = new QStackedWidget(body);
    _doctorStack->setFixedHeight(36);
    auto *doctorSpinner = new BusySpinner(_doctorStack);
    doctorSpinner->setDiameter(18, 2);
    _doctorStack->addWidget(doctorSpinner);
    _doctorBox = new QComboBox(_doctorStack);
    _doctorBox->setObjectName(QStringLiteral("formDoctor"));
    _doctorBox->setAccessibleName(QStringLiteral("Doctor"));
    _doctorBox->setPlaceholderText(QStringLiteral("Select doctor"));
    _doctorStack->addWidget(_doctorBox);
    // The chosen doctor's line ends in an ellipsis when the column is narrow;
    // the whole line is its tip.
    _doctorBox->setProperty("elideOk", true);
    layout->addWidget(_doctorStack);
    connect(_doctorBox, &QComboBox::activated, this,
        [this](int index) { chooseDoctor(_doctorBox->itemData(index).toInt()); });

    // Date.
    layout->addWidget(sectionLabel(QStringLiteral("Date *"), body));
    _dateNoDoctor = greyLabel(QStringLiteral("Select a doctor first"), body, QStringLiteral("dateNoDoctor"));
    layout->addWidget(_dateNoDoctor);
    _calendar = new QWidget(body);
    _calendar->setObjectName(QStringLiteral("formCalendar"));
    auto *cal = new QVBoxLayout(_calendar);
    cal->setContentsMargins(0, 0, 0, 0);
    auto *calHeader = new QHBoxLayout();
    auto *prev = MaterialIcons::iconButton(
        0xe5cb, QColor(0x374151), QStringLiteral("Previous month"), QStringLiteral("previousMonth"), _calendar);
    auto *next = MaterialIcons::iconButton(
        0xe5cc, QColor(0x374151), QStringLiteral("Next month"), QStringLiteral("nextMonth"), _calendar);
    _monthTitle = new QLabel(_calendar);
    _monthTitle->setObjectName(QStringLiteral("monthTitle"));
    _monthTitle->setStyleSheet(QStringLiteral("font-weight: 700;"));
    _availabilitySpinner = new BusySpinner(_calendar);
    _availabilitySpinner->setDiameter(14, 2);
    calHeader->addWidget(prev);
    calHeader->addStretch(1);
    calHeader->addWidget(_monthTitle);
    calHeader->addWidget(_availabilitySpinner);
    calHeader->addStretch(1);
    calHeader->addWidget(next);
    cal->addLayout(calHeader);
    connect(prev, &QToolButton::clicked, this, [this] { showMonth(-1); });
    connect(next, &QToolButton::clicked, this, [this] { showMonth(1); });
    _dayGrid = new QGridLayout();
    _dayGrid->setSpacing(4);
    cal->addLayout(_dayGrid);
    auto *legend = new QHBoxLayout();
    auto *square = new QLabel(_calendar);
    square->setFixedSize(12, 12);
    square->setStyleSheet(QStringLiteral("background: #D1F2E8; border: 1px solid #0F9D7A; border-radius: 2px;"));
    legend->addWidget(square);
    legend->addWidget(greyLabel(QStringLiteral("Available slots"), _calendar, QStringLiteral("legend")));
    legend->addStretch(1);
    cal->addLayout(legend);
    layout->addWidget(_calendar);

    // Slots.
    layout->addWidget(sectionLabel(QStringLiteral("Time Slot *"), body));
    _slotNoDoctor = greyLabel(QStringLiteral("Select a doctor first"), body, QStringLiteral("slotNoDoctor"));
    layout->addWidget(_slotNoDoctor);
    _slotSpinner = new BusySpinner(body);
    _slotSpinner->setDiameter(20, 3);
    layout->addWidget(_slotSpinner, 0, Qt::AlignHCenter);
    _slotGrid = new SlotGrid(SlotGrid::Look{4, QStringLiteral("slot_"), true, true}, body);
    layout->addWidget(_slotGrid);
    connect(_slotGrid, &SlotGrid::slotChosen, this, &BookingFormDialog::selectSlot);
    _slotRetry = new RetryBar(body);
    _slotRetry->setObjectName(QStringLiteral("slotsRetry"));
    layout->addWidget(_slotRetry);
    connect(_slotRetry, &RetryBar::retryRequested, this, &BookingFormDialog::_loadSlots);
    _noSlots = greyLabel(QStringLiteral("No slots available for this date"), body, QStringLiteral("noSlots"));
    layout->addWidget(_noSlots);

    // Patient.
    right->addWidget(sectionLabel(QStringLiteral("Patient *"), body));
    _patientCard = new QFrame(body);
    _patientCard->setObjectName(QStringLiteral("selectedPatientCard"));
    _patientCard->setStyleSheet(QStringLiteral("#selectedPatientCard { background: #E6F6F1; border-radius: 8px; }"));
    auto *cardRow = new QHBoxLayout(_patientCard);
    auto *cardText = new QVBoxLayout();
    _patientCardName = new QLabel(_patientCard);
    _patientCardName->setObjectName(QStringLiteral("selectedPatientName"));
    _patientCardName->setTextFormat(Qt::PlainText);
    _patientCardName->setStyleSheet(QStringLiteral("font-weight: 700;"));
    _patientCardMobile = greyLabel(QString(), _patientCard, QStringLiteral("selectedPatientMobile"));
    cardText->addWidget(_patientCardName);
    cardText->addWidget(_patientCardMobile);
    cardRow->addLayout(cardText, 1);
    auto *clearPatientButton = MaterialIcons::iconButton(MaterialIcons::Glyph::close, QColor(0x374151),
        QStringLiteral("Change patient"), QStringLiteral("clearPatient"), _patientCard);
    clearPatientButton->setFocusPolicy(Qt::StrongFocus);
    cardRow->addWidget(clearPatientButton);
    connect(clearPatientButton, &QToolButton::clicked, this, &BookingFormDialog::clearPatient);
    right->addWidget(_patientCard);

    _lookup = new QWidget(body);
    auto *look = new QVBoxLayout(_lookup);
    look->setContentsMargins(0, 0, 0, 0);
    _mobile = new QLineEdit(_lookup);
    _mobile->setObjectName(QStringLiteral("patientMobile"));
    _mobile->setAccessibleName(QStringLiteral("Mobile Number"));
    _mobile->setPlaceholderText(QStringLiteral("Search by mobile number"));
    _mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    look->addWidget(greyLabel(QStringLiteral("Mobile Number"), _lookup, QStringLiteral("mobileLabel")));
    look->addWidget(_mobile);
    connect(_mobile, &QLineEdit::textChanged, this, [this] { _searchPatient(false); });
    _searchBar = new QProgressBar(_lookup);
    _searchBar->setObjectName(QStringLiteral("patientSearching"));
    _searchBar->setRange(0, 0);
    _searchBar->setFixedHeight(3);
    _searchBar->setTextVisible(false);
    look->addWidget(_searchBar);
    _multipleWarning = new QLabel(_lookup);
    _multipleWarning->setObjectName(QStringLiteral("multiplePatients"));
    _multipleWarning->setTextFormat(Qt::PlainText);
    _multipleWarning->setWordWrap(true);
    _multipleWarning->setStyleSheet(
        QStringLiteral("color: #92400E; background: #FEF3C7; border-radius: 6px; padding: 6px;"));
    look->addWidget(_multipleWarning);
    _resultsBox = new QFrame(_lookup);
    _resultsBox->setObjectName(QStringLiteral("patientResultsBox"));
    _resultsBox->setStyleSheet(QStringLiteral("#patientResultsBox { border: 1px solid #E5E7EB; border-radius: 8px; }"));
    auto *rb = new QVBoxLayout(_resultsBox);
    _resultsHeader = greyLabel(QString(), _resultsBox, QStringLiteral("patientsFound"));
    rb->addWidget(_resultsHeader);
    // Drawn like the patient register, one line a patient, five in view.
    _resultsModel = new PatientListModel(this);
    auto *rowLook = new PatientRowDelegate(this, PatientRowDelegate::Density::line);
    _results = new QListView(_resultsBox);
    _results->setObjectName(QStringLiteral("patientResults"));
    _results->setAccessibleName(QStringLiteral("Patients found"));
    _results->setModel(_resultsModel);
    _results->setItemDelegate(rowLook);
    _results->setFrameShape(QFrame::NoFrame);
    _results->setUniformItemSizes(true);
    _results->setFixedHeight(kVisiblePatients * rowLook->rowHeight() + 2 * _results->frameWidth() + 2);
    rb->addWidget(_results);
    connect(_results, &QListView::activated, this, [this](const QModelIndex &index) { selectPatient(index.row()); });
    connect(_results, &QListView::clicked, this, [this](const QModelIndex &index) { selectPatient(index.row()); });
    look->addWidget(_resultsBox);
    // Beside the list, never inside it: a long list never hides it.
    _createNew = new QPushButton(QStringLiteral("Create New Patient"), _lookup);
    _createNew->setObjectName(QStringLiteral("createNewPatient"));
    _createNew->setProperty("variant", QStringLiteral("outlined"));
    _createNew->setAutoDefault(false);
    connect(_createNew, &QPushButton::clicked, this, &BookingFormDialog::startNewPatient);
    look->addWidget(_createNew);
    _mobile->installEventFilter(this);
    _noPatient = new QWidget(_lookup);
    _noPatient->setObjectName(QStringLiteral("noPatientPanel"));
    auto *np = new QVBoxLayout(_noPatient);
    np->setContentsMargins(0, 0, 0, 0);
    auto *npTitle = new QLabel(QStringLiteral("No patient found"), _noPatient);
    npTitle->setStyleSheet(QStringLiteral("font-weight: 600;"));
    np->addWidget(npTitle);
    np->addWidget(
        greyLabel(QStringLiteral("No records match this mobile number"), _noPatient, QStringLiteral("noPatientText")));
    auto *createNew2 = new QPushButton(QStringLiteral("Create New Patient"), _noPatient);
    createNew2->setObjectName(QStringLiteral("createNewPatientEmpty"));
    np->addWidget(createNew2);
    connect(createNew2, &QPushButton::clicked, this, &BookingFormDialog::startNewPatient);
    look->addWidget(_noPatient);
    _nameBox = new QWidget(_lookup);
    auto *nb = new QVBoxLayout(_nameBox);
    nb->setContentsMargins(0, 0, 0, 0);
    nb->addWidget(greyLabel(QStringLiteral("Patient Name *"), _nameBox, QStringLiteral("nameLabel")));
    _name = new QLineEdit(_nameBox);
    _name->setObjectName(QStringLiteral("patientName"));
    _name->setAccessibleName(QStringLiteral("Patient Name"));
    nb->addWidget(_name);
    look->addWidget(_nameBox);
    right->addWidget(_lookup);

    // Fee and details.
    auto *feeBox = new QFrame(body);
    feeBox->setObjectName(QStringLiteral("feeBox"));
    feeBox->setStyleSheet(
        QStringLiteral("#feeBox { background: #F9FAFB; border: 1px solid #E5E7EB; border-radius: 8px; }"));
    auto *fb = new QVBoxLayout(feeBox);
    auto *feeRow = new QHBoxLayout();
    feeRow->addWidget(new QLabel(QStringLiteral("Consultation Fee"), feeBox));
    feeRow->addStretch(1);
    _feeLabel = new QLabel(feeBox);
    _feeLabel->setObjectName(QStringLiteral("consultationFee"));
    _feeLabel->setStyleSheet(QStringLiteral("font-weight: 700; color: #0F9D7A;"));
    feeRow->addWidget(_feeLabel);
    fb->addLayout(feeRow);
    auto *payRow = new QHBoxLayout();
    _paid = new QLineEdit(feeBox);
    _paid->setObjectName(QStringLiteral("formPaidAmount"));
    _paid->setAccessibleName(QStringLiteral("Paid Amount"));
    _paid->setPlaceholderText(QStringLiteral("Paid Amount"));
    _paid->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _status = new QComboBox(feeBox);
    _status->setObjectName(QStringLiteral("formStatus"));
    _status->setAccessibleName(QStringLiteral("Status"));
    for (const QString &s :
        { BookingStatus::pending, BookingStatus::confirmed, BookingStatus::completed, BookingStatus::cancelled })
        _status->addItem(BookingStatus::label(s), s);
    payRow->addWidget(_paid, 1);
    payRow->addWidget(_status, 1);
    fb->addLayout(payRow);
    _paidProblem = new QLabel(feeBox);
    _paidProblem->setObjectName(QStringLiteral("paidProblem"));
    _paidProblem->setTextFormat(Qt::PlainText);
    _paidProblem->setWordWrap(true);
    _paidProblem->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::current().error.name()));
    _paidProblem->hide();
    fb->addWidget(_paidProblem);
    connect(_paid, &QLineEdit::textEdited, _paidProblem, &QWidget::hide);
    _notes = new QPlainTextEdit(feeBox);
    _notes->setObjectName(QStringLiteral("formNotes"));
    _notes->setAccessibleName(QStringLiteral("Notes (optional)"));
    _notes->setPlaceholderText(QStringLiteral("Notes (optional)"));
    _notes->setTabChangesFocus(true);
    _notes->setFixedHeight(QFontMetrics(_notes->font()).lineSpacing() * 2 + 16);
    fb->addWidget(_notes);
    right->addWidget(feeBox);
    layout->addStretch(1);
    right->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    _cancel = new QPushButton(QStringLiteral("Cancel"), this);
    _cancel->setObjectName(QStringLiteral("cancelBookingForm"));
    _cancel->setProperty("variant", QStringLiteral("text"));
    _cancel->setAutoDefault(false);
    _create = new QPushButton(QStringLiteral("Create Booking"), this);
    _create->setObjectName(QStringLiteral("createBooking"));
    _create->setAutoDefault(false);
    _create->setMinimumWidth(140);
    _create->setStyleSheet(QStringLiteral("QPushButton { background: #0F9D7A; color: white; border-radius: 6px; "
                                          "padding: 7px 14px; } QPushButton:disabled { background: #6FC7B1; }"));
    auto *createLayout = new QHBoxLayout(_create);
    createLayout->setContentsMargins(0, 0, 0, 0);
    _createSpinner = new BusySpinner(_create);
    _createSpinner->setDiameter(16, 2);
    _createSpinner->setColor(Qt::white);
    createLayout->addWidget(_createSpinner, 0, Qt::AlignCenter);
    buttons->addWidget(_cancel);
    buttons->addWidget(_create);
    outer->addLayout(buttons);
    _sender = new WriteSender(this,
        WriteWording { QStringLiteral("the booking"), QStringLiteral("saved"), QStringLiteral("the bookings list"),
            QStringLiteral("booking"), QStringLiteral("Failed to create booking") });
    _sender->holdOpen(this);
    connect(_sender, &WriteSender::finished, this, [this](WriteOutcome outcome) {
        // A done booking keeps the form held until the list holds it.
        if (outcome != WriteOutcome::Done)
            _endSubmit();
    });
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_create, &QPushButton::clicked, this, &BookingFormDialog::submit);

    // Enter in the form books, through the confirmation; the slot grid and
    // the results list take Enter for their own choice first.
    _create->setDefault(true);
    connect(&DayChange::instance(), &DayChange::dayChanged, this, &BookingFormDialog::_followToday);

    const QString presetMobile = presets.initialPatientMobile.value_or(QString()).trimmed();
    if (!presetMobile.isEmpty()) {
        {
            const QSignalBlocker block(_mobile);
            _mobile->setText(presetMobile);
        }
        const QString presetName = presets.initialPatientName.value_or(QString()).trimmed();
        if (!presetName.isEmpty())
            _name->setText(presetName);
        QTimer::singleShot(0, this, [this] { _searchPatient(true); });
    }
    _redraw();
    _loadDoctors();
    _doctorBox->setFocus();
}

BookingFormDialog::~BookingFormDialog() = default;

void BookingFormDialog::_loadDoctors()
{
    const auto id = currentPharmacy();
    if (!id)
        return;
    const DoctorProvider &provider = AppContext::instance().provider<DoctorProvider>();
    if (!provider.doctors().isEmpty()) {
        _doctors = provider.doctors();
        _preselectDoctor();
        _redraw();
        return;
    }
    _loadingDoctors = true;
    _redraw();
    DoctorService().getDoctors(*id).then(
        this,
        [this](const QList<DoctorModel> &doctors) {
            _doctors = doctors;
            _loadingDoctors = false;
            _preselectDoctor();
            _redraw();
        },
        [this](const ApiException &) {
            _doctors.clear();
            _loadingDoctors = false;
            _redraw();
        });
}

void BookingFormDialog::_preselectDoctor()
{
    if (!_presets.initialDoctorId)
        return;
    for (const DoctorModel &d : std::as_const(_doctors)) {
        if (d.doctorId == *_presets.initialDoctorId) {
            _doctor = d;
            _fee = d.consultationFee.value_or(0);
            _loadSlots();
            _loadAvailability();
            return;
        }
    }
}

void BookingFormDialog::chooseDoctor(int doctorId)
{
    for (const DoctorModel &d : std::as_const(_doctors)) {
        if (d.doctorId != doctorId)
            continue;
        _doctor = d;
        _slot.reset();
        _slots.clear();
        _fee = d.consultationFee.value_or(0);
        _redraw();
        _loadSlots();
        _loadAvailability();
        return;
    }
}

bool BookingFormDialog::tapDay(const QDate &day)
{
    if (!_doctor || !BookingCalendar::window(Platform::clock().now()).contains(day))
        return false;
    _selectedDate = day;
    _slot.reset();
    _redraw();
    _loadSlots();
    return true;
}

void BookingFormDialog::showMonth(int delta)
{
    _calendarMonth = _calendarMonth.addMonths(delta);
    _redrawCalendar();
}

void BookingFormDialog::selectSlot(int slotId)
{
    for (const SlotModel &s : std::as_const(_slots)) {
        if (s.slotId == slotId && !s.isBooked) {
            _slot = s;
            _redrawSlots();
            return;
        }
    }
}

void BookingFormDialog::_loadSlots()
{
    const auto id = currentPharmacy();
    if (!_doctor || !id)
        return;
    const quint64 request = ++_slotRequest;
    _loadingSlots = true;
    _slot.reset();
    _redrawSlots();
    SlotQuery query;
    query.date = BookingCalendar::dateKey(_selectedDate);
    SlotService()
        .getSlots(_doctor->doctorId, *id, query)
        .then(
            this,
            [this, request](const PaginatedSlots &page) {
                if (request != _slotRequest)
                    return;
                _slots = page.slotList;
                _slotsError.reset();
                _loadingSlots = false;
                _redrawSlots();
            },
            [this, request](const ApiException &e) {
                if (request != _slotRequest)
                    return;
                // A failed read is no empty day: say so, and offer it again.
                _slots.clear();
                _slotsError = ApiException::withFallback(e.message, QStringLiteral("Failed to load slots")).message;
                _loadingSlots = false;
                _redrawSlots();
            });
}

void BookingFormDialog::_loadAvailability()
{
    const auto id = currentPharmacy();
    if (!_doctor || !id)
        return;
    const quint64 request = ++_availabilityRequest;
    _loadingAvailability = true;
    _availableDays.clear();
    _redrawCalendar();
    _fetchAvailabilityPage(request, _doctor->doctorId, *id, 0);
}

void BookingFormDialog::_fetchAvailabilityPage(quint64 request, int doctorId, int pharmacyId, int offset)
{
    const QDateTime now = QDateTime::currentDateTime();
    SlotQuery query;
    query.date = BookingCalendar::dateKey(now.date());
    query.dateTo = BookingCalendar::dateKey(now.addDays(BookingCalendar::kDaysAhead).date());
    query.offset = offset;
    SlotService()
        .getSlots(doctorId, pharmacyId, query)
        .then(
            this,
            [this, request, doctorId, pharmacyId, offset](const PaginatedSlots &page) {
                if (request != _availabilityRequest)
                    return;
                for (const SlotModel &s : page.slotList) {
                    if (!s.isBooked && s.slotDate)
                        _availableDays.insert(*s.slotDate);
                }
                // A window of many doctors' hours holds more than one page.
                const int next = offset + int(page.slotList.size());
                if (!page.slotList.isEmpty() && next < page.totalCount) {
                    _redrawCalendar();
                    _fetchAvailabilityPage(request, doctorId, pharmacyId, next);
                    return;
                }
                _loadingAvailability = false;
                _redrawCalendar();
            },
            [this, request](const ApiException &) {
                if (request != _availabilityRequest)
                    return;
                _loadingAvailability = false;
                _redrawCalendar();
            });
}

void BookingFormDialog::_searchPatient(bool autoPick)
{
    const QString text = _mobile->text().trimmed();
    const quint64 request = ++_searchRequest;
    if (text.size() < 2) {
        _patients.clear();
        _newPatientMode = false;
        _searching = false;
        _redrawPatient();
        return;
    }
    const auto id = currentPharmacy();
    if (!id)
        return;
    _searching = true;
    _newPatientMode = false;
    _redrawPatient();
    const QString presetName = autoPick ? _name->text().trimmed() : QString();
    PatientService().getPatients(*id, text).then(
        this,
        [this, request, autoPick, text, presetName](const PaginatedPatients &page) {
            if (request != _searchRequest)
                return;
            _patients = page.patients;
            if (autoPick && !_patient) {
                if (const auto pick = autoPickPatient(_patients, text, presetName)) {
                    _patient = _patients[*pick];
                    _newPatientMode = false;
                }
            }
            _searching = false;
            _redraw();
        },
        [this, request](const ApiException &) {
            if (request != _searchRequest)
                return;
            _patients.clear();
            _searching = false;
            _redrawPatient();
        });
}

void BookingFormDialog::selectPatient(int index)
{
    if (index < 0 || index >= _patients.size())
        return;
    _patient = _patients[index];
    _newPatientMode = false;
    _redrawPatient();
}

void BookingFormDialog::clearPatient()
{
    _patient.reset();
    ++_searchRequest;
    {
        const QSignalBlocker block(_mobile);
        _mobile->clear();
    }
    _name->clear();
    _patients.clear();
    _newPatientMode = false;
    _searching = false;
    _redrawPatient();
    _mobile->setFocus();
}

void BookingFormDialog::startNewPatient()
{
    _newPatientMode = true;
    _redrawPatient();
    if (_nameBox->isVisible())
        _name->setFocus();
}

void BookingFormDialog::_redraw()
{
    _doctorStack->setCurrentIndex(_loadingDoctors ? 0 : 1);
    if (_doctorBox->count() != _doctors.size()) {
        const QSignalBlocker block(_doctorBox);
        _doctorBox->clear();
        for (const DoctorModel &d : std::as_const(_doctors))
            _doctorBox->addItem(doctorItemText(d), d.doctorId);
    }
    {
        const QSignalBlocker block(_doctorBox);
        _doctorBox->setCurrentIndex(_doctor ? _doctorBox->findData(_doctor->doctorId) : -1);
    }
    _doctorBox->setToolTip(_doctorBox->currentText());
    _feeLabel->setText(QStringLiteral("₹%1").arg(std::llround(_fee)));
    _redrawCalendar();
    _redrawSlots();
    _redrawPatient();
    _cancel->setEnabled(!_submitting);
    _create->setEnabled(!_submitting);
    _create->setText(_submitting ? QString() : QStringLiteral("Create Booking"));
    _createSpinner->setVisible(_submitting);
    _applyTabOrder();
}

bool BookingFormDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == _mobile && key == Qt::Key_Down && _results->isVisible() && _resultsModel->rowCount() > 0) {
        _results->setFocus(Qt::TabFocusReason);
        _results->setCurrentIndex(_resultsModel->index(0, 0));
        return true;
    }
    if (watched == _selectedDayButton()) {
        // The arrows move the chosen day as the calendar shows it: a day
        // aside, a week up or down.
        int step = 0;
        if (key == Qt::Key_Left)
            step = -1;
        else if (key == Qt::Key_Right)
            step = 1;
        else if (key == Qt::Key_Up)
            step = -7;
        else if (key == Qt::Key_Down)
            step = 7;
        if (step != 0) {
            const QDate day = _selectedDate.addDays(step);
            if (tapDay(day)) {
                _calendarMonth = QDate(day.year(), day.month(), 1);
                _redrawCalendar();
                _applyTabOrder();
                if (QToolButton *b = _selectedDayButton())
                    b->setFocus(Qt::TabFocusReason);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BookingFormDialog::_applyTabOrder()
{
    // Day and slot buttons are made anew at each redraw, which puts them at
    // the end of the window's chain: the chain follows the screen again.
    QList<QWidget *> chain{_doctorBox, _selectedDayButton(), _slotGrid->focusProxy(), _slotRetry, _mobile,
                           findChild<QToolButton *>(QStringLiteral("clearPatient")), _results, _createNew,
                           findChild<QPushButton *>(QStringLiteral("createNewPatientEmpty")), _name, _paid, _status,
                           _notes, _cancel, _create};
    chain.removeAll(nullptr);
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

QToolButton *BookingFormDialog::_selectedDayButton() const
{
    return _calendar->findChild<QToolButton *>(QStringLiteral("day_") + BookingCalendar::dateKey(_selectedDate));
}

void BookingFormDialog::_followToday(const QDate &today)
{
    // Left open over midnight: yesterday can no longer be booked.
    if (_selectedDate < today && !_submitting) {
        _selectedDate = today;
        _calendarMonth = QDate(today.year(), today.month(), 1);
        _slot.reset();
        _loadSlots();
    }
    _redraw();
}

void BookingFormDialog::_redrawCalendar()
{
    _dateNoDoctor->setVisible(!_doctor);
    _calendar->setVisible(_doctor.has_value());
    if (!_doctor)
        return;
    _monthTitle->setText(BookingCalendar::monthTitle(_calendarMonth));
    _availabilitySpinner->setVisible(_loadingAvailability);
    clearGrid(_dayGrid);
    const QStringList names { QStringLiteral("Mo"), QStringLiteral("Tu"), QStringLiteral("We"), QStringLiteral("Th"),
        QStringLiteral("Fr"), QStringLiteral("Sa"), QStringLiteral("Su") };
    for (int c = 0; c < 7; ++c) {
        auto *l = new QLabel(names[c], _calendar);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: #6B7280; font-size: 11px;"));
        _dayGrid->addWidget(l, 0, c);
    }
    const QDateTime now = Platform::clock().now();
    const BookingCalendar::Window window = BookingCalendar::window(now);
    const QDate today = now.date();
    const int blanks = BookingCalendar::leadingBlanks(_calendarMonth);
    for (int day = 1; day <= _calendarMonth.daysInMonth(); ++day) {
        const QDate date(_calendarMonth.year(), _calendarMonth.month(), day);
        const int cell = blanks + day - 1;
        auto *b = new QToolButton(_calendar);
        b->setObjectName(QStringLiteral("day_") + BookingCalendar::dateKey(date));
        b->setText(QString::number(day));
        b->setFixedHeight(40);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const bool enabled = window.contains(date);
        const bool selected = date == _selectedDate;
        const bool available = _availableDays.contains(BookingCalendar::dateKey(date));
        b->setEnabled(enabled);
        b->setFocusPolicy(selected ? Qt::StrongFocus : Qt::ClickFocus);
        if (selected)
            b->installEventFilter(this);
        b->setAccessibleName(QLocale::c().toString(date, QStringLiteral("d MMMM yyyy"))
            + (available ? QStringLiteral(", available") : QString()));
        QString style;
        if (selected)
            style = QStringLiteral("background: #0F9D7A; color: white; font-weight: 700; border-radius: 8px;");
        else if (available)
            style
                = QStringLiteral("background: #E6F6F1; border: 1px solid #0F9D7A; color: #065F46; border-radius: 8px;");
        else if (date == today)
            style = QStringLiteral("border: 1.5px solid #0F9D7A; font-weight: 700; border-radius: 8px;");
        else if (!enabled)
            style = QStringLiteral("color: rgba(107,114,128,77); border: none;");
        else
            style = QStringLiteral("border: none;");
        if (available && !selected)
            b->setText(QString::number(day) + QStringLiteral("\n•"));
        b->setStyleSheet(QStringLiteral("QToolButton { %1 }").arg(style));
        connect(b, &QToolButton::clicked, this, [this, date] { tapDay(date); });
        _dayGrid->addWidget(b, 1 + cell / 7, cell % 7);
    }
    _applyTabOrder();
}

void BookingFormDialog::_redrawSlots()
{
    _slotNoDoctor->setVisible(!_doctor);
    _slotSpinner->setVisible(_doctor && _loadingSlots);
    const bool show = _doctor && !_loadingSlots;
    _slotRetry->setMessage(show ? _slotsError : std::nullopt);
    const bool loaded = show && !_slotsError;
    _slotGrid->setSlots(loaded ? _slots : QList<SlotModel>());
    _slotGrid->setChosen(_slot ? std::optional<int>(_slot->slotId) : std::nullopt);
    _slotGrid->setVisible(loaded && !_slots.isEmpty());
    _noSlots->setVisible(loaded && _slots.isEmpty());
    _applyTabOrder();
}

void BookingFormDialog::_redrawPatient()
{
    _patientCard->setVisible(_patient.has_value());
    _lookup->setVisible(!_patient);
    if (_patient) {
        _patientCardName->setText(_patient->patientName());
        _patientCardMobile->setText(_patient->mobileNumber());
        return;
    }
    const QString mobile = _mobile->text().trimmed();
    _searchBar->setVisible(_searching);
    const bool several = _patients.size() >= 2 && !_newPatientMode;
    _multipleWarning->setVisible(several);
    if (several) {
        const QString name = _name->text().trimmed();
        _multipleWarning->setText(QStringLiteral("Multiple patients share ") + mobile
            + QStringLiteral(". Tap Select on the correct name — or Create New Patient for \"")
            + (name.isEmpty() ? QStringLiteral("new name") : name) + QStringLiteral("\" as a separate entry."));
    }
    _resultsBox->setVisible(!_patients.isEmpty() && !_newPatientMode);
    _createNew->setVisible(!_patients.isEmpty() && !_newPatientMode);
    _resultsHeader->setText(QStringLiteral("%1 patient(s) found").arg(_patients.size()));
    _resultsModel->setPatients(_patients);
    _noPatient->setVisible(mobile.size() >= 2 && !_searching && _patients.isEmpty() && !_newPatientMode);
    const bool nameShown = _newPatientMode && !_searching && mobile.size() >= 2;
    _nameBox->setVisible(nameShown);
    _name->setPlaceholderText(QStringLiteral("Name for ") + mobile);
}

void BookingFormDialog::reject()
{
    if (_submitting)
        return;
    QDialog::reject();
}

void BookingFormDialog::_endSubmit()
{
    _submitting = false;
    _redraw();
}

void BookingFormDialog::submit()
{
    if (_submitting)
        return;
    if (!_doctor) {
        showError(this, QStringLiteral("Please select a doctor"));
        return;
    }
    if (!_slot) {
        showError(this, QStringLiteral("Please select a time slot"));
        return;
    }
    const QString name = _name->text().trimmed();
    const QString mobile = PatientService::normalizeMobile(_mobile->text().trimmed());
    if (!_patient) {
        if (name.isEmpty()) {
            showError(this, QStringLiteral("Please enter patient name"));
            return;
        }
        if (_mobile->text().trimmed().isEmpty()) {
            showError(this, QStringLiteral("Please enter mobile number"));
            return;
        }
        if (mobile.size() < 10 || mobile.size() > 15) {
            showError(this, QStringLiteral("Enter a valid mobile number"));
            return;
        }
    }
    std::optional<double> paid;
    if (!_checkPaid(&paid))
        return;
    const auto id = currentPharmacy();
    if (!id)
        return;
    _submitting = true;
    _redraw();
    const QByteArray request = _formRequest();
    if (paid && _fee > 0 && *paid > _fee + 0.005) {
        // More than the fee is allowed (an advance, a fee changed at the
        // desk) but never by a slip of the keys: asked first, No by default.
        askConfirmation(this, QStringLiteral("Paid More Than the Fee"),
            QStringLiteral("The paid amount ₹%1 is more than the consultation fee ₹%2. Book with this amount?")
                .arg(PaymentRules::amountFieldText(*paid), PaymentRules::amountFieldText(_fee)),
            QStringLiteral("Book Anyway"))
            .then(this, [this, request](const bool &yes) {
                if (!yes) {
                    _endSubmit();
                    _paid->setFocus();
                    return;
                }
                _sendOrAsk(request);
            });
        return;
    }
    _sendOrAsk(request);
}

void BookingFormDialog::_sendOrAsk(const QByteArray &request)
{
    if (!_sender->wouldAsk(request)) {
        _resolvePatient(request);
        return;
    }
    // The same booking got no clear answer before: sending it again is the clerk's choice, asked once.
    _sender->askSendAgain().then(this, [this, request](const bool &again) {
        if (again)
            _resolvePatient(request);
        else
            _endSubmit();
    });
}

bool BookingFormDialog::_checkPaid(std::optional<double> *paid)
{
    bool refused = false;
    *paid = PaymentRules::formPaidAmount(_paid->text(), &refused);
    if (!refused) {
        _paidProblem->hide();
        return true;
    }
    _paidProblem->setText(PaymentRules::formPaidProblem(_paid->text()));
    _paidProblem->show();
    _paid->setFocus();
    _paid->selectAll();
    return false;
}

QByteArray BookingFormDialog::_formRequest() const
{
    const QString patient = _patient
        ? QString::number(_patient->patientId())
        : PatientService::normalizeMobile(_mobile->text().trimmed()) + QLatin1Char(' ') + _name->text().trimmed();
    return QStringList { QString::number(_doctor ? _doctor->doctorId : 0), QString::number(_slot ? _slot->slotId : 0),
        BookingCalendar::dateKey(_selectedDate), patient, _status->currentData().toString(),
        _notes->toPlainText().trimmed(), _paid->text().trimmed() }
        .join(QChar(0x1F))
        .toUtf8();
}

void BookingFormDialog::_resolvePatient(const QByteArray &request)
{
    const auto id = currentPharmacy();
    if (!id) {
        _endSubmit();
        return;
    }
    const QString name = _name->text().trimmed();
    const QString mobile = PatientService::normalizeMobile(_mobile->text().trimmed());
    if (_patient) {
        _confirmAndBook(request, _patient->patientId(), _patient->patientName(), _patient->mobileNumber());
        return;
    }
    PatientService()
        .searchOrCreate(mobile, name, *id)
        .then(
            this,
            [this, request, name, mobile](const QJsonObject &answer) {
                const QJsonValue patient = answer.value(QStringLiteral("patient"));
                if (!Json::isSuccess(answer) || !patient.isObject()) {
                    showError(this, ClinicJson::message(answer).value_or(QStringLiteral("Patient not found")));
                    _endSubmit();
                    return;
                }
                const QJsonObject p = patient.toObject();
                const int patientId = Json::toInt(p.value(QStringLiteral("patient_id")));
                if (patientId <= 0) {
                    showError(this, QStringLiteral("Patient not found"));
                    _endSubmit();
                    return;
                }
                // The backend may have found an old record of that number: show whose it is.
                const QString resolved = Json::textForm(p.value(QStringLiteral("patient_name"))).trimmed();
                _confirmAndBook(request, patientId, resolved.isEmpty() ? name : resolved, mobile);
            },
            [this](const ApiException &e) {
                showError(this, QStringLiteral("Error: ") + e.message);
                _endSubmit();
            });
}

void BookingFormDialog::_confirmAndBook(
    const QByteArray &request, int patientId, const QString &patientName, const QString &mobile)
{
    const SlotModel slot = *_slot;
    QString slotText = slot.slotNumber ? QStringLiteral("Slot #%1 • ").arg(*slot.slotNumber) : QStringLiteral("Slot ");
    slotText += slot.displayTime();
    BookingQuestion::Wording wording;
    wording.title = QStringLiteral("Confirm Booking");
    // Everything that will be sent, so nothing goes unseen: a status or an
    // amount changed by a slip shows here before it is booked.
    bool refused = false;
    const double paid = PaymentRules::formPaidAmount(_paid->text(), &refused).value_or(0);
    const double due = std::max(0.0, _fee - paid);
    wording.text = QStringLiteral("Patient: ") + patientName + QLatin1Char('\n') + QStringLiteral("Mobile: ") + mobile
        + QLatin1Char('\n') + QStringLiteral("Dr. ") + _doctor->doctorName + QStringLiteral(" • ")
        + BookingCalendar::dateKey(_selectedDate) + QStringLiteral(" • ") + slotText + QLatin1Char('\n')
        + QStringLiteral("Status: ") + BookingStatus::label(_status->currentData().toString()) + QLatin1Char('\n')
        + QStringLiteral("Fee: ₹%1 • Paid: ₹%2 • Due: ₹%3")
              .arg(PaymentRules::amountFieldText(_fee), PaymentRules::amountFieldText(paid),
                  PaymentRules::amountFieldText(due));
    wording.note = QStringLiteral(
        "Check that the patient name matches the new entry, not an old record sharing the same number.");
    wording.confirmLabel = QStringLiteral("Book");
    BookingQuestion::confirm(this, wording).then(this, [this, request, patientId](const bool &yes) {
        if (!yes) {
            _endSubmit();
            return;
        }
        _retestThenBook(request, patientId);
    });
}

void BookingFormDialog::_retestThenBook(const QByteArray &request, int patientId)
{
    const auto id = currentPharmacy();
    if (!id || !_doctor || !_slot) {
        _endSubmit();
        return;
    }
    SlotQuery query;
    query.date = BookingCalendar::dateKey(_selectedDate);
    const int slotId = _slot->slotId;
    SlotService()
        .getSlots(_doctor->doctorId, *id, query)
        .then(
            this,
            [this, request, patientId, slotId](const PaginatedSlots &page) {
                bool free = false;
                for (const SlotModel &s : page.slotList) {
                    if (s.slotId == slotId && !s.isBooked)
                        free = true;
                }
                if (!free) {
                    showError(this, QStringLiteral("This slot was just booked — please pick another"));
                    ++_slotRequest;
                    _loadingSlots = false;
                    _slots = page.slotList;
                    _slot.reset();
                    _endSubmit();
                    return;
                }
                _post(request, patientId);
            },
            [this, request, patientId](const ApiException &) { _post(request, patientId); });
}

void BookingFormDialog::_post(const QByteArray &request, int patientId)
{
    const auto id = currentPharmacy();
    if (!id || !_doctor || !_slot) {
        _endSubmit();
        return;
    }
    OrderedJson body = OrderedJson::object();
    body.insert(QStringLiteral("doctor_id"), _doctor->doctorId);
    body.insert(QStringLiteral("patient_id"), patientId);
    body.insert(QStringLiteral("slot_id"), _slot->slotId);
    body.insert(QStringLiteral("booking_date"), BookingCalendar::dateKey(_selectedDate));
    body.insert(QStringLiteral("status"), _status->currentData().toString());
    body.insert(QStringLiteral("booking_notes"), _notes->toPlainText().trimmed());
    bool refused = false;
    if (const auto paid = PaymentRules::formPaidAmount(_paid->text(), &refused))
        body.insert(QStringLiteral("paid_amount"), *paid);
    if (_fee > 0)
        body.insert(QStringLiteral("consultation_fee"), _fee);
    const int pharmacyId = *id;
    WriteSender::Steps steps;
    steps.doneText = [](const QJsonObject &answer) -> QString {
        return QStringLiteral("Booking created! ID: ") + Json::textForm(answer.value(QStringLiteral("booking_code")));
    };
    steps.done = [this, pharmacyId](const QJsonObject &) {
        AppContext::instance().provider<BookingProvider>().load(pharmacyId).then(this, [this](const Done &) {
            _submitting = false;
            accept();
        });
    };
    // A refusal in the answer shows its own words; a refused request the client's, as an error.
    steps.refused = [this](const ApiException &e) {
        const QString text = e.message.isEmpty() ? QStringLiteral("Failed to create booking") : e.message;
        showError(this, e.statusCode ? QStringLiteral("Error: ") + text : text);
    };
    steps.unknown = [pharmacyId] { AppContext::instance().provider<BookingProvider>().load(pharmacyId); };
    // Asked already, when it was a second try of the same booking.
    _sender->send(
        request, [body] { return ApiService::instance().post(QStringLiteral("/add_booking.php"), body); }, steps,
        WriteSender::Resend::AlreadyAsked);
}

Future<bool> showBookingFormDialog(QWidget *context, const BookingFormPresets &presets)
{
    Future<bool> done;
    auto *dialog = new BookingFormDialog(presets, context);
    QObject::connect(
        dialog, &QDialog::finished, dialog, [done](int result) mutable { done.resolve(result == QDialog::Accepted); });
    openClosingOnClickOutside(dialog);
    return done;
}
