/*
 * Shows one patient as two cards, a profile above a booking history, and runs edit, delete and
 * history loading for that patient. The profile is drawn entirely from the stored record, so a new
 * record only needs _showProfile. The history is drawn by _showHistory from the model's row count
 * and the loading and failed flags, so code that changes any of these calls it afterwards.
 * Deleting goes from the question to _sendDelete and on to the write sender, with one flag holding
 * the buttons meanwhile.
 */
#include "patient_detail_panel.h"

#include "booking_service.h"
#include "flow_layout.h"
#include "identity_header.h"
#include "layout_clear.h"
#include "material_icons.h"
#include "patient_delete_dialog.h"
#include "patient_display.h"
#include "patient_form_dialog.h"
#include "patient_history_delegate.h"
#include "patient_history_model.h"
#include "patient_provider.h"

#include "app_context.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "busy_spinner.h"
#include "elided_label.h"
#include "icon_label.h"
#include "info_chip.h"
#include "material_icons.h"
#include "message_page.h"
#include "toast.h"
#include "write_sender.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// These values are used as page indexes of _historyBody, so they must keep the order in which
// _buildHistory adds the pages: loading 0, list 1, empty 2, failed 3.
enum HistoryPage { LoadingPage, ListPage, EmptyPage, FailedPage };

// The format is set before the text, so patient data that looks like markup is shown literally
// instead of being detected as rich text.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

// QLabel is itself a QFrame, so a plain "QFrame" rule would also draw a border around the labels
// inside. The selector on the "card" property limits the border to the card.
QFrame *card(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setProperty("card", true);
    frame->setFrameShape(QFrame::NoFrame);
    AppTheme::setSheet(frame, QStringLiteral("QFrame[card=\"true\"] { border: 1px solid @border; }"));
    return frame;
}

} // namespace

PatientDetailPanel::PatientDetailPanel(const PatientModel &patient, QWidget *parent)
    : QWidget(parent)
    , _patient(patient)
{
    setObjectName(QStringLiteral("patientDetailPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    // Both builders come first because _showProfile and _loadBookingHistory use the widgets and
    // the model they create.
    _buildProfile(layout);
    _buildHistory(layout);
    _showProfile();
    _loadBookingHistory();
}

PatientDetailPanel::~PatientDetailPanel() = default;

// Creates the profile widgets without patient data; _showProfile fills them now and again on each
// setPatient.
void PatientDetailPanel::_buildProfile(QVBoxLayout *layout)
{
    QFrame *profile = card(this);
    profile->setObjectName(QStringLiteral("profileCard"));
    auto *column = new QVBoxLayout(profile);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *top = new IdentityHeader(56, 2, profile);
    _avatar = top->avatar();
    _avatar->setObjectName(QStringLiteral("avatar"));
    QVBoxLayout *identity = top->lines();
    auto *nameRow = new QHBoxLayout();
    nameRow->setSpacing(8);
    _name = new ElidedLabel(profile);
    _name->setObjectName(QStringLiteral("patientName"));
    // As wide as the name, so the code sits beside it; cut only when space runs out.
    _name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QFont nameFont = _name->font();
    nameFont.setPixelSize(18);
    nameFont.setBold(true);
    _name->setFont(nameFont);
    _code = plainLabel(QString(), profile);
    _code->setObjectName(QStringLiteral("patientCode"));
    AppTheme::setSheet(_code,
        QStringLiteral("QLabel { background-color: @primary:0.12; color: @primary;"
                       " border-radius: 6px; padding: 2px 8px; font-size: 11px; font-weight: 700; }"));
    nameRow->addWidget(_name);
    nameRow->addWidget(_code);
    // Takes the spare width, so the code stays next to a short name instead of drifting to the
    // right edge.
    nameRow->addStretch(1);
    identity->addLayout(nameRow);
    auto *phoneRow = new QHBoxLayout();
    phoneRow->setSpacing(6);
    phoneRow->addWidget(iconLabel(MaterialIcons::Glyph::phone, AppTheme::current().mutedText, 15, profile));
    _mobile = plainLabel(QString(), profile);
    _mobile->setObjectName(QStringLiteral("patientMobile"));
    // Lets the user select the number with the mouse and copy it.
    _mobile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    phoneRow->addWidget(_mobile, 1);
    identity->addLayout(phoneRow);

    _edit = new QPushButton(
        MaterialIcons::icon(MaterialIcons::Glyph::edit, AppTheme::brandPrimary(), 18), tr("Edit"), top);
    _edit->setObjectName(QStringLiteral("editButton"));
    _edit->setProperty("variant", QStringLiteral("outlined"));
    _delete = new QPushButton(
        MaterialIcons::icon(MaterialIcons::Glyph::deleteOutline, AppTheme::current().error, 18), tr("Delete"), top);
    _delete->setObjectName(QStringLiteral("deleteButton"));
    _delete->setProperty("variant", QStringLiteral("dangerOutlined"));
    top->addButton(_edit);
    top->addButton(_delete);
    column->addWidget(top);

    // Starts empty, because which chips exist depends on the record; _showProfile creates them.
    _chips = new QWidget(profile);
    _chips->setObjectName(QStringLiteral("chips"));
    _chipLayout = new FlowLayout(_chips, 8);
    column->addWidget(_chips);
    layout->addWidget(profile);

    connect(_edit, &QPushButton::clicked, this, &PatientDetailPanel::_onEdit);
    _deleter = new WriteSender(this,
        WriteWording {
            tr("the patient"), tr("deleted"), tr("the patient list"), tr("deleting"), tr("Failed to delete patient") });
    // The sender's state drives the same flag as the delete question, so Edit and Delete are
    // disabled both while the question is open and while the request runs.
    connect(_deleter, &WriteSender::sendingChanged, this, &PatientDetailPanel::_setDeleting);
    connect(_delete, &QPushButton::clicked, this, &PatientDetailPanel::_confirmDelete);
}

// Builds the header line and the four stacked pages. Nothing here chooses the page or the visible
// header parts; _showHistory does that from the current state.
void PatientDetailPanel::_buildHistory(QVBoxLayout *layout)
{
    QFrame *historyCard = card(this);
    historyCard->setObjectName(QStringLiteral("historyCard"));
    auto *column = new QVBoxLayout(historyCard);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    auto *header = new QHBoxLayout();
    header->setSpacing(8);
    header->addWidget(iconLabel(MaterialIcons::Glyph::history, AppTheme::brandPrimary(), 20, historyCard));
    auto *title = plainLabel(tr("Booking History"), historyCard);
    QFont titleFont = title->font();
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    title->setFont(titleFont);
    header->addWidget(title);
    _historyCount = plainLabel(QString(), historyCard);
    _historyCount->setObjectName(QStringLiteral("historyCount"));
    AppTheme::setSheet(_historyCount,
        QStringLiteral("QLabel { background-color: @primary:0.12; color: @primary;"
                       " border-radius: 8px; padding: 1px 7px; font-size: 11px;"
                       " font-weight: 700; }"));
    header->addWidget(_historyCount);
    header->addStretch(1);
    // Created with its final text; _showHistory only shows or hides it.
    _historyError = plainLabel(tr("Could not load the booking history"), historyCard);
    _historyError->setObjectName(QStringLiteral("historyError"));
    QPalette errorPalette = _historyError->palette();
    errorPalette.setColor(QPalette::WindowText, AppTheme::current().error);
    _historyError->setPalette(errorPalette);
    header->addWidget(_historyError);
    _historyRefresh = MaterialIcons::iconButton(MaterialIcons::Glyph::refresh, AppTheme::current().mutedText,
        tr("Refresh history"), QStringLiteral("historyRefresh"), historyCard);
    // A click leaves the focus where it was, while the keyboard can still reach the button with
    // Tab.
    _historyRefresh->setFocusPolicy(Qt::TabFocus);
    header->addWidget(_historyRefresh);
    column->addLayout(header);

    _historyBody = new QStackedWidget(historyCard);
    _historyBody->setObjectName(QStringLiteral("historyBody"));
    auto *loading = new QWidget(_historyBody);
    auto *loadingLayout = new QVBoxLayout(loading);
    _historySpinner = new BusySpinner(loading);
    _historySpinner->setObjectName(QStringLiteral("historySpinner"));
    _historySpinner->setAccessibleName(tr("Loading booking history"));
    _historySpinner->setDiameter(28, 3);
    loadingLayout->addStretch();
    loadingLayout->addWidget(_historySpinner, 0, Qt::AlignCenter);
    loadingLayout->addStretch();
    // First page added, so it has index 0, which is LoadingPage. Inserting a page before it would
    // shift every index of the enum.
    _historyBody->addWidget(loading);

    _history = new PatientHistoryModel(this);
    _historyList = new QListView(_historyBody);
    _historyList->setObjectName(QStringLiteral("historyList"));
    _historyList->setAccessibleName(tr("Booking History"));
    // The view does not take ownership of the model; the panel is its parent and deletes it.
    _historyList->setModel(_history);
    // A view does not own its delegate either, so the list is given as the parent.
    _historyList->setItemDelegate(new PatientHistoryDelegate(_historyList));
    _historyList->setFrameShape(QFrame::NoFrame);
    _historyList->setSelectionMode(QAbstractItemView::NoSelection);
    _historyList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _historyList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows may differ in height, so the view must not apply the first row's size to all of them.
    _historyList->setUniformItemSizes(false);
    // The viewport paints no background of its own, so the card shows through.
    _historyList->viewport()->setAutoFillBackground(false);
    _historyBody->addWidget(_historyList);

    auto *empty = new MessagePage(
        MaterialIcons::Glyph::receiptLong, 40, QString(), tr("No bookings found for this patient"), _historyBody);
    empty->setObjectName(QStringLiteral("historyEmpty"));
    empty->hintLabel()->setObjectName(QStringLiteral("historyEmptyText"));
    _historyBody->addWidget(empty);

    // After a failed load the line beside the refresh button says so; the
    // body claims nothing about the patient's bookings.
    auto *failed = new QWidget(_historyBody);
    failed->setObjectName(QStringLiteral("historyFailed"));
    _historyBody->addWidget(failed);

    // With the stretch here and on the card below, the history takes the height the profile leaves
    // over.
    column->addWidget(_historyBody, 1);
    layout->addWidget(historyCard, 1);

    connect(_historyRefresh, &QToolButton::clicked, this, &PatientDetailPanel::refreshHistory);
}

// Replaces the record and redraws the profile only. The history, its flags and a running request
// stay as they are, so the record must belong to the same patient; another patient would appear
// above the old one's bookings.
void PatientDetailPanel::setPatient(const PatientModel &patient)
{
    _patient = patient;
    _showProfile();
}

// Can run any number of times: texts are overwritten and the chips are rebuilt from nothing.
void PatientDetailPanel::_showProfile()
{
    _avatar->setText(PatientDisplay::initial(_patient.patientName()));
    _name->setFullText(_patient.patientName());
    // The wanted width follows the name, so the row has to be told to ask for it again.
    _name->updateGeometry();
    // A missing code and an empty one are treated alike: the badge is hidden, since its padding
    // and background would otherwise show as an empty pill.
    const QString code = _patient.patientCode().value_or(QString());
    _code->setText(code);
    _code->setVisible(!code.isEmpty());
    _mobile->setText(_patient.mobileNumber());
    _avatar->setAccessibleName(_patient.patientName());

    // The old chips go first; without this, a second setPatient would add another set beside them.
    clearLayoutLater(_chipLayout);
    auto add = [this](const char *name, char32_t glyph, const QString &text) {
        auto *chip = new InfoChip(glyph, QLatin1String(name), _chips);
        chip->setText(text);
        _chipLayout->addWidget(chip);
    };
    // Tests whether an age is present, not its value, so an age of 0 still gives the chip "0 yrs".
    if (_patient.age())
        add("ageChip", MaterialIcons::Glyph::cake, tr("%1 yrs").arg(*_patient.age()));
    if (_patient.gender() && !_patient.gender()->isEmpty())
        add("genderChip", MaterialIcons::Glyph::wc, *_patient.gender());
    if (_patient.bloodGroup() && !_patient.bloodGroup()->isEmpty())
        add("bloodGroupChip", MaterialIcons::Glyph::bloodtype, *_patient.bloodGroup());
    if (_patient.address() && !_patient.address()->isEmpty())
        add("addressChip", MaterialIcons::Glyph::home, *_patient.address());
    // Comes back empty for a missing or too short timestamp, and then no chip is made.
    const QString registered = PatientDisplay::registeredDate(_patient.createdAt());
    if (!registered.isEmpty())
        add("registeredChip", MaterialIcons::Glyph::calendarToday, tr("Registered: ") + registered);
    // Added without a condition, so a patient without bookings still has one chip, "0 bookings".
    add("bookingsChip", MaterialIcons::Glyph::receipt, PatientDisplay::bookingCount(_patient.totalBookings()));
    // Makes the layout and then the parent measure again, as the new chips may need more or fewer
    // lines than the old ones.
    _chipLayout->invalidate();
    _chips->updateGeometry();
}

// Loading outranks everything, then rows, then the failed flag. With 3 rows and a refresh running,
// the badge is hidden and the spinner page shows; when the answer brings 4 rows, the badge reads
// "4" and the list returns. With no rows, the failed flag picks between the failed page and the
// empty page.
void PatientDetailPanel::_showHistory()
{
    const int count = _history->rowCount();
    _historyCount->setText(QString::number(count));
    _historyCount->setVisible(count > 0 && !_historyLoading);
    _historyError->setVisible(_historyFailed && !_historyLoading);
    _historyRefresh->setEnabled(!_historyLoading);
    if (_historyLoading)
        _historyBody->setCurrentIndex(LoadingPage);
    else if (count > 0)
        _historyBody->setCurrentIndex(ListPage);
    else
        _historyBody->setCurrentIndex(_historyFailed ? FailedPage : EmptyPage);
}

// Guards the only way to reload by hand, so a second click during a request does not start another
// one.
void PatientDetailPanel::refreshHistory()
{
    if (_historyLoading)
        return;
    _loadBookingHistory();
}

void PatientDetailPanel::_loadBookingHistory()
{
    // Without a pharmacy id no request is sent and no number is used up; the view is drawn from
    // the flags and rows as they stand.
    const std::optional<int> pharmacyId = AppContext::instance().auth().pharmacyId();
    if (!pharmacyId) {
        _showHistory();
        return;
    }
    // Each load takes the next number and its handlers keep a copy. An answer to request 1 that
    // arrives after request 2 has started finds 1 != 2 and changes nothing, so old data can't
    // replace newer data.
    const quint64 request = ++_historyRequest;
    // Without a real id the backend would take the request as "every patient".
    if (_patient.patientId() < 1) {
        // Ends in the same state as a successful answer with no bookings, so the empty page shows
        // and the refresh button works again.
        _history->setBookings({});
        _historyLoading = false;
        _historyFailed = false;
        _showHistory();
        return;
    }
    // Set before the request goes out, so the spinner shows at once and refreshHistory refuses to
    // start another load until a handler clears the flag.
    _historyLoading = true;
    _showHistory();
    BookingQuery query;
    query.patientId = _patient.patientId();
    BookingService()
        .getBookings(*pharmacyId, query)
        .then(
            this,
            [this, request](const PaginatedBookings &page) {
                if (request != _historyRequest)
                    return;
                // The rows go in before _showHistory, which reads the row count to choose the page
                // and the badge.
                _history->setBookings(page.bookings);
                _historyLoading = false;
                _historyFailed = false;
                _showHistory();
            },
            [this, request](const ApiException &) {
                if (request != _historyRequest)
                    return;
                // Rows of an earlier load are dropped on failure. With 0 rows and the failed flag
                // set, _showHistory chooses the failed page; if the old rows stayed, it would
                // choose the list.
                _history->setBookings({});
                _historyLoading = false;
                _historyFailed = true;
                _showHistory();
            });
}

void PatientDetailPanel::_onEdit()
{
    // Passing the record opens the form for editing. The result is not used here; a changed record
    // reaches the panel through setPatient.
    showPatientFormDialog(this, _patient);
}

// The flag and both buttons change together here, so what isDeleting reports matches what the user
// can press.
void PatientDetailPanel::_setDeleting(bool deleting)
{
    _deleting = deleting;
    _delete->setEnabled(!deleting);
    _edit->setEnabled(!deleting);
}

void PatientDetailPanel::_confirmDelete()
{
    if (_deleting)
        return;
    // After an attempt without a clear answer the sender's own question stands in for this one.
    if (_deleter->wouldAsk(QByteArray::number(_patient.patientId()))) {
        _sendDelete();
        return;
    }
    // Held from the question on: one confirmation sends one delete.
    _setDeleting(true);
    askPatientDelete(this, _patient.patientName()).then(this, [this](const bool &yes) {
        // Released for either answer. After Cancel the buttons work again; after Delete, the
        // sender's sendingChanged signal takes over the hold once _sendDelete has started it.
        _setDeleting(false);
        if (yes)
            _sendDelete();
    });
}

void PatientDetailPanel::_sendDelete()
{
    // Read at the moment of sending, not when the question opened, because the session may have
    // ended in between; then nothing is sent.
    const std::optional<int> pharmacyId = AppContext::instance().auth().pharmacyId();
    if (!pharmacyId)
        return;
    // Copied out, so the request uses the id fixed here and does not reach back into the panel
    // when it runs.
    const int patientId = _patient.patientId();
    WriteSender::Steps steps;
    steps.doneText = [](const QJsonObject &) -> QString { return tr("Patient deleted"); };
    steps.done = [this](const QJsonObject &) {
        // The panel stays disabled: its patient is gone.
        _setDeleting(true);
        // Comes last, since a receiver may remove the panel in response.
        emit deleted();
    };
    // The register reloads itself, after a done delete and after an unknown outcome.
    _deleter->send(
        QByteArray::number(patientId),
        [patientId, pid = *pharmacyId] {
            // The provider answers with a plain Done, while the sender's steps take a JSON object,
            // so the result is mapped to the sender's own done answer.
            return AppContext::instance()
                .provider<PatientProvider>()
                .deletePatient(patientId, pid)
                .map([](const Done &) { return WriteSender::doneAnswer(); });
        },
        steps);
}
