/*
 * Gives a list of labels their sticker codes, stores the codes through the backend, and then
 * offers printing or a PDF. Constructing the dialog starts the save. Saving, saved, error and
 * output states are kept in members, and one refresh turns them into the visible page, button
 * texts and enabled states, so a change to them shows only after that refresh runs. The table
 * holds the counts as editable text, row i belonging to label i, and totals and sheets are read
 * back from it.
 */
#include "sticker_print_dialog.h"
#include "app_theme.h"
#include "formats.h"

#include "sticker_count.h"
#include "sticker_dialog_parts.h"
#include "sticker_print_dialog_view.h"
#include "sticker_row_delegate.h"
#include "sticker_sheet.h"

#include "app_context.h"
#include "auth_provider.h"
#include "busy_spinner.h"
#include "inventory_service.h"
#include "json_read.h"
#include "material_icons.h"
#include "sticker_code.h"
#include "toast.h"
#include "write_sender.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace
{

// The order must match the header labels and the items appended for each row; `ColumnCount` stays
// last because it sizes the model.
enum Column { NameColumn, PriceColumn, CountColumn, ColumnCount };

// These values are used as stack indexes, so they must follow the order in which the constructor
// adds the pages.
enum Page { SavingPage, ErrorPage, ListPage };

QString plural(int n, const QString &word)
{
    return QString::number(n) + QLatin1Char(' ') + word + QStringLiteral("(s)");
}

} // namespace

StickerPrintDialog::StickerPrintDialog(QList<StickerLabel> labels, QWidget *parent)
    : QDialog(parent)
    , _labels(std::move(labels))
{
    setObjectName(QStringLiteral("stickerPrintDialog"));
    setWindowTitle(QStringLiteral("Barcode Stickers"));
    setMinimumWidth(500);

    auto *root = new QVBoxLayout(this);
    auto *tile = new QLabel(this);
    tile->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::qrCode, AppTheme::current().primary, 22));
    tile->setFixedSize(36, 36);
    tile->setAlignment(Qt::AlignCenter);
    AppTheme::setSheet(tile, QStringLiteral("background:@primaryTint;border-radius:8px;"));
    StickerDialogParts::addTitleRow(root, tile, QStringLiteral("Barcode Stickers"), this);

    _stack = new QStackedWidget(this);
    _stack->setFixedWidth(460);

    auto *saving = new QWidget(_stack);
    auto *savingLayout = new QVBoxLayout(saving);
    _spinner = new BusySpinner(saving);
    savingLayout->addStretch();
    savingLayout->addWidget(_spinner, 0, Qt::AlignHCenter);
    auto *savingText = new QLabel(QStringLiteral("Saving sticker codes\u2026"), saving);
    savingText->setObjectName(QStringLiteral("savingText"));
    savingLayout->addWidget(savingText, 0, Qt::AlignHCenter);
    savingLayout->addStretch();
    _stack->addWidget(saving);

    auto *errorPage = new QWidget(_stack);
    auto *errorLayout = new QVBoxLayout(errorPage);
    auto *errorIcon = new QLabel(errorPage);
    errorIcon->setPixmap(
        MaterialIcons::pixmap(MaterialIcons::Glyph::errorOutline, AppTheme::current().dangerStrong, 40));
    _errorText = new QLabel(errorPage);
    _errorText->setObjectName(QStringLiteral("errorText"));
    // The text can contain a backend message or a medicine name, so it is shown literally and not
    // as markup.
    _errorText->setTextFormat(Qt::PlainText);
    _errorText->setWordWrap(true);
    _errorText->setAlignment(Qt::AlignCenter);
    AppTheme::setSheet(_errorText, QStringLiteral("color:@dangerStrong;"));
    _retry = new QPushButton(QStringLiteral("Retry"), errorPage);
    _retry->setObjectName(QStringLiteral("retryButton"));
    errorLayout->addStretch();
    errorLayout->addWidget(errorIcon, 0, Qt::AlignHCenter);
    errorLayout->addWidget(_errorText);
    errorLayout->addWidget(_retry, 0, Qt::AlignHCenter);
    errorLayout->addStretch();
    _stack->addWidget(errorPage);

    auto *listPage = new QWidget(_stack);
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    _notice = new QLabel(listPage);
    _notice->setObjectName(QStringLiteral("notice"));
    _notice->setTextFormat(Qt::PlainText);
    _notice->setWordWrap(true);
    AppTheme::setSheet(
        _notice, QStringLiteral("background:@successTint;color:@successStrong;border-radius:6px;padding:8px;"));
    // The dialog owns the model, since setting a model on a view does not hand over ownership.
    _model = new QStandardItemModel(0, ColumnCount, this);
    _model->setHorizontalHeaderLabels({ QStringLiteral("Medicine"), QStringLiteral("MRP"), QStringLiteral("Strips") });
    _list = new QTableView(listPage);
    _list->setObjectName(QStringLiteral("labelList"));
    _list->setModel(_model);
    StickerRowDelegate::installOn(_list, NameColumn, CountColumn, 64);
    _list->setSelectionBehavior(QAbstractItemView::SelectItems);
    _list->horizontalHeader()->setSectionResizeMode(PriceColumn, QHeaderView::ResizeToContents);
    _list->setMaximumHeight(220);
    _list->setAccessibleName(QStringLiteral("Stickers per medicine"));
    listLayout->addWidget(_notice);
    listLayout->addWidget(_list);
    _stack->addWidget(listPage);
    root->addWidget(_stack, 1);

    // The print button starts without text because the refresh writes it together with the current
    // total.
    const auto actions = StickerDialogParts::addActions(root, MaterialIcons::Glyph::fileDownload, QString(), this);
    _close = actions.close;
    _downloadButton = actions.download;
    _printButton = actions.print;

    _sender = new WriteSender(this,
        { QStringLiteral("the sticker codes"), QStringLiteral("saved"), QStringLiteral("the stock list"),
            QStringLiteral("saving them"), QStringLiteral("Could not save codes") });
    _sender->holdOpen(this);
    // The sender's state drives the saving page, so this connection must exist before the first
    // save is started below.
    connect(_sender, &WriteSender::sendingChanged, this, [this](bool sending) {
        _saving = sending;
        _refresh();
    });
    connect(_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(_retry, &QPushButton::clicked, this, &StickerPrintDialog::_saveCodes);
    connect(_printButton, &QPushButton::clicked, this, [this] { _output(false); });
    connect(_downloadButton, &QPushButton::clicked, this, [this] { _output(true); });
    // An edited count updates the notice and the number on the print button. The refresh reads the
    // items without changing them, so it does not trigger itself.
    connect(_model, &QStandardItemModel::itemChanged, this, [this] { _refresh(); });

    _fillList();
    // Comes last because it uses the table, the sender and the buttons, and may refresh the dialog
    // right away when a label is refused.
    _saveCodes();
}

StickerPrintDialog::~StickerPrintDialog() = default;

void StickerPrintDialog::_fillList()
{
    // Rebuilds the rows in label order, which `copiesOf` relies on. Counts typed earlier are
    // replaced by the labels' own copies.
    _model->removeRows(0, _model->rowCount());
    for (const StickerLabel &label : std::as_const(_labels)) {
        auto *name = new QStandardItem(
            MaterialIcons::icon(MaterialIcons::Glyph::confirmationNumber, AppTheme::current().primary, 18),
            label.itemName());
        name->setEditable(false);
        name->setToolTip(label.itemName());
        const QString line = label.batchLine();
        // The code follows the batch line after a bullet, or stands alone when there is neither
        // batch nor expiry.
        name->setData(line.isEmpty() ? label.barcode() : line + QStringLiteral(" \u2022 ") + label.barcode(),
            StickerRowDelegate::SubtitleRole);
        // A price of zero or less leaves the cell empty instead of showing an amount.
        auto *price = new QStandardItem(label.salesPrice() > 0 ? fmtAmount(label.salesPrice()) : QString());
        price->setEditable(false);
        price->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Unlike the name and price, this item stays editable; its text is the source of the count
        // to print.
        auto *count = new QStandardItem(QString::number(label.copies()));
        count->setTextAlignment(Qt::AlignCenter);
        count->setToolTip(QStringLiteral("Strips"));
        _model->appendRow({ name, price, count });
    }
    _list->resizeRowsToContents();
}

int StickerPrintDialog::copiesOf(int row) const
{
    const QStandardItem *item = _model->item(row, CountColumn);
    // Text that is no number falls back to the label's copies: with copies 4, an empty cell counts
    // as 4, while "0" counts as 1 and "1500" as 999. `row` must be a valid label index.
    return stickerCount(item ? item->text() : QString(), _labels.at(row).copies());
}

int StickerPrintDialog::totalStickers() const
{
    // Every label counts for at least 1, so the total is never below the number of labels.
    int total = 0;
    for (int i = 0; i < _labels.size(); ++i)
        total += copiesOf(i);
    return total;
}

QList<StickerLabel> StickerPrintDialog::expandedDocs() const
{
    // Uses the same counts as `totalStickers`, already held to 1..999, so the list is as long as
    // the number on the print button. Counts of 2 and 3 give five labels, the first label's two
    // coming first.
    QList<StickerCopies> entries;
    for (int i = 0; i < _labels.size(); ++i)
        entries.append({ copiesOf(i), _labels.at(i) });
    return expandCopies(entries);
}

void StickerPrintDialog::_saveCodes()
{
    // A second call while a write is under way would rebuild the list and prepare the same codes
    // again.
    if (_sender->isSending())
        return;
    // Read anew on each attempt, so a Retry after logging in again uses the current pharmacy.
    const auto pharmacyId = AppContext::instance().auth().pharmacyId();
    QList<BarcodeAssignment> codes;
    std::optional<QString> problem;
    // Works on the stored labels by reference, so the codes also reach the table and the printed
    // sheets. A code the label already had is overwritten.
    for (StickerLabel &label : _labels) {
        QString why;
        const auto code = stickerCode(pharmacyId, label.purchaseId(), &why);
        if (!code) {
            // Without the pharmacy id a code would match no pharmacy's scan: make none, store none.
            if (label.purchaseId() < 1)
                problem = QStringLiteral("\u201c") + label.itemName().trimmed()
                    + QStringLiteral("\u201d has no purchase line, so no sticker code was made and nothing was saved");
            else
                problem = why + QStringLiteral(", so no sticker codes were made \u2014 log in again to print stickers");
            // One bad label stops the whole save. Labels before it keep their new codes in memory,
            // but nothing is sent.
            break;
        }
        // Set before the check below, which has to see the label with the code it would print.
        label.setBarcode(*code);
        if (const auto refusal = stickerRefusal(label)) {
            problem = *refusal;
            break;
        }
        codes.append({ label.purchaseId(), *code });
    }
    // Shows the new codes in the subtitles, on the problem path as well.
    _fillList();
    if (problem) {
        // This path never reaches the sender, so the flags are set here by hand and the error page
        // is shown.
        _saved = false;
        _saving = false;
        _error = problem;
        _refresh();
        return;
    }

    QPointer<StickerPrintDialog> self(this);
    // The request bytes identify the write: a Retry with unchanged labels and pharmacy builds the
    // same bytes, so the sender can tell it is the same set of codes.
    _sender->send(StickerDialogParts::codesRequest(codes),
        [self, codes] {
            // The old error is cleared when a request is really made, not when Retry is pressed.
            // The codes are captured by value, so the request itself does not need the dialog.
            if (self) {
                self->_saved = false;
                self->_error.reset();
            }
            return InventoryService().saveBarcodes(codes);
        },
        { .done =
                [this](const QJsonObject &) {
                    _saved = true;
                    _saving = false;
                    // Switches to the list page first, so the focus set next goes to a table that
                    // is on screen.
                    _refresh();
                    // Typing starts at the first medicine's count.
                    _list->setFocus();
                    _list->setCurrentIndex(_model->index(0, CountColumn));
                },
            .refused =
                [this](const ApiException &e) {
                    // `_saved` was set to false when the request was made, so print and download
                    // stay hidden after a refusal.
                    _error = e.message.isEmpty() ? QStringLiteral("Could not save codes") : e.message;
                    _saving = false;
                    _refresh();
                },
            .unknown =
                [this] {
                    // The codes may or may not have been stored here. Without a confirmed save the
                    // outputs stay hidden, and the error page offers Retry.
                    _error = _sender->wording().unknownText();
                    _saving = false;
                    _refresh();
                } });
}

void StickerPrintDialog::_refresh()
{
    const int total = totalStickers();
    // Saving wins over an error, so an error left from the last attempt is not shown while a new
    // one runs. The list appears when neither applies.
    if (_saving) {
        _stack->setCurrentIndex(SavingPage);
    } else if (_error) {
        _stack->setCurrentIndex(ErrorPage);
        _errorText->setText(*_error);
    } else {
        _stack->setCurrentIndex(ListPage);
    }
    // With two labels of 2 and 3 stickers this starts "2 medicine(s) • 5 sticker(s)".
    _notice->setText(plural(static_cast<int>(_labels.size()), QStringLiteral("medicine")) + QStringLiteral(" \u2022 ")
        + plural(total, QStringLiteral("sticker"))
        + QStringLiteral(" \u2014 match batch on each sticker before sticking."));
    // Output is offered only after a confirmed save, so a sticker is not printed from here with a
    // code that was not stored.
    const bool ready = !_saving && !_error && _saved;
    // While a sheet is going out, all three buttons are disabled, and the one in use changes its
    // text.
    const bool busy = _printing || _downloading;
    _close->setText(ready ? QStringLiteral("Done") : QStringLiteral("Close"));
    _downloadButton->setVisible(ready);
    _printButton->setVisible(ready);
    _close->setEnabled(!busy);
    _downloadButton->setEnabled(!busy);
    _printButton->setEnabled(!busy);
    _downloadButton->setText(_downloading ? QStringLiteral("Preparing\u2026") : QStringLiteral("Download PDF"));
    _printButton->setText(
        _printing ? QStringLiteral("Printing\u2026") : QStringLiteral("Print ") + QString::number(total));
}

void StickerPrintDialog::_output(bool download)
{
    // Printing and downloading exclude each other; a click during either one does nothing.
    if (!_saved || _printing || _downloading)
        return;
    (download ? _downloading : _printing) = true;
    _refresh();
    // A snapshot of the counts as they are now; edits made while the output runs do not change
    // this sheet.
    const QList<StickerLabel> docs = expandedDocs();
    // A printed sheet is drawn after the print dialog: "Printing…" stays until it is.
    StickerDialogParts::runOutput(
        this,
        [this, download, &docs] {
            // The PDF function returns a plain result, wrapped as a finished future so that both
            // outputs take the same route.
            return download ? Future<bool>::resolved(downloadStickersPdf(this, docs)) : printStickers(this, docs);
        },
        download ? QStringLiteral("Failed to download sticker PDF") : QStringLiteral("Failed to print stickers"),
        [this, download, count = docs.size()](std::optional<bool> done) {
            // A cancelled or failed download gives false or no value and shows no success message.
            // The busy flag is cleared below on every outcome, or the buttons would stay disabled.
            if (download && done.value_or(false))
                showSuccess(this, QString::number(count) + QStringLiteral(" sticker(s) downloaded as PDF"));
            (download ? _downloading : _printing) = false;
            _refresh();
        });
}

void showStickerPrintDialog(QWidget *parent, const QList<StickerLabel> &labels)
{
    // Without labels there is nothing to save or print, so no dialog is created.
    if (labels.isEmpty())
        return;
    auto *dialog = new StickerPrintDialog(labels, parent);
    // `open` returns while the dialog is still showing, so the dialog has to delete itself when it
    // closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
