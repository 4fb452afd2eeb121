/*
 * Builds a card with the doctor's identity and two groups of buttons on top and a row of chips
 * below. The widgets are created once in the constructor; setDoctor refills them and hides those
 * without content, and showSelection swaps the button groups. Clicks leave the card as signals, so
 * the edits and deletions themselves happen with whoever listens. The two setters do not touch
 * each other's widgets: setting another doctor leaves a shown selection as it was.
 */
#include "doctor_header_card.h"

#include "app_theme.h"
#include "doctor_form_rules.h"
#include "flow_layout.h"
#include "identity_header.h"
#include "info_chip.h"
#include "material_icons.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Plain text format keeps QLabel from reading a name such as "<b>A</b>" as markup; it appears as
// it was typed.
QLabel *plainLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QLatin1String(name));
    return label;
}

// The variant is a property set only when one is given; with null the button keeps its default
// look.
QPushButton *iconTextButton(
    char32_t glyph, const QString &text, const QColor &color, const char *name, const char *variant, QWidget *parent)
{
    auto *b = new QPushButton(MaterialIcons::icon(glyph, color, 18), text, parent);
    b->setObjectName(QLatin1String(name));
    if (variant)
        b->setProperty("variant", QLatin1String(variant));
    // Inside a dialog a QPushButton is auto-default and could be pressed by Enter from another
    // field; this turns that off.
    b->setAutoDefault(false);
    return b;
}

} // namespace

DoctorHeaderCard::DoctorHeaderCard(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("doctorHeaderCard"));
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    auto *top = new IdentityHeader(48, 3, this);
    _avatar = top->avatar();
    _avatar->setObjectName(QStringLiteral("doctorAvatar"));
    _name = plainLabel(top, "doctorName");
    // The name is drawn in a bold copy of the label's own font, a quarter larger: 12 points become
    // 15.
    QFont bold = _name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    _name->setFont(bold);
    _specialization = plainLabel(top, "doctorSpecialization");
    top->lines()->addWidget(_name);
    top->lines()->addWidget(_specialization);

    const QColor primary = AppTheme::current().primary;
    QPushButton *addSlots = iconTextButton(
        MaterialIcons::Glyph::add, tr("Add Slots"), AppTheme::current().onPrimary, "addSlotsButton", nullptr, top);
    QPushButton *edit
        = iconTextButton(MaterialIcons::Glyph::edit, tr("Edit"), primary, "editDoctorButton", "outlined", top);
    _deleteDoctor = iconTextButton(MaterialIcons::Glyph::deleteBin, tr("Delete"), AppTheme::current().error,
        "deleteDoctorButton", "dangerOutlined", top);
    // The groups are kept as lists so that showSelection can switch each as a whole. Both hold a
    // button reading "Delete": this one is for the doctor, the one below for the picked slots.
    _doctorButtons = { addSlots, edit, _deleteDoctor };

    _selectedCount = plainLabel(top, "selectedCount");
    QPushButton *cancel
        = iconTextButton(MaterialIcons::Glyph::close, tr("Cancel"), primary, "cancelSelectionButton", "text", top);
    _deleteSlots = iconTextButton(
        MaterialIcons::Glyph::deleteBin, tr("Delete"), AppTheme::current().onError, "deleteSlotsButton", "danger", top);
    _selectionBar = { _selectedCount, cancel, _deleteSlots };
    // Both groups go into the same header, and visibility alone decides which is seen.
    for (QWidget *w : _doctorButtons + _selectionBar)
        top->addButton(w);
    column->addWidget(top);

    // The chips wrap onto further lines when the pane is narrow.
    auto *chipRow = new QWidget(this);
    auto *chips = new FlowLayout(chipRow, 8);
    _qualChip = new InfoChip(MaterialIcons::Glyph::school, QStringLiteral("qualificationChip"), chipRow);
    _mobileChip = new InfoChip(MaterialIcons::Glyph::phone, QStringLiteral("mobileChip"), chipRow);
    _feeChip = new InfoChip(MaterialIcons::Glyph::currencyRupee, QStringLiteral("feeChip"), chipRow);
    _countsChip = new InfoChip(MaterialIcons::Glyph::calendarToday, QStringLiteral("countsChip"), chipRow);
    for (InfoChip *c : { _qualChip, _mobileChip, _feeChip, _countsChip })
        chips->addWidget(c);
    column->addWidget(chipRow);

    connect(addSlots, &QPushButton::clicked, this, &DoctorHeaderCard::addSlotsClicked);
    connect(edit, &QPushButton::clicked, this, &DoctorHeaderCard::editClicked);
    connect(_deleteDoctor, &QPushButton::clicked, this, &DoctorHeaderCard::deleteDoctorClicked);
    connect(cancel, &QPushButton::clicked, this, &DoctorHeaderCard::cancelSelectionClicked);
    connect(_deleteSlots, &QPushButton::clicked, this, &DoctorHeaderCard::deleteSlotsClicked);
    // Sets the starting state once all the buttons exist. Without it both groups would show
    // together until the first call from outside.
    showSelection(false, 0, false);
}

DoctorHeaderCard::~DoctorHeaderCard() = default;

void DoctorHeaderCard::setDoctor(const DoctorModel &doctor)
{
    const QString name = doctor.doctorName;
    // The circle shows the first letter in upper case, or "D" when the name is empty.
    _avatar->setText(name.isEmpty() ? QStringLiteral("D") : name.left(1).toUpper());
    _name->setText(tr("Dr. %1").arg(name));
    _specialization->setText(doctor.specialization);
    // Hidden when empty, so that no blank line stays under the name.
    _specialization->setVisible(!doctor.specialization.isEmpty());

    // A missing qualification and an empty one are treated alike, as is the mobile number below:
    // the chip is hidden.
    const QString qual = doctor.qualification.value_or(QString());
    _qualChip->setText(qual);
    _qualChip->setVisible(!qual.isEmpty());
    const QString mobile = doctor.mobileNumber.value_or(QString());
    _mobileChip->setText(mobile);
    _mobileChip->setVisible(!mobile.isEmpty());
    // The fee chip depends on whether a fee is set and not on its amount, so a fee of 0 is still
    // shown.
    _feeChip->setVisible(doctor.consultationFee.has_value());
    if (doctor.consultationFee)
        _feeChip->setText(DoctorFormRules::feeLabel(*doctor.consultationFee));
    // Missing counts are shown as 0, so this chip always has text and is never hidden here. With
    // none, 2 and 5 it reads "Today: 0 • Tomorrow: 2 • Week: 5".
    _countsChip->setText(tr("Today: %1 \u2022 Tomorrow: %2 \u2022 Week: %3")
                             .arg(doctor.todayBookings.value_or(0))
                             .arg(doctor.tomorrowBookings.value_or(0))
                             .arg(doctor.weekBookings.value_or(0)));
}

void DoctorHeaderCard::showSelection(bool picking, int count, bool canDelete)
{
    // The doctor's buttons are handled first, so on entering a selection they are gone before the
    // other group appears. as_const keeps the loop from detaching the list.
    for (QWidget *w : std::as_const(_doctorButtons))
        w->setVisible(!picking);
    for (QWidget *w : std::as_const(_selectionBar))
        w->setVisible(picking);
    // The count and the Delete state are set even when the bar is hidden, so it never reappears
    // with old values.
    _selectedCount->setText(tr("%1 selected").arg(count));
    _deleteSlots->setEnabled(canDelete);
}
