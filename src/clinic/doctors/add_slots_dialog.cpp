/*
 * Shows a modal form for a date, a slot length and a time span, and sends them as one request
 * through a WriteSender. The constructor builds and wires the widgets; submitting checks the two
 * times, then their order, then the session, and stops at the first step that fails. After that
 * the values are fixed in locals and handed over with a key for the request and a step for each
 * outcome. A done save accepts the dialog, which gives the caller's Future its true.
 */
#include "add_slots_dialog.h"

#include "app_context.h"
#include "auth_provider.h"
#include "clock.h"
#include "date_box.h"
#include "dialog_footer.h"
#include "dialog_heading.h"
#include "form_field.h"
#include "form_scroll_area.h"
#include "material_icons.h"
#include "outside_click_closer.h"
#include "platform.h"
#include "slot_groups.h"
#include "slot_service.h"
#include "tab_chain.h"
#include "time_input_field.h"
#include "time_text.h"
#include "toast.h"
#include "write_sender.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

const QList<int> &AddSlotsDialog::durations()
{
    // Built once and shared, so the returned reference stays valid. The combo box selects the
    // first item added to it, so 5 minutes is the choice at opening.
    static const QList<int> list { 5, 10, 15, 30 };
    return list;
}

AddSlotsDialog::AddSlotsDialog(const DoctorModel &doctor, QWidget *parent, std::function<void()> reloadSlots)
    : QDialog(parent)
    , _doctor(doctor)
    , _reloadSlots(std::move(reloadSlots))
{
    setObjectName(QStringLiteral("addSlotsDialog"));
    const QString title = tr("Add Slots \u2014 Dr. %1").arg(doctor.doctorName);
    setWindowTitle(title);
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(new DialogHeading(MaterialIcons::Glyph::addCircleOutline, title, this));
    auto *scroll = new FormScrollArea(460, this);
    QWidget *form = scroll->form();
    QVBoxLayout *layout = scroll->formLayout();
    // The day is read once, so the range and the preselected date agree even when midnight passes
    // in between.
    const QDate today = Platform::clock().now().date();
    _date = new DateBox(form);
    _date->setObjectName(QStringLiteral("slotDate"));
    _date->setCalendarPopup(true);
    _date->setDisplayFormat(QStringLiteral("d/M/yyyy"));
    // Both ends can be chosen: with today on 1 March the last date offered is 30 April.
    _date->setDateRange(today, today.addDays(60));
    _date->setDate(today);
    layout->addWidget(
        new FormField(tr("Date"), _date, form, FormField::Need::Optional, MaterialIcons::Glyph::calendarToday));

    _duration = new QComboBox(form);
    _duration->setObjectName(QStringLiteral("slotDuration"));
    // The number travels as item data, so submitting reads it back without parsing the translated
    // label.
    for (int minutes : durations())
        _duration->addItem(tr("%1 minutes").arg(minutes), minutes);
    layout->addWidget(
        new FormField(tr("Slot Duration"), _duration, form, FormField::Need::Optional, MaterialIcons::Glyph::timer));

    auto *times = new QHBoxLayout();
    _start = new TimeInputField(tr("Start Time"), QStringLiteral("09:00"), form);
    _start->setObjectName(QStringLiteral("startTime"));
    _end = new TimeInputField(tr("End Time"), QStringLiteral("17:00"), form);
    _end->setObjectName(QStringLiteral("endTime"));
    times->addWidget(_start, 1, Qt::AlignTop);
    times->addWidget(_end, 1, Qt::AlignTop);
    layout->addLayout(times);
    layout->addStretch();
    scroll->fitToForm(480);
    outer->addWidget(scroll, 1);

    auto *footer = new DialogFooter(this, tr("Create Slots"), QStringLiteral("createButton"));
    _create = footer->actionButton();
    _create->setBusyName(tr("Creating slots"));
    // Enter in a time field creates the slots.
    _create->setDefault(true);
    outer->addWidget(footer);

    // As on screen: each time with its AM and PM, then Cancel and Create Slots.
    QList<QWidget *> chain { _date, _duration };
    chain += _start->tabStops();
    chain += _end->tabStops();
    chain += QList<QWidget *> { footer->cancelButton(), _create };
    TabChain::set(chain);

    _sender = new WriteSender(this,
        WriteWording {
            tr("the slots"), tr("created"), tr("the doctor's slots"), tr("creating them"), tr("Failed to add slots") });
    footer->holdWhileSending(_sender);

    connect(_create, &QPushButton::clicked, this, &AddSlotsDialog::_submit);
    _start->setFocus();
}

// The widget pointers need no delete, since Qt deletes child widgets together with their parent.
AddSlotsDialog::~AddSlotsDialog() = default;

bool AddSlotsDialog::isSubmitting() const
{
    return _sender->isSending();
}

void AddSlotsDialog::_submit()
{
    // Enter or a second click can get here while a request is on its way; one dialog sends one
    // request at a time.
    if (isSubmitting())
        return;
    // Both results are stored before they are tested. Joined in one condition, a bad start time
    // would skip the check of the end time, and the user would see only one problem at once.
    const bool startOk = _start->validate();
    const bool endOk = _end->validate();
    if (!startOk || !endOk)
        return;
    // The times are read only after both fields have passed, because the comparison below relies
    // on well-formed text.
    const QString start = _start->time24();
    // A shift that runs to midnight ends at 24:00, after any start.
    const QString end = TimeText::shiftEnd(_end->time24());
    // Both are "HH:mm" now, so the text order is the time order.
    if (end <= start) {
        // Equal times end here too. A start of 22:00 with an end at midnight passes, because
        // "24:00" sorts after "22:00", but an end of 01:00 does not: a span cannot run into the
        // next day.
        _end->showProblem(tr("End time must be after the start time"));
        return;
    }
    // Without a pharmacy id nothing is sent, and the dialog stays open with its entries.
    const std::optional<int> pharmacyId = AppContext::instance().auth().pharmacyId();
    if (!pharmacyId) {
        showError(this, tr("Session expired. Please login again."));
        return;
    }
    // From here on the values are local copies. The callable below captures these and not the
    // dialog, so later changes in the form cannot alter what is sent.
    const int doctorId = _doctor.doctorId;
    const int pid = *pharmacyId;
    const QString date = slotDateText(_date->date());
    const int minutes = _duration->currentData().toInt();
    // The text stands for the request: the same entries give the same text, and another date,
    // length or time gives a different one. It joins doctor, date, minutes, start and end with
    // spaces, as in "15 09:00 17:00" for its last three parts.
    const QByteArray request = QStringList { QString::number(doctorId), date, QString::number(minutes), start, end }
                                   .join(QLatin1Char(' '))
                                   .toUtf8();
    WriteSender::Steps steps;
    steps.doneText = [](const QJsonObject &) -> QString { return tr("Slots created successfully!"); };
    steps.done = [this](const QJsonObject &) { accept(); };
    steps.refused = [this](const ApiException &e) { showError(this, tr("Failed to create slots: %1").arg(e.message)); };
    // The slot lists behind the dialog show whether the slots were made.
    steps.reload = _reloadSlots;
    _sender->send(
        request,
        [doctorId, pid, date, minutes, start, end] {
            return SlotService().addSlots(doctorId, pid, date, minutes, start, end);
        },
        steps);
}

Future<bool> showAddSlotsDialog(QWidget *parent, const DoctorModel &doctor, std::function<void()> reloadSlots)
{
    auto *dialog = new AddSlotsDialog(doctor, parent, std::move(reloadSlots));
    // The caller gets no pointer to the dialog, so the dialog has to delete itself once it is
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return openForAcceptance(dialog);
}
