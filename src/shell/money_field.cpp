#include "money_field.h"

#include <QLineEdit>
#include <QValidator>

namespace
{

class MoneyValidator final : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        // What may still become an amount passes; the form names what is
        // wrong with it under the field when it reads it.
        return MoneyInput::mayBecomeAmount(input) ? Acceptable : Invalid;
    }
};

} // namespace

namespace MoneyField
{

void install(QLineEdit *field)
{
    field->setValidator(new MoneyValidator(field));
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setProperty("moneyField", true);
}

MoneyInput::Reading read(const QLineEdit *field, const QString &what)
{
    return MoneyInput::read(field->text(), what);
}

} // namespace MoneyField
