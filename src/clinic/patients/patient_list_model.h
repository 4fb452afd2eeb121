#pragma once

#include "patient_model.h"

#include <QAbstractListModel>
#include <QList>

#include <optional>

/// The rows of the patients list: the register's filtered view, with the
/// selected patient marked.
class PatientListModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PatientListModel)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        CodeRole,
        SubtitleRole,
        InitialRole,
        SelectedRole,
    };

    explicit PatientListModel(QObject *parent = nullptr);
    ~PatientListModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void setPatients(const QList<PatientModel> &patients);
    void setSelectedId(std::optional<int> id);
    const QList<PatientModel> &patients() const { return _patients; }
    /// The row of the patient, or -1.
    int rowOf(int patientId) const;

private:
    QList<PatientModel> _patients;
    std::optional<int> _selectedId;
};
