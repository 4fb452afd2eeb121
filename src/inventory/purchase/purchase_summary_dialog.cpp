/*
 * Builds the confirmation once, in the constructor, from the texts of a summary that must already
 * be complete. The summary is not kept, so later changes to it do not show. The choice comes back
 * as the ordinary QDialog result, accepted or rejected, and acting on it is left to the caller.
 */
#include "purchase_summary_dialog.h"
#include "app_theme.h"
#include "ok_cancel_buttons.h"

#include "divider_line.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PurchaseSummaryDialog::PurchaseSummaryDialog(const PurchaseSummary &summary, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("purchaseSummaryDialog"));
    setWindowTitle(summary.title());
    setMinimumWidth(400);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(summary.title(), this);
    title->setProperty("heading", "card");
    layout->addWidget(title);

    auto *grid = new QGridLayout();
    // The value column takes the spare width, so the right-aligned amounts line up at the edge.
    grid->setColumnStretch(1, 1);
    int r = 0;
    for (const auto &[label, value] : summary.lines()) {
        // An empty label is the dividing line; it takes a grid row of its own across both columns.
        if (label.isEmpty()) {
            grid->addWidget(DividerLine::create(this), r++, 0, 1, 2);
            continue;
        }
        // Matched by its text, so the label must stay the same as in `PurchaseSummary::lines` or
        // the total loses its emphasis.
        const bool grand = label == QLatin1String("Grand Total");
        auto *l = new QLabel(label, this);
        // Names and numbers can be typed text; without this QLabel would guess the format and
        // could render markup found in them.
        l->setTextFormat(Qt::PlainText);
        AppTheme::setSheet(l, grand ? QStringLiteral("font-weight: 700;") : QStringLiteral("color: @mutedText;"));
        auto *v = new QLabel(value, this);
        v->setTextFormat(Qt::PlainText);
        // The name contains the label as shown, such as "summary_Total Qty"; for the bill discount
        // it therefore changes with the percentage.
        v->setObjectName(QStringLiteral("summary_") + label);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        AppTheme::setSheet(v,
            grand ? QStringLiteral("font-weight: 700; color: @primary; font-size: 15px;")
                  : QStringLiteral("font-weight: 600;"));
        grid->addWidget(l, r, 0);
        grid->addWidget(v, r, 1);
        ++r;
    }
    layout->addLayout(grid);

    if (const QString warning = summary.warning(); !warning.isEmpty()) {
        auto *w = new QLabel(warning, this);
        w->setObjectName(QStringLiteral("summaryWarning"));
        w->setTextFormat(Qt::PlainText);
        w->setWordWrap(true);
        AppTheme::setSheet(w, QStringLiteral("color: @warningText; font-weight: 600;"));
        layout->addWidget(w);
    }
    auto *note = new QLabel(summary.note(), this);
    note->setObjectName(QStringLiteral("summaryNote"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setProperty("tone", "caption");
    layout->addWidget(note);

    auto *buttons = new QDialogButtonBox(this);
    auto *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // One filled action: the one that saves.
    setPlainCancel(cancel);
    auto *confirm = buttons->addButton(summary.title(), QDialogButtonBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    // Enter confirms when no other button has the focus.
    confirm->setDefault(true);
    // The button box only emits signals; these connections are what close the dialog with a
    // result.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

PurchaseSummaryDialog::~PurchaseSummaryDialog() = default;
