#include "doctor_pick.h"

#include "busy_spinner.h"

#include <QComboBox>

namespace
{

enum PickPage { pickSpinnerPage, pickBoxPage };

} // namespace

DoctorPick::DoctorPick(const Look &look, QWidget *parent)
    : QStackedWidget(parent)
    , _look(look)
{
    setFixedHeight(look.height);
    auto *spinner = new BusySpinner(this);
    spinner->setDiameter(look.spinnerDiameter, look.spinnerStroke);
    addWidget(spinner);
    _box = new QComboBox(this);
    _box->setObjectName(look.boxName);
    _box->setAccessibleName(QStringLiteral("Doctor"));
    _box->setPlaceholderText(look.placeholder);
    addWidget(_box);
    connect(_box, &QComboBox::activated, this, [this](int index) { emit doctorPicked(_box->itemData(index).toInt()); });
}

DoctorPick::~DoctorPick() = default;

void DoctorPick::showDoctors(const QList<DoctorModel> &doctors, bool loading, std::optional<int> chosen)
{
    setCurrentIndex(loading ? pickSpinnerPage : pickBoxPage);
    const QSignalBlocker block(_box);
    if (_box->count() != doctors.size()) {
        _box->clear();
        for (const DoctorModel &d : doctors)
            _box->addItem(_look.itemText(d), d.doctorId);
    } else {
        // The same doctors: a line follows what is known of them now (their free days).
        for (int i = 0; i < doctors.size(); ++i) {
            const QString text = _look.itemText(doctors[i]);
            if (_box->itemText(i) != text)
                _box->setItemText(i, text);
            _box->setItemData(i, doctors[i].doctorId);
        }
    }
    _box->setCurrentIndex(chosen ? _box->findData(*chosen) : -1);
}
