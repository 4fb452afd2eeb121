/*
 * Edits one medicine line of a purchase, with the PurchaseRow as the single source of what is
 * shown. Typing goes through textEdited handlers into the row's setters, then _changedAndRedraw
 * tells the owner and _refresh copies the row back into the widgets. Changes made to the row by
 * other code reach _refresh through its changed signal. Those copies use setText and
 * setCurrentIndex, which do not fire the typing signals, so nothing loops. Enter is wired
 * separately from Tab and leads through the fields into the tax section, ending with finished.
 */
#include "medicine_row_editor.h"

#include "clean_text.h"
#include "formats.h"

#include "medicine_name_field.h"

#include "app_theme.h"
#include "busy_spinner.h"
#include "captioned_field.h"
#include "date_pick_dialog.h"
#include "json_read.h"
#include "material_icons.h"
#include "pack_units.h"
#include "purchase_fill.h"
#include "purchase_math.h"
#include "purchase_row.h"
#include "tab_chain.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{

// The slabs offered at the start; _refresh appends another entry when a row carries a value not
// listed here.
const double kGstSlabs[] = { 0, 5, 12, 18, 28 };

// Drops the decimal from whole numbers: 5 gives "5", 2.5 gives "2.5". Further decimals are rounded
// for display only, so 12.34 shows as "12.3" while the row keeps its value.
QString oneDecimal(double v)
{
    return v == std::floor(v) ? QString::number(v, 'f', 0) : QString::number(v, 'f', 1);
}

// Zero reads "No GST"; other slabs keep one decimal, so 12 gives "12.0%", the same form _refresh
// uses for a slab it adds.
QString gstLabel(double v)
{
    return v == 0 ? QStringLiteral("No GST") : QString::number(v, 'f', 1) + QStringLiteral("%");
}

/// Sets a field's text only when it differs, so the cursor stays put while typing.
void follow(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

} // namespace

MedicineRowEditor::MedicineRowEditor(PurchaseRow *row, BarcodeLookup lookup, QWidget *parent)
    : QFrame(parent)
    , _row(row)
    , _lookup(std::move(lookup))
{
    setObjectName(QStringLiteral("medicineRowEditor"));
    setProperty("card", true);
    // _build has to come first: _refresh writes to the widgets it creates. The closing _refresh
    // fills them from a row that may already hold values.
    _build();
    connect(_row, &PurchaseRow::changed, this, &MedicineRowEditor::_refresh);
    _refresh();
}

MedicineRowEditor::~MedicineRowEditor() = default;

// Makes a field whose events pass through eventFilter, which is how focusing it is reported to the
// owner. The caption is a separate widget, so the label is also set as the accessible name. The
// numeric flag is only a hint for on-screen keyboards and rejects no characters; the parsing in
// the handlers deals with those.
QLineEdit *MedicineRowEditor::_field(const QString &name, const QString &label, const QString &hint, bool numeric)
{
    auto *f = new QLineEdit(this);
    f->setObjectName(name);
    f->setAccessibleName(label);
    f->setPlaceholderText(hint);
    if (numeric)
        f->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    f->installEventFilter(this);
    return f;
}

void MedicineRowEditor::_build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(6);

    auto *header = new QHBoxLayout();
    _badge = new QLabel(this);
    _badge->setObjectName(QStringLiteral("rowNumber"));
    _badge->setAlignment(Qt::AlignCenter);
    _badge->setFixedSize(22, 22);
    AppTheme::setSheet(_badge,
        QStringLiteral("QLabel { background: @primaryTint; color: @primary; border-radius: 11px; font-size: 11px; "
                       "font-weight: 700; }"));
    header->addWidget(_badge);
    auto *title = new QLabel(QStringLiteral("Medicine"), this);
    title->setProperty("heading", "group");
    header->addWidget(title);
    header->addStretch(1);
    auto *remove = MaterialIcons::iconButton(MaterialIcons::Glyph::deleteOutline, AppTheme::current().error,
        QStringLiteral("Remove row"), QStringLiteral("removeRowButton"), this);
    connect(remove, &QToolButton::clicked, this, &MedicineRowEditor::removeRequested);
    header->addWidget(remove);
    layout->addLayout(header);

    // First row: name (3) and barcode (2).
    auto *first = new QHBoxLayout();
    _nameField = new MedicineNameField(this);
    _name = _nameField->lineEdit();
    // The name field already filters its own line edit and list. Qt runs the filter installed last
    // first, so this editor sees each event before it and must let Down and Escape through for the
    // suggestions to work.
    _name->installEventFilter(this);
    _nameField->suggestionList()->installEventFilter(this);
    connect(_nameField, &MedicineNameField::edited, this, [this](const QString &name) {
        _row->setNameText(name);
        emit changed();
    });
    connect(_nameField, &MedicineNameField::picked, this, &MedicineRowEditor::_pick);
    first->addWidget(_nameField, 3);

    auto *barcodeLine = new QHBoxLayout();
    _barcode = _field(
        QStringLiteral("barcodeField"), QStringLiteral("Barcode / Scan"), QStringLiteral("Scan + Enter"), false);
    barcodeLine->addWidget(_barcode, 1);
    _lookupSpinner = new BusySpinner(this);
    _lookupSpinner->setObjectName(QStringLiteral("lookupSpinner"));
    _lookupSpinner->setDiameter(14, 2);
    _lookupSpinner->hide();
    barcodeLine->addWidget(_lookupSpinner);
    _lookupButton = MaterialIcons::iconButton(MaterialIcons::Glyph::search, AppTheme::current().primary,
        QStringLiteral("Lookup barcode"), QStringLiteral("lookupButton"), this);
    connect(_lookupButton, &QToolButton::clicked, this, &MedicineRowEditor::_submitBarcode);
    barcodeLine->addWidget(_lookupButton);
    auto *barcodeBox = new CaptionedField(QStringLiteral("Barcode / Scan"), barcodeLine, this);
    barcodeBox->column()->addStretch(1);
    first->addWidget(barcodeBox, 2);
    first->setAlignment(barcodeBox, Qt::AlignTop);
    first->setAlignment(_nameField, Qt::AlignTop);
    layout->addLayout(first);

    // Second row: company, batch, expiry, pack.
    auto *second = new QHBoxLayout();
    _company = _field(QStringLiteral("companyField"), QStringLiteral("Company"), QString(), false);
    _batch = _field(QStringLiteral("batchField"), QStringLiteral("Batch No."), QString(), false);
    _expiry = _field(
        QStringLiteral("expiryField"), QStringLiteral("Expiry (MM/YYYY)"), QStringLiteral("e.g. 07/2028"), true);
    _expiry->setClearButtonEnabled(true);
    _pack = _field(QStringLiteral("packField"), QStringLiteral("Pack/Strip Size"), QStringLiteral("e.g. 10x10"), false);
    second->addWidget(new CaptionedField(QStringLiteral("Company"), _company, this), 1);
    second->addWidget(new CaptionedField(QStringLiteral("Batch No."), _batch, this), 1);
    auto *expiryLine = new QHBoxLayout();
    expiryLine->addWidget(_expiry, 1);
    _calendar = MaterialIcons::iconButton(MaterialIcons::Glyph::calendarToday, AppTheme::current().mutedText,
        QStringLiteral("Pick expiry date"), QStringLiteral("expiryCalendar"), this);
    connect(_calendar, &QToolButton::clicked, this, &MedicineRowEditor::_pickExpiry);
    expiryLine->addWidget(_calendar);
    auto *expiryBox = new CaptionedField(QStringLiteral("Expiry (MM/YYYY)"), expiryLine, this);
    _expiryError = new QLabel(expiryBox);
    _expiryError->setObjectName(QStringLiteral("expiryError"));
    _expiryError->setTextFormat(Qt::PlainText);
    AppTheme::setSheet(_expiryError, QStringLiteral("color: @error; font-size: 11px;"));
    _expiryError->hide();
    expiryBox->column()->addWidget(_expiryError);
    second->addWidget(expiryBox, 1);
    second->addWidget(new CaptionedField(QStringLiteral("Pack/Strip Size"), _pack, this), 1);
    // Top alignment keeps the four boxes level when the expiry error appears and makes its box
    // taller than the others.
    for (int i = 0; i < second->count(); ++i)
        second->setAlignment(second->itemAt(i)->widget(), Qt::AlignTop);
    layout->addLayout(second);

    // Third row: rate, MRP, strips, tabs per strip and the amount.
    auto *third = new QHBoxLayout();
    _rate = _field(QStringLiteral("rateField"), QStringLiteral("Rate/strip ₹"), QString(), true);
    _mrp = _field(QStringLiteral("mrpField"), QStringLiteral("MRP/strip ₹"), QString(), true);
    _qty = _field(QStringLiteral("qtyField"), QStringLiteral("Qty strips"), QString(), true);
    _units = _field(QStringLiteral("unitsField"), QStringLiteral("Tabs/Strip"), QStringLiteral("15? 1=bottle"), true);
    third->addWidget(new CaptionedField(QStringLiteral("Rate/strip ₹"), _rate, this), 1);
    third->addWidget(new CaptionedField(QStringLiteral("MRP/strip ₹"), _mrp, this), 1);
    third->addWidget(new CaptionedField(QStringLiteral("Qty strips *"), _qty, this), 1);
    third->addWidget(new CaptionedField(QStringLiteral("Tabs/Strip"), _units, this), 1);
    auto *amountBox = new QFrame(this);
    AppTheme::setSheet(amountBox, QStringLiteral("QFrame { background: @primaryTint; border-radius: 6px; }"));
    auto *amountCol = new QVBoxLayout(amountBox);
    amountCol->setContentsMargins(8, 2, 8, 2);
    amountCol->setSpacing(0);
    auto *amountCaption = new QLabel(QStringLiteral("Amount"), amountBox);
    amountCaption->setProperty("tone", "caption");
    amountCol->addWidget(amountCaption);
    _amount = new QLabel(amountBox);
    _amount->setObjectName(QStringLiteral("amountLabel"));
    _amount->setTextFormat(Qt::PlainText);
    AppTheme::setSheet(_amount, QStringLiteral("color: @primary; font-weight: 700; font-size: 14px;"));
    amountCol->addWidget(_amount);
    third->addWidget(amountBox, 1);
    layout->addLayout(third);

    _perTab = new QLabel(this);
    _perTab->setObjectName(QStringLiteral("perTabLine"));
    _perTab->setTextFormat(Qt::PlainText);
    layout->addWidget(_perTab);

    _taxToggle = new QToolButton(this);
    _taxToggle->setObjectName(QStringLiteral("taxSummary"));
    _taxToggle->setCheckable(true);
    _taxToggle->setAutoRaise(true);
    _taxToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    _taxToggle->setArrowType(Qt::RightArrow);
    connect(_taxToggle, &QToolButton::toggled, this, &MedicineRowEditor::_setTaxOpen);
    layout->addWidget(_taxToggle, 0, Qt::AlignLeft);

    _taxSection = new QWidget(this);
    _taxSection->setObjectName(QStringLiteral("taxSection"));
    auto *tax = new QHBoxLayout(_taxSection);
    tax->setContentsMargins(0, 0, 0, 0);
    _gst = new QComboBox(_taxSection);
    _gst->setObjectName(QStringLiteral("gstChoice"));
    _gst->setAccessibleName(QStringLiteral("GST %"));
    for (double slab : kGstSlabs)
        _gst->addItem(gstLabel(slab), slab);
    _gst->installEventFilter(this);
    // activated fires for the clerk's choice only, so the setCurrentIndex in _refresh does not
    // write back into the row.
    connect(_gst, &QComboBox::activated, this, [this](int index) {
        _row->setGstPercent(_gst->itemData(index).toDouble());
        _changedAndRedraw();
    });
    _free = _field(QStringLiteral("freeQtyField"), QStringLiteral("Free Qty"), QStringLiteral("e.g. 1"), true);
    _scheme = _field(QStringLiteral("schemeField"), QStringLiteral("Scheme"), QStringLiteral("e.g. 10+1"), false);
    _discount = _field(QStringLiteral("discountField"), QStringLiteral("Discount %"), QStringLiteral("e.g. 5"), true);
    tax->addWidget(new CaptionedField(QStringLiteral("GST %"), _gst, _taxSection), 1);
    tax->addWidget(new CaptionedField(QStringLiteral("Free Qty"), _free, _taxSection), 1);
    tax->addWidget(new CaptionedField(QStringLiteral("Scheme"), _scheme, _taxSection), 1);
    tax->addWidget(new CaptionedField(QStringLiteral("Discount %"), _discount, _taxSection), 1);
    _taxSection->hide();
    layout->addWidget(_taxSection);

    // Typing writes into the row; writes from code arrive through the row's
    // change signal and never count as typing.
    connect(_barcode, &QLineEdit::textEdited, this, [this](const QString &t) { _row->setBarcodeText(t); });
    connect(_barcode, &QLineEdit::returnPressed, this, &MedicineRowEditor::_submitBarcode);
    // Connects a text field to a row setter with capitalised words. The field is rewritten only
    // when the capitals differ, and the cursor is restored because setText sends it to the end.
    const auto capitalised = [this](QLineEdit *f, void (PurchaseRow::*setter)(const QString &)) {
        connect(f, &QLineEdit::textEdited, this, [this, f, setter](const QString &t) {
            const QString c = capitaliseWords(t);
            if (c != t) {
                const int pos = f->cursorPosition();
                f->setText(c);
                f->setCursorPosition(pos);
            }
            (_row->*setter)(c);
            // The pack is left out because _onPackEdited redraws after it has also settled the
            // units; redrawing here would announce a half-updated line.
            if (f != _pack)
                _changedAndRedraw();
        });
    };
    capitalised(_company, &PurchaseRow::setCompanyText);
    capitalised(_batch, &PurchaseRow::setBatchText);
    capitalised(_pack, &PurchaseRow::setPackText);
    // Connected after the setter above on purpose: Qt calls slots in connection order, and
    // _onPackEdited reads the new pack text from the row, not from its argument.
    connect(_pack, &QLineEdit::textEdited, this, &MedicineRowEditor::_onPackEdited);
    const auto plain = [this](QLineEdit *f, void (PurchaseRow::*setter)(const QString &)) {
        connect(f, &QLineEdit::textEdited, this, [this, setter](const QString &t) {
            (_row->*setter)(t);
            _changedAndRedraw();
        });
    };
    plain(_rate, &PurchaseRow::setRateText);
    plain(_mrp, &PurchaseRow::setMrpText);
    plain(_qty, &PurchaseRow::setQtyText);
    plain(_units, &PurchaseRow::setUnitsText);
    // Once the clerk types a units value it is theirs, and later pack edits stop replacing it
    // unless it is blank or "1".
    connect(_units, &QLineEdit::textEdited, this, [this] { _autoUnits = false; });
    // The field that sends an edit is being typed in, focused or not.
    for (QLineEdit *f : { _expiry, _free, _scheme, _discount })
        connect(f, &QLineEdit::textEdited, this, [this, f] { _typing = f; });
    connect(_expiry, &QLineEdit::textEdited, this, &MedicineRowEditor::_onExpiryEdited);
    // Text that does not parse, and negative numbers, count as 0 free strips.
    connect(_free, &QLineEdit::textEdited, this, [this](const QString &t) {
        _row->setFreeQty(std::max(0, Json::parseIntText(t.trimmed()).value_or(0)));
        _changedAndRedraw();
    });
    connect(_scheme, &QLineEdit::textEdited, this, [this](const QString &t) {
        _row->setScheme(t.trimmed());
        // A scheme read as 10 and 1 sets 1 free strip, and sets the quantity to 10 only if it is
        // still blank, unreadable or at most 1; a typed quantity of 20 stays 20. Text that does
        // not parse as a scheme is still stored, but changes neither number.
        if (const auto scheme = parseScheme(t)) {
            _row->setFreeQty(std::max(0, scheme->second));
            if (Json::parseIntText(_row->qtyText().trimmed()).value_or(0) <= 1 && scheme->first > 0)
                _row->setQtyText(QString::number(scheme->first));
        }
        _changedAndRedraw();
    });
    connect(_discount, &QLineEdit::textEdited, this, [this](const QString &t) {
        // own number rule: a discount in percent
        const double v = Json::parseDoubleText(t.trimmed()).value_or(0);
        // Blank or unreadable text becomes 0 and a negative number is raised to 0, so typing
        // cannot store a discount below zero.
        _row->setDiscountPercent(std::max(0.0, v));
        _changedAndRedraw();
    });

    // This loop must stay after the handlers above. Slots run in connection order, so an edit
    // marks the field in _typing, is handled and redrawn, and is then unmarked. Clearing any
    // earlier would let _refresh rewrite an unfocused field in the middle of its own edit.
    for (QLineEdit *f : { _expiry, _free, _scheme, _discount })
        connect(f, &QLineEdit::textEdited, this, [this] { _typing = nullptr; });

    // Enter walks every field in screen order, the tax section's too (it
    // opens on the way, so no line leaves at a GST nobody chose); past the
    // last field the line is finished.
    const QList<QLineEdit *> order { _name, _company, _batch, _expiry, _pack, _rate, _mrp, _qty, _units };
    for (qsizetype i = 0; i < order.size(); ++i) {
        QLineEdit *from = order[i];
        // The last field, units, gets no target; a null one means going on into the tax section.
        QWidget *to = i + 1 < order.size() ? order[i + 1] : nullptr;
        if (from == _name)
            to = _barcode;
        connect(from, &QLineEdit::returnPressed, this, [this, to] {
            if (to)
                to->setFocus(Qt::TabFocusReason);
            else
                _enterTaxSection();
        });
    }
    connect(_free, &QLineEdit::returnPressed, this, [this] { _scheme->setFocus(Qt::TabFocusReason); });
    connect(_scheme, &QLineEdit::returnPressed, this, [this] { _discount->setFocus(Qt::TabFocusReason); });
    connect(_discount, &QLineEdit::returnPressed, this, &MedicineRowEditor::finished);
    // The second slot on the barcode's Enter: _submitBarcode runs first, then focus moves to the
    // company without waiting for the lookup to answer.
    connect(_barcode, &QLineEdit::returnPressed, this, [this] { _company->setFocus(Qt::TabFocusReason); });
    // Tab order differs from Enter order in that it stops at the tax toggle. Qt skips hidden
    // widgets when tabbing, so with the section closed its four fields are passed over.
    TabChain::set({ _name, _barcode, _company, _batch, _expiry, _pack, _rate, _mrp, _qty, _units, _taxToggle, _gst,
        _free, _scheme, _discount });
}

// Takes a zero-based position and shows it counted from one: index 0 gives badge "1".
void MedicineRowEditor::setIndex(int index)
{
    _badge->setText(QString::number(index + 1));
}

void MedicineRowEditor::focusName()
{
    _name->setFocus(Qt::OtherFocusReason);
}

// Ends most edits, after the row has been written, so listeners to changed read the new values. If
// a setter has already caused a _refresh through the row's signal, the second one does no harm, as
// follow() leaves equal text alone.
void MedicineRowEditor::_changedAndRedraw()
{
    emit changed();
    _refresh();
}

// Copies the row into the widgets and never the other way. Fields stored as text follow the row
// always; expiry, free quantity, scheme and discount are stored parsed or trimmed, so they are
// skipped while being typed in.
void MedicineRowEditor::_refresh()
{
    if (!_row)
        return;
    const PurchaseRow &r = *_row;
    follow(_name, r.nameText());
    follow(_barcode, r.barcodeText());
    follow(_company, r.companyText());
    follow(_batch, r.batchText());
    follow(_pack, r.packText());
    follow(_rate, r.rateText());
    follow(_mrp, r.mrpText());
    follow(_qty, r.qtyText());
    follow(_units, r.unitsText());
    // A field being typed in keeps its own text; the others show the row.
    const auto typing = [this](QLineEdit *f) { return f->hasFocus() || f == _typing; };
    if (!typing(_expiry))
        follow(_expiry, fmtExp(r.expiryDate()));
    if (!typing(_free))
        follow(_free, r.freeQty() >= 1 ? QString::number(r.freeQty()) : QString());
    if (!typing(_scheme))
        follow(_scheme, r.scheme());
    // Shows why typing is exempt: "0.5" begins with "0", which stores 0, and redrawing at that
    // point would blank the field before the clerk reached the point.
    if (!typing(_discount))
        follow(_discount, r.discountPercent() > 0 ? oneDecimal(r.discountPercent()) : QString());
    // Looks the slab up by its stored number, not its label. A row at 3 is not found among the
    // first five, so "3.0%" is added at index 5 and selected; it then stays in the list for later
    // choices.
    int gstIndex = _gst->findData(r.gstPercent());
    if (gstIndex < 0) {
        // A stored bill may carry a slab outside the five; show it as it is.
        _gst->addItem(QString::number(r.gstPercent(), 'f', 1) + QStringLiteral("%"), r.gstPercent());
        gstIndex = _gst->count() - 1;
    }
    _gst->setCurrentIndex(gstIndex);

    // The error lives in the editor, not the row, because the row holds only a date or none and
    // cannot record unreadable text.
    _expiryError->setVisible(_expError.has_value());
    _expiryError->setText(_expError.value_or(QString()));
    _amount->setText(fmtAmount(r.amount()));
    _perTab->setText(perTabLine(r));
    AppTheme::setSheet(_perTab,
        r.unitsPerPack() < 2 ? QStringLiteral("color: @mutedText; font-size: 11px;")
                             : QStringLiteral("color: @primary; font-size: 11px;"));
    _taxToggle->setText(taxSummary(r));
    AppTheme::setSheet(_taxToggle,
        hasExtras(r) ? QStringLiteral("QToolButton { color: @primary; font-weight: 600; }")
                     : QStringLiteral("QToolButton { color: @warningText; font-weight: 600; }"));
}

// Below two units per pack the item counts as sold whole and no per-tab prices are given.
// Otherwise 10 strips of 15 read as "10 strips × 15 = 150 tabs", with free strips left out.
QString MedicineRowEditor::perTabLine(const PurchaseRow &row)
{
    const int units = row.unitsPerPack();
    if (units < 2)
        return QStringLiteral("Tabs/Strip = 1: bottle / syrup / piece (sold whole)");
    // The line names the bought strips, so it multiplies those alone.
    const qint64 tabs = qint64(row.quantity()) * units;
    return QStringLiteral("%1 strips × %2 = %3 tabs  •  %4/tab, MRP %5/tab")
        .arg(row.quantity())
        .arg(units)
        .arg(tabs)
        .arg(fmtMoneyPaise(row.ratePerTab()), fmtMoneyPaise(row.mrpPerTab()));
}

// Decides both the toggle's colour and whether taxSummary shows details or the reminder. One
// filled value is enough, so a free strip at GST 0 already removes the reminder.
bool MedicineRowEditor::hasExtras(const PurchaseRow &row)
{
    return row.gstPercent() > 0 || row.freeQty() > 0 || !row.scheme().isEmpty() || row.discountPercent() > 0;
}

// Builds the toggle's text, so the tax values can be read while the section is closed. Scheme and
// discount appear only when set; GST, free quantity and the effective rate are there whenever
// hasExtras holds.
QString MedicineRowEditor::taxSummary(const PurchaseRow &row)
{
    if (!hasExtras(row))
        return QStringLiteral("GST 0% — pick the printed slab!");
    QString s = QStringLiteral("GST ") + oneDecimal(row.gstPercent()) + QStringLiteral("% • Free ")
        + QString::number(row.freeQty());
    if (!row.scheme().isEmpty())
        s += QStringLiteral(" • ") + row.scheme();
    if (row.discountPercent() > 0)
        s += QStringLiteral(" • Disc ") + oneDecimal(row.discountPercent()) + QStringLiteral("%");
    const qint64 strips = qint64(row.quantity()) + row.freeQty();
    // Spreads the cost of the bought strips over bought and free ones: 10 at 100 with 1 free give
    // 1000 / 11, about 90.91. GST and discount are not part of it. With no strips at all the
    // result is 0, which avoids dividing by zero.
    const double eff = strips > 0 ? row.purchaseRate() * row.quantity() / double(strips) : 0;
    return s + QStringLiteral(" • Eff ") + fmtMoneyPaise(eff);
}

bool MedicineRowEditor::isSearching() const
{
    return _nameField->isSearching();
}

QList<MedicineSuggestion> MedicineRowEditor::suggestions() const
{
    return _nameField->suggestions();
}

// Takes the name and the category from the suggestion and leaves the row's other fields to the
// clerk. Focus then goes to the barcode, the same step Enter makes from the name.
void MedicineRowEditor::_pick(const MedicineSuggestion &s)
{
    // A picked suggestion becomes the clerk's own text for this bill, kept as typed text is.
    _row->setNameText(CleanText::line(s.name));
    _row->setCategory(s.category);
    emit changed();
    _barcode->setFocus(Qt::TabFocusReason);
}

void MedicineRowEditor::_submitBarcode()
{
    // The flag is needed besides hiding the button, since Enter in the barcode field also comes
    // here while a lookup is running. A blank barcode or an empty callback does nothing.
    if (_lookingUp || _row->barcodeText().trimmed().isEmpty() || !_lookup)
        return;
    _lookingUp = true;
    _lookupSpinner->show();
    _lookupButton->hide();
    QPointer<MedicineRowEditor> self(this);
    // The lookup gets no arguments. Both outcomes put the button back and clear the flag, so a
    // failed lookup can be tried again; this handler drops the error itself.
    _lookup().then(
        this,
        [this](const Done &) {
            _lookingUp = false;
            _lookupSpinner->hide();
            _lookupButton->show();
        },
        [this](const ApiException &) {
            _lookingUp = false;
            _lookupSpinner->hide();
            _lookupButton->show();
        });
}

void MedicineRowEditor::_onPackEdited(const QString &)
{
    // The pack is typed key by key: "10x15" passes "10" on its way, and
    // "100ml" passes "100". A tabs-per-strip value that the pack itself put
    // there keeps following the pack; one the clerk typed is never touched.
    const QString units = _row->unitsText().trimmed();
    // Both tests matter: the flag says the pack supplied the value, and the text comparison
    // notices when other code has since put a different one in the row.
    const bool ours = _autoUnits && units == _autoUnitsText;
    // Blank and "1" count as not yet chosen, so the pack may fill them. If "10" parses as 10 and
    // "10x15" as 15, units go from "1" to "10" and then, being ours, to "15"; a typed "12" would
    // have stayed.
    if (units.isEmpty() || units == QLatin1String("1") || ours) {
        const int n = isLiquidPack(_row->packText()) ? 1 : parseUnitsFromPack(_row->packText());
        if (n > 1) {
            _autoUnitsText = QString::number(n);
            _autoUnits = true;
            _row->setUnitsText(_autoUnitsText);
        } else if (ours) {
            // The pack no longer yields more than one unit, as when it turns out to be a liquid,
            // so the number taken from its earlier text is withdrawn and units go back to "1".
            _autoUnits = false;
            _row->setUnitsText(QStringLiteral("1"));
        }
    }
    _changedAndRedraw();
}

// Blank text clears the date, readable text stores it, and both remove the error and announce the
// change. Unreadable text, as happens halfway through typing, leaves the row's last date alone, so
// only the error is redrawn and changed is not emitted.
void MedicineRowEditor::_onExpiryEdited(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        _expError.reset();
        _row->setExpiryDate(std::nullopt);
        _changedAndRedraw();
        return;
    }
    if (const auto d = parseExpiry(t)) {
        _expError.reset();
        _row->setExpiryDate(d);
        _changedAndRedraw();
        return;
    }
    _expError = QStringLiteral("Use MM/YYYY, e.g. 07/2028");
    _refresh();
}

void MedicineRowEditor::_pickExpiry()
{
    // From today to ten years on; a line without an expiry opens two years on.
    const QDate today = QDate::currentDate();
    DatePickDialog::pick(this, _row->expiryDate().value_or(today.addDays(730)), today, today.addDays(3650),
        QStringLiteral("Expiry date"))
        .then(this, [this](const std::optional<QDate> &picked) {
            // The dialog answers later, so the row is tested again here; no date picked means
            // nothing changes.
            if (!picked || !_row)
                return;
            _expError.reset();
            _row->setExpiryDate(*picked);
            // Written directly because _refresh leaves the expiry alone while it has focus, and
            // the picked date would then not appear.
            follow(_expiry, fmtExp(_row->expiryDate()));
            _changedAndRedraw();
        });
}

// Opens the section before focusing the GST choice, since a hidden widget cannot take focus at
// once. setChecked already opens it through toggled; the direct call repeats that harmlessly and
// also covers a toggle that was checked before.
void MedicineRowEditor::_enterTaxSection()
{
    if (!_taxToggle->isChecked())
        _taxToggle->setChecked(true);
    _setTaxOpen(true);
    _gst->setFocus(Qt::TabFocusReason);
}

// Changes only what is visible. Closing the section keeps GST, free quantity, scheme and discount
// in the row, and they still count in the summary.
void MedicineRowEditor::_setTaxOpen(bool open)
{
    _taxOpen = open;
    _taxToggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    _taxSection->setVisible(open);
}

bool MedicineRowEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Reports focus entering any watched widget, the suggestion list and GST choice included, so
    // the owner can tell which line is in use. The event itself is not consumed.
    if (event->type() == QEvent::FocusIn)
        emit focused();
    // The slab is picked by the arrows or its first digit; Enter moves on.
    // An empty units field is not acceptable input, so its own Enter signal
    // stays silent; Enter still goes on into the tax section.
    if (watched == _units && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // With acceptable input the key passes on and returnPressed opens the tax section instead,
        // so only one of the two paths runs for a key press.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !_units->hasAcceptableInput()) {
            _enterTaxSection();
            return true;
        }
    }
    if (watched == _gst && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            _free->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // Focus has already moved when this event arrives, so _refresh no longer skips the expiry and
    // redraws it from the row in the standard form.
    if (event->type() == QEvent::FocusOut && watched == _expiry)
        _refresh();
    return QFrame::eventFilter(watched, event);
}
