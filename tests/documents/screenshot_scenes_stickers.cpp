/*
 * Registers screenshot scenes for the printed sticker sheet, the sticker print dialog and the
 * barcode reprint dialog. The sheet is drawn from real PDF bytes through pdftoppm, while the
 * dialogs are opened over a small window and grabbed as widgets. Dialog scenes need a logged-in
 * session and canned backend answers in place before the dialog opens, then wait for the dialog to
 * reach the wanted state. Long-text variants use the same functions with other data, to show how
 * the layouts hold up.
 */
#include "stickers/barcode_reprint_dialog.h"
#include "stickers/barcode_reprint_dialog_view.h"
#include "stickers/sticker_print_dialog.h"
#include "stickers/sticker_print_dialog_view.h"
#include "stickers/sticker_sheet.h"

#include "app_context.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "fake_backend.h"
#include "platform.h"
#include "screenshot_long_lines.h"
#include "screenshot_registry.h"
#include "secure_store.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace
{

/// A logged-in pharmacy for the dialogs that make codes; lives for one scene.
struct SceneSession {
    AppContext context;
    SceneSession()
    {
        // The stored login must be written before context.auth() is first called below, since the
        // scene then waits for a pharmacy id to come out of it.
        SecureStore &store = Platform::secureStore();
        store.write(QStringLiteral("auth_token"), QStringLiteral("tok"));
        store.write(QStringLiteral("pharmacy_id"), QStringLiteral("12"));
        // Ten days ahead of the real clock, so the token has not expired whenever the scenes are
        // run.
        store.write(
            QStringLiteral("token_expiry"), QDateTime::currentDateTime().addDays(10).toString(Qt::ISODateWithMs));
        AppContext::setInstance(&context);
        context.auth();
        // Codes such as P12-345 contain the pharmacy id, so no dialog is opened until the id is
        // known.
        Screenshots::waitFor([this] { return context.auth().pharmacyId().has_value(); });
    }
    // A destructor's body runs before its members are destroyed, so the global pointer is cleared
    // while the context still exists.
    ~SceneSession() { AppContext::setInstance(nullptr); }
};

QList<StickerLabel> sceneLabels()
{
    const QStringList names { "Dolo 650 Tablet", "Pan 40 Tablet", "Azithral 500 Tablet", "Augmentin 625 Duo Tablet",
        "Shelcal 500 Tablet", "Montair LC Tablet", "Crocin Advance" };
    QList<StickerLabel> out;
    // The expiry month is i % 9 + 1, one digit after the fixed zero. The last argument, the number
    // of copies, runs 2, 3, 4, 2, 3, 4, 2, which makes 20 stickers in all.
    for (int i = 0; i < names.size(); ++i)
        out.append(StickerLabel(34500 + i, names.at(i), 30 + i * 12.5, QStringLiteral("P12-%1").arg(34500 + i),
            QStringLiteral("K%1").arg(2400 + i * 7), QStringLiteral("2027-0%1-28").arg(i % 9 + 1), i % 3 + 2));
    return out;
}

QImage stickerSheet()
{
    // The list for the sheet has one entry per sticker, so a label wanted three times is appended
    // three times.
    QList<StickerLabel> labels;
    for (const StickerLabel &l : sceneLabels())
        for (int c = 0; c < l.copies(); ++c)
            labels.append(l);
    // A sparse label among the full ones: a hand-typed code, a price of 0, and no batch or expiry.
    labels.append(StickerLabel(9, QStringLiteral("Vicks Vaporub 25 ml"), 0, QStringLiteral("HAND-42/x"), {}, {}));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    QFile file(pdf);
    const QByteArray bytes = buildStickerPdfBytes(labels);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QImage();
    // Closed before pdftoppm starts, so the whole PDF is on disk when it is read.
    file.close();
    QProcess p;
    // The crop starts at the top left corner and is 1240 x 600 pixels. At 150 dpi that is about
    // 8.27 x 4 inches, the full width of an A4 page and its upper part.
    p.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
            QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-y"), QStringLiteral("0"), QStringLiteral("-W"),
            QStringLiteral("1240"), QStringLiteral("-H"), QStringLiteral("600"), pdf,
            dir.filePath(QStringLiteral("page")) });
    p.waitForFinished(30000);
    return QImage(dir.filePath(QStringLiteral("page.png")));
}

/// Labels with the longest texts the sticker list takes.
QList<StickerLabel> longLabels()
{
    QList<StickerLabel> out;
    // The counter goes into name, price, code, batch and expiry, so the five labels differ while
    // their texts stay equally long.
    for (int i = 0; i < 5; ++i)
        out.append(StickerLabel(900000 + i,
            QStringLiteral("Dolo %1 Paracetamol 650 mg + Caffeine 50 mg Film-Coated Tablets (Strip of 15)").arg(650 + i),
            9876543.21 + i, QStringLiteral("(01)08901234567890(10)BN2026270001%1").arg(i),
            QStringLiteral("BN/2026-27/900000000%1").arg(i), QStringLiteral("2027-0%1-28").arg(i + 1), 999));
    return out;
}

QImage stickerPrintDialog(bool longLines = false)
{
    // Declared before the window, so it is destroyed after it: the dialog and its parent are gone
    // before the login is taken down.
    SceneSession session;
    Screenshots::sceneBackend().on(
        "POST", QStringLiteral("/bulk_inventory.php"), FakeBackend::Reply::json(QByteArray(R"({"success":true})")));
    QWidget window;
    window.resize(900, 640);
    window.show();
    showStickerPrintDialog(&window, longLines ? longLabels() : sceneLabels());
    StickerPrintDialog *d = window.findChild<StickerPrintDialog *>();
    // The codes are saved through the backend after the dialog opens; waiting for this keeps the
    // picture from catching a half-finished save.
    Screenshots::waitFor([d] { return d && d->isSaved(); });
    return Screenshots::grabWindow(d);
}

/// The reprint lists' longest texts: names, batches, distributors, invoice numbers.
const QByteArray kLongBills = R"j({"success":true,"bills":[
 {"invoice_no":"SMPD/2026-27/GST/000123456","merchant_name":"Shree Mahalaxmi Pharmaceutical Distributors & Surgical Agencies",
  "purchase_date":"2025-01-31","items":99999,"strips":9999999},
 {"invoice_no":"SMPD/2026-27/GST/000123457","merchant_name":"Shree Mahalaxmi Pharmaceutical Distributors & Surgical Agencies",
  "purchase_date":"2025-01-20","items":88888,"strips":8888888}]})j";
// One item has a stored code and one has none, so both forms of the row appear at full length. The
// quantities are too large for a 32-bit integer.
const QByteArray kLongStock = R"j({"success":true,"items":[
 {"stock_id":1,"purchase_id":345,"item_name":"Dolo 650 Paracetamol 650 mg + Caffeine 50 mg Film-Coated Tablets (Strip of 15)",
  "batch_number":"BN/2026-27/9000000001","current_quantity":9999999999,"units_per_pack":15,
  "barcode":"(01)08901234567890(10)BN20262700011"},
 {"stock_id":2,"purchase_id":346,"item_name":"Dolo 650 Paracetamol 650 mg + Caffeine 50 mg Film-Coated Tablets (Strip of 15)",
  "batch_number":"BN/2026-27/9000000002","current_quantity":8888888888,"units_per_pack":10,"barcode":""}]})j";

QImage barcodeReprintDialog(bool bills, bool dark = false, bool longLines = false)
{
    // In the application's own look, so the chips and the one filled button show as the clerk sees them.
    Screenshots::applyTheme();
    SceneSession session;
    FakeBackend &backend = Screenshots::sceneBackend();
    // Stock search and bill search use the same path, so the flag chooses which body it answers
    // with. The short stock list mixes a generated code, a missing one, a hand-typed one and a
    // batch with no tabs left.
    backend.on("GET", QStringLiteral("/bulk_inventory.php"),
        FakeBackend::Reply::json(longLines ? (bills ? kLongBills : kLongStock) : bills ? QByteArray(R"({"success":true,"bills":[
 {"invoice_no":"INV-77","merchant_name":"ABC Pharma","purchase_date":"2025-01-31","items":3,"strips":22},
 {"invoice_no":"","merchant_name":"Zed Distributors","purchase_date":"2025-01-20","items":1,"strips":1},
 {"invoice_no":"B-1009","merchant_name":"Kumar Agencies","purchase_date":"2025-01-12","items":8,"strips":64}]})")
                                       : QByteArray(R"({"success":true,"items":[
 {"stock_id":1,"purchase_id":345,"item_name":"Dolo 650 Tablet","batch_number":"AB1","current_quantity":25,
  "units_per_pack":10,"barcode":"P12-345"},
 {"stock_id":2,"purchase_id":346,"item_name":"Dolo 650 Tablet","batch_number":"AB7","current_quantity":140,
  "units_per_pack":15,"barcode":""},
 {"stock_id":3,"purchase_id":347,"item_name":"Dolo 250 Syrup","batch_number":"DS2","current_quantity":6,
  "units_per_pack":1,"barcode":"HAND-42/x"},
 {"stock_id":4,"purchase_id":348,"item_name":"Dolonex DT","batch_number":"DX1","current_quantity":0,
  "units_per_pack":10}]})")));
    QWidget window;
    window.resize(900, 820);
    window.show();
    showBarcodeReprintDialog(&window);
    auto *d = window.findChild<BarcodeReprintDialog *>();
    if (!d)
        return QImage();
    if (bills) {
        // The bill search runs after the chip is clicked, so the list has to be awaited before the
        // grab.
        d->findChild<QPushButton *>(QStringLiteral("purchaseChip"))->click();
        Screenshots::waitFor([d] { return !d->bills().isEmpty(); });
    } else {
        auto *field = d->findChild<QLineEdit *>(QStringLiteral("searchField"));
        field->setText(QStringLiteral("dolo"));
        // Emits the signal directly instead of sending a key event, so the search starts even if
        // the field lacks keyboard focus.
        QMetaObject::invokeMethod(field, "returnPressed");
        Screenshots::waitFor([d] { return !d->shownRows().isEmpty(); });
    }
    // Grabbed into an image while the dialog is still open, because the window and its dialog are
    // destroyed on return.
    const QImage image = Screenshots::grabWindow(d);
    Screenshots::applyTheme();
    return image;
}

QImage reprintStock()
{
    return barcodeReprintDialog(false);
}
QImage reprintBills()
{
    return barcodeReprintDialog(true);
}
} // namespace

VELORA_SCREENSHOT_SCENE("documents_sticker_sheet", stickerSheet);
// Default arguments are not part of a function's type, so a lambda is needed to call it without
// any.
VELORA_SCREENSHOT_SCENE("documents_sticker_print_dialog", [] { return stickerPrintDialog(); });
VELORA_LONG_LINES_SCENE("documents_sticker_print_long_lines", StickerPrintDialog, [] { return stickerPrintDialog(true); });
VELORA_SCREENSHOT_SCENE("documents_barcode_reprint_stock", reprintStock);
VELORA_SCREENSHOT_SCENE("documents_barcode_reprint_bills", reprintBills);
VELORA_LONG_LINES_SCENE(
    "documents_barcode_reprint_stock_long_lines", BarcodeReprintDialog, [] { return barcodeReprintDialog(false, false, true); });
VELORA_SCREENSHOT_SCENE(
    "documents_barcode_reprint_bills_long_lines", [] { return barcodeReprintDialog(true, false, true); });
