/*
 * Shows one booking out of the shared BookingProvider and runs the actions on it. The panel keeps
 * only the id: when the provider changes, _refresh looks the booking up again and rebuilds the
 * rows. A chosen action passes runAction, then a question or dialog, then one of the WriteSenders.
 * These senders and the rebooking steps share the flag _busy, which keeps a second write from
 * starting while one runs. Rebooking first asks whether the old slot is still free and falls back
 * to the booking form when it is not.
 */
#include "booking_detail_panel.h"
#include "app_theme.h"

#include "booking_form_dialog.h"
#include "booking_question.h"
#include "booking_row_text.h"
#include "clock.h"
#include "layout_clear.h"
#include "payment_dialog.h"
#include "platform.h"
#include "reschedule_dialog.h"

#include "api_service.h"
#include "app_context.h"
#include "auth_provider.h"
#include "booking_provider.h"
#include "booking_share.h"
#include "booking_status.h"
#include "booking_status_badge.h"
#include "booking_status_look.h"
#include "clinic_json.h"
#include "formats.h"
#include "json_read.h"
#include "material_icons.h"
#include "ordered_json.h"
#include "patient_service.h"
#include "slot_service.h"
#include "toast.h"
#include "write_sender.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// Read at the moment of use, not stored with the panel. Callers stop without sending when there is
// no pharmacy id.
std::optional<int> currentPharmacy()
{
    return AppContext::instance().auth().pharmacyId();
}

// Names, notes and numbers are data, and a QLabel left to itself guesses the format: a patient
// called "<b>Ann</b>" would show in bold without the tags.
QLabel *plain(const QString &text, QWidget *parent, const QString &name = QString())
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// The rule is tied to the object name so that it reaches the frame alone. A rule without a
// selector would also apply to the labels inside and draw a border around each of them.
QFrame *card(QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QStringLiteral("detailCard"));
    AppTheme::setSheet(
        f, QStringLiteral("#detailCard { background: @card; border: 1px solid @border; border-radius: 10px; }"));
    return f;
}

} // namespace

// Builds the lasting widgets once and leaves the booking's values to _refresh. The provider is
// held by reference and has to outlive the panel. onClose may be empty; it runs after a successful
// deletion.
BookingDetailPanel::BookingDetailPanel(int bookingId, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
    , _bookingId(bookingId)
    , _onClose(std::move(onClose))
    , _bookings(AppContext::instance().provider<BookingProvider>())
{
    setObjectName(QStringLiteral("bookingDetailPanel"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(16, 16, 16, 16);
    // Shares the root layout with _content; _refresh shows exactly one of the two.
    _missing = plain(QStringLiteral("Booking no longer available"), this, QStringLiteral("bookingMissing"));
    _missing->setAlignment(Qt::AlignCenter);
    root->addWidget(_missing);

    _content = new QWidget(this);
    auto *content = new QVBoxLayout(_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(12);

    QFrame *header = card(_content);
    auto *h = new QHBoxLayout(header);
    _avatar = plain(QString(), header, QStringLiteral("detailAvatar"));
    _avatar->setFixedSize(48, 48);
    _avatar->setAlignment(Qt::AlignCenter);
    h->addWidget(_avatar);
    auto *who = new QVBoxLayout();
    _name = plain(QString(), header, QStringLiteral("detailName"));
    _name->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: 700;"));
    _mobile = plain(QString(), header, QStringLiteral("detailMobile"));
    _mobile->setProperty("tone", "muted");
    _code = plain(QString(), header, QStringLiteral("detailCode"));
    AppTheme::setSheet(_code, QStringLiteral("color: @mutedText; font-size: 12px;"));
    who->addWidget(_name);
    who->addWidget(_mobile);
    who->addWidget(_code);
    h->addLayout(who, 1);
    // A fixed place in the header for the badge, which _refresh replaces as a whole.
    _badgeHost = new QWidget(header);
    auto *badgeLayout = new QHBoxLayout(_badgeHost);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    h->addWidget(_badgeHost);
    _menuButton = MaterialIcons::iconButton(MaterialIcons::Glyph::moreVert, AppTheme::current().iconText,
        QStringLiteral("More actions"), QStringLiteral("detailActions"), header);
    _menuButton->setFocusPolicy(Qt::StrongFocus);
    h->addWidget(_menuButton);
    connect(_menuButton, &QToolButton::clicked, this, &BookingDetailPanel::_showActionsMenu);
    content->addWidget(header);

    QFrame *details = card(_content);
    _details = new QVBoxLayout(details);
    content->addWidget(details);

    auto *contact = new QHBoxLayout();
    contact->addStretch(1);
    auto *call = MaterialIcons::iconButton(MaterialIcons::Glyph::phone, AppTheme::current().primary,
        QStringLiteral("Call patient"), QStringLiteral("detailCall"), _content);
    call->setFocusPolicy(Qt::StrongFocus);
    auto *whatsApp = new QToolButton(_content);
    whatsApp->setObjectName(QStringLiteral("detailWhatsApp"));
    whatsApp->setIcon(whatsappIcon(20));
    whatsApp->setToolTip(QStringLiteral("WhatsApp patient"));
    whatsApp->setAccessibleName(QStringLiteral("WhatsApp patient"));
    whatsApp->setAutoRaise(true);
    contact->addWidget(call);
    contact->addWidget(whatsApp);
    content->addLayout(contact);
    // The booking is looked up at the click, so the number dialled is the one in the provider's
    // list now. If the booking has gone, nothing happens.
    connect(call, &QToolButton::clicked, this, [this] {
        if (const auto b = _booking())
            callBookingPatient(this, *b);
    });
    connect(whatsApp, &QToolButton::clicked, this, [this] {
        if (const auto b = _booking())
            sendBookingWhatsApp(this, *b);
    });

    _rebook = new QPushButton(QStringLiteral("Rebook — new booking"), _content);
    _rebook->setObjectName(QStringLiteral("rebookButton"));
    AppTheme::setSheet(_rebook,
        QStringLiteral("QPushButton { background: @primary; color: white; border-radius: 6px; padding: 8px; }"));
    connect(_rebook, &QPushButton::clicked, this, &BookingDetailPanel::rebook);
    const QString list = QStringLiteral("the bookings list");
    _statusSender = new WriteSender(this,
        WriteWording { QStringLiteral("the status change"), QStringLiteral("saved"), list,
            QStringLiteral("changing it"), QStringLiteral("Failed to update status") });
    _paymentSender = new WriteSender(this,
        WriteWording { QStringLiteral("the payment"), QStringLiteral("saved"), list, QStringLiteral("updating it"),
            QStringLiteral("Failed to update payment") });
    _deleteSender = new WriteSender(this,
        WriteWording { QStringLiteral("the booking"), QStringLiteral("deleted"), list, QStringLiteral("deleting it"),
            QStringLiteral("Failed to delete booking") });
    _rebookSender = new WriteSender(this,
        WriteWording { QStringLiteral("the booking"), QStringLiteral("saved"), list, QStringLiteral("booking it"),
            QStringLiteral("Slot just taken") });
    // Whichever sender starts or ends a request, the whole panel locks or unlocks, so a deletion
    // cannot begin in the middle of a status change.
    for (WriteSender *sender : { _statusSender, _paymentSender, _deleteSender, _rebookSender })
        connect(sender, &WriteSender::sendingChanged, this, &BookingDetailPanel::_setBusy);
    content->addWidget(_rebook);
    content->addStretch(1);
    root->addWidget(_content, 1);

    // Connected last because _refresh uses nearly all the widgets made above. The direct call then
    // fills the panel for the first time, without waiting for a change.
    connect(&_bookings, &BookingProvider::changed, this, &BookingDetailPanel::_refresh);
    _refresh();
}

BookingDetailPanel::~BookingDetailPanel() = default;

// Returns a copy, so a caller can go on using it while the provider replaces its list. It is empty
// once the list no longer holds the id, for instance after the booking was deleted.
std::optional<BookingModel> BookingDetailPanel::_booking() const
{
    for (const BookingModel &b : _bookings.bookings()) {
        if (b.bookingId == _bookingId)
            return b;
    }
    return std::nullopt;
}

// Brings the panel in line with the provider's list, at the start and after each change. When the
// booking is missing it returns early: the old values stay in the hidden content and are
// overwritten if the booking comes back.
void BookingDetailPanel::_refresh()
{
    const std::optional<BookingModel> found = _booking();
    _missing->setVisible(!found);
    _content->setVisible(found.has_value());
    if (!found)
        return;
    const BookingModel &b = *found;
    // "asha" gives "A"; an empty name gives "P".
    _avatar->setText(b.patientName.isEmpty() ? QStringLiteral("P") : b.patientName.left(1).toUpper());
    AppTheme::setSheet(_avatar,
        QStringLiteral("background: @%1:0.122; color: @%1; border-radius: 24px; font-size: 20px; font-weight: 700;")
            .arg(BookingStatus::role(b.status)));
    _name->setText(b.patientName);
    _mobile->setText(b.patientMobile);
    _code->setVisible(b.bookingCode.has_value());
    _code->setText(b.bookingCode ? QStringLiteral("Code: ") + *b.bookingCode : QString());
    // The badge may be what changed the status, still inside its own handling.
    clearLayoutLater(_badgeHost->layout());
    _badgeHost->layout()->addWidget(new BookingStatusBadge(b.status, 12, _badgeHost));

    // Which rows exist depends on the booking (time, slot number, specialization and notes can be
    // absent), so the card is emptied and filled again instead of updated row by row.
    clearLayoutLater(_details);
    auto addRow = [this](char32_t glyph, const QString &label, const QString &value, const QString &name,
                      const QString &valueStyle = QString()) {
        // Made without a parent; adding it to _details below hands it to the card, which then owns
        // it.
        auto *row = new QWidget();
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 2, 0, 2);
        auto *icon = new QLabel(row);
        icon->setPixmap(MaterialIcons::pixmap(glyph, AppTheme::current().mutedText, 18));
        h->addWidget(icon);
        auto *l = plain(label, row);
        l->setProperty("tone", "muted");
        l->setFixedWidth(110);
        h->addWidget(l);
        auto *v = plain(value, row, name);
        v->setWordWrap(true);
        if (!valueStyle.isEmpty())
            AppTheme::setSheet(v, valueStyle);
        h->addWidget(v, 1);
        _details->addWidget(row);
    };
    auto addDivider = [this] {
        auto *line = new QFrame();
        line->setFrameShape(QFrame::HLine);
        line->setProperty("divider", true);
        _details->addWidget(line);
    };
    addRow(MaterialIcons::Glyph::localHospital, QStringLiteral("Doctor"), QStringLiteral("Dr. ") + b.doctorName,
        QStringLiteral("detailDoctor"));
    if (b.doctorSpecialization && !b.doctorSpecialization->isEmpty())
        addRow(MaterialIcons::Glyph::info, QStringLiteral("Specialization"), *b.doctorSpecialization,
            QStringLiteral("detailSpecialization"));
    addDivider();
    addRow(MaterialIcons::Glyph::calendarToday, QStringLiteral("Date"), formatDate(b.bookingDate),
        QStringLiteral("detailDate"));
    const QString time = BookingRowText::shortTime(b.bookingTime);
    if (!time.isEmpty())
        addRow(MaterialIcons::Glyph::schedule, QStringLiteral("Time"), time, QStringLiteral("detailTime"));
    if (b.slotNumber)
        addRow(MaterialIcons::Glyph::event, QStringLiteral("Slot #"), QString::number(*b.slotNumber),
            QStringLiteral("detailSlot"));
    addDivider();
    addRow(MaterialIcons::Glyph::currencyRupee, QStringLiteral("Fee"),
        fmtAmountPaise(ClinicJson::paise(b.consultationFee)), QStringLiteral("detailFee"));
    addRow(MaterialIcons::Glyph::monetizationOn, QStringLiteral("Paid"),
        fmtAmountPaise(ClinicJson::paise(b.paidAmount)), QStringLiteral("detailPaid"));
    // The text and the colour come from the same calculation, so the row cannot show a settled
    // amount in the colour of a debt.
    const BookingRowText::Due due = BookingRowText::due(b);
    addRow(MaterialIcons::Glyph::receipt, QStringLiteral("Due"), due.text, QStringLiteral("detailDue"),
        due.owing ? QStringLiteral("color: @error; font-weight: 700;")
                  : QStringLiteral("color: @success; font-weight: 700;"));
    if (b.bookingNotes && !b.bookingNotes->isEmpty()) {
        addDivider();
        addRow(
            MaterialIcons::Glyph::receiptLong, QStringLiteral("Notes"), *b.bookingNotes, QStringLiteral("detailNotes"));
    }
    // Only the button is tied to the cancelled status; rebook() itself accepts a booking of any
    // status.
    _rebook->setVisible(b.status == BookingStatus::cancelled);
}

// A plain flag, not a counter: one call with false unlocks the panel whoever locked it. A step
// that locks by hand therefore has to unlock on each way out. Calling and WhatsApp stay enabled
// because they write nothing.
void BookingDetailPanel::_setBusy(bool busy)
{
    _busy = busy;
    _menuButton->setEnabled(!busy);
    _rebook->setEnabled(!busy);
}

// The one rule for what may be done, used to build the menu and again by runAction to check the
// choice. A pending booking gives reschedule, payment, confirmed, cancelled, delete; a confirmed
// one has completed in place of confirmed; any other status leaves only delete. An empty list
// means that the booking is gone.
QStringList BookingDetailPanel::actions() const
{
    const std::optional<BookingModel> b = _booking();
    if (!b)
        return {};
    QStringList out;
    const bool open = b->status == BookingStatus::pending || b->status == BookingStatus::confirmed;
    if (open)
        out << QStringLiteral("reschedule") << QStringLiteral("payment");
    if (b->status == BookingStatus::pending)
        out << BookingStatus::confirmed;
    if (b->status == BookingStatus::confirmed)
        out << BookingStatus::completed;
    if (open)
        out << BookingStatus::cancelled;
    out << QStringLiteral("delete");
    return out;
}

void BookingDetailPanel::_showActionsMenu()
{
    // Built anew at each click, since the choices follow the current status. popup() returns at
    // once, so the menu lives on the heap and deletes itself when it closes.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("detailActionsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QHash<QString, QString> labels { { QStringLiteral("reschedule"), QStringLiteral("Reschedule") },
        { QStringLiteral("payment"), QStringLiteral("Update Payment") },
        { BookingStatus::confirmed, QStringLiteral("Mark Confirmed") },
        { BookingStatus::completed, QStringLiteral("Mark Completed") },
        { BookingStatus::cancelled, QStringLiteral("Mark Cancelled") },
        { QStringLiteral("delete"), QStringLiteral("Delete Booking") } };
    for (const QString &action : actions()) {
        if (action == QLatin1String("delete"))
            menu->addSeparator();
        // A key without an entry in labels would give an item with no text, so a new action needs
        // one there too.
        QAction *a = menu->addAction(labels.value(action));
        // The key travels with the item, so runAction does not depend on the wording of the label.
        a->setData(action);
        if (action == QLatin1String("delete"))
            a->setIcon(MaterialIcons::icon(MaterialIcons::Glyph::deleteOutline, AppTheme::current().error, 18));
    }
    connect(menu, &QMenu::triggered, this, [this](QAction *a) { runAction(a->data().toString()); });
    menu->popup(_menuButton->mapToGlobal(QPoint(0, _menuButton->height())));
}

void BookingDetailPanel::runAction(const QString &action)
{
    // Checked afresh because the menu can stay open while the list changes: if the booking was
    // completed meanwhile, "cancelled" is no longer among the actions and the choice is dropped.
    const std::optional<BookingModel> b = _booking();
    if (!b || _busy || !actions().contains(action))
        return;
    if (action == QLatin1String("reschedule")) {
        showRescheduleDialog(this, *b).then(this, [this](const bool &moved) {
            if (moved)
                showSuccess(this, QStringLiteral("Booking rescheduled"));
        });
    } else if (action == QLatin1String("payment")) {
        _updatePayment(*b);
    } else if (action == QLatin1String("delete")) {
        _delete(*b);
    } else {
        // The keys that remain are status values, and the key itself is sent as the new status. A
        // new action that is no status needs its own branch above.
        _changeStatus(*b, action);
    }
}

void BookingDetailPanel::_changeStatus(const BookingModel &b, const QString &status)
{
    const int bookingId = b.bookingId;
    // Booking 12 to be confirmed gives "12 confirmed". _sendStatus builds the same bytes, and the
    // two must stay equal, or wouldAsk would be asked about a request that is never sent.
    const QByteArray request = QByteArray::number(bookingId) + ' ' + status.toUtf8();
    // After an attempt without a clear answer the sender's own question stands in for this one.
    if (_statusSender->wouldAsk(request)) {
        _sendStatus(bookingId, status);
        return;
    }
    BookingQuestion::Wording wording;
    wording.title = QStringLiteral("Update Status");
    wording.text = QStringLiteral("Mark this booking as %1?").arg(status);
    wording.confirmLabel = QStringLiteral("Yes");
    BookingQuestion::confirm(this, wording).then(this, [this, bookingId, status](const bool &yes) {
        if (yes)
            _sendStatus(bookingId, status);
    });
}

void BookingDetailPanel::_sendStatus(int bookingId, const QString &status)
{
    // Tested here and not only in runAction, because the question may have stood open for a while:
    // the pharmacy may have logged out or another write may have begun.
    const auto id = currentPharmacy();
    if (!id || _busy)
        return;
    WriteSender::Steps steps;
    steps.doneText
        = [status](const QJsonObject &) -> QString { return QStringLiteral("Booking %1 successfully").arg(status); };
    // The state holder reloads the list itself after an unknown outcome.
    _statusSender->send(
        QByteArray::number(bookingId) + ' ' + status.toUtf8(),
        [this, bookingId, status, pharmacyId = *id] { return _bookings.updateStatus(bookingId, pharmacyId, status); },
        steps);
}

// The dialog comes first every time, as it supplies the new values; that is why there is no
// wouldAsk test here as there is for a status or a deletion.
void BookingDetailPanel::_updatePayment(const BookingModel &b)
{
    const int bookingId = b.bookingId;
    PaymentDialog::ask(this, b).then(this, [this, bookingId](const std::optional<PaymentDialog::Payment> &payment) {
        const auto id = currentPharmacy();
        // No payment means the dialog was left without a result. The other two conditions can have
        // changed while it was open.
        if (!payment || !id || _busy)
            return;
        const QString paymentStatus = payment->paymentStatus;
        const double paid = payment->paidAmount;
        WriteSender::Steps steps;
        steps.doneText = [](const QJsonObject &) -> QString { return QStringLiteral("Payment updated"); };
        _paymentSender->send(
            QByteArray::number(bookingId) + ' ' + paymentStatus.toUtf8() + ' ' + QByteArray::number(paid),
            [this, bookingId, paymentStatus, paid, pharmacyId = *id] {
                return _bookings.updatePayment(bookingId, paymentStatus, pharmacyId, paid);
            },
            steps);
    });
}

void BookingDetailPanel::_delete(const BookingModel &b)
{
    const int bookingId = b.bookingId;
    // The id alone identifies a deletion, and _sendDelete passes the same bytes. When the sender
    // is going to ask by itself, the question below would be a second one for the same click.
    if (_deleteSender->wouldAsk(QByteArray::number(bookingId))) {
        _sendDelete(bookingId);
        return;
    }
    BookingQuestion::Wording wording;
    wording.title = QStringLiteral("Delete Booking");
    // All three texts go into a single arg() call, which replaces the places in one pass. With
    // chained calls a "%2" inside a patient's name would be taken for a place to fill.
    wording.text = QStringLiteral("Delete booking for \"%1\" (Dr. %2, %3)? This cannot be undone.")
                       .arg(b.patientName, b.doctorName, b.bookingDate);
    wording.confirmLabel = QStringLiteral("Delete");
    wording.destructive = true;
    wording.warningIcon = true;
    BookingQuestion::confirm(this, wording).then(this, [this, bookingId](const bool &yes) {
        if (yes)
            _sendDelete(bookingId);
    });
}

void BookingDetailPanel::_sendDelete(int bookingId)
{
    const auto id = currentPharmacy();
    if (!id || _busy)
        return;
    WriteSender::Steps steps;
    steps.doneText = [](const QJsonObject &) -> QString { return QStringLiteral("Booking deleted"); };
    // Runs after a successful deletion, when this panel has no booking left to show. Calling an
    // empty std::function would throw, hence the test.
    steps.done = [this](const QJsonObject &) {
        if (_onClose)
            _onClose();
    };
    _deleteSender->send(
        QByteArray::number(bookingId),
        [this, bookingId, pharmacyId = *id] { return _bookings.deleteBooking(bookingId, pharmacyId); }, steps);
}

// Opens the form with the doctor and patient filled in. The old slot is not passed on, so another
// can be chosen.
void BookingDetailPanel::_openForm(const BookingModel &b, const QDate &day)
{
    BookingFormPresets presets;
    presets.initialDoctorId = b.doctorId;
    // Only the day comes from the caller; the time of day is the clock's.
    presets.initialDate = QDateTime(day, Platform::clock().now().time());
    presets.initialPatientMobile = b.patientMobile;
    presets.initialPatientName = b.patientName;
    showBookingFormDialog(this, presets);
}

// Offers the old slot again when that can still work, and otherwise opens the form. The slot
// query, the question and the booking itself follow one another without blocking, each working on
// a copy of the booking taken here.
void BookingDetailPanel::rebook()
{
    const std::optional<BookingModel> found = _booking();
    const auto id = currentPharmacy();
    if (!found || !id || _busy)
        return;
    const BookingModel b = *found;
    const QDate today = Platform::clock().now().date();
    const QDate bookingDay = QDate::fromString(b.bookingDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    const bool futureDay = bookingDay.isValid() && bookingDay >= today;
    // A cancelled booking for 2025-03-20 keeps its day when today is 2025-03-10; one for
    // 2025-03-05 moves to 2025-03-10. Today itself still counts as a future day.
    const QDate day = futureDay ? bookingDay : today;
    // A past day or a missing slot id leaves nothing to ask the server about. The callbacks below
    // read *b.slotId without a test and rely on this line.
    if (!futureDay || !b.slotId || *b.slotId < 1) {
        _openForm(b, day);
        return;
    }
    // No WriteSender takes part in this query, so the lock is set by hand; the success and the
    // failure callback both release it first.
    _setBusy(true);
    SlotQuery query;
    query.date = day.toString(QStringLiteral("yyyy-MM-dd"));
    SlotService()
        .getSlots(b.doctorId, *id, query)
        .then(
            this,
            [this, b, day](const PaginatedSlots &page) {
                _setBusy(false);
                // A slot that is not in the answer counts as taken, just like one that is marked
                // booked.
                bool free = false;
                for (const SlotModel &s : page.slotList) {
                    if (s.slotId == *b.slotId && !s.isBooked)
                        free = true;
                }
                if (!free) {
                    _openForm(b, day);
                    return;
                }
                QString text = b.patientName + QStringLiteral(" → Dr. ") + b.doctorName + QLatin1Char('\n')
                    + formatDate(b.bookingDate);
                // "10:30:00" becomes "10:30"; without a time the " at " is left out too.
                const QString time = b.bookingTime ? b.bookingTime->trimmed().left(5) : QString();
                if (!time.isEmpty())
                    text += QStringLiteral(" at ") + time;
                if (b.slotNumber)
                    text += QStringLiteral(" (Slot #%1)").arg(*b.slotNumber);
                BookingQuestion::Wording wording;
                wording.title = QStringLiteral("Rebook same slot?");
                wording.text = text;
                wording.declineLabel = QStringLiteral("Pick another");
                wording.confirmLabel = QStringLiteral("Book it");
                // "Pick another" leads to the form and "Book it" to the booking. Any other answer
                // does nothing, which is why both values are compared.
                BookingQuestion::ask(this, wording).then(this, [this, b, day](const BookingQuestion::Answer &answer) {
                    if (answer == BookingQuestion::Answer::declined)
                        _openForm(b, day);
                    else if (answer == BookingQuestion::Answer::confirmed)
                        _bookSameSlot(b, day);
                });
            },
            [this, b, day](const ApiException &) {
                // A failed query is not reported: the form lets the user choose a slot without it.
                _setBusy(false);
                _openForm(b, day);
            });
}

// Works in two steps, because a new booking needs a patient id: first the patient is found or
// created by mobile and name, then the booking is posted. The cancelled booking itself is not
// changed.
void BookingDetailPanel::_bookSameSlot(const BookingModel &b, const QDate &day)
{
    const auto id = currentPharmacy();
    if (!id || _busy)
        return;
    const int pharmacyId = *id;
    // Covers the patient step, which runs outside the senders. Each early return below has to
    // release it, or the menu and the rebook button would stay disabled.
    _setBusy(true);
    auto fail = [this](const ApiException &e) {
        _setBusy(false);
        showError(this, e.message);
    };
    PatientService()
        .searchOrCreate(b.patientMobile, b.patientName, pharmacyId)
        .then(
            this,
            [this, b, day, pharmacyId](const QJsonObject &answer) {
                const QJsonValue patient = answer.value(QStringLiteral("patient"));
                // An answer can arrive and still be a refusal, so the success mark and the patient
                // object are both required. The server's own message is preferred to the general
                // one.
                if (!Json::isSuccess(answer) || !patient.isObject()) {
                    _setBusy(false);
                    showError(this, ClinicJson::message(answer).value_or(QStringLiteral("Patient not found")));
                    return;
                }
                const int patientId = Json::toInt(patient.toObject().value(QStringLiteral("patient_id")));
                if (patientId < 1) {
                    _setBusy(false);
                    showError(this, QStringLiteral("Patient not found"));
                    return;
                }
                OrderedJson body = OrderedJson::object();
                body.insert(QStringLiteral("doctor_id"), b.doctorId);
                body.insert(QStringLiteral("patient_id"), patientId);
                body.insert(QStringLiteral("slot_id"), *b.slotId);
                body.insert(QStringLiteral("booking_date"), day.toString(QStringLiteral("yyyy-MM-dd")));
                // The new booking starts as pending and does not take over the old one's cancelled
                // status.
                body.insert(QStringLiteral("status"), BookingStatus::pending);
                // A missing or zero fee is left out of the request instead of being sent as 0.
                if (b.consultationFee && *b.consultationFee > 0)
                    body.insert(QStringLiteral("consultation_fee"), *b.consultationFee);
                // Becomes null when the provider is destroyed, so the steps below can test it
                // before use.
                QPointer<BookingProvider> bookings(&_bookings);
                WriteSender::Steps steps;
                steps.doneText = [](const QJsonObject &created) -> QString {
                    return QStringLiteral("Rebooked! ") + Json::textForm(created.value(QStringLiteral("booking_code")));
                };
                steps.done = [bookings](const QJsonObject &created) {
                    // The clerk's own booking is no news to the desk that made it.
                    if (bookings)
                        bookings->noteSeen(Json::toInt(created.value(QStringLiteral("booking_id"))));
                };
                // This request goes straight to ApiService and not through a provider method as
                // the other writes do, so reading the list again has to be supplied here.
                steps.reload = [bookings, pharmacyId] {
                    if (bookings)
                        bookings->load(pharmacyId);
                };
                // The slot can be lost between the query and this request. The form then opens for
                // the same day with the patient still filled in.
                steps.refused = [this, b, day](const ApiException &e) {
                    showInfo(this, e.message + QStringLiteral(" — pick another slot"));
                    _openForm(b, day);
                };
                // The sender holds the panel from here on.
                _setBusy(false);
                // The whole body identifies the request, so another patient, slot or day counts as
                // a different one. The lambda holds its own copy of the body and does not depend
                // on this callback's locals.
                _rebookSender->send(
                    body.toJson(),
                    [body] { return ApiService::instance().post(QStringLiteral("/add_booking.php"), body); }, steps);
            },
            fail);
}
