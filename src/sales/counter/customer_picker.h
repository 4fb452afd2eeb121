#pragma once

#include "customer_options.h"
#include "sale_customer.h"

#include "patient_model.h"
#include "patient_service.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class SearchFailure;
class QToolButton;

/// The customer line of the sale editor: the searching customer field with
/// its drop-down, the "Walk-in" button, the "Mobile" field that recognises a
/// known patient by number, and, for a new patient, "Patient Name *".
///
/// The field's own text is a search; the committed customer is what the
/// sale carries, and the field shows it whenever it does not have the focus.
class CustomerPicker final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomerPicker)

public:
    explicit CustomerPicker(QWidget *parent = nullptr);
    ~CustomerPicker() override;

    QString committedName() const { return _committed; }
    QString mobile() const;
    QString patientName() const;
    std::optional<int> patientId() const { return _patientId; }
    bool isNewPatient() const { return _newPatient; }
    bool isWalkIn() const { return CustomerOptions::isWalkIn(_committed); }

    void setCustomers(const QList<SaleCustomer> &customers);
    /// The customers could not be read: said as a failed search until they are.
    void setCustomersFailure(const QString &words);

    void pick(const CustomerOption &option);
    void walkIn();
    /// Back to walk-in after a saved sale; the earlier matches go too.
    void resetAfterSave();
    void setLocked(bool locked);

    /// The patient name row lives under the editor's customer line.
    QWidget *patientNameRow() const { return _patientRow; }
    /// The customer line's fields and its Walk-in button, in screen order.
    QList<QWidget *> tabChain() const;
    QWidget *patientNameField() const;
    /// "Clear customer" and "Cancel new patient", off the typing path.
    QList<QWidget *> buttons() const;

signals:
    /// The customer the sale carries changed.
    void changed();
    /// Retry on a failed read of the customers.
    void customersRetryRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _onFieldEdited(const QString &text);
    void _submitField();
    void _revertField();
    void _schedulePatientSearch(const QString &text);
    void _runPatientSearch();
    void _onMobileChanged(const QString &text);
    void _refresh();
    void _showDrop();
    void _hideDrop();
    void _moveHighlight(int step);
    void _showFailure();

    PatientService _patientService;
    QString _committed = QStringLiteral("Walk-in");
    std::optional<int> _patientId;
    bool _newPatient = false;
    QList<PatientModel> _matches;
    QList<SaleCustomer> _customers;
    QList<CustomerOption> _shown;
    QString _pendingQuery;
    int _searchSeq = 0;
    std::optional<QString> _customersError;
    std::optional<QString> _patientsError;

    QTimer *_searchTimer = nullptr;
    QLineEdit *_field = nullptr;
    QToolButton *_clear = nullptr;
    QPushButton *_walkIn = nullptr;
    QLineEdit *_mobile = nullptr;
    QWidget *_patientRow = nullptr;
    QLineEdit *_patientName = nullptr;
    QListWidget *_drop = nullptr;
    SearchFailure *_searchFailure = nullptr;
};
