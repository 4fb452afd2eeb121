/*
 * Registers screenshot scenes for the five invoice designs and the two receipt roll widths. Each
 * scene builds the same sample bill, lays it out as a design, turns that into PDF bytes and has
 * pdftoppm rasterise the first page. The picture therefore comes from the PDF output and not from
 * a widget. The pdftoppm program must be installed, as a scene without it yields a null image.
 */
#include "invoice_data.h"
#include "invoice_design.h"
#include "invoice_fixture.h"
#include "receipt/receipt_design.h"
#include "screenshot_registry.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

/// The fixture bill with a patient and a few more lines, as a counter prints it.
InvoiceData sceneBill()
{
    InvoiceData d = fixtureInvoice();
    d.invoice.patientId = 42;
    const QStringList names{"Amoxicillin 500mg Capsule", "Pantoprazole 40mg", "ORS Orange 21g Sachet",
                            "Cetirizine 10mg"};
    for (qsizetype i = 0; i < names.size(); ++i) {
        SaleInvoiceItem it;
        it.itemName = names[i];
        it.batchNumber = QStringLiteral("K%1").arg(2400 + i * 7);
        // The zero before the month is part of the text, so this works for months 1 to 9; the four
        // names give 01 to 04.
        it.expiryDate = QStringLiteral("2027-0%1-28").arg(i + 1);
        it.qtyTabs = 10;
        it.unitsPerPack = 10;
        it.unit = QStringLiteral("strip");
        it.displayQty = 1;
        it.mrp = 45 + i * 12.5;
        it.lineTotal = it.mrp;
        d.items.append(it);
    }
    return d;
}

/// Page 1 of the bill in `design`, rasterised as the printer would get it.
QImage page(const InvoiceDesign &design, int dpi = 110)
{
    // The folder and its files are deleted when this function returns, so the image has to be
    // loaded into memory before then.
    QTemporaryDir dir;
    const auto bytes = Invoice::toPdf(design);
    if (!bytes)
        return QImage();
    const QString pdf = dir.filePath(QStringLiteral("invoice.pdf"));
    QFile file(pdf);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
        return QImage();
    // Closing flushes the buffered bytes to disk; pdftoppm could otherwise read a PDF cut short.
    file.close();
    QProcess p;
    // With -singlefile, pdftoppm adds no page number to the name, so the result is exactly
    // page.png.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                                         dir.filePath(QStringLiteral("page"))});
    p.waitForFinished(30000);
    // A converter that is absent, fails or is too slow leaves no readable page.png, and loading it
    // then gives a null image, like the failures above.
    return QImage(dir.filePath(QStringLiteral("page.png")));
}

QImage designPage(int id)
{
    return page(Invoice::buildDesign(sceneBill(), id));
}

QImage design1Page() { return designPage(1); }
QImage design2Page() { return designPage(2); }
QImage design3Page() { return designPage(3); }
QImage design4Page() { return designPage(4); }
QImage design5Page() { return designPage(5); }
// At a thermal head's resolution, as the roll comes out of the printer.
QImage receipt80Page() { return page(Receipt::build(sceneBill(), Receipt::Roll::mm80), 203); }
QImage receipt58Page() { return page(Receipt::build(sceneBill(), Receipt::Roll::mm58), 203); }

} // namespace

VELORA_SCREENSHOT_SCENE("invoice_design_1_classic_green", design1Page);
VELORA_SCREENSHOT_SCENE("invoice_design_2_classic_mono", design2Page);
VELORA_SCREENSHOT_SCENE("invoice_design_3_minimal_green", design3Page);
VELORA_SCREENSHOT_SCENE("invoice_design_4_side_accent", design4Page);
VELORA_SCREENSHOT_SCENE("invoice_design_5_blue_hero", design5Page);
VELORA_SCREENSHOT_SCENE("receipt_80mm", receipt80Page);
VELORA_SCREENSHOT_SCENE("receipt_58mm", receipt58Page);
