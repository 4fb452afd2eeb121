#pragma once

#include "doctor_model.h"

#include <QAbstractListModel>
#include <QList>

/// The doctors the section's search keeps, one row each, in list order.
class DoctorListModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DoctorListModel)

public:
    enum Role {
        DoctorIdRole = Qt::UserRole + 1,
        NameRole,
        /// The second line: specialization and fee, joined by " • ".
        DetailRole,
        /// Bookings of today; none counts as 0.
        TodayRole,
        ActiveRole,
    };

    explicit DoctorListModel(QObject *parent = nullptr);
    ~DoctorListModel() override;

    void setDoctors(const QList<DoctorModel> &doctors);
    const QList<DoctorModel> &doctors() const { return _doctors; }
    /// The row of the doctor, or -1.
    int rowOf(int doctorId) const;

    /// "Cardiologist • ₹500", "Cardiologist", "₹500" or "".
    static QString detailLine(const DoctorModel &doctor);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<DoctorModel> _doctors;
};
