#pragma once

#include <QWidget>

class BusySpinner;
class QLabel;
class QLineEdit;
class QPushButton;
class WriteSender;

/// The "Change Password" page: the current password and the new one twice,
/// checked together on submit and sent through the session service. Enter
/// moves on in the first two fields and submits in the last; while a change
/// is being sent nothing submits again.
class ChangePasswordPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChangePasswordPanel)

public:
    explicit ChangePasswordPanel(QWidget *parent = nullptr);
    ~ChangePasswordPanel() override;

    bool isSubmitting() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Field {
        QLineEdit *edit = nullptr;
        QLabel *error = nullptr;
    };
    Field _addField(QWidget *card, class QVBoxLayout *column, const QString &objectName, const QString &label,
        char32_t glyph, const QString &hint);
    bool _validate();
    void _submit();
    void _setSubmitting(bool submitting);

    Field _current;
    Field _new;
    Field _confirm;
    QPushButton *_button = nullptr;
    BusySpinner *_spinner = nullptr;
    WriteSender *_sender = nullptr;
    bool _focused = false;
};
