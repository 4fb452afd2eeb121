/*
 * Fills a form from one batch, lets the clerk correct it and sends the change. A save has three
 * steps: _submit gathers the texts and buildStockEdit turns them into request fields or a refusal;
 * the batch is read again and its quantity compared with _loadedQty; on a match _send passes the
 * request to the sender, and the dialog accepts once that reports done. _saving covers the re-read
 * and _sender->isSending() the write, so together they bar a second submit. The chosen expiry
 * lives in _expiry; the button only displays it.
 */
#include "stock_edit_dialog.h"
#include "app_theme.h"

#include "batch_reread.h"
#include "busy_button.h"
#include "stock_dialog_parts.h"
#include "stock_edit_form.h"
#include "stock_rules.h"

#include "inventory_service.h"
#include "pack_units.h"

#include "clock.h"
#include "json_read.h"
#include "month_calendar.h"
#include "ok_cancel_buttons.h"
#include "platform.h"
#include "tab_chain.h"
#include "toast.h"
#include "write_sender.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// The accessible name is set on the input itself, since its visible caption is a separate widget
// that put() places above it.
QLineEdit *field(const QString &name, const QString &accessible, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAccessibleName(accessible);
    return e;
}

} // namespace

// Only the year of today matters: any day of 2025 gives 01/01/2024 to 01/01/2035. Both ends fall
// on 1 January, a date every year has, so the shift works on 29 February too.
std::pair<QDate, QDate> StockEditDialog::expiryRange(const QDate &today)
{
    return { QDate(today.year() - 1, 1, 1), QDate(today.year() + 10, 1, 1) };
}

StockEditDialog::StockEditDialog(const StockBatch &batch, QWidget *parent)
    : QDialog(parent)
    , _batch(batch)
    , _loadedQty(batch.currentQuantity())
    , _expiry(batch.expiryDate())
{
    using namespace StockDialogParts;
    setObjectName(QStringLiteral("stockEditDialog"));
    setWindowTitle(tr("Edit Stock Details"));

    auto *outer = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    // Its fields are the stops; the frame around them is none.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    content->setFixedWidth(560);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);

    // Next free grid row. put() fills two rows, the caption at r and the input at r + 1, so each
    // line of fields moves row on by 2, while the two hints take one row each.
    int row = 0;
    grid->addWidget(hint(tr("Updates this batch + its linked purchase record."), content), row++, 0, 1, 4);
    const auto put = [grid, content](int r, int column, int span, const QString &caption, QWidget *w) {
        grid->addWidget(StockDialogParts::caption(caption, content), r, column, 1, span);
        grid->addWidget(w, r + 1, column, 1, span);
    };
    _name = field(QStringLiteral("nameField"), tr("Medicine name"), content);
    put(row, 0, 4, tr("Medicine name *"), _name);
    row += 2;
    _batchNo = field(QStringLiteral("batchField"), tr("Batch number"), content);
    put(row, 0, 2, tr("Batch number"), _batchNo);
    _expiryBox = new QPushButton(content);
    _expiryBox->setObjectName(QStringLiteral("expiryBox"));
    _expiryBox->setProperty("variant", QStringLiteral("outlined"));
    // A push button in a QDialog is auto-default unless told otherwise, so Enter could open the
    // picker instead of saving.
    _expiryBox->setAutoDefault(false);
    put(row, 2, 2, tr("Expiry date"), _expiryBox);
    row += 2;

    _qty = field(QStringLiteral("qtyField"), tr("Qty (tabs)"), content);
    // At most nine digits, so the largest entry, 999999999, still fits an int. No sign or decimal
    // point can be typed; an empty field passes here and is refused in buildStockEdit.
    _qty->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), _qty));
    _qty->setInputMethodHints(Qt::ImhDigitsOnly);
    put(row, 0, 1, tr("Qty (tabs) *"), _qty);
    _units = field(QStringLiteral("unitsField"), tr("Tabs/Strip"), content);
    _units->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), _units));
    _units->setInputMethodHints(Qt::ImhDigitsOnly);
    put(row, 1, 1, tr("Tabs/Strip *"), _units);
    _rate = field(QStringLiteral("rateField"), tr("Rate/strip ₹"), content);
    // The hint only steers on-screen keyboards. Whether the text is an amount is decided in
    // buildStockEdit.
    _rate->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    put(row, 2, 1, tr("Rate/strip ₹"), _rate);
    _mrp = field(QStringLiteral("mrpField"), tr("MRP/strip ₹"), content);
    _mrp->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    put(row, 3, 1, tr("MRP/strip ₹"), _mrp);
    row += 2;
    _hint = label(QString(), QStringLiteral("unitsHint"), content);
    grid->addWidget(_hint, row++, 0, 1, 4);

    _gst = field(QStringLiteral("gstField"), tr("GST %"), content);
    _gst->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    put(row, 0, 1, tr("GST %"), _gst);
    _maker = field(QStringLiteral("makerField"), tr("Manufacturer"), content);
    put(row, 1, 2, tr("Manufacturer"), _maker);
    _category = field(QStringLiteral("categoryField"), tr("Category"), content);
    put(row, 3, 1, tr("Category"), _category);
    row += 2;
    _pack = field(QStringLiteral("packField"), tr("Pack size"), content);
    put(row, 0, 2, tr("Pack size"), _pack);
    _barcode = field(QStringLiteral("barcodeField"), tr("Barcode"), content);
    put(row, 2, 2, tr("Barcode"), _barcode);
    row += 2;
    // The empty last row takes the spare height, which keeps the fields together at the top.
    grid->setRowStretch(row, 1);

    _actions = StockDialogParts::addActionRow(this, outer, tr("Save"), QStringLiteral("saveButton"));
    _sender = StockDialogParts::addSender(
        this, _actions, { tr("the change"), tr("saved"), tr("the stock list"), tr("saving"), tr("Update failed") });

    _name->setText(batch.itemName());
    _batchNo->setText(batch.batchNumber().value_or(QString()));
    _qty->setText(QString::number(batch.currentQuantity()));
    // A stored 0 shows as an empty field, and an empty amount is left out of the request, so an
    // untouched zero price is not sent back.
    _rate->setText(amountFieldText(batch.value(QStringLiteral("purchase_rate"))));
    _mrp->setText(amountFieldText(batch.value(QStringLiteral("sales_price"))));
    _gst->setText(amountFieldText(batch.value(QStringLiteral("gst_percent"))));
    _maker->setText(batch.manufacturer());
    _category->setText(batch.category());
    _pack->setText(batch.packSize());
    _units->setText(QString::number(batch.unitsPerPack()));
    _barcode->setText(batch.barcode());
    _expiryBox->setText(_expiry ? _expiry->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("—"));
    _expiryBox->setAccessibleName(tr("Expiry date %1").arg(_expiryBox->text()));
    // Called by hand because the fields were filled before their signals are connected below.
    _refreshHint();

    connect(_qty, &QLineEdit::textChanged, this, &StockEditDialog::_refreshHint);
    connect(_units, &QLineEdit::textChanged, this, &StockEditDialog::_refreshHint);
    connect(_expiryBox, &QPushButton::clicked, this, &StockEditDialog::_pickExpiry);
    // The expiry button is not among the submitting fields, as its click opens the picker; the tab
    // order below does include it.
    StockDialogParts::submitOn(_actions,
        { _name, _batchNo, _qty, _units, _rate, _mrp, _gst, _maker, _category, _pack, _barcode }, this,
        [this] { _submit(); });

    TabChain::set({ _name, _batchNo, _expiryBox, _qty, _units, _rate, _mrp, _gst, _maker, _category, _pack, _barcode,
        _actions.cancel, _actions.action });
    resize(620, 520);
    _name->setFocus();
}

StockEditDialog::~StockEditDialog() = default;

// Display only, and run on half-typed text: an empty quantity counts as 0 and an empty strip size
// as 1. With 25 and 10 the hint is formatStockLong(25, 10); with a strip size of 0 or 1 it is the
// sold-whole text.
void StockEditDialog::_refreshHint()
{
    const int q = Json::parseIntText(_qty->text().trimmed()).value_or(0);
    const int u = Json::parseIntText(_units->text().trimmed()).value_or(1);
    if (u <= 1) {
        _hint->setText(tr("N = 1: quantity is pieces/bottles (sold whole)."));
        AppTheme::setTone(_hint, "muted");
    } else {
        _hint->setText(formatStockLong(q, u));
        AppTheme::setTone(_hint, "primary");
    }
}

// Returns while the picker is still open. The choice arrives through accepted, and a cancelled
// picker leaves _expiry as it was. The picker deletes itself once closed, but Qt defers that to
// the event loop, so the calendar can still be read in the handler.
void StockEditDialog::_pickExpiry()
{
    const QDate today = Platform::clock().now().date();
    const auto [first, last] = expiryRange(today);
    auto *picker = new QDialog(this);
    picker->setObjectName(QStringLiteral("expiryPicker"));
    picker->setWindowTitle(tr("Select expiry date"));
    picker->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(picker);
    layout->addWidget(StockDialogParts::label(tr("Select expiry date"), QStringLiteral("pickerHelp"), picker));
    auto *calendar = new MonthCalendar(picker);
    calendar->setObjectName(QStringLiteral("expiryCalendar"));
    calendar->setRange(first, last);
    calendar->setToday(today);
    // Without an expiry the calendar starts 365 days ahead. A stored date outside the range is
    // moved to the nearer end: in 2025, 31/12/2022 opens at 01/01/2024. _expiry itself changes
    // only when the picker is accepted.
    calendar->setSelectedDate(std::clamp(_expiry.value_or(today.addDays(365)), first, last));
    calendar->setMinimumWidth(MonthCalendar::pickerWidth);
    layout->addWidget(calendar);
    layout->addWidget(okCancelButtons(picker));
    // A click on a day picks it, as in every date picker; Enter takes the OK button.
    connect(calendar, &MonthCalendar::dayClicked, picker, &QDialog::accept);
    connect(picker, &QDialog::accepted, this, [this, calendar] {
        _expiry = calendar->selectedDate();
        _expiryBox->setText(_expiry->toString(QStringLiteral("dd/MM/yyyy")));
        _expiryBox->setAccessibleName(tr("Expiry date %1").arg(_expiryBox->text()));
    });
    picker->open();
    if (QToolButton *day = calendar->selectedButton())
        day->setFocus();
}

// The texts go over as typed; buildStockEdit does the trimming and checking, and a refusal ends
// here before anything is read or sent.
void StockEditDialog::_submit()
{
    if (_saving || _sender->isSending())
        return;
    StockEditInput in;
    in.stockId = _batch.stockId();
    in.name = _name->text();
    in.batch = _batchNo->text();
    in.quantity = _qty->text();
    in.unitsPerPack = _units->text();
    in.rate = _rate->text();
    in.mrp = _mrp->text();
    in.gst = _gst->text();
    in.manufacturer = _maker->text();
    in.category = _category->text();
    in.pack = _pack->text();
    in.barcode = _barcode->text();
    in.expiry = _expiry;
    const StockEditOutcome outcome = buildStockEdit(in);
    if (!outcome.error.isEmpty()) {
        showError(this, outcome.error);
        return;
    }
    _setSaving(true);
    // The request is fixed at this point. The callback holds its own copy, so typing during the
    // re-read does not alter what is sent.
    const OrderedJson fields = outcome.fields;
    rereadBatch(_batch).then(
        this,
        [this, fields](const StockBatch &fresh) {
            // The field holds a total, not a change, so saving over a moved quantity would undo
            // the movement. If the dialog opened at 100 and 90 is read now, an untouched "100"
            // becomes "90", while a typed "120" stays for the clerk to judge.
            const int now = fresh.currentQuantity();
            if (now != _loadedQty) {
                showError(this, quantityChangedMessage(_loadedQty, now));
                if (_qty->text().trimmed() == QString::number(_loadedQty))
                    _qty->setText(QString::number(now));
                // Must follow the comparison above, which needs the old figure. From now on 90 is
                // the expected quantity, so another Save can go through unless the stock moves
                // again.
                _loadedQty = now;
                _setSaving(false);
                return;
            }
            _send(fields);
        },
        [this](const ApiException &e) {
            showError(this, e.message.isEmpty() ? tr("Update failed") : e.message);
            _setSaving(false);
        });
}

void StockEditDialog::_send(const OrderedJson &fields)
{
    // The re-read is over; from here the sender holds the buttons and the dialog.
    _setSaving(false);
    // The lambda copies fields because the reference belongs to the caller's callback. The plain
    // Done of updateStock is mapped to a JSON answer, the type the sender's callbacks take.
    _sender->send(fields.toJson(),
        [fields] {
            return InventoryService().updateStock(fields).map([](const Done &) { return WriteSender::doneAnswer(); });
        },
        { .doneText = [](const QJsonObject &) { return tr("Stock updated"); },
            .done = [this](const QJsonObject &) { accept(); } });
}

// Keeps the flag and the buttons in step. Each way out of the re-read must pass here with false,
// or _submit would go on returning at its first check.
void StockEditDialog::_setSaving(bool saving)
{
    _saving = saving;
    StockDialogParts::setSending(_actions, saving);
}

Future<bool> showStockEditDialog(QWidget *parent, const StockBatch &batch)
{
    return StockDialogParts::openModal(new StockEditDialog(batch, parent));
}
