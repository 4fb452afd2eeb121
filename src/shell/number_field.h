#pragma once

#include <QValidator>

#include <functional>

class QLineEdit;

/// A field that takes only a plain number: digits, one point and at most
/// `decimals` digits after it, nothing above `max`. A keystroke that breaks
/// this is refused there and then ("Dolo 650" never gets in); one that would
/// pass `max` also runs `onTooLarge`, so the view can say why.
///   decimals 2, max 100: "12.5" yes; "12.555", "1e3", "abc", "150" no.
class NumberValidator final : public QValidator
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NumberValidator)

public:
    NumberValidator(int decimals, double max, QObject *parent = nullptr);
    ~NumberValidator() override;

    State validate(QString &input, int &pos) const override;
    /// The last refusal was a number above `max`.
    bool refusedAsTooLarge() const { return _tooLarge; }

private:
    int _decimals;
    double _max;
    mutable bool _tooLarge = false;
};

namespace NumberField
{

/// Installs a NumberValidator on `field` with the numeric keyboard hint.
void install(QLineEdit *field, int decimals, double max, std::function<void()> onTooLarge = {});

} // namespace NumberField
