/*
 * Checks each edit of a number field against a digit pattern and an upper limit, and remembers
 * whether the limit was the reason for refusing, so a callback can tell that case from a mistyped
 * character.
 */
#include "number_field.h"

#include <QLineEdit>
#include <QRegularExpression>

NumberValidator::NumberValidator(int decimals, double max, QObject *parent)
    : QValidator(parent)
    , _decimals(decimals)
    , _max(max)
{
}

NumberValidator::~NumberValidator() = default;

QValidator::State NumberValidator::validate(QString &input, int &) const
{
    _tooLarge = false;
    // Blanks count as what they are: not a digit.
    const QString &text = input;
    if (text.isEmpty())
        return Acceptable;
    const QRegularExpression shape(
        QStringLiteral("^\\d*(\\.\\d{0,%1})?$").arg(_decimals), QRegularExpression::UseUnicodePropertiesOption);
    // Only ASCII digits: the readers take nothing else.
    for (const QChar c : text)
        if (c != QLatin1Char('.') && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return Invalid;
    // With 0 decimals the pattern still lets "12." through, because `{0,0}` allows a bare point,
    // so that case is tested apart.
    if (!shape.match(text).hasMatch() || (_decimals == 0 && text.contains(QLatin1Char('.'))))
        return Invalid;
    // A lone point is not a number yet but may become ".5".
    if (text == QLatin1String("."))
        return Intermediate;
    // The value is compared, not the length: with a maximum of 100, "100.00" passes and "100.01"
    // does not.
    if (text.toDouble() > _max) {
        _tooLarge = true;
        return Invalid;
    }
    return Acceptable;
}

namespace NumberField
{

void install(QLineEdit *field, int decimals, double max, std::function<void()> onTooLarge)
{
    auto *validator = new NumberValidator(decimals, max, field);
    field->setValidator(validator);
    field->setInputMethodHints(decimals > 0 ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly);
    if (onTooLarge)
        QObject::connect(field, &QLineEdit::inputRejected, field, [validator, onTooLarge] {
            if (validator->refusedAsTooLarge())
                onTooLarge();
        });
}

} // namespace NumberField
