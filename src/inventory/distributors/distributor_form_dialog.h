#pragma once

#include "distributor_model.h"
#include "future.h"

#include <QDialog>

#include <functional>
#include <optional>

class FormField;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class WriteSender;

/// Adds a distributor, or edits the one given. Closes with Accepted once the
/// backend has saved it; a failed save keeps the dialog open with what was
/// typed, and one of unknown outcome reloads the list behind it.
class DistributorFormDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DistributorFormDialog)

public:
    explicit DistributorFormDialog(const std::optional<DistributorModel> &existing, QWidget *parent = nullptr,
        std::function<void()> reloadList = {});
    ~DistributorFormDialog() override;

    bool isSaving() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _save();

    std::optional<DistributorModel> _existing;
    std::function<void()> _reloadList;
    WriteSender *_sender = nullptr;
    QLineEdit *_name = nullptr;
    FormField *_nameField = nullptr;
    QLineEdit *_phone = nullptr;
    QPlainTextEdit *_address = nullptr;
    QPushButton *_submit = nullptr;
};

/// Opens the form as a modal dialog and returns at once; the result is true
/// only when a distributor was saved (never for Cancel or a closed dialog).
/// `reloadList` runs, while `parent` lives, after a save of unknown outcome and after a saved one.
Future<bool> showDistributorFormDialog(QWidget *parent, const std::optional<DistributorModel> &existing = std::nullopt,
    std::function<void()> reloadList = {});
