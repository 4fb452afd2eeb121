#pragma once

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

/// A time typed as digits: the colon comes by itself, the hour picks AM or
/// PM (the clerk may press the other one afterwards), and the time goes to
/// the backend in 24-hour form. Its message shows under it after `validate`.
///
/// The half of the day follows the hour only when the hour changes: editing
/// the minutes of "01:00 PM" keeps PM. Once the clerk has pressed AM or PM,
/// only an hour that can be read one way alone (00, or 13 to 23) moves it.
/// While empty, the toggle agrees with the hint ("17:00" shows PM).
class TimeInputField final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TimeInputField)

public:
    TimeInputField(const QString &label, const QString &hint, QWidget *parent = nullptr);
    ~TimeInputField() override;

    QString text() const;
    bool isPm() const { return _isPm; }
    void setPm(bool pm);
    QLineEdit *lineEdit() const { return _edit; }
    /// The field's Tab stops in screen order: the time, AM, PM.
    QList<QWidget *> tabStops() const;

    /// Shows the field's problem under it (or clears it); true when the time reads.
    bool validate();
    /// Shows `message` under the field, as a failed check does.
    void showProblem(const QString &message);
    /// The time as 24-hour "HH:mm".
    QString time24() const;

private:
    void _onEdited(const QString &typed);
    void _followHour();

    QLineEdit *_edit = nullptr;
    QToolButton *_am = nullptr;
    QToolButton *_pm = nullptr;
    QLabel *_problem = nullptr;
    bool _isPm = false;
    /// The hour the toggle last followed (plus 100 once both its digits are
    /// typed); none while no hour is typed.
    std::optional<int> _followedHour;
    bool _chosenByHand = false;
};
