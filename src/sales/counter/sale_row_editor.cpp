/*
 * Edits one sale row as a card: the widgets show a shared SaleRow, and what the clerk types or
 * picks is written into that row at once. Typing a medicine name restarts a pause timer, whose end
 * starts a stock search; the reply fills the suggestion list, and a picked batch fills the row and
 * moves the focus to the quantity. Changes made by buttons, picks or lookups go through refresh(),
 * which copies the row's texts into the fields and then has _updateDerived() work out chips,
 * colours and amount. _searchSeq numbers the searches, so a reply overtaken by a newer one is
 * dropped.
 */
#include "sale_row_editor.h"
#include "formats.h"

#include "sale_math.h"
#include "sale_rules.h"
#include "search_failure.h"
#include "stock_suggestion_delegate.h"

#include "app_theme.h"
#include "focus_in_view.h"

#include "busy_spinner.h"
#include "choice_chip.h"
#include "clock.h"
#include "confirm_question.h"
#include "flow_layout.h"
#include "json_read.h"
#include "kept_icons.h"
#include "material_icons.h"
#include "pack_units.h"
#include "platform.h"
#include "purchase_math.h"

#include <QAction>
#include <QDoubleValidator>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace
{

// Milliseconds without an edit before a search starts. Since an edit restarts the wait, a word
// typed with 200 ms between keys costs one search, not one per letter.
constexpr int kSearchDelayMs = 350;
// These are theme tokens, not colours a Qt style sheet can parse, so a sheet built from them has
// to go through AppTheme::setSheet to be resolved.
const char *const kTeal = "@primary";
const char *const kGreen = "@success";
const char *const kAmber = "@warning";
const char *const kRed = "@error";

QString chipStyle(const char *background)
{
    return QStringLiteral("QLabel { background: %1; color: white; border-radius: 10px; padding: 2px 8px; }")
        .arg(QLatin1String(background));
}

ChoiceChip *chipButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new ChoiceChip(text, parent);
    b->setObjectName(name);
    b->setProperty("chip", true);
    // Tab reaches the chip but a click does not take the focus, so the clerk stays in the field
    // being typed in while switching the unit.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

/// The small caption over a field, naming it as the clerk reads it.
QLabel *fieldCaption(const QString &text, QWidget *field, QWidget *parent)
{
    auto *caption = new QLabel(text, parent);
    // Derived from the field's own name, so the field must be named before this runs:
    // "medicineField" gives "medicineFieldCaption".
    caption->setObjectName(field->objectName() + QStringLiteral("Caption"));
    caption->setTextFormat(Qt::PlainText);
    caption->setBuddy(field);
    caption->setProperty("tone", "caption");
    return caption;
}

/// "₹" drawn in the field's own font, for the MRP field's fixed prefix: one
/// icon for every row of the same face, colour and screen.
QIcon rupeePrefix(const QWidget *field)
{
    const qreal dpr = field->devicePixelRatioF();
    const QFont font = field->font();
    const QColor colour = AppTheme::current().mutedText;
    // The key holds everything the drawing depends on: font, colour and pixel ratio. Anything new
    // that affects the drawing has to join the key, or rows would share an icon that does not suit
    // them.
    return KeptIcons::icon(QStringLiteral("rupeePrefix/%1/%2/%3").arg(font.key()).arg(colour.rgba()).arg(dpr), [&] {
        // Sized in physical pixels but painted in logical ones: at a ratio of 1.5 the pixmap is 24
        // by 24, while the sign is still centred in a 16 by 16 box.
        QPixmap pixmap(QSize(16, 16) * dpr);
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the pixmap is copied into the icon; a pixmap
            // should not be copied while it is being painted on.
            QPainter painter(&pixmap);
            painter.setFont(font);
            painter.setPen(colour);
            painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("₹"));
        }
        return QIcon(pixmap);
    });
}

} // namespace

// The row is shared with the caller and must not be null, since refresh() reads it straight away.
// The lookup may be empty; _submitBarcode() then does nothing.
SaleRowEditor::SaleRowEditor(std::shared_ptr<SaleRow> row, BarcodeLookup lookup, QWidget *parent)
    : QFrame(parent)
    , _row(std::move(row))
    , _lookup(std::move(lookup))
{
    setObjectName(QStringLiteral("saleRowEditor"));
    setProperty("card", true);
    _searchTimer = new QTimer(this);
    _searchTimer->setSingleShot(true);
    // The pause after the last key is the whole wait the clerk should feel: a coarse timer may add a twentieth.
    _searchTimer->setTimerType(Qt::PreciseTimer);
    _searchTimer->setInterval(kSearchDelayMs);
    connect(_searchTimer, &QTimer::timeout, this, &SaleRowEditor::_search);
    // The widgets have to exist before refresh() compares their texts with the row's.
    _build();
    refresh();
}

SaleRowEditor::~SaleRowEditor() = default;

void SaleRowEditor::_build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 8, 10, 8);
    outer->setSpacing(6);

    // The first line: captions over the two fields, then the fields with
    // the row number, the spinners and the buttons beside them.
    auto *first = new QGridLayout();
    first->setHorizontalSpacing(6);
    first->setVerticalSpacing(2);
    _number = new QLabel(this);
    _number->setObjectName(QStringLiteral("rowNumber"));
    _number->setAlignment(Qt::AlignCenter);
    _number->setFixedSize(26, 26);
    first->addWidget(_number, 1, 0);

    _searchSpinner = new BusySpinner(this);
    _searchSpinner->setObjectName(QStringLiteral("searchSpinner"));
    _searchSpinner->setDiameter(14, 2);
    _searchSpinner->hide();
    first->addWidget(_searchSpinner, 1, 1);

    _name = new QLineEdit(this);
    _name->setObjectName(QStringLiteral("medicineField"));
    _name->setPlaceholderText(QStringLiteral("Type to search stock…"));
    _name->setAccessibleName(QStringLiteral("Medicine *"));
    _name->installEventFilter(this);
    // textEdited fires for the clerk's typing but not for setText(), so refresh() can write a
    // picked name into the field without starting a new search.
    connect(_name, &QLineEdit::textEdited, this, &SaleRowEditor::_onNameEdited);
    connect(_name, &QLineEdit::returnPressed, this, &SaleRowEditor::_pickFirstMatch);
    // The spinner beside the field stands in for this icon while a search runs.
    _searchIcon = _name->addAction(MaterialIcons::icon(MaterialIcons::Glyph::search, AppTheme::current().mutedText, 18),
        QLineEdit::LeadingPosition);
    first->addWidget(fieldCaption(QStringLiteral("Medicine *"), _name, this), 0, 2);
    first->addWidget(_name, 1, 2);
    // The medicine and barcode columns share the spare width 3 to 2; the other columns keep the
    // width their widgets need.
    first->setColumnStretch(2, 3);

    _clearName = MaterialIcons::iconButton(MaterialIcons::Glyph::close, AppTheme::current().mutedText,
        QStringLiteral("Clear"), QStringLiteral("clearMedicineButton"), this);
    connect(_clearName, &QToolButton::clicked, this, &SaleRowEditor::_clearMedicine);
    first->addWidget(_clearName, 1, 3);

    _barcode = new QLineEdit(this);
    _barcode->setObjectName(QStringLiteral("barcodeField"));
    _barcode->setPlaceholderText(QStringLiteral("Scan + Enter"));
    _barcode->setAccessibleName(QStringLiteral("Barcode"));
    _barcode->installEventFilter(this);
    connect(_barcode, &QLineEdit::textEdited, this, [this](const QString &t) { _row->barcodeText = t; });
    connect(_barcode, &QLineEdit::returnPressed, this, &SaleRowEditor::_submitBarcode);
    _barcode->addAction(MaterialIcons::icon(MaterialIcons::Glyph::qrCode, AppTheme::current().mutedText, 18),
        QLineEdit::LeadingPosition);
    first->addWidget(fieldCaption(QStringLiteral("Barcode"), _barcode, this), 0, 4);
    first->addWidget(_barcode, 1, 4);
    first->setColumnStretch(4, 2);

    _barcodeSpinner = new BusySpinner(this);
    _barcodeSpinner->setObjectName(QStringLiteral("barcodeSpinner"));
    _barcodeSpinner->setDiameter(14, 2);
    _barcodeSpinner->hide();
    first->addWidget(_barcodeSpinner, 1, 5);
    _lookupButton = MaterialIcons::iconButton(MaterialIcons::Glyph::arrowForward, AppTheme::current().primary,
        QStringLiteral("Lookup barcode"), QStringLiteral("lookupBarcodeButton"), this);
    connect(_lookupButton, &QToolButton::clicked, this, &SaleRowEditor::_submitBarcode);
    first->addWidget(_lookupButton, 1, 6);

    _remove = MaterialIcons::iconButton(MaterialIcons::Glyph::deleteOutline, AppTheme::current().error,
        QStringLiteral("Remove row"), QStringLiteral("removeRowButton"), this);
    connect(_remove, &QToolButton::clicked, this, &SaleRowEditor::removeRequested);
    first->addWidget(_remove, 1, 7);
    outer->addLayout(first);

    // Part of the card, never a window of its own: the focus stays in the
    // medicine field while the clerk types and picks.
    _suggestionList = new QListWidget(this);
    _suggestionList->setObjectName(QStringLiteral("suggestionList"));
    _suggestionList->setFocusPolicy(Qt::NoFocus);
    _suggestionList->setItemDelegate(new StockSuggestionDelegate(_suggestionList));
    _suggestionList->setMouseTracking(true);
    AppTheme::setSheet(_suggestionList,
        QStringLiteral("QListWidget { background: @surface; border: 1px solid @inputBorder; border-radius: 8px; }"));
    _suggestionList->hide();
    // List rows and _suggestions are filled in the same order, so a row number is an index into
    // _suggestions. The range check covers the two being out of step.
    connect(_suggestionList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int i = _suggestionList->row(item);
        if (i >= 0 && i < _suggestions.size())
            _pick(_suggestions.at(i));
    });
    auto *suggestionRow = new QHBoxLayout();
    suggestionRow->addSpacing(36); // past the row number
    suggestionRow->addWidget(_suggestionList, 1);
    FocusInView::keepWith(_name, _suggestionList);
    outer->addLayout(suggestionRow);
    _searchFailure = new SearchFailure(_name, QStringLiteral("medicineSearchFailure"), this);
    // A retry skips the typing pause and searches for what the field holds at that moment, not for
    // the text that failed.
    connect(_searchFailure, &SearchFailure::retryRequested, this, &SaleRowEditor::_search);
    auto *failureRow = new QHBoxLayout();
    failureRow->addSpacing(36);
    failureRow->addWidget(_searchFailure->bar(), 1);
    outer->addLayout(failureRow);

    // The batch and its unit on the left, the quantity, price and amount
    // kept together at the right; on a narrow window the second group takes
    // a line of its own, so nothing needs a sideways scroll or is cut.
    auto *secondLine = new QWidget(this);
    secondLine->setObjectName(QStringLiteral("saleRowSecondLine"));
    auto *second = new FlowLayout(secondLine, 6);
    second->setContentsMargins(0, 0, 0, 0);
    _batchChip = new QLabel(this);
    _batchChip->setObjectName(QStringLiteral("batchChip"));
    _batchChip->setTextFormat(Qt::PlainText);
    second->addWidget(_batchChip);
    _stripChip = chipButton(QStringLiteral("Strip"), QStringLiteral("stripChip"), this);
    _tabChip = chipButton(QStringLiteral("Tab"), QStringLiteral("tabChip"), this);
    connect(_stripChip, &QPushButton::clicked, this, [this] { _setUnit(QStringLiteral("strip")); });
    connect(_tabChip, &QPushButton::clicked, this, [this] { _setUnit(QStringLiteral("tab")); });
    second->addWidget(_stripChip);
    second->addWidget(_tabChip);

    _minus = MaterialIcons::iconButton(MaterialIcons::Glyph::remove, AppTheme::current().mutedText,
        QStringLiteral("Less"), QStringLiteral("qtyMinus"), this);
    connect(_minus, &QToolButton::clicked, this, [this] { _step(-1); });
    second->addWidget(_minus);
    _qty = new QLineEdit(this);
    _qty->setObjectName(QStringLiteral("qtyField"));
    _qty->setAccessibleName(QStringLiteral("Quantity"));
    _qty->setAlignment(Qt::AlignCenter);
    _qty->setFixedWidth(64);
    // The validator limits typing, not setText(). An empty field is an unfinished number to it,
    // and QLineEdit then holds back returnPressed, so Enter in an empty quantity emits nothing.
    _qty->setValidator(new QIntValidator(0, SaleRow::kMaxQty, _qty));
    _qty->setMaxLength(5);
    _qty->installEventFilter(this);
    connect(_qty, &QLineEdit::textEdited, this, [this](const QString &t) {
        // The raw text is stored first, because both the amount shown here and whoever listens to
        // changed() read it from the row. refresh() is not needed, as the field already shows this
        // text.
        _row->qtyText = t;
        _updateDerived();
        emit changed();
    });
    connect(_qty, &QLineEdit::returnPressed, this, &SaleRowEditor::changed);
    second->addWidget(_qty);
    _plus = MaterialIcons::iconButton(MaterialIcons::Glyph::add, AppTheme::current().mutedText, QStringLiteral("More"),
        QStringLiteral("qtyPlus"), this);
    connect(_plus, &QToolButton::clicked, this, [this] { _step(+1); });
    second->addWidget(_plus);

    _mrpLabel = new QLabel(this);
    _mrpLabel->setObjectName(QStringLiteral("mrpLabel"));
    _mrpLabel->setTextFormat(Qt::PlainText);
    second->addWidget(_mrpLabel);
    _mrp = new QLineEdit(this);
    _mrp->setObjectName(QStringLiteral("mrpField"));
    _mrp->setFixedWidth(100);
    // A prefix of the field, not a hint: it stays while the field holds a price.
    QAction *prefix = _mrp->addAction(rupeePrefix(_mrp), QLineEdit::LeadingPosition);
    prefix->setObjectName(QStringLiteral("mrpPrefix"));
    prefix->setText(QStringLiteral("₹"));
    // Non-negative only; the save refuses a negative MRP that arrives otherwise.
    // own number rule: a medicine's price may carry four decimals (a tablet's share of a strip)
    auto *mrpValidator = new QDoubleValidator(0, 9999999, 4, _mrp);
    // Standard notation rules out exponents such as 1e5, and the C locale makes the decimal sign a
    // point whatever the system's language.
    mrpValidator->setNotation(QDoubleValidator::StandardNotation);
    mrpValidator->setLocale(QLocale::c());
    _mrp->setValidator(mrpValidator);
    _mrp->installEventFilter(this);
    connect(_mrp, &QLineEdit::textEdited, this, [this](const QString &t) {
        _row->editMrp(t);
        _updateDerived();
        emit changed();
    });
    _mrpLabel->setBuddy(_mrp);
    // As with the quantity, Enter counts only when the validator accepts the text, so an empty
    // price does not send lastFieldEntered().
    connect(_mrp, &QLineEdit::returnPressed, this, &SaleRowEditor::lastFieldEntered);
    second->addWidget(_mrp);

    _amount = new QLabel(this);
    _amount->setObjectName(QStringLiteral("amountLabel"));
    _amount->setTextFormat(Qt::PlainText);
    _amount->setMinimumWidth(90);
    _amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    second->addWidget(_amount);
    // Six is the number of widgets in the right-hand group: minus, quantity, plus, price label,
    // price and amount, the last six of the nine added. A widget added to that group must raise
    // this number.
    second->setTrailing(6);
    outer->addWidget(secondLine);

    // Off the typing path but still reachable: Tab finds them after the form's fields.
    for (QWidget *b : buttons())
        b->setFocusPolicy(Qt::TabFocus);

    _unitLine = new QLabel(this);
    _unitLine->setObjectName(QStringLiteral("unitLine"));
    _unitLine->setTextFormat(Qt::PlainText);
    _unitLine->setProperty("tone", "caption");
    outer->addWidget(_unitLine);
}

// Takes the position counted from 0 and shows it counted from 1: index 0 reads "1".
void SaleRowEditor::setIndex(int index)
{
    _number->setText(QString::number(index + 1));
}

// Brings the card in line with the row after the row was changed other than by typing. A field is
// written only when its text differs, because setText() moves the cursor to the end and drops the
// selection and undo history.
void SaleRowEditor::refresh()
{
    if (_name->text() != _row->nameText)
        _name->setText(_row->nameText);
    if (_barcode->text() != _row->barcodeText)
        _barcode->setText(_row->barcodeText);
    if (_qty->text() != _row->qtyText)
        _qty->setText(_row->qtyText);
    if (_mrp->text() != _row->mrpText)
        _mrp->setText(_row->mrpText);
    _updateDerived();
}

// Setting a style sheet re-polishes the widget even when the sheet is the
// same; the derived state is refreshed on every keystroke.
static void setSheet(QWidget *w, const QString &sheet)
{
    // The sheet passed in may still hold tokens such as @error, so it is resolved before it is
    // compared with the one the widget carries.
    if (w->styleSheet() != AppTheme::resolve(sheet, AppTheme::current()))
        AppTheme::setSheet(w, sheet);
}

// Works out whatever follows from the row and the busy flags, without changing the row or emitting
// a signal, so it can be called after any change of state. A positive stockId is what makes a row
// count as picked.
void SaleRowEditor::_updateDerived()
{
    const SaleRow &r = *_row;
    const bool picked = r.stockId > 0;
    setSheet(_number,
        QStringLiteral("QLabel { background: %1; color: white; border-radius: 6px; font-weight: 600; }")
            .arg(QLatin1String(picked ? kGreen : kTeal)));
    _clearName->setVisible(!_name->text().isEmpty());
    _searchSpinner->setVisible(_searching);
    _searchIcon->setVisible(!_searching);
    _barcodeSpinner->setVisible(_barcodeBusy);
    _lookupButton->setVisible(!_barcodeBusy);

    _batchChip->setVisible(picked);
    if (picked) {
        _batchChip->setText((r.batchText.isEmpty() ? QStringLiteral("No batch") : r.batchText) + QStringLiteral(" • ")
            + (r.expiry ? fmtExp(r.expiry) : QStringLiteral("-")) + QStringLiteral(" • ") + r.availableLabel());
        setSheet(_batchChip, chipStyle(isLowStock(r.availableTabs, r.unitsPerPack) ? kAmber : kGreen));
    }
    // With one unit to a pack, strip and tab would mean the same, so the chips and the conversion
    // line are hidden.
    const bool units = picked && r.unitsPerPack > 1;
    _stripChip->setVisible(units);
    _tabChip->setVisible(units);
    _stripChip->setChecked(r.unit == QLatin1String("strip"));
    _tabChip->setChecked(r.unit == QLatin1String("tab"));
    _mrpLabel->setText(r.isStrip() ? QStringLiteral("MRP/strip ₹") : QStringLiteral("MRP/tab ₹"));
    _mrp->setAccessibleName(_mrpLabel->text());

    _amount->setText(amountText(r, _batchShortfall));
    // These are the conditions under which amountText() returns a warning instead of money. The
    // two have to stay in step, or a price would turn red or a shortage would look like a price.
    const bool warning = picked && (r.exceedsStock() || _batchShortfall > 0);
    setSheet(_amount,
        warning ? QStringLiteral("color: %1; font-weight: 600;").arg(QLatin1String(kRed))
                : QStringLiteral("font-size: 16px; font-weight: 700;"));
    _unitLine->setVisible(units);
    if (units)
        _unitLine->setText(unitLine(r));
}

// Low means some stock, but less than ten packs: with 10 tabs to a strip, 99 tabs are low and 100
// are not. Zero is not low, and a pack size below 1 counts as 1. The product is taken in 64 bits
// so a large pack size cannot overflow.
bool SaleRowEditor::isLowStock(int availableTabs, int unitsPerPack)
{
    return availableTabs > 0 && static_cast<qint64>(availableTabs) < 10LL * std::max(1, unitsPerPack);
}

// Spells out the conversion under the row. Two strips of 10 read "2 strips = 20 tabs (1 strip = 10
// tabs)"; five loose tabs read "5 tabs • 1 strip = 10 tabs". Quantities other than 1, zero
// included, take the plural.
QString SaleRowEditor::unitLine(const SaleRow &row)
{
    const int q = row.displayQty();
    const QString s = q == 1 ? QString() : QStringLiteral("s");
    const QString n = QString::number(row.unitsPerPack);
    if (row.unit == QLatin1String("strip"))
        return QStringLiteral("%1 strip%2 = %3 tabs (1 strip = %4 tabs)").arg(q).arg(s).arg(row.qtyTabs()).arg(n);
    return QStringLiteral("%1 tab%2 • 1 strip = %3 tabs").arg(q).arg(s, n);
}

// The first case that applies wins: no batch, then more than this batch holds, then the shortfall
// handed in by the caller, then the line total. The row's own excess comes before the shortfall
// because it names the quantity that is available.
QString SaleRowEditor::amountText(const SaleRow &row, qint64 batchShortfall)
{
    // A row whose batch was cleared away counts for nothing; its old amount would mislead.
    if (row.stockId <= 0)
        return QStringLiteral("₹0.00");
    if (row.exceedsStock()) {
        const QString n = row.unitsPerPack < 2 ? QString::number(row.availableTabs) : row.availableLabel();
        return QStringLiteral("Only ") + n + QStringLiteral(" available!");
    }
    if (batchShortfall > 0)
        return SaleRules::shortfallText(batchShortfall, row.unitsPerPack);
    return fmtMoneyPaise(row.lineTotal());
}

// The shortfall comes from outside because this row alone cannot work it out. An unchanged value
// is ignored, and changed() is not emitted, so a listener of changed() can call this without
// starting a loop.
void SaleRowEditor::setBatchShortfall(qint64 tabs)
{
    if (_batchShortfall == tabs)
        return;
    _batchShortfall = tabs;
    _updateDerived();
}

static QString moneyStr(const StockBatch &stock)
{
    const double price = Json::toDouble(stock.value(QStringLiteral("sales_price")));
    return fmtAmount(price);
}

// Tries a plain date, an ISO date-time and a date-time with a space between its parts. Text that
// fits none of them is shown as it came rather than hidden; a missing or null expiry gives "-".
static QString expStr(const StockBatch &stock)
{
    const QJsonValue v = stock.value(QStringLiteral("expiry_date"));
    if (v.isUndefined() || v.isNull())
        return QStringLiteral("-");
    const QString text = Json::textForm(v);
    QDate d = QDate::fromString(text, Qt::ISODate);
    if (!d.isValid())
        d = QDateTime::fromString(text, Qt::ISODate).date();
    if (!d.isValid())
        d = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")).date();
    return d.isValid() ? fmtExp(d) : text;
}

// The order is a contract with _showSuggestions(), which reads the parts by index: name, expiry,
// batch, stock, price.
QStringList SaleRowEditor::suggestionParts(const StockBatch &stock)
{
    QJsonValue pack = stock.value(QStringLiteral("units_per_pack"));
    // The purchase pack size stands in only when the stock's own is absent or null; a stored 0 is
    // passed on to unitsPerPackFrom().
    if (pack.isUndefined() || pack.isNull())
        pack = stock.value(QStringLiteral("purchase_units_per_pack"));
    const QString batch = stock.batchNumber().value_or(QString());
    return { stock.itemName(), QStringLiteral("exp ") + expStr(stock), batch.isEmpty() ? QStringLiteral("-") : batch,
        QStringLiteral("stk ") + formatStockShort(stock.currentQuantity(), unitsPerPackFrom(pack)), moneyStr(stock) };
}

// Day 90 still counts as soon and day 91 does not. A past expiry gives a negative distance, so
// expired batches count too; a batch without an expiry does not.
bool SaleRowEditor::expiringSoon(const StockBatch &stock, const QDate &today)
{
    const std::optional<QDate> d = stock.expiryDate();
    return d && today.daysTo(*d) <= 90;
}

// Keeps the row's name in step with the field and decides whether the text is worth a search.
// Spaces at the ends do not count, so " a " is one character and only clears the list.
void SaleRowEditor::_onNameEdited(const QString &text)
{
    _row->nameText = text;
    emit focused();
    // Stopped on both paths: longer text starts the full pause again, and text that became too
    // short must not be searched by a timer already running.
    _searchTimer->stop();
    if (text.trimmed().size() >= 2) {
        _searchTimer->start();
    } else {
        // Raising the number makes the reply of a search still under way stale, so it cannot
        // reopen the list under a nearly empty field.
        ++_searchSeq;
        _searching = false;
        _suggestions.clear();
        _lastQuery.clear();
        _hideSuggestions();
    }
    _updateDerived();
    emit changed();
}

// Runs when the typing pause ends or on a retry. Both reply handlers first compare their number
// with the latest: if search 4 starts before search 3 answers, the reply to 3 is dropped and
// leaves the spinner to 4.
void SaleRowEditor::_search()
{
    const int seq = ++_searchSeq;
    const QString q = _name->text().trimmed();
    _searching = true;
    _updateDerived();
    _inventoryService.fetchStock(QString(), q)
        .then(
            this,
            [this, seq, q](const QList<StockBatch> &records) {
                if (seq != _searchSeq)
                    return;
                _searching = false;
                _showSuggestions(SaleRules::suggestionsFrom(records, Platform::clock().now().date()), q);
                _updateDerived();
            },
            [this, seq, q](const ApiException &e) {
                if (seq != _searchSeq)
                    return;
                _searching = false;
                _suggestions.clear();
                _lastQuery = q;
                _hideSuggestions();
                // Has to come after _hideSuggestions(), which also clears the failure bar and
                // would wipe out the message.
                _searchFailure->show(e.message);
                _updateDerived();
            });
}

// Replaces the matches and remembers the query they answer, which _pickFirstMatch() needs. An
// empty list hides the widget but still records the query.
void SaleRowEditor::_showSuggestions(const QList<StockBatch> &list, const QString &query)
{
    _suggestions = list;
    _searchFailure->clear();
    _lastQuery = query;
    _suggestionList->clear();
    const QDate today = Platform::clock().now().date();
    for (const StockBatch &s : list) {
        const QStringList parts = suggestionParts(s);
        const bool expired = SaleRules::isExpired(s, today);
        auto *item = new QListWidgetItem(
            parts.join(QStringLiteral("   ")) + (expired ? QStringLiteral("   Expired") : QString()), _suggestionList);
        item->setData(StockSuggestionDelegate::NameRole, parts.at(0));
        item->setData(StockSuggestionDelegate::ExpiryRole, parts.at(1));
        item->setData(StockSuggestionDelegate::ExpirySoonRole, expiringSoon(s, today));
        item->setData(StockSuggestionDelegate::ExpiredRole, expired);
        item->setData(StockSuggestionDelegate::BatchRole, parts.at(2));
        item->setData(StockSuggestionDelegate::BadgeRole, parts.at(3));
        item->setData(StockSuggestionDelegate::PriceRole, parts.at(4));
    }
    if (!list.isEmpty()) {
        // No row starts out highlighted, so the first Down lands on row 0.
        _suggestionList->setCurrentRow(-1);
        // Shows at most eight rows and scrolls the rest; the first row's height stands for the
        // others. With 12 matches of 40 pixels the list is 8 × 40 + 6 = 326 pixels high.
        _suggestionList->setFixedHeight(std::min<int>(list.size(), 8) * _suggestionList->sizeHintForRow(0) + 6);
    }
    _suggestionList->setVisible(!list.isEmpty());
}

// Clears what is on screen but leaves _suggestions and _lastQuery alone; callers for whom the
// matches no longer hold clear those themselves.
void SaleRowEditor::_hideSuggestions()
{
    _searchFailure->clear();
    _suggestionList->clear();
    _suggestionList->hide();
}

// The way in for both a click and Enter, so neither gets round the expiry question. The batch is
// captured by value, because _suggestions may be replaced while the question is open.
void SaleRowEditor::_pick(const StockBatch &stock)
{
    if (!SaleRules::isExpired(stock, Platform::clock().now().date())) {
        _fill(stock);
        return;
    }
    // An expired batch is sold only on a clear yes: Enter answers No.
    const int seq = _searchSeq;
    askConfirmation(this, QStringLiteral("Expired batch"), SaleRules::expiredQuestion(stock.expiryDate()),
        QStringLiteral("Sell anyway"), ConfirmLook::destructive, QStringLiteral("No"))
        .then(this, [this, stock, seq](const bool &yes) {
            // The clerk typed on meanwhile: the question no longer belongs to this row.
            if (seq != _searchSeq)
                return;
            if (yes)
                _fill(stock);
            else
                _name->setFocus(Qt::OtherFocusReason);
        });
}

void SaleRowEditor::_fill(const StockBatch &stock)
{
    // The batch may be an element of _suggestions, so it is read before that list is cleared;
    // after the clear the reference no longer points to a live object.
    _row->fillFromStock(stock.json());
    _suggestions.clear();
    _hideSuggestions();
    refresh();
    emit changed();
    // The focus moves after refresh(), since setText() would drop the selection. With the text
    // selected, the first digit typed replaces the quantity.
    _qty->setFocus();
    _qty->selectAll();
}

// Enter takes the highlighted match, or the first one when none is highlighted.
void SaleRowEditor::_pickFirstMatch()
{
    // The matches must answer the text now in the field, letter case aside. If the list is for
    // "para" and the field already says "parac", Enter does nothing until the new reply is in, so
    // a batch from the older list is not sold by mistake.
    if (_suggestions.isEmpty() || _searching || _lastQuery.toLower() != _name->text().trimmed().toLower())
        return;
    const int highlighted = _suggestionList->currentRow();
    _pick(_suggestions.at(highlighted >= 0 && highlighted < _suggestions.size() ? highlighted : 0));
}

// Empties the name and lets go of the batch. Barcode, quantity and price texts stay in the row;
// without a stockId its amount shows as ₹0.00.
void SaleRowEditor::_clearMedicine()
{
    // Makes stale both a running search and an unanswered expiry question, so neither can fill the
    // row after it was cleared.
    ++_searchSeq;
    _searchTimer->stop();
    _searching = false;
    _row->nameText.clear();
    _row->stockId = 0;
    _suggestions.clear();
    _hideSuggestions();
    refresh();
    // The ✕ hides itself: the focus goes where the clerk types the next medicine, never out of the sale.
    _name->setFocus(Qt::OtherFocusReason);
    emit changed();
}

// Serves Enter in the barcode field and the arrow button. The field is re-read on either outcome
// because the lookup is handed the row itself and may have changed it; the error is not shown
// here.
void SaleRowEditor::_submitBarcode()
{
    if (_barcodeBusy || _row->barcodeText.trimmed().isEmpty() || !_lookup)
        return;
    // Set before the lookup starts, so a second Enter while it runs does not look the same code up
    // twice.
    _barcodeBusy = true;
    _updateDerived();
    _lookup(_row).then(
        this,
        [this](const Done &) {
            _barcodeBusy = false;
            refresh();
        },
        [this](const ApiException &) {
            _barcodeBusy = false;
            refresh();
        });
}

// The chips are checked from the row's unit in refresh(), not from the click, so clicking the chip
// already chosen cannot leave both unchecked.
void SaleRowEditor::_setUnit(const QString &unit)
{
    _row->setUnit(unit);
    refresh();
    emit changed();
}

// Minus stops at 1: 3 becomes 2, while 1 stays, and dropping the line is left to the remove
// button. Plus turns a quantity below 1 into 1 and stops at SaleRow::kMaxQty.
void SaleRowEditor::_step(int delta)
{
    const int q = _row->displayQty();
    if (delta < 0) {
        if (q <= 1)
            return;
        _row->qtyText = QString::number(q - 1);
    } else {
        _row->qtyText = QString::number(q < 1 ? 1 : std::min(q + 1, SaleRow::kMaxQty));
    }
    refresh();
    emit changed();
}

// Covers the suggestion list as well as the fields and buttons, so a match left open cannot be
// clicked into a locked row. A new control that changes the row belongs in this list.
void SaleRowEditor::setLocked(bool locked)
{
    const QList<QWidget *> editable { _name, _barcode, _qty, _mrp, _clearName, _lookupButton, _remove, _minus, _plus,
        _stripChip, _tabChip, _suggestionList };
    for (QWidget *w : editable)
        w->setEnabled(!locked);
}

void SaleRowEditor::focusMedicine()
{
    _name->setFocus(Qt::OtherFocusReason);
}

// Quantity and price are not looked at, so a row holding just a quantity still counts as blank and
// Delete may remove it.
bool SaleRowEditor::isBlank() const
{
    return _row->stockId <= 0 && _row->nameText.trimmed().isEmpty() && _row->barcodeText.trimmed().isEmpty();
}

QList<QWidget *> SaleRowEditor::typingFields() const
{
    return { _name, _barcode, _qty, _mrp };
}

// _build() walks this list to set the focus policy, so the buttons must have been created before
// it is called.
QList<QWidget *> SaleRowEditor::buttons() const
{
    return { _clearName, _lookupButton, _remove, _minus, _plus, _stripChip, _tabChip };
}

// Watches the four typing fields. Returning true swallows the event, so the field does not also
// act on it; whatever is not handled goes on to the base class.
bool SaleRowEditor::eventFilter(QObject *watched, QEvent *event)
{
    // The row the clerk works in is one the clerk reached (a click, Tab, a
    // key); the focus the form itself places (on showing, after a save or a
    // removal) or gets back with the window touches no row.
    bool touched = event->type() == QEvent::MouseButtonPress;
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        touched = reason != Qt::OtherFocusReason && reason != Qt::ActiveWindowFocusReason;
    }
    if (touched && (watched == _name || watched == _barcode || watched == _qty || watched == _mrp))
        emit focused();
    // Delete on a field of a row with nothing in it takes the row away; in a
    // row that holds anything it edits the text as usual.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier && isBlank()
        && (watched == _name || watched == _barcode)) {
        // The signal is the last thing done before returning, and the key does not reach the
        // field.
        emit removeRequested();
        return true;
    }
    // Esc belongs to the open list before any window-wide shortcut.
    if (watched == _name && event->type() == QEvent::ShortcutOverride && _suggestionList->isVisible()
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Accepting the override makes Qt deliver Esc to the field as an ordinary key press
        // instead of firing a shortcut. The key press branch below then closes the list.
        event->accept();
        return true;
    }
    if (watched == _name && event->type() == QEvent::KeyPress && _suggestionList->isVisible()) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int count = _suggestionList->count();
        if (key->key() == Qt::Key_Down && count > 0) {
            // Stops at the ends instead of wrapping. With three matches, repeated Down goes from
            // -1 to 0, 1, 2 and stays at 2; Up with nothing highlighted lands on 0.
            _suggestionList->setCurrentRow(std::min(_suggestionList->currentRow() + 1, count - 1));
            return true;
        }
        if (key->key() == Qt::Key_Up && count > 0) {
            _suggestionList->setCurrentRow(std::max(_suggestionList->currentRow() - 1, 0));
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            _hideSuggestions();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
