#include "distributor_purchases_dialog.h"

#include "statement_dialog_parts.h"
#include "statement_list.h"
#include "statement_texts.h"

#include "distributor_service.h"
#include "formats.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

DistributorPurchasesDialog::DistributorPurchasesDialog(const DistributorModel &distributor, QWidget *parent)
    : QDialog(parent)
    , _distributor(distributor)
{
    const auto frame = StatementDialogParts::build(
        this, QStringLiteral("distributorPurchasesDialog"), QStringLiteral("Purchases \u2014 ") + distributor.name);
    _body = frame.body;
    _errorText = frame.errorText;

    QWidget *summary = StatementDialogParts::tintedBox(this);
    auto *sl = new QHBoxLayout(summary);
    _count = new QLabel(summary);
    _count->setObjectName(QStringLiteral("billCount"));
    _sum = new QLabel(summary);
    _sum->setObjectName(QStringLiteral("billSum"));
    _sum->setStyleSheet(QStringLiteral("font-weight: 700;"));
    sl->addWidget(_count);
    sl->addStretch(1);
    sl->addWidget(_sum);
    frame.content->addWidget(summary);

    _list = new StatementList(this);
    _list->setObjectName(QStringLiteral("billLines"));
    _list->setAccessibleName(QStringLiteral("Purchase bills"));
    frame.content->addWidget(_list, 1);
    resize(600, 560);
    _load();
}

DistributorPurchasesDialog::~DistributorPurchasesDialog() = default;

void DistributorPurchasesDialog::_load()
{
    _loading = true;
    _error.clear();
    _show();
    const int generation = ++_generation;
    DistributorService()
        .purchases(_distributor.id)
        .then(
            this,
            [this, generation](const QList<QJsonObject> &bills) {
                if (generation != _generation)
                    return;
                _bills = bills;
                _loading = false;
                _show();
            },
            [this, generation](const ApiException &e) {
                if (generation != _generation)
                    return;
                _error = StatementDialogParts::loadError(e.message, QStringLiteral("Failed to load purchases"));
                _loading = false;
                _show();
            });
}

void DistributorPurchasesDialog::_show()
{
    using namespace StatementTexts;
    if (_loading) {
        _body->setCurrentIndex(0);
        return;
    }
    if (!_error.isEmpty()) {
        _errorText->setText(_error);
        _body->setCurrentIndex(1);
        return;
    }
    _count->setText(QString::number(_bills.size()) + QStringLiteral(" bill(s)"));
    _sum->setText(fmtMoney(billsTotal(_bills)));
    _list->clear();
    if (_bills.isEmpty())
        _list->addRow(StatementList::Kind::note, QStringLiteral("No purchase transactions for this distributor."));
    for (qsizetype i = 0; i < _bills.size() && i < kShownBills; ++i) {
        const QJsonObject &bill = _bills.at(i);
        const QString total = fmtMoney(number(bill.value(QStringLiteral("total"))));
        _list->addRow(StatementList::Kind::heading, billHeader(bill), total);
        const QList<QJsonObject> lines = objects(bill, QStringLiteral("items"));
        for (qsizetype j = 0; j < lines.size() && j < kShownBillLines; ++j)
            _list->addRow(StatementList::Kind::line, billLineText(lines.at(j)), fmtMoney(billLineAmount(lines.at(j))));
        if (lines.size() > kShownBillLines)
            _list->addRow(StatementList::Kind::note, QStringLiteral("\u2026and more"));
        _list->addRow(StatementList::Kind::footer, QString::number(lines.size()) + QStringLiteral(" item(s)"), total);
    }
    _body->setCurrentIndex(2);
}
