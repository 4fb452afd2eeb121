/*
 * Shows the foot of the sale form and passes on what the clerk types, without doing any arithmetic
 * itself. Typing in a field emits a signal, the owner reads the raw text, works out the totals and
 * hands them back through showTotals(). Changes made by code emit nothing, so there is no loop
 * between the fields and the sums.
 */
#include "sale_totals_footer.h"
#include "formats.h"
#include "money_input.h"

#include "app_theme.h"
#include "money_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace
{

QLineEdit *amountField(const QString &name, const QString &label, QWidget *parent)
{
    auto *f = new QLineEdit(parent);
    f->setObjectName(name);
    f->setAccessibleName(label);
    f->setToolTip(label);
    f->setFixedWidth(120);
    MoneyField::install(f);
    return f;
}

QString money2(double v)
{
    return fmtMoneyPaise(v);
}

} // namespace

SaleTotalsFooter::SaleTotalsFooter(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("saleFooter"));
    setProperty("card", true);
    auto *footerLayout = new QHBoxLayout(this);
    auto *discountLabel = new QLabel(QStringLiteral("&Discount ₹"), this);
    _discount = amountField(QStringLiteral("discountField"), QStringLiteral("Discount ₹"), this);
    // The ampersand in the label text makes Alt+D a shortcut to the field, and it works only
    // because the field is set as the label's buddy.
    discountLabel->setBuddy(_discount);
    // textEdited fires for the user's typing only, while textChanged would also fire when clear()
    // empties the field.
    connect(_discount, &QLineEdit::textEdited, this, &SaleTotalsFooter::discountEdited);
    auto *paidLabel = new QLabel(QStringLiteral("&Paid ₹"), this);
    _paid = amountField(QStringLiteral("paidField"), QStringLiteral("Paid ₹"), this);
    paidLabel->setBuddy(_paid);
    connect(_paid, &QLineEdit::textEdited, this, &SaleTotalsFooter::paidEdited);
    footerLayout->addWidget(discountLabel);
    footerLayout->addWidget(_discount);
    footerLayout->addWidget(paidLabel);
    footerLayout->addWidget(_paid);
    footerLayout->addStretch(1);
    auto *sums = new QVBoxLayout();
    _subLine = new QLabel(this);
    _subLine->setObjectName(QStringLiteral("subLine"));
    _subLine->setTextFormat(Qt::PlainText);
    _subLine->setProperty("tone", "caption");
    _totalLabel = new QLabel(this);
    _totalLabel->setObjectName(QStringLiteral("totalLabel"));
    _totalLabel->setTextFormat(Qt::PlainText);
    AppTheme::setSheet(_totalLabel, QStringLiteral("color: @primary; font-size: 20px; font-weight: 700;"));
    _dueLabel = new QLabel(this);
    _dueLabel->setObjectName(QStringLiteral("dueLabel"));
    _dueLabel->setTextFormat(Qt::PlainText);
    AppTheme::setSheet(_dueLabel, QStringLiteral("color: @warning; font-weight: 700;"));
    for (QLabel *l : { _subLine, _totalLabel, _dueLabel }) {
        l->setAlignment(Qt::AlignRight);
        sums->addWidget(l);
    }
    footerLayout->addLayout(sums);
}

SaleTotalsFooter::~SaleTotalsFooter() = default;

QString SaleTotalsFooter::discountText() const
{
    return _discount->text();
}

QString SaleTotalsFooter::paidText() const
{
    return _paid->text();
}

void SaleTotalsFooter::showTotals(const SaleTotals &t, bool onCredit)
{
    _subLine->setText(QStringLiteral("Sub ") + money2(t.subtotal) + QStringLiteral("  •  GST ") + money2(t.gst));
    _totalLabel->setText(QStringLiteral("Total ") + money2(t.total));
    // Half a paisa is the limit, so a rounding remainder such as 0.004 hides the line while a real
    // due of 0.01 shows it.
    _dueLabel->setVisible(t.due > 0.005);
    _dueLabel->setText(QStringLiteral("Due ") + money2(t.due));
    // The hint shows what an empty field stands for: with a total of 250 it is 250 for a paid sale
    // and 0 on credit. A placeholder is not text, so paidText() still returns an empty string.
    _paid->setPlaceholderText(MoneyInput::fieldText(onCredit ? 0.0 : t.total));
}

void SaleTotalsFooter::clear()
{
    // Neither signal is emitted here, so the sums keep their old values until showTotals() is
    // called again.
    _discount->clear();
    _paid->clear();
}

void SaleTotalsFooter::setLocked(bool locked)
{
    _discount->setEnabled(!locked);
    _paid->setEnabled(!locked);
}
