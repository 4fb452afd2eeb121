#include "sticker_print_dialog.h"

#include "sticker_count.h"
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

constexpr char32_t kTicketGlyph = 0xe638;
const QColor kTeal(0x0F, 0x9D, 0x7A);
const QColor kRed(0xC6, 0x28, 0x28);
const QColor kGreen(0x2E, 0x7D, 0x32);

enum Column { NameColumn, PriceColumn, CountColumn, ColumnCount };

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
    auto *titleRow = new QHBoxLayout;
    auto *tile = new QLabel(this);
    tile->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::qrCode, kTeal, 22));
    tile->setFixedSize(36, 36);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("background:#E0F2EE;border-radius:8px;"));
    auto *title = new QLabel(QStringLiteral("Barcode Stickers"), this);
    title->setTextFormat(Qt::PlainText);
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.3);
    tf.setBold(true);
    title->setFont(tf);
    titleRow->addWidget(tile);
    titleRow->addWidget(title, 1);
    root->addLayout(titleRow);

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
    errorIcon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::errorOutline, kRed, 40));
    _errorText = new QLabel(errorPage);
    _errorText->setObjectName(QStringLiteral("errorText"));
    _errorText->setTextFormat(Qt::PlainText);
    _errorText->setWordWrap(true);
    _errorText->setAlignment(Qt::AlignCenter);
    _errorText->setStyleSheet(QStringLiteral("color:#C62828;"));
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
    _notice->setStyleSheet(QStringLiteral("background:#E8F5E9;color:#2E7D32;border-radius:6px;padding:8px;"));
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

    auto *actions = new QHBoxLayout;
    _close = new QPushButton(QStringLiteral("Close"), this);
    _close->setObjectName(QStringLiteral("closeButton"));
    _close->setProperty("variant", QStringLiteral("text"));
    _downloadButton = new QPushButton(
        MaterialIcons::icon(MaterialIcons::Glyph::fileDownload, kTeal, 18), QStringLiteral("Download PDF"), this);
    _downloadButton->setObjectName(QStringLiteral("downloadButton"));
    _downloadButton->setProperty("variant", QStringLiteral("outlined"));
    _printButton = new QPushButton(MaterialIcons::icon(MaterialIcons::Glyph::print, Qt::white, 18), QString(), this);
    _printButton->setObjectName(QStringLiteral("printButton"));
    actions->addWidget(_close);
    actions->addStretch();
    actions->addWidget(_downloadButton);
    actions->addWidget(_printButton);
    root->addLayout(actions);

    _sender = new WriteSender(this,
        { QStringLiteral("the sticker codes"), QStringLiteral("saved"), QStringLiteral("the stock list"),
            QStringLiteral("saving them"), QStringLiteral("Could not save codes") });
    _sender->holdOpen(this);
    connect(_sender, &WriteSender::sendingChanged, this, [this](bool sending) {
        _saving = sending;
        _refresh();
    });
    connect(_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(_retry, &QPushButton::clicked, this, &StickerPrintDialog::_saveCodes);
    connect(_printButton, &QPushButton::clicked, this, &StickerPrintDialog::_print);
    connect(_downloadButton, &QPushButton::clicked, this, &StickerPrintDialog::_download);
    connect(_model, &QStandardItemModel::itemChanged, this, [this] { _refresh(); });

    _fillList();
    _saveCodes();
}

StickerPrintDialog::~StickerPrintDialog() = default;

void StickerPrintDialog::_fillList()
{
    _model->removeRows(0, _model->rowCount());
    for (const StickerLabel &label : std::as_const(_labels)) {
        auto *name = new QStandardItem(MaterialIcons::icon(kTicketGlyph, kTeal, 18), label.itemName());
        name->setEditable(false);
        const QString line = label.batchLine();
        name->setData(line.isEmpty() ? label.barcode() : line + QStringLiteral(" \u2022 ") + label.barcode(),
            StickerRowDelegate::SubtitleRole);
        auto *price = new QStandardItem(label.salesPrice() > 0
                ? QStringLiteral("\u20b9") + QString::number(static_cast<qint64>(std::floor(label.salesPrice())))
                : QString());
        price->setEditable(false);
        price->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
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
    return stickerCount(item ? item->text() : QString(), _labels.at(row).copies());
}

int StickerPrintDialog::totalStickers() const
{
    int total = 0;
    for (int i = 0; i < _labels.size(); ++i)
        total += copiesOf(i);
    return total;
}

QList<StickerLabel> StickerPrintDialog::expandedDocs() const
{
    QList<StickerCopies> entries;
    for (int i = 0; i < _labels.size(); ++i)
        entries.append({ copiesOf(i), _labels.at(i) });
    return expandCopies(entries);
}

void StickerPrintDialog::_saveCodes()
{
    if (_sender->isSending())
        return;
    const auto pharmacyId = AppContext::instance().auth().pharmacyId();
    QList<BarcodeAssignment> codes;
    std::optional<QString> problem;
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
            break;
        }
        label.setBarcode(*code);
        if (const auto refusal = stickerRefusal(label)) {
            problem = *refusal;
            break;
        }
        codes.append({ label.purchaseId(), *code });
    }
    _fillList();
    if (problem) {
        _saved = false;
        _saving = false;
        _error = problem;
        _refresh();
        return;
    }

    QByteArray request;
    for (const BarcodeAssignment &c : codes)
        request += QByteArray::number(c.purchaseId) + '=' + c.barcode.toUtf8() + ',';
    QPointer<StickerPrintDialog> self(this);
    _sender->send(
        request,
        [self, codes] {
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
                    _refresh();
                    // Typing starts at the first medicine's count.
                    _list->setFocus();
                    _list->setCurrentIndex(_model->index(0, CountColumn));
                },
            .refused =
                [this](const ApiException &e) {
                    _error = e.message.isEmpty() ? QStringLiteral("Could not save codes") : e.message;
                    _saving = false;
                    _refresh();
                },
            .unknown =
                [this] {
                    _error = _sender->wording().unknownText();
                    _saving = false;
                    _refresh();
                } });
}

void StickerPrintDialog::_refresh()
{
    const int total = totalStickers();
    if (_saving) {
        _stack->setCurrentIndex(SavingPage);
    } else if (_error) {
        _stack->setCurrentIndex(ErrorPage);
        _errorText->setText(*_error);
    } else {
        _stack->setCurrentIndex(ListPage);
    }
    _notice->setText(plural(static_cast<int>(_labels.size()), QStringLiteral("medicine")) + QStringLiteral(" \u2022 ")
        + plural(total, QStringLiteral("sticker"))
        + QStringLiteral(" \u2014 match batch on each sticker before sticking."));
    const bool ready = !_saving && !_error && _saved;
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

void StickerPrintDialog::_print()
{
    if (!_saved || _printing || _downloading)
        return;
    _printing = true;
    _refresh();
    QPointer<StickerPrintDialog> self(this);
    try {
        printStickers(this, expandedDocs());
    } catch (const StickerRefused &e) {
        if (self)
            showError(this, e.message());
    } catch (...) {
        if (self)
            showError(this, QStringLiteral("Failed to print stickers"));
    }
    if (!self)
        return;
    _printing = false;
    _refresh();
}

void StickerPrintDialog::_download()
{
    if (!_saved || _printing || _downloading)
        return;
    _downloading = true;
    _refresh();
    QPointer<StickerPrintDialog> self(this);
    try {
        const QList<StickerLabel> docs = expandedDocs();
        if (downloadStickersPdf(this, docs) && self)
            showSuccess(this, QString::number(docs.size()) + QStringLiteral(" sticker(s) downloaded as PDF"));
    } catch (const StickerRefused &e) {
        if (self)
            showError(this, e.message());
    } catch (...) {
        if (self)
            showError(this, QStringLiteral("Failed to download sticker PDF"));
    }
    if (!self)
        return;
    _downloading = false;
    _refresh();
}

void showStickerPrintDialog(QWidget *parent, const QList<StickerLabel> &labels)
{
    if (labels.isEmpty())
        return;
    auto *dialog = new StickerPrintDialog(labels, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
