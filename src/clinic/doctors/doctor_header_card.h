#pragma once

#include "doctor_model.h"

#include <QFrame>

class InfoChip;
class QLabel;
class QPushButton;

/// The top of a doctor's detail: who the doctor is, the particulars and
/// booking counts as chips, and the doctor's buttons. While slots are picked
/// the buttons give way to the count of picked slots with Cancel and Delete.
/// In a narrow pane either group of buttons drops under the doctor whole.
class DoctorHeaderCard final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DoctorHeaderCard)

public:
    explicit DoctorHeaderCard(QWidget *parent = nullptr);
    ~DoctorHeaderCard() override;

    void setDoctor(const DoctorModel &doctor);
    /// `picking`: the selection's count, Cancel and Delete (enabled by
    /// `canDelete`) in place of the doctor's buttons.
    void showSelection(bool picking, int count, bool canDelete);
    QPushButton *deleteDoctorButton() const { return _deleteDoctor; }

signals:
    void addSlotsClicked();
    void editClicked();
    void deleteDoctorClicked();
    void cancelSelectionClicked();
    void deleteSlotsClicked();

private:
    QLabel *_avatar = nullptr;
    QLabel *_name = nullptr;
    QLabel *_specialization = nullptr;
    QList<QWidget *> _doctorButtons;
    QList<QWidget *> _selectionBar;
    QPushButton *_deleteDoctor = nullptr;
    QLabel *_selectedCount = nullptr;
    QPushButton *_deleteSlots = nullptr;
    InfoChip *_qualChip = nullptr;
    InfoChip *_mobileChip = nullptr;
    InfoChip *_feeChip = nullptr;
    InfoChip *_countsChip = nullptr;
};
