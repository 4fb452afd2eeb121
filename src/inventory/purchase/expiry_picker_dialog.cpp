/*
 * Wraps a calendar with OK and Cancel for choosing an expiry date. The dialog only accepts or
 * rejects; the caller reads the chosen day from it afterwards, while it still exists.
 */
#include "expiry_picker_dialog.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QVBoxLayout>

ExpiryPickerDialog::ExpiryPickerDialog(const std::optional<QDate> &current, QWidget *parent)
    : QDialog(parent)
{
    const QDate today = QDate::currentDate();
    setObjectName(QStringLiteral("expiryPicker"));
    setWindowTitle(QStringLiteral("Expiry date"));
    auto *layout = new QVBoxLayout(this);
    _calendar = new QCalendarWidget(this);
    _calendar->setObjectName(QStringLiteral("expiryCalendarWidget"));
    // Set before the selection, which the calendar keeps within its range: a line whose expiry has
    // passed opens on today.
    _calendar->setDateRange(today, today.addDays(3650));
    _calendar->setSelectedDate(current.value_or(today.addDays(730)));
    layout->addWidget(_calendar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
}

ExpiryPickerDialog::~ExpiryPickerDialog() = default;

QDate ExpiryPickerDialog::selectedDate() const
{
    // Gives the marked day after Cancel as well, so check the dialog's result first.
    return _calendar->selectedDate();
}
