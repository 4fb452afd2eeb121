#include "add_slots_dialog.h"

#include "app_context.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "busy_spinner.h"
#include "clock.h"
#include "doctors_glyphs.h"
#include "elided_label.h"
#include "material_icons.h"
#include "outside_click_closer.h"
#include "platform.h"
#include "slot_groups.h"
#include "slot_service.h"
#include "time_input_field.h"
#include "time_text.h"
#include "toast.h"
#include "write_sender.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setBuddy(buddy);
    return label;
}

QLabel *tintedIcon(char32_t glyph, QWidget *parent)
{
    const QColor primary = AppTheme::brandPrimary();
    auto *icon = new QLabel(parent);
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(MaterialIcons::pixmap(glyph, primary, 22));
    icon->setStyleSheet(QStringLiteral("background: rgba(15,157,122,26); border-radius: 10px;"));
    return icon;
}

} // namespace

const QList<int> &AddSlotsDialog::durations()
{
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
    auto *titleRow = new QHBoxLayout();
    titleRow->addWidget(tintedIcon(DoctorsGlyph::addCircleOutline, this));
    auto *titleLabel = new ElidedLabel(this);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    titleLabel->setFullText(title);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    titleLabel->setFont(bold);
    titleRow->addWidget(titleLabel, 1);
    outer->addLayout(titleRow);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *form = new QWidget(scroll);
    form->setFixedWidth(460);
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 8, 0, 8);
    const QColor iconColor = palette().color(QPalette::PlaceholderText);

    const QDate today = Platform::clock().now().date();
    _date = new QDateEdit(form);
    _date->setObjectName(QStringLiteral("slotDate"));
    _date->setAccessibleName(tr("Date"));
    _date->setCalendarPopup(true);
    _date->setDisplayFormat(QStringLiteral("d/M/yyyy"));
    _date->setDateRange(today, today.addDays(60));
    _date->setDate(today);
    layout->addWidget(caption(tr("Date"), _date, form));
    auto *dateRow = new QHBoxLayout();
    auto *dateIcon = new QLabel(form);
    dateIcon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::calendarToday, iconColor, 18));
    dateRow->addWidget(dateIcon);
    dateRow->addWidget(_date, 1);
    layout->addLayout(dateRow);

    _duration = new QComboBox(form);
    _duration->setObjectName(QStringLiteral("slotDuration"));
    _duration->setAccessibleName(tr("Slot Duration"));
    for (int minutes : durations())
        _duration->addItem(tr("%1 minutes").arg(minutes), minutes);
    layout->addWidget(caption(tr("Slot Duration"), _duration, form));
    auto *durationRow = new QHBoxLayout();
    auto *timerIcon = new QLabel(form);
    timerIcon->setPixmap(MaterialIcons::pixmap(DoctorsGlyph::timer, iconColor, 18));
    durationRow->addWidget(timerIcon);
    durationRow->addWidget(_duration, 1);
    layout->addLayout(durationRow);

    auto *times = new QHBoxLayout();
    _start = new TimeInputField(tr("Start Time"), QStringLiteral("09:00"), form);
    _start->setObjectName(QStringLiteral("startTime"));
    _end = new TimeInputField(tr("End Time"), QStringLiteral("17:00"), form);
    _end->setObjectName(QStringLiteral("endTime"));
    times->addWidget(_start, 1, Qt::AlignTop);
    times->addWidget(_end, 1, Qt::AlignTop);
    layout->addLayout(times);
    layout->addStretch();
    scroll->setWidget(form);
    // Scrolls only when the window is too short for the whole form.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(form->width() + scroll->verticalScrollBar()->sizeHint().width() + 4);
    scroll->setMinimumHeight(std::min(form->sizeHint().height(), 480));
    outer->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout();
    _cancel = new QPushButton(tr("Cancel"), this);
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    _cancel->setProperty("variant", QStringLiteral("text"));
    _cancel->setAutoDefault(false);
    _create = new QPushButton(tr("Create Slots"), this);
    _create->setObjectName(QStringLiteral("createButton"));
    _create->setDefault(true);
    _create->setMinimumWidth(120);
    _spinner = new BusySpinner(_create);
    _spinner->setObjectName(QStringLiteral("createSpinner"));
    _spinner->setAccessibleName(tr("Creating slots"));
    _spinner->setColor(Qt::white);
    _spinner->setDiameter(16, 2);
    _spinner->hide();
    buttons->addStretch();
    buttons->addWidget(_cancel);
    buttons->addWidget(_create);
    outer->addLayout(buttons);

    setTabOrder(_date, _duration);
    setTabOrder(_duration, _start->lineEdit());
    setTabOrder(_start->lineEdit(), _end->lineEdit());
    setTabOrder(_end->lineEdit(), _create);

    _sender = new WriteSender(this,
        WriteWording {
            tr("the slots"), tr("created"), tr("the doctor's slots"), tr("creating them"), tr("Failed to add slots") });
    _sender->holdOpen(this);
    connect(_sender, &WriteSender::sendingChanged, this, &AddSlotsDialog::_setSubmitting);

    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_create, &QPushButton::clicked, this, &AddSlotsDialog::_submit);
    _start->setFocus();
}

AddSlotsDialog::~AddSlotsDialog() = default;

void AddSlotsDialog::_setSubmitting(bool submitting)
{
    _submitting = submitting;
    _cancel->setEnabled(!submitting);
    _create->setEnabled(!submitting);
    _create->setText(submitting ? QString() : tr("Create Slots"));
    if (submitting) {
        const QSize s = _spinner->sizeHint();
        _spinner->setGeometry(
            QRect(QPoint((_create->width() - s.width()) / 2, (_create->height() - s.height()) / 2), s));
    }
    _spinner->setVisible(submitting);
}

void AddSlotsDialog::_submit()
{
    if (_submitting)
        return;
    const bool startOk = _start->validate();
    const bool endOk = _end->validate();
    if (!startOk || !endOk)
        return;
    const QString start = _start->time24();
    // A shift that runs to midnight ends at 24:00, after any start.
    const QString end = TimeText::shiftEnd(_end->time24());
    // Both are "HH:mm" now, so the text order is the time order.
    if (end <= start) {
        _end->showProblem(tr("End time must be after the start time"));
        return;
    }
    const std::optional<int> pharmacyId = AppContext::instance().auth().pharmacyId();
    if (!pharmacyId) {
        showError(this, tr("Session expired. Please login again."));
        return;
    }
    const int doctorId = _doctor.doctorId;
    const int pid = *pharmacyId;
    const QString date = slotDateText(_date->date());
    const int minutes = _duration->currentData().toInt();
    const QByteArray request
        = QStringList { date, QString::number(minutes), start, end }.join(QLatin1Char(' ')).toUtf8();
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
    Future<bool> result;
    auto *dialog = new AddSlotsDialog(doctor, parent, std::move(reloadSlots));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(
        dialog, &QDialog::finished, dialog, [result](int code) mutable { result.resolve(code == QDialog::Accepted); });
    openClosingOnClickOutside(dialog);
    return result;
}
