/*
 * Shows one distributor's purchase bills, with a count and sum on top and a block of rows for each
 * bill below. The constructor builds the widgets and starts one read through
 * DistributorService::purchases, and _fill turns the resulting list into rows. Long lists are cut
 * for display only: the summary and the item counts are still worked out from everything received.
 */
#include "distributor_purchases_dialog.h"

#include "statement_dialog_parts.h"
#include "statement_list.h"
#include "statement_texts.h"

#include "distributor_service.h"
#include "formats.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

DistributorPurchasesDialog::DistributorPurchasesDialog(const DistributorModel &distributor, QWidget *parent)
    : QDialog(parent)
    , _frame(StatementDialogParts::build(
          this, QStringLiteral("distributorPurchasesDialog"), QStringLiteral("Purchases \u2014 ") + distributor.name))
{
    QWidget *summary = StatementDialogParts::tintedBox(this);
    auto *sl = new QHBoxLayout(summary);
    _count = new QLabel(summary);
    _count->setObjectName(QStringLiteral("billCount"));
    _sum = new QLabel(summary);
    _sum->setObjectName(QStringLiteral("billSum"));
    // The label's own font is copied and changed, so its family and size stay and only the weight
    // differs.
    QFont bold = _sum->font();
    bold.setBold(true);
    _sum->setFont(bold);
    sl->addWidget(_count);
    sl->addStretch(1);
    sl->addWidget(_sum);
    _frame.content->addWidget(summary);

    _list = StatementDialogParts::addList(this, _frame, QStringLiteral("billLines"), QStringLiteral("Purchase bills"));
    resize(600, 560);
    // The read keeps a copy of the id, not the reference, which may no longer be valid when the
    // lambda runs.
    const int id = distributor.id;
    StatementDialogParts::startRead<QList<QJsonObject>>(
        this, _frame, _read, [id] { return DistributorService().purchases(id); },
        QStringLiteral("Failed to load purchases"), [this](const QList<QJsonObject> &bills) { _fill(bills); });
}

DistributorPurchasesDialog::~DistributorPurchasesDialog() = default;

void DistributorPurchasesDialog::_fill(const QList<QJsonObject> &bills)
{
    using namespace StatementTexts;
    // Count and sum cover all bills received, including those past kShownBills that get no rows.
    _count->setText(QString::number(bills.size()) + QStringLiteral(" bill(s)"));
    _sum->setText(fmtMoney(billsTotal(bills)));
    _list->clear();
    if (bills.isEmpty())
        _list->addRow(StatementList::Kind::note, QStringLiteral("No purchase transactions for this distributor."));
    // Each bill becomes a heading with its total, its item lines, a note if lines were cut, and a
    // footer.
    for (qsizetype i = 0; i < bills.size() && i < kShownBills; ++i) {
        const QJsonObject &bill = bills.at(i);
        const QString total = fmtMoney(number(bill.value(QStringLiteral("total"))));
        _list->addRow(StatementList::Kind::heading, billHeader(bill), total);
        const QList<QJsonObject> lines = objects(bill, QStringLiteral("items"));
        for (qsizetype j = 0; j < lines.size() && j < kShownBillLines; ++j)
            _list->addRow(StatementList::Kind::line, billLineText(lines.at(j)), fmtMoney(billLineAmount(lines.at(j))));
        if (lines.size() > kShownBillLines)
            _list->addRow(StatementList::Kind::note, QStringLiteral("\u2026and more"));
        // Counts all items of the bill, not only the lines shown, and repeats the total from the
        // heading.
        _list->addRow(StatementList::Kind::footer, QString::number(lines.size()) + QStringLiteral(" item(s)"), total);
    }
}
