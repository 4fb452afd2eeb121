/*
 * Shows six captioned figures in one row and a row of payment chips below it. The constructor
 * builds the figure labels once and _addFigure stores each in _values under its caption;
 * setSummary then only replaces their texts. The chips are rebuilt on every setSummary, since
 * their number depends on the payment methods received. The two read-back methods take their texts
 * from the labels themselves, so they return what is displayed and not a stored summary.
 */
#include "sale_history_summary_bar.h"
#include "app_theme.h"

#include "layout_clear.h"
#include "sale_history_format.h"

#include "formats.h"
#include "material_icons.h"
#include "payment_method_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{
} // namespace

SaleHistorySummaryBar::SaleHistorySummaryBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("summaryBar"));
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);

    auto *figures = new QHBoxLayout;
    figures->setSpacing(8);
    _addFigure(figures, MaterialIcons::Glyph::receipt, QStringLiteral("Bills"));
    _addFigure(figures, MaterialIcons::Glyph::currencyRupee, QStringLiteral("Revenue"));
    _addFigure(figures, MaterialIcons::Glyph::monetizationOn, QStringLiteral("Collected"));
    _addFigure(figures, MaterialIcons::Glyph::schedule, QStringLiteral("Due"));
    _addFigure(figures, MaterialIcons::Glyph::block, QStringLiteral("Cancelled"));
    _addFigure(figures, MaterialIcons::Glyph::shoppingCart, QStringLiteral("Items"));
    column->addLayout(figures);

    _chips = new QWidget(this);
    _chips->setObjectName(QStringLiteral("paymentChips"));
    _chipRow = new QHBoxLayout(_chips);
    _chipRow->setContentsMargins(0, 0, 0, 0);
    _chipRow->setSpacing(6);
    // The stretch takes the free width, so the chips keep their natural size. It has to remain the
    // last item, because setSummary inserts each chip just before it.
    _chipRow->addStretch(1);
    column->addWidget(_chips);
    // Hidden until a summary brings at least one payment method, so that the empty row takes no
    // space.
    _chips->hide();
}

SaleHistorySummaryBar::~SaleHistorySummaryBar() = default;

// The label text is the visible caption, the ending of two object names and the key in _values.
// Labels must therefore be unique: a second figure with the same one would replace the first in
// the hash, and setSummary could no longer reach the first.
QLabel *SaleHistorySummaryBar::_addFigure(QHBoxLayout *row, char32_t glyph, const QString &label)
{
    auto *box = new QWidget(this);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *icon = new QLabel(box);
    icon->setObjectName(QStringLiteral("summaryIcon") + label);
    icon->setPixmap(MaterialIcons::pixmap(glyph, AppTheme::current().primary, 20));
    layout->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *value = new QLabel(QStringLiteral("0"), box);
    value->setTextFormat(Qt::PlainText);
    value->setObjectName(QStringLiteral("summary") + label);
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
    auto *caption = new QLabel(label, box);
    caption->setTextFormat(Qt::PlainText);
    caption->setProperty("tone", "muted");
    texts->addWidget(value);
    texts->addWidget(caption);
    layout->addLayout(texts);
    row->addWidget(box, 1);
    _values.insert(label, value);
    return value;
}

void SaleHistorySummaryBar::setSummary(const SalesHistorySummary &s)
{
    // These keys must match the constructor's captions exactly: value() returns null for an
    // unknown key, and the result is used directly.
    _values.value(QStringLiteral("Bills"))->setText(QString::number(s.summary.bills));
    _values.value(QStringLiteral("Revenue"))->setText(fmtMoney(s.summary.revenue));
    _values.value(QStringLiteral("Collected"))->setText(fmtMoney(s.summary.collected));
    QLabel *due = _values.value(QStringLiteral("Due"));
    due->setText(fmtMoney(s.summary.due));
    // Set again with every summary, because the amount due can reach 0 or rise above it between
    // two calls.
    AppTheme::setSheet(due, s.summary.due > 0 ? QStringLiteral("color: @error;") : QStringLiteral("color: @success;"));
    _values.value(QStringLiteral("Cancelled"))->setText(QString::number(s.cancelled));
    _values.value(QStringLiteral("Items"))->setText(QString::number(s.summary.itemsSold));

    clearLayoutLater(_chipRow, 1); // the row's closing stretch stays
    for (const PaymentBreakdown &p : s.byPayment) {
        auto *chip = new QLabel(SaleHistoryFormat::paymentLabel(p.method) + QStringLiteral(" \u2022 ")
                                    + QString::number(p.bills) + QStringLiteral(" \u2022 ") + fmtMoney(p.revenue),
                                _chips);
        chip->setObjectName(QStringLiteral("paymentChip"));
        // With plain text, angle brackets in a method's label appear as typed; QLabel's automatic
        // detection could take them for markup.
        chip->setTextFormat(Qt::PlainText);
        AppTheme::setSheet(chip,
            QStringLiteral("QLabel { color: @%1; background: @%1:0.12; border-radius: 10px; padding: 3px 10px;"
                           " font-weight: 600; }")
                .arg(PaymentMethodLook::role(p.method)));
        // count() - 1 is the index of the stretch. With two chips present the count is 3, so the
        // third chip goes in at index 2 and the order of byPayment is kept.
        _chipRow->insertWidget(_chipRow->count() - 1, chip);
    }
    _chips->setVisible(!s.byPayment.isEmpty());
}

QString SaleHistorySummaryBar::figure(const QString &label) const
{
    // An unknown label gives an empty string here, since the null pointer is checked.
    const QLabel *value = _values.value(label);
    return value ? value->text() : QString();
}

QStringList SaleHistorySummaryBar::chipTexts() const
{
    QStringList out;
    for (int i = 0; i < _chipRow->count(); ++i) {
        // The stretch is a layout item without a widget; the cast of its null pointer stays null,
        // so it adds no text.
        if (auto *label = qobject_cast<QLabel *>(_chipRow->itemAt(i)->widget()))
            out.append(label->text());
    }
    return out;
}
