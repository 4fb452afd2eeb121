#pragma once

#include "patient_model.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class PatientListModel;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class SearchFailure;

/// The booking form's patient: found by mobile number as it is typed, picked
/// from the results (Down from the number goes into them), or entered new
/// with a name. Once picked it shows as a card with a way to change it.
class PatientLookup final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PatientLookup)

public:
    explicit PatientLookup(QWidget *parent = nullptr);
    ~PatientLookup() override;

    const QList<PatientModel> &results() const { return _patients; }
    std::optional<PatientModel> selectedPatient() const { return _patient; }
    bool isNewPatientMode() const { return _newPatientMode; }
    bool isSearching() const { return _searching; }
    /// The number and the new patient's name as typed, trimmed.
    QString mobileText() const;
    QString nameText() const;

    /// Opens with `mobile` searched, picking the patient of that number and
    /// `name` by itself when there is exactly one (see autoPickPatient).
    void preset(const QString &mobile, const QString &name);
    void selectPatient(int index);
    void clearPatient();
    void startNewPatient();
    /// The stops of a tab chain, in the order on screen.
    QList<QWidget *> tabStops() const;

signals:
    /// What the lookup shows changed (a search answered, a patient picked).
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _search(bool autoPick);
    void _redraw();

    QList<PatientModel> _patients;
    std::optional<PatientModel> _patient;
    bool _newPatientMode = false;
    bool _searching = false;
    /// Why the latest search gave no list; none after any other answer.
    std::optional<QString> _searchError;
    /// Counts searches: an answer a later search overtook is dropped.
    quint64 _searchRequest = 0;

    QWidget *_card = nullptr;
    QLabel *_cardName = nullptr;
    QLabel *_cardMobile = nullptr;
    QWidget *_clear = nullptr;
    QWidget *_lookup = nullptr;
    QLineEdit *_mobile = nullptr;
    QProgressBar *_searchBar = nullptr;
    SearchFailure *_searchFailure = nullptr;
    QLabel *_multipleWarning = nullptr;
    QWidget *_resultsBox = nullptr;
    QLabel *_resultsHeader = nullptr;
    QListView *_results = nullptr;
    PatientListModel *_resultsModel = nullptr;
    QPushButton *_createNew = nullptr;
    QWidget *_noPatient = nullptr;
    QPushButton *_createNewEmpty = nullptr;
    QWidget *_nameBox = nullptr;
    QLineEdit *_name = nullptr;
};
