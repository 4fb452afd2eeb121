/*
 * Shows one distributor's ledger as four totals above a list of purchases, payments and returns.
 * The constructor builds the widgets and starts a single read through DistributorService::ledger;
 * _fill then puts the answer into them. Two constant tables tie the JSON keys to captions, object
 * names and icons, so both the layout and the filling walk the same columns in the same order.
 */
#include "distributor_ledger_dialog.h"
#include "app_theme.h"

#include "statement_dialog_parts.h"
#include "statement_list.h"
#include "statement_texts.h"

#include "distributor_service.h"
#include "formats.h"
#include "material_icons.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

// One total: the key it has in the ledger answer, the caption under it and the object name its
// label can be found by.
struct Column {
    const char *key;
    const char *label;
    const char *objectName;
};
// The index here is also the grid column and the slot in _totals. "due" has to stay at index 3,
// because _fill colours that position by its value.
constexpr Column kColumns[4] = { { "purchased", "Purchased", "totalPurchased" }, { "paid", "Paid", "totalPaid" },
    { "returned", "Returns", "totalReturns" }, { "due", "Due", "totalDue" } };

// One block of the list: the key of its array in the answer, its heading and the heading's icon.
// Blocks appear in table order.
struct Section {
    const char *key;
    const char *title;
    char32_t glyph;
};
const Section kSections[3] = { { "purchases", "Purchases", MaterialIcons::Glyph::shoppingCart },
    { "payments", "Payments", MaterialIcons::Glyph::monetizationOn },
    { "returns", "Returns", MaterialIcons::Glyph::undo } };

} // namespace

DistributorLedgerDialog::DistributorLedgerDialog(const DistributorModel &distributor, QWidget *parent)
    : QDialog(parent)
    , _frame(StatementDialogParts::build(
          this, QStringLiteral("distributorLedgerDialog"), QStringLiteral("Ledger \u2014 ") + distributor.name))
{
    QWidget *box = StatementDialogParts::tintedBox(this);
    auto *grid = new QGridLayout(box);
    // Amounts go in grid row 0 with their captions below in row 1; the equal stretch shares the
    // width evenly among the columns.
    for (int i = 0; i < 4; ++i) {
        _totals[i] = new QLabel(box);
        _totals[i]->setObjectName(QLatin1String(kColumns[i].objectName));
        _totals[i]->setAlignment(Qt::AlignCenter);
        auto *caption = new QLabel(QLatin1String(kColumns[i].label), box);
        caption->setAlignment(Qt::AlignCenter);
        caption->setProperty("tone", "caption");
        grid->addWidget(_totals[i], 0, i);
        grid->addWidget(caption, 1, i);
        grid->setColumnStretch(i, 1);
    }
    _frame.content->addWidget(box);

    _list = StatementDialogParts::addList(this, _frame, QStringLiteral("ledgerLines"), QStringLiteral("Ledger"));
    resize(600, 600);
    // Only the id is captured, by value, so the read does not depend on the caller's distributor
    // staying alive.
    const int id = distributor.id;
    StatementDialogParts::startRead<QJsonObject>(
        this, _frame, _read, [id] { return DistributorService().ledger(id); }, QStringLiteral("Failed to load ledger"),
        [this](const QJsonObject &ledger) { _fill(ledger); });
}

DistributorLedgerDialog::~DistributorLedgerDialog() = default;

// Writes the totals first, then rebuilds the list from empty, so a repeated call would not pile up
// rows.
void DistributorLedgerDialog::_fill(const QJsonObject &ledger)
{
    using namespace StatementTexts;
    for (int i = 0; i < 4; ++i) {
        const double value = ledgerTotal(ledger, QLatin1String(kColumns[i].key));
        _totals[i]->setText(fmtMoney(value));
        const bool due = i == 3;
        // Only the due changes colour: 250 is shown as an error, while 0 or an advance of -250
        // gets the success colour.
        const QString colour = !due ? QStringLiteral("palette(text)")
            : value > 0             ? QStringLiteral("@error")
                                    : QStringLiteral("@successText");
        AppTheme::setSheet(_totals[i], QStringLiteral("font-weight: 700; color: %1;").arg(colour));
    }
    _list->clear();
    for (const Section &s : kSections) {
        // The heading counts all lines of the section, even when the loop below shows fewer.
        const QList<QJsonObject> lines = objects(ledger, QLatin1String(s.key));
        _list->addRow(StatementList::Kind::heading,
            QLatin1String(s.title) + QStringLiteral(" (") + QString::number(lines.size()) + u')', QString(), s.glyph);
        if (lines.isEmpty())
            _list->addRow(StatementList::Kind::note, QStringLiteral("\u2014 none \u2014"));
        // Takes lines from the front in the order of the answer. Nothing is sorted here, so the
        // note about the latest ones relies on the newest coming first.
        for (qsizetype i = 0; i < lines.size() && i < kShownLedgerLines; ++i)
            _list->addRow(StatementList::Kind::line, ledgerLineText(lines.at(i)), ledgerLineAmount(lines.at(i)));
        // The number in this text is written out and does not follow kShownLedgerLines; change
        // both together.
        if (lines.size() > kShownLedgerLines)
            _list->addRow(StatementList::Kind::note, QStringLiteral("\u2026showing latest 30"));
    }
}
