/*
 * Shows one stored bill with its lines and hands it on to whoever listens. The constructor builds
 * the whole window once from the two maps: a title row, a scrolling grid of lines and a row of
 * buttons, the last of which depends on the bill. The wording and the figures come from
 * PurchaseBillTexts, so the window matches the bills list. Both handing buttons close the dialog
 * first and then emit handOver with the kept copies; the flag tells a duplicate from an edit.
 */
#include "purchase_bill_dialog.h"
#include "app_theme.h"
#include "ok_cancel_buttons.h"

#include "purchase_bill_texts.h"
#include "purchase_fill.h"

#include "divider_line.h"
#include "json_read.h"
#include "material_icons.h"
#include "tab_chain.h"
#include "toast.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{

// The text format is forced to plain because these texts come from stored data: a name holding
// "<b>" is shown as it was typed instead of being read as markup. The style goes through
// AppTheme::setSheet because it can hold colour names such as @mutedText, which Qt's own style
// sheets do not know.
QLabel *plain(const QString &text, QWidget *parent, const QString &style = QString())
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    if (!style.isEmpty())
        AppTheme::setSheet(l, style);
    return l;
}

QString orDash(const QJsonValue &v)
{
    // Json::isPresent asks for an object and a key, so the single value is wrapped under "v". An
    // undefined value, which is what value() gives for an absent key, is not inserted into the
    // wrapper at all, so the key is absent there too and the dash is shown.
    return Json::isPresent(QJsonObject { { QStringLiteral("v"), v } }, QStringLiteral("v")) ? Json::textForm(v)
                                                                                            : QStringLiteral("—");
}

} // namespace

PurchaseBillDialog::PurchaseBillDialog(const QJsonObject &bill, const QList<QJsonObject> &lines, QWidget *parent)
    : QDialog(parent)
    , _bill(bill)
    , _lines(lines)
{
    setObjectName(QStringLiteral("purchaseBillDialog"));
    setWindowTitle(PurchaseBillTexts::title(bill));
    auto *layout = new QVBoxLayout(this);
    auto *titleRow = new QHBoxLayout();
    auto *icon = new QLabel(this);
    icon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::receiptLong, AppTheme::current().primary, 20));
    titleRow->addWidget(icon);
    auto *title = plain(PurchaseBillTexts::title(bill), this, QStringLiteral("font-size: 16px; font-weight: 700;"));
    title->setObjectName(QStringLiteral("billTitle"));
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A stop of its own: the arrows scroll the lines of a long bill.
    scroll->setAccessibleName(QStringLiteral("Bill lines"));
    scroll->setFixedWidth(580);
    // The height grows with the bill up to a cap: 3 lines ask for 90 + 3 × 48 = 234 px, 8 lines
    // for 474, and from 9 lines on the 480 holds and the rest is scrolled. The cast gives std::min
    // two ints, since size() returns a wider type.
    scroll->setMinimumHeight(std::min(480, 90 + 48 * static_cast<int>(lines.size())));
    auto *content = new QWidget();
    // Content of 560 in an area of 580 leaves 20 px beside the lines for the vertical scroll bar.
    content->setFixedWidth(560);
    auto *col = new QVBoxLayout(content);
    auto *sub = plain(PurchaseBillTexts::subtitle(bill), content, QStringLiteral("color: @mutedText;"));
    sub->setObjectName(QStringLiteral("billSubtitle"));
    col->addWidget(sub);
    col->addWidget(DividerLine::create(content));
    // The note takes the place of the lines; the loop below then does not run and the grid stays
    // empty.
    if (lines.isEmpty()) {
        auto *none = plain(QStringLiteral("This bill has no items"), content, QStringLiteral("color: @mutedText;"));
        none->setObjectName(QStringLiteral("noItems"));
        col->addWidget(none);
    }
    auto *grid = new QGridLayout();
    // The figures take what they need and the name the rest, so a long name wraps the least.
    grid->setColumnStretch(0, 1);
    grid->setHorizontalSpacing(16);
    int r = 0;
    for (const QJsonObject &line : lines) {
        auto *nameBox = new QWidget(content);
        auto *nameCol = new QVBoxLayout(nameBox);
        nameCol->setContentsMargins(0, 0, 0, 0);
        nameCol->setSpacing(0);
        auto *name
            = plain(orDash(line.value(QStringLiteral("item_name"))), nameBox, QStringLiteral("font-weight: 700;"));
        name->setObjectName(QStringLiteral("lineName"));
        // A name or a maker as long as the master holds it wraps beside its figures.
        name->setWordWrap(true);
        nameCol->addWidget(name);
        auto *batch = plain(QStringLiteral("B:") + orDash(line.value(QStringLiteral("batch_number")))
                + QStringLiteral(" • ") + Json::textForm(line.value(QStringLiteral("manufacturer"))),
            nameBox, QStringLiteral("color: @mutedText; font-size: 11px;"));
        batch->setObjectName(QStringLiteral("lineBatch"));
        batch->setWordWrap(true);
        nameCol->addWidget(batch);
        grid->addWidget(nameBox, r, 0);
        // The cells and the object names below are matched by position, and column 0 belongs to
        // the name, hence c + 1. A line of 10 strips at 12.50 with 2 free gives "10+2", "₹12.50"
        // and "₹125".
        const QStringList cells { PurchaseBillTexts::lineQty(line),
            PurchaseBillTexts::money(PurchaseBillTexts::lineRate(line)),
            PurchaseBillTexts::money(PurchaseBillTexts::lineAmount(line)) };
        const char *names[] = { "lineQty", "lineRate", "lineAmount" };
        for (int c = 0; c < 3; ++c) {
            auto *cell = plain(cells[c], content, c == 2 ? QStringLiteral("font-weight: 700;") : QString());
            cell->setObjectName(QString::fromLatin1(names[c]));
            cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(cell, r, c + 1);
        }
        ++r;
    }
    col->addLayout(grid);
    col->addStretch(1);
    // The content was created without a parent; from here the scroll area owns it and deletes it.
    scroll->setWidget(content);
    layout->addWidget(scroll);

    // The buttons in a row of their own, in the order they read: a button
    // box would hand the Tab that leaves its last button back to its first.
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    // One filled action at most: editing the bill when it can be edited;
    // duplicating is the second choice and closing a plain one.
    setPlainCancel(close);
    // Closing by this button emits no handOver, so the editor is left as it is.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    auto *duplicate = new QPushButton(QStringLiteral("Duplicate"), this);
    duplicate->setObjectName(QStringLiteral("duplicateButton"));
    duplicate->setIcon(MaterialIcons::icon(MaterialIcons::Glyph::contentCopy, AppTheme::current().primary, 18));
    AppTheme::setHook(duplicate, "variant", QStringLiteral("outlined"));
    // The dialog closes before the signal goes out, so a receiver can show its own windows without
    // this modal one in the way. The members are still there for the emit even with
    // delete-on-close set, because Qt defers that deletion to the event loop.
    connect(duplicate, &QPushButton::clicked, this, [this] {
        accept();
        emit handOver(_bill, _lines, false);
    });
    buttons->addWidget(duplicate);
    QList<QWidget *> chain { scroll, close, duplicate };
    // Only a bill known by its invoice number can be replaced in place.
    if (!Json::textForm(bill.value(QStringLiteral("invoice_no"))).trimmed().isEmpty()) {
        auto *edit = new QPushButton(QStringLiteral("Edit in Purchase"), this);
        edit->setObjectName(QStringLiteral("editButton"));
        edit->setIcon(MaterialIcons::icon(MaterialIcons::Glyph::edit, AppTheme::current().onPrimary, 18));
        connect(edit, &QPushButton::clicked, this, [this] {
            // The check comes before accept(), so a refusal leaves the bill open with the message
            // over it. PurchaseEditor::prefillFromBill makes the same check again for its other
            // callers.
            if (!PurchaseFill::linesEditable(_lines)) {
                showError(this, PurchaseFill::notEditableMessage());
                return;
            }
            accept();
            emit handOver(_bill, _lines, true);
        });
        buttons->addWidget(edit);
        chain.append(edit);
    }
    layout->addLayout(buttons);
    // The chain is set last because it needs the edit button, which exists only for some bills.
    TabChain::set(chain);
}

PurchaseBillDialog::~PurchaseBillDialog() = default;
