/*
 * Holds its own copy of the doctors and builds the text of each row when a view asks for it.
 * setDoctors replaces the list inside a model reset, which invalidates the views' indexes, so a
 * doctor is found again by id through rowOf.
 */
#include "doctor_list_model.h"

#include "doctor_form_rules.h"

#include <QStringList>

DoctorListModel::DoctorListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

DoctorListModel::~DoctorListModel() = default;

void DoctorListModel::setDoctors(const QList<DoctorModel> &doctors)
{
    // The list may change only between these two calls, or views would use indexes into rows that
    // are gone.
    beginResetModel();
    _doctors = doctors;
    endResetModel();
}

int DoctorListModel::rowOf(int doctorId) const
{
    for (int i = 0; i < _doctors.size(); ++i) {
        if (_doctors.at(i).doctorId == doctorId)
            return i;
    }
    return -1;
}

QString DoctorListModel::detailLine(const DoctorModel &doctor)
{
    QStringList parts;
    if (!doctor.specialization.isEmpty())
        parts.append(doctor.specialization);
    if (doctor.consultationFee)
        parts.append(DoctorFormRules::feeLabel(*doctor.consultationFee));
    return parts.join(QStringLiteral(" \u2022 "));
}

int DoctorListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(_doctors.size());
}

QVariant DoctorListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= _doctors.size())
        return {};
    const DoctorModel &d = _doctors.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QStringLiteral("Dr. %1").arg(d.doctorName);
    // The spoken text puts into words what the row shows by colour: "Dr. A, Cardiologist • ₹500,
    // inactive".
    case Qt::AccessibleTextRole: {
        const QString detail = detailLine(d);
        QString text = QStringLiteral("Dr. %1").arg(d.doctorName);
        if (!detail.isEmpty())
            text += QStringLiteral(", ") + detail;
        if (!d.isActive)
            text += QStringLiteral(", inactive");
        return text;
    }
    // The name without "Dr. ", so that an initial taken from it is the doctor's own.
    case NameRole:
        return d.doctorName;
    case DoctorIdRole:
        return d.doctorId;
    case DetailRole:
        return detailLine(d);
    case TodayRole:
        return d.todayBookings.value_or(0);
    case ActiveRole:
        return d.isActive;
    default:
        return {};
    }
}
