/*
 * Builds the bill's header fields and holds the chosen distributor and the invoice date beside the
 * widgets that show them. The distributor choice is a view of two members, the loaded list and the
 * chosen distributor, so code that changes either one calls _showDistributor afterwards to rebuild
 * it. The list is empty until loadDistributors has answered, and a distributor can be chosen by
 * name before that. User edits to the distributor and the discount emit changed(); the setters and
 * reset() do not, so a caller that needs a refresh must see to it itself.
 */
#include "purchase_header.h"

#include "clean_text.h"

#include "distributors/distributor_form_dialog.h"
#include "purchase_summary.h"

#include "app_theme.h"
#include "captioned_field.h"
#include "clock.h"
#include "date_box.h"
#include "distributor_service.h"
#include "material_icons.h"
#include "number_field.h"
#include "platform.h"
#include "search_failure.h"
#include "tab_chain.h"
#include "toast.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace
{

QDate today()
{
    return Platform::clock().now().date();
}

} // namespace

PurchaseHeader::PurchaseHeader(QWidget *parent)
    : QWidget(parent)
    , _invoiceDate(today())
{
    auto *fields = new QHBoxLayout(this);
    fields->setContentsMargins(0, 0, 0, 0);

    auto *distBox = new QWidget(this);
    auto *distLine = new QHBoxLayout(distBox);
    distLine->setContentsMargins(0, 0, 0, 0);
    _distributorChoice = new QComboBox(distBox);
    _distributorChoice->setObjectName(QStringLiteral("distributorChoice"));
    _distributorChoice->setAccessibleName(QStringLiteral("Distributor"));
    _distributorChoice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _distributorChoice->setMinimumContentsLength(12);
    // The activated signal comes from a user's pick only, so the rebuild in _showDistributor
    // cannot call back into this handler.
    connect(_distributorChoice, &QComboBox::activated, this, [this](int index) {
        const QVariant id = _distributorChoice->itemData(index);
        if (!id.isValid())
            return;
        const int listed = id.toInt();
        // Item data is an index into _distributors, except for the unlisted entry, which carries
        // -1. Picking that one fails the range check and so keeps the current distributor.
        if (listed >= 0 && listed < _distributors.size())
            _distributor = _distributors.at(listed);
        // The rebuild drops the "(not in list)" entry once a listed distributor has replaced it.
        _showDistributor();
        emit changed();
    });
    distLine->addWidget(_distributorChoice, 1);
    auto *newDist = MaterialIcons::iconButton(MaterialIcons::Glyph::personAdd, AppTheme::current().primary,
        QStringLiteral("New distributor"), QStringLiteral("newDistributorButton"), distBox);
    connect(newDist, &QToolButton::clicked, this, &PurchaseHeader::_newDistributor);
    distLine->addWidget(newDist);
    // Not marked required: a bill without a distributor is saved under "Purchase".
    auto *distField = new CaptionedField(QStringLiteral("Distributor"), distBox, this);
    fields->addWidget(distField, 3);

    _invoiceNoField = new QLineEdit(this);
    _invoiceNoField->setObjectName(QStringLiteral("invoiceNoField"));
    _invoiceNoField->setAccessibleName(QStringLiteral("Invoice No"));
    _invoiceNoField->setPlaceholderText(QStringLiteral("e.g. INV-1024"));
    fields->addWidget(new CaptionedField(QStringLiteral("Invoice No"), _invoiceNoField, this), 2);

    _dateField = new DateBox(this);
    _dateField->setObjectName(QStringLiteral("invoiceDateField"));
    _dateField->setAccessibleName(QStringLiteral("Invoice Date"));
    _dateField->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    _dateField->setCalendarPopup(true);
    // The upper limit is worked out once, when the header is built, and does not move with the day
    // afterwards.
    _dateField->setDateRange(QDate(2020, 1, 1), today().addDays(365));
    _dateField->setDate(_invoiceDate);
    connect(_dateField, &QDateEdit::userDateChanged, this, [this](const QDate &d) { _invoiceDate = d; });
    fields->addWidget(new CaptionedField(QStringLiteral("Invoice Date"), _dateField, this), 2);

    _billDiscField = new QLineEdit(QStringLiteral("0"), this);
    _billDiscField->setObjectName(QStringLiteral("billDiscountField"));
    _billDiscField->setAccessibleName(QStringLiteral("Bill Discount %"));
    _billDiscField->setPlaceholderText(QStringLiteral("e.g. 5"));
    NumberField::install(_billDiscField, 2, 100, [this] { showInfo(this, discountTooLargeMessage()); });
    // textEdited is emitted for typing but not for setText, so filling the field from code stays
    // silent.
    connect(_billDiscField, &QLineEdit::textEdited, this, &PurchaseHeader::changed);
    fields->addWidget(new CaptionedField(QStringLiteral("Bill Discount %"), _billDiscField, this), 2);

    // One list serves the Enter handling and the tab chain, so both keys walk the fields in the
    // same order. A new field belongs in _fields() to take part in either.
    const QList<QWidget *> order = _fields();
    for (QWidget *field : order)
        field->installEventFilter(this);
    // An unread list is no "no distributors": the choice says it failed and
    // offers to read it again. Made after the header's own Enter handling,
    // so that Enter on the failed choice asks again rather than moves on.
    _distributorFailure = new SearchFailure(_distributorChoice, QStringLiteral("distributorSearchFailure"), this);
    connect(_distributorFailure, &SearchFailure::retryRequested, this, &PurchaseHeader::loadDistributors);
    distField->column()->addWidget(_distributorFailure->bar());
    TabChain::set(order);
    _showDistributor();
}

PurchaseHeader::~PurchaseHeader() = default;

QString PurchaseHeader::discountTooLargeMessage()
{
    return QStringLiteral("Bill discount cannot be more than 100%");
}

QWidget *PurchaseHeader::firstField() const
{
    return _distributorChoice;
}

QList<QWidget *> PurchaseHeader::_fields() const
{
    return { _distributorChoice, _invoiceNoField, _dateField, _billDiscField };
}

QString PurchaseHeader::distributorName() const
{
    return _distributor ? _distributor->name : QString();
}

// The text is returned as typed, surrounding blanks included.
QString PurchaseHeader::invoiceNo() const
{
    return _invoiceNoField->text();
}

QString PurchaseHeader::billDiscountText() const
{
    return _billDiscField->text();
}

double PurchaseHeader::billDiscount() const
{
    return PurchaseSummary::readPercent(_billDiscField->text());
}

// Makes Enter move through the header: from the invoice number at position 1 it goes to the date
// at position 2, and from the discount, the last one, it emits finished() instead.
bool PurchaseHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QList<QWidget *> header = _fields();
        const int at = static_cast<int>(header.indexOf(qobject_cast<QWidget *>(watched)));
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && at >= 0) {
            if (at + 1 < header.size())
                header.at(at + 1)->setFocus(Qt::TabFocusReason);
            else
                emit finished();
            // The key is consumed here, so neither the field nor a parent widget acts on the same
            // Enter again.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Success replaces the whole list and rebuilds the choice, because its item data are indexes into
// the old list. The chosen distributor is kept, even if the new list lacks it. A failure shows its
// message and leaves the earlier list in place.
void PurchaseHeader::loadDistributors()
{
    DistributorService().list().then(
        this,
        [this](const QList<DistributorModel> &list) {
            _distributors = list;
            _distributorFailure->clear();
            _showDistributor();
        },
        [this](const ApiException &e) { _distributorFailure->show(e.message); });
}

void PurchaseHeader::_newDistributor()
{
    // The callback only reloads the list; it does not select the distributor that was just added.
    showDistributorFormDialog(this, std::nullopt, [this] { loadDistributors(); });
}

// Chooses by name, as needed when a bill or draft supplies only that. A blank name clears the
// choice. A listed match brings its full model and the list's own spelling: with
// Qt::CaseInsensitive, "abc" picks a listed "ABC".
void PurchaseHeader::chooseDistributor(const QString &name, Qt::CaseSensitivity cs)
{
    const QString wanted = name.trimmed();
    _distributor.reset();
    if (!wanted.isEmpty()) {
        const auto listed = std::find_if(_distributors.begin(), _distributors.end(),
            [&](const DistributorModel &d) { return d.name.compare(wanted, cs) == 0; });
        if (listed != _distributors.end()) {
            _distributor = *listed;
        } else {
            // A name the list lacks, or one given before the list has loaded, becomes a model with
            // nothing but the name set, so it is not lost.
            DistributorModel unlisted;
            unlisted.name = wanted;
            _distributor = unlisted;
        }
    }
    _showDistributor();
}

void PurchaseHeader::_showDistributor()
{
    // The choice lists the loaded distributors; a chosen one that the list
    // lacks stays on show as an unlisted entry at the top.
    _distributorChoice->clear();
    // -1 means nothing is selected, which lets the placeholder text show.
    int current = -1;
    if (_distributor) {
        const bool listed = std::any_of(_distributors.begin(), _distributors.end(),
            [this](const DistributorModel &d) { return d.name == _distributor->name; });
        if (!listed) {
            // CleanText::shown is applied to the label alone; comparisons use the raw name, so
            // cleaned text must not be read back from the choice as a name.
            _distributorChoice->addItem(CleanText::shown(_distributor->name) + QStringLiteral(" (not in list)"), -1);
            current = 0;
        }
    }
    for (qsizetype i = 0; i < _distributors.size(); ++i) {
        const DistributorModel &d = _distributors.at(i);
        _distributorChoice->addItem(CleanText::shown(d.name), static_cast<int>(i));
        // The check on current keeps the first hit, so of two entries with the same name the
        // earlier one is selected. It also leaves the unlisted entry selected when there is one.
        if (current < 0 && _distributor && d.name == _distributor->name)
            current = _distributorChoice->count() - 1;
    }
    _distributorChoice->setPlaceholderText(QStringLiteral("Choose distributor"));
    _distributorChoice->setCurrentIndex(current);
}

void PurchaseHeader::setInvoiceNo(const QString &text)
{
    _invoiceNoField->setText(text);
}

void PurchaseHeader::setInvoiceDate(const QDate &date)
{
    // An invalid date is ignored and the previous one stays, so the header keeps a usable date
    // when a bill has none.
    if (!date.isValid())
        return;
    _invoiceDate = date;
    _dateField->setDate(_invoiceDate);
}

void PurchaseHeader::setBillDiscountText(const QString &text)
{
    _billDiscField->setText(text);
}

// Clears the entries but keeps the loaded distributor list, so the next bill needs no new request.
// The date is read from the clock again, so a form left open overnight starts its next bill on the
// new day.
void PurchaseHeader::reset()
{
    _distributor.reset();
    _showDistributor();
    _invoiceNoField->clear();
    _billDiscField->setText(QStringLiteral("0"));
    setInvoiceDate(today());
}

void PurchaseHeader::setLocked(bool locked)
{
    // A combo box has no read-only mode, so it is disabled, as is the date. The two text fields
    // become read-only instead, which still lets their text be selected and copied. The setters of
    // this class work regardless of the lock.
    _distributorChoice->setEnabled(!locked);
    _invoiceNoField->setReadOnly(locked);
    _dateField->setEnabled(!locked);
    _billDiscField->setReadOnly(locked);
}
