/*
 * Turns the state of a doctors read into one visible page of a stack: spinner, box or failure bar.
 * showDoctors and showFailure each set the page and the widget's height together. The user's
 * choice and Retry go back out as signals, and no read is started here.
 */
#include "doctor_pick.h"

#include "busy_spinner.h"
#include "retry_bar.h"

#include <QComboBox>

#include <algorithm>

namespace
{

// The values are page indexes, so they must keep the order of the addWidget calls in the
// constructor.
enum PickPage { pickSpinnerPage, pickBoxPage, pickFailurePage };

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
    // `activated` comes from the user's choice alone, so setting the index in showDoctors emits no
    // doctorPicked.
    connect(_box, &QComboBox::activated, this, [this](int index) { emit doctorPicked(_box->itemData(index).toInt()); });
    _failure = new RetryBar(this);
    _failure->setObjectName(look.boxName + QStringLiteral("Failure"));
    addWidget(_failure);
    connect(_failure, &RetryBar::retryRequested, this, &DoctorPick::retryRequested);
}

DoctorPick::~DoctorPick() = default;

void DoctorPick::showDoctors(const QList<DoctorModel> &doctors, bool loading, std::optional<int> chosen)
{
    // Takes back the extra height a failure may have left.
    setFixedHeight(_look.height);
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
    // findData gives -1 for an id that is not listed, which leaves the box blank just as no choice
    // does.
    _box->setCurrentIndex(chosen ? _box->findData(*chosen) : -1);
}

void DoctorPick::showFailure(const QString &message)
{
    // The bar shows itself with its message, so only once it is the page shown.
    setCurrentIndex(pickFailurePage);
    _failure->setMessage(message);
    // A bar that asks for 52 against a look height of 36 gets 52.
    setFixedHeight(std::max(_look.height, _failure->sizeHint().height()));
}
