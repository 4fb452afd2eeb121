/*
 * Turns a saved bill into a printed document or a PDF file. Both routes start alike: `makeData`
 * gathers the texts and `designFor` builds a receipt or an A4 invoice, which is drawn only
 * afterwards from a copy. The two invoice functions are the same calls with no roll in the form.
 * Failures, whether thrown at once or delivered later, end in a local `fail` that can outlive the
 * calling widget.
 */
#include "sale_invoice_print.h"

#include "amount_in_words.h"
#include "invoice_data.h"
#include "invoice_design.h"
#include "invoice_text.h"

#include "built_in_fonts.h"
#include "document_printer.h"
#include "file_dialogs.h"
#include "off_thread.h"
#include "platform.h"
#include "toast.h"
#include "write_file.h"

#include <QDebug>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <stdexcept>

namespace
{

// Throws std::invalid_argument when the grand total cannot be spelt, so it has to be called inside
// the callers' try blocks. Nothing has been shown or written at that point.
InvoiceData makeData(const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items, const QString &address,
    const QString &gstin, const QString &license, const QString &pharmacyName, const QString &pharmacyMobile)
{
    // Words that disagree with the figure would be worse than no invoice.
    if (!spellsAmount(invoice.grandTotal))
        throw std::invalid_argument("the grand total cannot be spelt in words");
    InvoiceData d;
    d.pharmacyName = pharmacyName;
    d.address = address;
    d.mobileNumber = pharmacyMobile;
    d.licenseNumber = license;
    d.gstin = gstin;
    d.invoice = invoice;
    d.items = items;
    return d;
}

// A given roll wins and `templateId` is then ignored; without one, the template number is passed
// on as it came.
InvoiceDesign designFor(const InvoiceData &data, const SaleDocumentForm &form)
{
    return form.roll ? Receipt::build(data, *form.roll) : Invoice::buildDesign(data, form.templateId);
}

// Used for the print job name as well as for the proposed file name, so both tell a receipt from
// an invoice.
QString prefixFor(const SaleDocumentForm &form)
{
    return form.roll ? QStringLiteral("receipt_") : QStringLiteral("invoice_");
}

} // namespace

void printSaleInvoice(QWidget *context, const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items,
    const QString &address, const QString &gstin, const QString &license, const QString &pharmacyName,
    const QString &pharmacyMobile, int templateId)
{
    // The empty roll is what selects the A4 form.
    printSaleDocument(context, invoice, items, address, gstin, license, pharmacyName, pharmacyMobile,
        SaleDocumentForm { std::nullopt, templateId });
}

void downloadSaleInvoice(QWidget *context, const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items,
    const QString &address, const QString &gstin, const QString &license, const QString &pharmacyName,
    const QString &pharmacyMobile, int templateId)
{
    downloadSaleDocument(context, invoice, items, address, gstin, license, pharmacyName, pharmacyMobile,
        SaleDocumentForm { std::nullopt, templateId });
}

void printSaleDocument(QWidget *context, const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items,
    const QString &address, const QString &gstin, const QString &license, const QString &pharmacyName,
    const QString &pharmacyMobile, const SaleDocumentForm &form)
{
    // The callbacks below can run after this function has returned, so they hold a QPointer, which
    // turns null when the widget is destroyed, instead of the raw pointer.
    QPointer<QWidget> view(context);
    auto fail = [view](const QString &error) {
        qDebug().noquote() << QStringLiteral("printSaleInvoice failed: ") + error;
        if (view)
            showError(view, QStringLiteral("Failed to print invoice"));
    };
    try {
        // Built once before the dialog opens, and drawn after it on a pooled
        // thread, the design the worker's alone from then on.
        const InvoiceDesign design
            = designFor(makeData(invoice, items, address, gstin, license, pharmacyName, pharmacyMobile), form);
        // A receipt's page is as long as its content, so the size has to be read from the built
        // design, while A4 is fixed.
        const QSizeF page = form.roll ? Receipt::pageMillimetres(design) : DocumentPrinter::a4();
        // The lambda takes its own copy of the design, because drawing can happen after the local
        // one is gone. Errors found while printing arrive through the future, outside the try
        // block.
        Platform::documentPrinter()
            .print(view, InvoiceText::jobName(invoice.invoiceNo, prefixFor(form)), page,
                [design](QPagedPaintDevice &device) { return Invoice::render(device, design); })
            .then(nullptr, {}, [fail](const ApiException &e) { fail(e.message); });
    } catch (const std::exception &e) {
        fail(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        fail(QStringLiteral("unknown error"));
    }
}

namespace
{

/// A document drawn to PDF bytes, or why it could not be.
struct DrawnPdf {
    // The worker returns a single value, so the bytes and the reason for their absence travel
    // together.
    std::optional<QByteArray> bytes;
    QString error;
};

} // namespace

void downloadSaleDocument(QWidget *context, const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items,
    const QString &address, const QString &gstin, const QString &license, const QString &pharmacyName,
    const QString &pharmacyMobile, const SaleDocumentForm &form)
{
    QPointer<QWidget> view(context);
    auto fail = [view](const QString &error) {
        qDebug().noquote() << QStringLiteral("downloadSaleInvoice failed: ") + error;
        if (view)
            showError(view, QStringLiteral("Failed to save PDF"));
    };
    try {
        const InvoiceDesign design
            = designFor(makeData(invoice, items, address, gstin, license, pharmacyName, pharmacyMobile), form);
        const QString suggested = InvoiceText::fileName(invoice.invoiceNo, prefixFor(form));
        // Drawn on a pooled thread: a page takes longer than a frame, and a
        // long bill several. The faces are registered here, on the window's
        // thread, and the design is the worker's alone until it is drawn.
        BuiltInFonts::registerAll();
        // The worker touches only its copy of the design and its own result; the widget is used in
        // the callback that follows.
        OffThread::run<DrawnPdf>([design] {
            DrawnPdf drawn;
            drawn.bytes = Invoice::toPdf(design, &drawn.error);
            return drawn;
        }).then(nullptr, [view, fail, suggested](const DrawnPdf &drawn) {
            // Checked before the file dialog opens, so the user is not asked for a place when
            // there is nothing to save.
            if (!drawn.bytes) {
                fail(drawn.error);
                return;
            }
            // This callback runs after the outer try block has been left, so exceptions from the
            // file dialog or from starting the write need handlers of their own.
            try {
                const auto path
                    = Platform::fileDialogs().saveFile(view, QStringLiteral("Save Invoice PDF"), suggested, QString());
                if (!path || path->isEmpty())
                    return;
                // The write completes before writeFile returns; its outcome arrives on the event loop.
                writeFile(*path, *drawn.bytes)
                    .then(
                        nullptr,
                        [view, saved = *path](const Done &) {
                            if (view)
                                showSuccess(view, savedToastText(QStringLiteral("PDF saved"), saved));
                        },
                        [fail](const ApiException &e) { fail(e.message); });
            } catch (const std::exception &e) {
                fail(QString::fromLocal8Bit(e.what()));
            } catch (...) {
                fail(QStringLiteral("unknown error"));
            }
        });
    } catch (const std::exception &e) {
        fail(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        fail(QStringLiteral("unknown error"));
    }
}
