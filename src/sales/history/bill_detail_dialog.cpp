/*
 * Shows one bill with its customer, items and sums, and offers to print or cancel it. The
 * constructor builds everything once from the invoice and items it is given, and the print buttons
 * use the same data later. Cancelling is only requested through a signal; whoever handles it
 * reports progress back through setCancelling(). The displayed content is not rebuilt afterwards,
 * so a changed bill needs a new dialog.
 */
#include "bill_detail_dialog.h"

#include "app_theme.h"
#include "clean_text.h"

#include "bill_invoice_output.h"
#include "sale_history_format.h"

#include "divider_line.h"
#include "material_icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace
{

// Shared by the content and the scroll area around it, which have to agree because sideways
// scrolling is switched off.
constexpr int kContentWidth = 460;

QLabel *plainLabel(const QString &text, QWidget *parent, const QString &objectName = QString())
{
    auto *label = new QLabel(text, parent);
    // Customer and item names are free text. By default a QLabel guesses the format and could
    // render a name that looks like markup.
    label->setTextFormat(Qt::PlainText);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

} // namespace

BillDetailDialog::BillDetailDialog(
    const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items, bool cancellable, QWidget *parent)
    : QDialog(parent)
    , _invoice(invoice)
    , _items(items)
{
    setObjectName(QStringLiteral("billDetailDialog"));
    setWindowTitle(invoice.invoiceNo);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 12);
    layout->setSpacing(12);

    QString titleText = invoice.invoiceNo;
    if (invoice.isCancelled())
        titleText += QStringLiteral(" (CANCELLED)");
    auto *title = plainLabel(titleText, this, QStringLiteral("billTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // _buildContent() reads _invoice and _items, which the initialiser list has already set. The
    // scroll area takes ownership of the widget, which is why it is created without a parent.
    scroll->setWidget(_buildContent());
    // Room for the vertical bar is added on top of the content. With a bar 15 pixels wide the
    // minimum is 475, and a long bill does not lose its amounts behind the bar.
    scroll->setMinimumWidth(kContentWidth + scroll->verticalScrollBar()->sizeHint().width());
    layout->addWidget(scroll, 1);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    // The caller decides whether the bill may be cancelled. Without that permission the button is
    // not created at all, so code that uses _cancelButton has to test it first.
    if (cancellable) {
        _cancelButton = new QPushButton(QStringLiteral("Cancel bill"), this);
        _cancelButton->setObjectName(QStringLiteral("cancelBillButton"));
        _cancelButton->setProperty("variant", QStringLiteral("dangerText"));
        _cancelButton->setAutoDefault(false);
        connect(_cancelButton, &QPushButton::clicked, this, [this] {
            // The click leaves the dialog open and changes nothing on the bill. The flag keeps a
            // second request from going out while the first is still running.
            if (!_cancelling)
                emit cancelRequested();
        });
        actions->addWidget(_cancelButton);
    }
    actions->addStretch(1);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setProperty("variant", QStringLiteral("text"));
    // Auto-default is off for all the buttons in this dialog, so none becomes the default by
    // getting the focus, and Enter does not start a print or a cancellation that way.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(close);
    // The form not chosen for the counter, for the customer who asks for it.
    const BillPrintout chosen = currentBillPrintout();
    auto *other = new QPushButton(otherBillPrintoutText(chosen), this);
    other->setObjectName(QStringLiteral("printOtherFormButton"));
    other->setProperty("variant", QStringLiteral("outlined"));
    other->setAutoDefault(false);
    connect(other, &QPushButton::clicked, this,
        [this, chosen] { printBillAs(this, _invoice, _items, otherBillPrintout(chosen)); });
    actions->addWidget(other);
    auto *print = new QPushButton(
        MaterialIcons::icon(MaterialIcons::Glyph::print, Qt::white, 18), QStringLiteral("Print"), this);
    print->setObjectName(QStringLiteral("printBillButton"));
    print->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, [this] { printBillInvoice(this, _invoice, _items); });
    actions->addWidget(print);
    layout->addLayout(actions);
}

BillDetailDialog::~BillDetailDialog() = default;

QWidget *BillDetailDialog::_buildContent()
{
    using namespace SaleHistoryFormat;
    auto *content = new QWidget;
    content->setFixedWidth(kContentWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    QString who = CleanText::shown(_invoice.customerName);
    // The phone is left out together with its bullet when empty, so the line reads "Asha • 0171 •
    // CASH" or "Asha • CASH".
    if (!_invoice.customerPhone.isEmpty())
        who += QStringLiteral(" \u2022 ") + _invoice.customerPhone;
    who += QStringLiteral(" \u2022 ") + _invoice.paymentMethod.toUpper();
    auto *customer = plainLabel(who, content, QStringLiteral("billCustomerLine"));
    customer->setProperty("tone", "muted");
    customer->setWordWrap(true);
    column->addWidget(customer);
    column->addWidget(DividerLine::create(content));

    auto *itemsBox = new QWidget(content);
    itemsBox->setObjectName(QStringLiteral("billItems"));
    auto *itemRows = new QVBoxLayout(itemsBox);
    itemRows->setContentsMargins(0, 0, 0, 0);
    itemRows->setSpacing(4);
    for (const SaleInvoiceItem &item : _items) {
        auto *row = new QHBoxLayout;
        auto *name
            = plainLabel(CleanText::shown(item.itemName) + QStringLiteral(" \u00D7 ") + QString::number(item.qtyTabs),
                itemsBox, QStringLiteral("billItemName"));
        QFont semi = name->font();
        semi.setWeight(QFont::DemiBold);
        name->setFont(semi);
        name->setWordWrap(true);
        auto *amount = plainLabel(rupees2(item.lineTotal), itemsBox, QStringLiteral("billItemAmount"));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The stretch gives the name all the spare width, so a long name wraps while the amounts
        // stay in line at the right edge.
        row->addWidget(name, 1);
        row->addWidget(amount);
        itemRows->addLayout(row);
    }
    column->addWidget(itemsBox);
    column->addWidget(DividerLine::create(content));

    // Adds one line of the sums to the column, so the order of the calls below is the order on
    // screen. Only the value label gets the object name; the caption stays unnamed.
    auto addAmount = [&](const QString &label, const QString &value, const QString &name, bool emphasised) {
        auto *row = new QHBoxLayout;
        auto *l = plainLabel(label, content);
        auto *v = plainLabel(value, content, name);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (emphasised) {
            for (QLabel *x : { l, v }) {
                QFont f = x->font();
                f.setBold(true);
                x->setFont(f);
                AppTheme::setSheet(x, QStringLiteral("color: @primary;"));
            }
        }
        row->addWidget(l, 1);
        row->addWidget(v);
        column->addLayout(row);
    };
    addAmount(QStringLiteral("Subtotal"), rupees2(_invoice.subtotal), QStringLiteral("billSubtotal"), false);
    addAmount(QStringLiteral("GST"), rupees2(_invoice.gstAmount), QStringLiteral("billGst"), false);
    // A bill without a discount gets no line for it. The minus sign is added in front of the
    // formatted amount because the discount is held as a positive number.
    if (_invoice.discount > 0)
        addAmount(QStringLiteral("Discount"), u'-' + rupees2(_invoice.discount), QStringLiteral("billDiscount"), false);
    addAmount(QStringLiteral("Grand Total"), rupees2(_invoice.grandTotal), QStringLiteral("billGrandTotal"), true);

    auto *paid = plainLabel(QStringLiteral("Paid ") + rupees2(_invoice.paidAmount) + QStringLiteral(" \u2022 Due ")
            + rupees2(_invoice.dueAmount),
        content, QStringLiteral("billPaidLine"));
    QFont small = paid->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    paid->setFont(small);
    paid->setProperty("tone", "muted");
    column->addWidget(paid);
    // Takes up the spare height when the dialog is taller than the bill, which keeps the lines
    // together at the top.
    column->addStretch(1);
    return content;
}

// Call it with true when the cancellation starts and with false if it fails, otherwise the button
// stays disabled and no further request can be made. It is harmless for a bill that has no cancel
// button, where only the flag changes.
void BillDetailDialog::setCancelling(bool cancelling)
{
    _cancelling = cancelling;
    if (_cancelButton)
        _cancelButton->setEnabled(!cancelling);
}
