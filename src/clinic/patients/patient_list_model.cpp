/*
 * Holds the filtered patients for the list view and marks the selected one. setPatients decides
 * between adding rows and a full reset, which matters because a reset loses the view's current
 * row. The selected id is stored apart from the rows, so it survives new patients being set and
 * may name one who is not listed.
 */
#include "patient_list_model.h"

#include "patient_display.h"

PatientListModel::PatientListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

PatientListModel::~PatientListModel() = default;

int PatientListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_patients.size());
}

QVariant PatientListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= _patients.size())
        return {};
    const PatientModel &p = _patients.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return p.patientName();
    case Qt::AccessibleTextRole:
        return QString(p.patientName() + QStringLiteral(", ") + PatientDisplay::rowSubtitle(p));
    case IdRole:
        return p.patientId();
    case CodeRole:
        return p.patientCode().value_or(QString());
    case SubtitleRole:
        return PatientDisplay::rowSubtitle(p);
    case InitialRole:
        return PatientDisplay::initial(p.patientName());
    case SelectedRole:
        return _selectedId && *_selectedId == p.patientId();
    default:
        return {};
    }
}

void PatientListModel::setPatients(const QList<PatientModel> &patients)
{
    // A further page only adds rows: the list keeps its place and current row.
    const qsizetype old = _patients.size();
    bool extends = old > 0 && patients.size() >= old;
    // The new list extends the old one when it starts with the same ids in the same order. With 50
    // rows shown and 100 arriving, rows 50 to 99 are inserted; a shorter or reordered list resets
    // the model.
    for (qsizetype i = 0; extends && i < old; ++i)
        extends = patients.at(i).patientId() == _patients.at(i).patientId();
    if (!extends) {
        beginResetModel();
        _patients = patients;
        endResetModel();
        return;
    }
    // Ids matched but other values may have changed, so the old rows are replaced and announced
    // first. The row count must stay at `old` until beginInsertRows has been called.
    _patients = patients.mid(0, old);
    emit dataChanged(index(0), index(int(old) - 1));
    if (patients.size() > old) {
        beginInsertRows({}, int(old), int(patients.size()) - 1);
        _patients = patients;
        endInsertRows();
    }
}

void PatientListModel::setSelectedId(std::optional<int> id)
{
    if (_selectedId == id)
        return;
    _selectedId = id;
    // The mark may leave one row and enter another, so the whole range is announced, for this role
    // alone.
    if (!_patients.isEmpty())
        emit dataChanged(index(0), index(int(_patients.size()) - 1), { SelectedRole });
}

int PatientListModel::rowOf(int patientId) const
{
    for (int row = 0; row < _patients.size(); ++row) {
        if (_patients.at(row).patientId() == patientId)
            return row;
    }
    return -1;
}
