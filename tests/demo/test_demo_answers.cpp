/*
 * Runs the application's services against the demo server and checks both what they read and what
 * the demo's records hold afterwards. init() gives each test function a fresh, logged-in pharmacy.
 * cleanup() fails the test on a status outside 2xx and adds the paths and actions to the
 * process-wide set answered(). The last test compares that set with the endpoints named in the
 * application's sources, so it needs the earlier functions to have run in the same process. The
 * helpers untrue() and balancesOf() work out stock, slots, bills and balances again from the raw
 * records.
 */
#include "booking_service.h"
#include "bookings/bulk_move_answer.h"
#include "business_report_service.h"
#include "dashboard_service.h"
#include "demo_fixture.h"
#include "demo_money.h"
#include "demo_pharmacy.h"
#include "demo_reply.h"
#include "demo_server.h"
#include "distributor_service.h"
#include "doctor_service.h"
#include "inventory_service.h"
#include "invoice_template_provider.h"
#include "mobile_link_service.h"
#include "patient_service.h"
#include "pharmacy_model.h"
#include "report_service.h"
#include "return_service.h"
#include "sales_service.h"
#include "slot_service.h"
#include "stock_action_service.h"
#include "update_service.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QSignalSpy>
#include <QRegularExpression>

namespace {

/// What the application's readers made of an answer, or the failure they raised.
template <typename T> T take(const Future<T> &f)
{
    // A missing answer and a failed one both throw, since no value of T could stand for either.
    // READ catches the exception and reports it with the expression that caused it.
    if (!settle(f))
        throw std::runtime_error("no answer");
    if (f.isFailed())
        throw std::runtime_error(f.error().message.toStdString());
    return f.value();
}

QString iso(const QDate &d)
{
    return d.toString(Qt::ISODate);
}

/// Every (path, action) the tests below sent and the demo answered with 2xx, across the test functions.
QSet<QString> &answered()
{
    // One set serves the whole process because the fixture and its recorder are made anew for each
    // test function. It holds two forms side by side: the bare path, and the path joined to its
    // action, such as "/stock_actions.php#update_stock".
    static QSet<QString> set;
    return set;
}

/// The backend's refusal of a write: its message, or empty when the write was taken.
QString refusalOf(const Future<QJsonObject> &f)
{
    // Each way a write can fall short yields a text that is not empty: "no answer", the error's
    // message or "failed", and the server's message or a placeholder. Callers can therefore treat
    // isEmpty() as proof that the write was taken.
    if (!settle(f))
        return QStringLiteral("no answer");
    if (f.isFailed())
        return f.error().message.isEmpty() ? QStringLiteral("failed") : f.error().message;
    if (f.value().value(QStringLiteral("success")).toBool())
        return {};
    return f.value().value(QStringLiteral("message")).toString(QStringLiteral("refused without a message"));
}

// Makes one purchase bill line with fixed maker, category, GST and expiry, so that a test states
// only what it varies. Strips and free strips both bring in tabs: 4 strips and 1 free at 10 units
// per pack give a batch of (4 + 1) * 10 = 50.
OrderedJson purchaseItem(const QString &name, int strips, int upp, double rate, double mrp, const QString &batch, int free = 0)
{
    return OrderedJson::object({{QStringLiteral("item_name"), name},
                                {QStringLiteral("quantity"), strips},
                                {QStringLiteral("purchase_rate"), rate},
                                {QStringLiteral("sales_price"), mrp},
                                {QStringLiteral("batch_number"), batch},
                                {QStringLiteral("manufacturer"), QStringLiteral("Test Labs")},
                                {QStringLiteral("category"), QStringLiteral("Analgesic")},
                                {QStringLiteral("pack_size"), QString()},
                                {QStringLiteral("units_per_pack"), upp},
                                {QStringLiteral("gst_percent"), 12.0},
                                {QStringLiteral("free_qty"), free},
                                {QStringLiteral("scheme"), QString()},
                                {QStringLiteral("discount_percent"), 0.0},
                                {QStringLiteral("expiry_date"), QStringLiteral("2029-06-30")}});
}

// Finds the first record whose key holds the id, or gives nullptr. The pointer leads into the list
// itself, so it must be used before a request adds or removes records there. A record without the
// key reads as 0, which means that 0 is no useful id to look for.
const QJsonObject *recordOf(const QList<QJsonObject> &list, const char *key, int id)
{
    for (const QJsonObject &o : list) {
        if (o.value(QLatin1String(key)).toInt() == id)
            return &o;
    }
    return nullptr;
}

/// The batch a purchase line brought in, or an empty object when there is none.
QJsonObject batchOfLine(const DemoPharmacy &p, int purchaseId)
{
    const QJsonObject *b = recordOf(p.stock, "purchase_id", purchaseId);
    // The result is a copy, so it keeps the values of this moment whatever later requests do to
    // the stock. Tests call the function again after a write to see the new state.
    return b ? *b : QJsonObject();
}

// A missing field reads as 0, so the empty object that batchOfLine() returns for an unknown line
// counts as holding nothing.
int quantityOf(const QJsonObject &batch)
{
    return batch.value(QStringLiteral("current_quantity")).toInt();
}

/// A counter sale of `tabs` from each batch, at the batch's own MRP per tab.
OrderedJson saleItem(const QJsonObject &batch, int tabs)
{
    // At least 1, because the pack price is divided by it below and a batch may lack the field or
    // hold 0. The price per tab is not rounded: a pack at 30.25 with 10 units gives 3.025, and 12
    // tabs of it come to 36.30.
    const int upp = std::max(1, batch.value(QStringLiteral("units_per_pack")).toInt());
    return OrderedJson::object({{QStringLiteral("stock_id"), batch.value(QStringLiteral("stock_id")).toInt()},
                                {QStringLiteral("qty"), tabs},
                                {QStringLiteral("qty_tabs"), tabs},
                                {QStringLiteral("mrp"), batch.value(QStringLiteral("sales_price")).toDouble() / upp},
                                {QStringLiteral("gst_percent"), batch.value(QStringLiteral("gst_percent")).toDouble()},
                                {QStringLiteral("unit"), QStringLiteral("tab")},
                                {QStringLiteral("display_qty"), tabs},
                                {QStringLiteral("units_per_pack"), upp}});
}

// True when the amount is a whole number of paise, with a small tolerance because most decimal
// fractions have no exact binary form. 10.50 becomes 1050 and passes; 3.025 becomes 302.5, which
// is half a paisa from the nearest whole number, and fails.
bool hasPaise(double amount)
{
    return std::abs(amount * 100 - std::round(amount * 100)) < 1e-6;
}

/// What is untrue in the demo's data, checked as a server's database would be; empty when all holds.
QStringList untrue(const DemoPharmacy &p)
{
    QStringList out;
    // Each batch holds what came in, less what went out.
    QHash<int, qint64> expected;
    // Purchases count packs while the stock counts tabs, so packs and free packs are multiplied by
    // the pack size, taken as at least 1. Indexing the hash starts an unknown batch at 0, and
    // later lines for the same batch add to it.
    for (const QJsonObject &line : p.purchaseLines)
        expected[line.value(QStringLiteral("stock_id")).toInt()]
            += qint64(line.value(QStringLiteral("quantity")).toInt() + line.value(QStringLiteral("free_qty")).toInt())
               * std::max(1, line.value(QStringLiteral("units_per_pack")).toInt());
    for (const QJsonObject &inv : p.invoices) {
        // A cancelled bill has given its tabs back, so subtracting its lines would make the
        // expected quantity too low.
        if (inv.value(QStringLiteral("status")).toString() == QLatin1String("cancelled"))
            continue;
        for (const QJsonObject &item : p.invoiceItems.value(inv.value(QStringLiteral("invoice_id")).toInt()))
            expected[item.value(QStringLiteral("stock_id")).toInt()] -= item.value(QStringLiteral("qty_tabs")).toInt();
    }
    for (const QJsonObject &ret : p.returns)
        expected[ret.value(QStringLiteral("stock_id")).toInt()] -= ret.value(QStringLiteral("qty")).toInt();
    // A move's change carries its own sign, so it is added whether it raises or lowers the stock.
    // Adjustments and edits of a quantity have to leave such a trace, or the comparison below
    // finds a difference.
    for (const QJsonObject &move : p.stockMoves)
        expected[move.value(QStringLiteral("stock_id")).toInt()] += move.value(QStringLiteral("change")).toInt();
    for (const QJsonObject &b : p.stock) {
        const int id = b.value(QStringLiteral("stock_id")).toInt();
        // A batch without any history is expected to hold 0. A negative quantity is reported even
        // when the history agrees with it.
        if (quantityOf(b) != expected.value(id) || quantityOf(b) < 0)
            out.append(QStringLiteral("batch %1 holds %2, its history says %3").arg(id).arg(quantityOf(b)).arg(expected.value(id)));
    }

    // Each slot is held by one active booking at most, of its doctor, on its day.
    QHash<int, int> holders;
    for (const QJsonObject &b : p.bookings) {
        const int slotId = b.value(QStringLiteral("slot_id")).toInt();
        // A booking without a slot, such as one moved to a time off the grid, takes up nothing,
        // and a cancelled one has let its slot go. Both are left out of the count.
        if (slotId <= 0 || b.value(QStringLiteral("status")).toString() == QLatin1String("cancelled"))
            continue;
        ++holders[slotId];
        const QJsonObject *slot = recordOf(p.timeSlots, "slot_id", slotId);
        // The null check comes first because the slot may have been deleted while the booking
        // still names it. A mismatch is reported at once, but the booking has already been counted
        // as a holder of that slot.
        if (!slot || slot->value(QStringLiteral("doctor_id")) != b.value(QStringLiteral("doctor_id"))
            || slot->value(QStringLiteral("slot_date")) != b.value(QStringLiteral("booking_date")))
            out.append(QStringLiteral("booking %1 holds slot %2 of another doctor or day, or none")
                           .arg(b.value(QStringLiteral("booking_id")).toInt()).arg(slotId));
    }
    for (auto it = holders.cbegin(); it != holders.cend(); ++it) {
        if (it.value() > 1)
            out.append(QStringLiteral("slot %1 held by %2 bookings").arg(it.key()).arg(it.value()));
    }

    // Each sale bill's totals are the sum of its lines.
    for (const QJsonObject &inv : p.invoices) {
        const QList<QJsonObject> items = p.invoiceItems.value(inv.value(QStringLiteral("invoice_id")).toInt());
        double lines = 0, gst = 0;
        for (const QJsonObject &item : items) {
            const double amount = item.value(QStringLiteral("line_total")).toDouble();
            // Doubles are compared exactly here, so the stored line total must be the very value
            // that _r2 gives for quantity times price, not merely one close to it.
            if (amount != _r2(item.value(QStringLiteral("qty_tabs")).toInt() * item.value(QStringLiteral("mrp")).toDouble()))
                out.append(QStringLiteral("a line of %1 is not its quantity times its price").arg(inv.value(QStringLiteral("invoice_no")).toString()));
            lines += amount;
            // GST is rounded for each line and then added up, which can differ from rounding once
            // on the subtotal. For 3 tabs at 2.00 with 12 percent, the line is 6.00 and its GST
            // 0.72.
            gst += _r2(amount * item.value(QStringLiteral("gst_percent")).toDouble() / 100);
        }
        const double subtotal = inv.value(QStringLiteral("subtotal")).toDouble();
        const double total = inv.value(QStringLiteral("grand_total")).toDouble();
        // The order of the sum is fixed: subtotal plus GST, less the discount, and not below 0.
        // What is due is the total less the paid amount, also not below 0, so a bill paid in
        // excess shows no negative due. The stored number of items must match the lines as well.
        if (subtotal != _r2(lines) || inv.value(QStringLiteral("gst_amount")).toDouble() != _r2(gst)
            || total != _r2(std::max(0.0, subtotal + _r2(gst) - inv.value(QStringLiteral("discount")).toDouble()))
            || inv.value(QStringLiteral("due_amount")).toDouble()
                   != _r2(std::max(0.0, total - inv.value(QStringLiteral("paid_amount")).toDouble()))
            || inv.value(QStringLiteral("items")).toInt() != items.size())
            out.append(QStringLiteral("bill %1's totals are not the sum of its lines").arg(inv.value(QStringLiteral("invoice_no")).toString()));
    }

    // No amount carries more than paise.
    const auto amounts = [&out](const QList<QJsonObject> &records, const QStringList &keys, const char *what) {
        for (const QJsonObject &o : records) {
            for (const QString &key : keys) {
                // Keys that a record lacks are skipped, since an absent amount would read as 0 and
                // say nothing. The text prints 17 significant digits so that a stray fraction of a
                // paisa can be seen in the message.
                if (o.contains(key) && !hasPaise(o.value(key).toDouble()))
                    out.append(QStringLiteral("%1 %2 is %3").arg(QLatin1String(what), key).arg(o.value(key).toDouble(), 0, 'g', 17));
            }
        }
    };
    const QStringList prices{QStringLiteral("sales_price"), QStringLiteral("purchase_rate")};
    amounts(p.stock, prices, "batch");
    amounts(p.purchaseLines, prices, "purchase line");
    amounts(p.payments, {QStringLiteral("amount")}, "payment");
    amounts(p.returns, {QStringLiteral("rate"), QStringLiteral("amount")}, "return");
    amounts(p.invoices, {QStringLiteral("subtotal"), QStringLiteral("discount"), QStringLiteral("gst_amount"),
                         QStringLiteral("grand_total"), QStringLiteral("paid_amount"), QStringLiteral("due_amount")}, "bill");
    amounts(p.doctors, {QStringLiteral("consultation_fee")}, "doctor");
    amounts(p.bookings, {QStringLiteral("consultation_fee"), QStringLiteral("paid_amount")}, "booking");
    return out;
}

/// Each distributor's balance as its own records give it: its bills, less its payments and returns.
QHash<int, double> balancesOf(const DemoPharmacy &p)
{
    QHash<int, double> out;
    for (const QJsonObject &d : p.distributors) {
        const QString name = d.value(QStringLiteral("name")).toString();
        const int id = d.value(QStringLiteral("distributor_id")).toInt();
        double balance = 0;
        // Bills and returns name their distributor by text, so they are matched by name without
        // regard to case, while payments carry the id. Renaming a distributor without its records
        // would therefore change the balance found here.
        for (const QJsonObject &line : p.purchaseLines) {
            if (line.value(QStringLiteral("merchant_name")).toString().compare(name, Qt::CaseInsensitive) == 0)
                balance += DemoMoney::lineTotal(line);
        }
        for (const QJsonObject &pay : p.payments) {
            if (pay.value(QStringLiteral("distributor_id")).toInt() == id)
                balance -= pay.value(QStringLiteral("amount")).toDouble();
        }
        for (const QJsonObject &ret : p.returns) {
            if (ret.value(QStringLiteral("distributor_name")).toString().compare(name, Qt::CaseInsensitive) == 0)
                balance -= ret.value(QStringLiteral("amount")).toDouble();
        }
        // Rounded once, after all the records are added, so that small binary errors do not build
        // up into a visible difference.
        out.insert(id, _r2(balance));
    }
    return out;
}

} // namespace

// Waits for a future and gives its value as an expression. It is a macro so that the failure shows
// the expression's own text and the line of the caller. The exception is thrown on after the
// failure is recorded, because a plain return would leave only the lambda and the test would carry
// on without a value.
#define READ(expr)                                                                                                   \
    [&] {                                                                                                            \
        try {                                                                                                        \
            return take(expr);                                                                                       \
        } catch (const std::exception &e) {                                                                          \
            QTest::qFail(qPrintable(QStringLiteral(#expr ": ") + QString::fromUtf8(e.what())), __FILE__, __LINE__); \
            throw;                                                                                                   \
        }                                                                                                            \
    }()

class TestDemoAnswers : public QObject
{
    Q_OBJECT

    std::unique_ptr<DemoFixture> f;
    // The id of the demo's one pharmacy, which account() checks against the profile that the
    // server gives.
    const int pharmacyId = 101;

private slots:
    void init()
    {
        f = std::make_unique<DemoFixture>();
        // The login stores the session token that the later requests need; without it the demo
        // answers the profile with 401, as a test further down shows. When this check fails in
        // init(), Qt Test does not run the test function.
        QVERIFY(f->logIn());
    }
    void cleanup()
    {
        // A request the demo cannot answer is a failure, never an empty answer.
        for (const RecordingTransport::Seen &s : std::as_const(f->recorder.seen)) {
            // A request that is still waiting has status 0 and fails here too, so a test has to
            // let its requests finish. Refused writes must also arrive with a 2xx status, because
            // tests that provoke them leave their entries in the record.
            QVERIFY2(s.status >= 200 && s.status < 300,
                     qPrintable(s.path + u' ' + s.action + u' ' + QString::number(s.status) + u' ' + QString::fromUtf8(s.body)));
            // The last test looks up actions together with their path and paths on their own, so
            // both forms are stored. A request without an action leaves a harmless entry that ends
            // in '#'.
            answered().insert(s.path + u'#' + s.action);
            answered().insert(s.path);
        }
        f.reset();
    }

    void account()
    {
        const auto profile = READ(ApiService::instance().get(QStringLiteral("/profile.php")));
        const PharmacyModel pharmacy = PharmacyModel::fromJson(profile.value(QStringLiteral("pharmacy")).toObject());
        QCOMPARE(pharmacy.pharmacyId, pharmacyId);
        QVERIFY(!pharmacy.name.isEmpty());
        READ(AuthService::instance().refreshProfile());
        const auto bio = READ(ApiService::instance().get(QStringLiteral("/bio.php")));
        QVERIFY(!bio.value(QStringLiteral("data")).toObject().value(QStringLiteral("bio1")).toString().isEmpty());

        InvoiceTemplateProvider design;
        // The demo starts with template 2. Choosing 4 below hands back no future to wait on, so
        // the server's side is polled until the change has arrived.
        QCOMPARE(READ(design.pullFromServer()), std::optional<int>(2));
        design.setTemplate(4);
        QTRY_COMPARE(f->pharmacy().templateId, 4);

        // A wrong current password is refused with the server's message; the right one changes it.
        const auto wrong = AuthService::instance().changePassword(QStringLiteral("nope"), QStringLiteral("secret99"));
        QVERIFY(settle(wrong));
        QVERIFY(wrong.isFailed());
        QCOMPARE(wrong.error().message, QStringLiteral("Current password is incorrect"));
        READ(AuthService::instance().changePassword(QStringLiteral("demo1234"), QStringLiteral("secret99")));
        QCOMPARE(f->pharmacy().password, QStringLiteral("secret99"));

        const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
        const auto upload = READ(ApiService::instance().multipartPostBytes(png, QStringLiteral("logo.png")));
        const QString logo = upload.value(QStringLiteral("logo")).toString();
        QVERIFY(!logo.isEmpty());
        // The answer to the upload names the logo by a path. Turned into an address by imageUrl(),
        // that path must lead the demo's server back to the same bytes that were sent.
        QCOMPARE(f->demo.server().image(QUrl(ApiService::instance().imageUrl(logo))), std::optional<QByteArray>(png));

        // The demo knows no newer version, and its phone link says why it cannot start.
        UpdateService::instance().setFeedTransport(&f->recorder);
        QVERIFY(!READ(UpdateService::instance().checkForUpdate()).has_value());
        const auto link = MobileLinkService().create();
        QVERIFY(settle(link));
        QVERIFY(link.isFailed());
        QCOMPARE(link.error().message, QStringLiteral("The phone link is not available in the demo"));
        // Nor is there a session to poll or close.
        QVERIFY(settle(MobileLinkService().poll(QStringLiteral("none"))));
        QVERIFY(settle(MobileLinkService().disconnect(QStringLiteral("none"))));
    }

    void inventory()
    {
        InventoryService inv;
        const QList<StockBatch> stock = READ(inv.fetchStock());
        QCOMPARE(stock.size(), 300);
        const QDate today = f->env.clock.now().date();
        int expired = 0, soon = 0, out = 0, low = 0, liquids = 0;
        for (const StockBatch &b : stock) {
            QVERIFY(b.stockId() > 0 && !b.itemName().isEmpty() && b.expiryDate().has_value());
            // Each comparison adds 0 or 1. The 90-day window includes both today and its last day.
            // An empty batch counts as out and not as low, and low means fewer than ten packs'
            // worth of units, so 99 tabs in packs of 10 are low while 100 are not. The other
            // groups may overlap.
            expired += *b.expiryDate() < today;
            soon += *b.expiryDate() >= today && *b.expiryDate() <= today.addDays(90);
            out += b.currentQuantity() == 0;
            low += b.currentQuantity() > 0 && b.currentQuantity() < 10 * b.unitsPerPack();
            liquids += b.unitsPerPack() == 1;
        }
        QVERIFY2(expired >= 3 && soon >= 10 && out >= 5 && low >= 8 && liquids >= 30,
                 qPrintable(QStringLiteral("%1 %2 %3 %4 %5").arg(expired).arg(soon).arg(out).arg(low).arg(liquids)));
        QVERIFY(!READ(inv.fetchStock(QStringLiteral("expiring"), QString(), 90)).isEmpty());
        QVERIFY(!READ(inv.fetchStock(QString(), QStringLiteral("paracetamol"))).isEmpty());
        QCOMPARE(READ(inv.autocomplete(QStringLiteral("amox"))).first().name.left(11), QStringLiteral("Amoxicillin"));

        const QList<PurchaseBill> bills = READ(inv.purchaseBills(QString()));
        QCOMPARE(bills.size(), 30);
        const QString invoiceNo = bills.first().json().value(QStringLiteral("invoice_no")).toString();
        const QString merchant = bills.first().json().value(QStringLiteral("merchant_name")).toString();
        // A bill is looked up by its number and merchant together, as two merchants may use the
        // same number.
        QVERIFY(!READ(inv.purchaseBillItems(invoiceNo, merchant)).isEmpty());
        const QList<StockBatch> labels = READ(inv.barcodeLabels(QStringLiteral("a")));
        QVERIFY(!labels.isEmpty());
        // The iterator is dereferenced without a check, so the standard data must hold at least
        // one batch with a barcode.
        const StockBatch coded = *std::find_if(stock.cbegin(), stock.cend(), [](const StockBatch &b) { return !b.barcode().isEmpty(); });
        const BarcodeLookupResult found = READ(inv.barcodeLookup(coded.barcode()));
        QVERIFY(found.json().value(QStringLiteral("found")).toBool());

        // A purchase bill adds its batches; the answer carries their purchase ids.
        const QList<OrderedJson> items{OrderedJson::object({{QStringLiteral("item_name"), QStringLiteral("Demo Test 5 Tablet")},
                                                            {QStringLiteral("quantity"), 4},
                                                            {QStringLiteral("purchase_rate"), 20.0},
                                                            {QStringLiteral("sales_price"), 30.0},
                                                            {QStringLiteral("batch_number"), QStringLiteral("T1")},
                                                            {QStringLiteral("units_per_pack"), 10},
                                                            {QStringLiteral("gst_percent"), 12.0},
                                                            {QStringLiteral("free_qty"), 1},
                                                            {QStringLiteral("expiry_date"), QStringLiteral("2028-07-31")}})};
        const auto added = READ(inv.quickAdd(items, QStringLiteral("T-1"), merchant, iso(today)));
        QCOMPARE(added.value(QStringLiteral("purchase_ids")).toArray().size(), 1);
        const int purchaseId = added.value(QStringLiteral("purchase_ids")).toArray().first().toInt();
        const QList<StockBatch> fresh = READ(inv.fetchStock(QString(), QStringLiteral("Demo Test")));
        QCOMPARE(fresh.size(), 1);
        // 4 packs and 1 free pack at 10 units each come to 50 units.
        QCOMPARE(fresh.first().currentQuantity(), 50);
        QVERIFY(READ(inv.saveBarcodes({{purchaseId, QStringLiteral("P101-%1").arg(purchaseId)}})).value(QStringLiteral("success")).toBool());
        // The old and the new identity of the bill are the same, and the line's purchase id is
        // passed along. The edit must keep the one batch, so the search below still finds a single
        // entry and not a second copy.
        const auto rewritten = READ(inv.updatePurchaseBill(items, QStringLiteral("T-1"), merchant, QStringLiteral("T-1"), merchant,
                                                           {purchaseId}, iso(today)));
        QVERIFY(rewritten.value(QStringLiteral("success")).toBool());
        QCOMPARE(READ(inv.fetchStock(QString(), QStringLiteral("Demo Test"))).size(), 1);

        const int stockId = READ(inv.fetchStock(QString(), QStringLiteral("Demo Test"))).first().stockId();
        READ(inv.updateStock(OrderedJson::object({{QStringLiteral("stock_id"), stockId},
                                                   {QStringLiteral("item_name"), QStringLiteral("Demo Test 5 Tablet")},
                                                   {QStringLiteral("batch_number"), QStringLiteral("T2")},
                                                   {QStringLiteral("current_quantity"), 45},
                                                   {QStringLiteral("units_per_pack"), 10}})));
        // The number is the quantity found on the shelf, not a change: the batch goes from 45 to
        // 40, as the next check confirms.
        READ(inv.adjustStock({{stockId, 40, QStringLiteral("Damaged"), QStringLiteral("")}}));
        const StockBatch edited = READ(inv.fetchStock(QString(), QStringLiteral("Demo Test"))).first();
        QCOMPARE(edited.currentQuantity(), 40);
        QCOMPARE(edited.batchNumber(), std::optional<QString>(QStringLiteral("T2")));

        StockActionService actions;
        const int other = stock.at(1).stockId();
        const int otherQty = stock.at(1).currentQuantity();
        // mergeBatches() returns the quantity that was brought over. otherQty comes from the list
        // read at the start, and nothing in between has touched that batch, so the kept batch ends
        // with 40 + otherQty.
        QCOMPARE(READ(actions.mergeBatches(stockId, {other})), otherQty);
        // The result is the number of batches whose price was changed, here the single one asked
        // for.
        QCOMPARE(READ(actions.updatePrice({stockId}, 33.0)), 1);
        QCOMPARE(READ(inv.fetchStock(QString(), QStringLiteral("Demo Test"))).first().currentQuantity(), 40 + otherQty);
    }

    void distributorsAndReturns()
    {
        DistributorService d;
        const QList<DistributorModel> list = READ(d.list());
        QCOMPARE(list.size(), 6);
        for (const DistributorModel &m : list)
            QVERIFY(m.bills > 0 && m.due > 0 && m.paid > 0);
        const int id = list.first().id;
        const QJsonObject ledger = READ(d.ledger(id));
        const QJsonObject totals = ledger.value(QStringLiteral("totals")).toObject();
        QCOMPARE(totals.value(QStringLiteral("due")).toDouble(), list.first().due);
        QVERIFY(!READ(d.purchases(id)).isEmpty());
        READ(d.pay(id, 1000, iso(f->env.clock.now().date()), QStringLiteral("upi"), QStringLiteral("test")));
        // The expected due is worked out from the list read before the payment. Taking 1000 off
        // that copy shows that the payment reached this distributor's balance in full.
        QCOMPARE(READ(d.list()).first().due, _r2(list.first().due - 1000));
        // ensure() with a name that already exists gives back the known id. The count of 6 at the
        // end of this block confirms that no second entry was made, and that the agency added here
        // is gone again.
        QCOMPARE(READ(d.ensure(list.first().name)).id, id);
        const int added = READ(d.add(QStringLiteral("New Agency"), QStringLiteral("9000000000"), QStringLiteral("Pune")));
        READ(d.update(added, QStringLiteral("New Agency Two"), QString(), QString()));
        READ(d.remove(added));
        QCOMPARE(READ(d.list()).size(), 6);

        ReturnService returns;
        const int before = int(READ(returns.list()).size());
        QVERIFY(before > 0);
        const QList<StockBatch> stock = READ(InventoryService().fetchStock());
        // A batch with at least two full packs can certainly spare the 2 units returned below, so
        // the return cannot be refused for want of stock.
        const auto held = std::find_if(stock.cbegin(), stock.cend(), [](const StockBatch &b) {
            return b.currentQuantity() >= 2 * b.unitsPerPack();
        });
        QVERIFY(held != stock.cend());
        const StockBatch batch = *held;
        const QJsonObject created = READ(returns.create(batch.stockId(), 2, QStringLiteral("damaged"), iso(f->env.clock.now().date())));
        QVERIFY(created.value(QStringLiteral("amount")).toDouble() > 0);
        QCOMPARE(READ(returns.list()).size(), before + 1);
    }

    /// The statement lists the latest lines first, as it says: the bill just
    /// saved and the payment just made are at the top.
    void distributorLedger_latestFirstAfterANewBill()
    {
        DistributorService d;
        const DistributorModel distributor = READ(d.list()).first();
        const QDate today = f->env.clock.now().date();
        const QList<OrderedJson> items { OrderedJson::object(
            { { QStringLiteral("item_name"), QStringLiteral("Ledger Test Tablet") }, { QStringLiteral("quantity"), 2 },
                { QStringLiteral("purchase_rate"), 15.0 }, { QStringLiteral("sales_price"), 25.0 },
                { QStringLiteral("batch_number"), QStringLiteral("L1") }, { QStringLiteral("units_per_pack"), 10 },
                { QStringLiteral("gst_percent"), 12.0 },
                { QStringLiteral("expiry_date"), QStringLiteral("2028-07-31") } }) };
        READ(InventoryService().quickAdd(items, QStringLiteral("L-NEW"), distributor.name, iso(today)));
        // The payment carries today's date, as others may, so sorting by date alone would not
        // settle which comes first. The note tells this payment apart from the rest.
        READ(d.pay(distributor.id, 10, iso(today), QStringLiteral("cash"), QStringLiteral("just now")));
        const QJsonObject ledger = READ(d.ledger(distributor.id));
        const QJsonArray purchases = ledger.value(QStringLiteral("purchases")).toArray();
        const QJsonArray payments = ledger.value(QStringLiteral("payments")).toArray();
        // In a list this long, finding the new bill in first place says something about the order.
        QVERIFY(purchases.size() > 30);
        QCOMPARE(purchases.first().toObject().value(QStringLiteral("invoice_no")).toString(), QStringLiteral("L-NEW"));
        QCOMPARE(payments.first().toObject().value(QStringLiteral("note")).toString(), QStringLiteral("just now"));
        for (const auto &[list, key] : { std::pair { purchases, "purchase_date" }, std::pair { payments, "pay_date" },
                 std::pair { ledger.value(QStringLiteral("returns")).toArray(), "return_date" } }) {
            // ISO dates compare as text in the same order as the dates themselves. Equal
            // neighbours are allowed because several entries may fall on one day. The key is the
            // failure's message, so it tells which of the three lists is out of order.
            for (qsizetype i = 1; i < list.size(); ++i)
                QVERIFY2(list.at(i - 1).toObject().value(QLatin1String(key)).toString()
                        >= list.at(i).toObject().value(QLatin1String(key)).toString(),
                    key);
        }
    }

    void todaysBills_noneTimedAfterTheClock()
    {
        const QDateTime now = f->env.clock.now();
        int today = 0;
        for (const SaleInvoice &i : READ(SalesService().exportAll(SaleFilters {}))) {
            const QDateTime at = QDateTime::fromString(i.saleDate, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // A text that does not fit the format gives an invalid date and fails, so it cannot
            // slip past the comparison with the clock.
            QVERIFY2(at.isValid() && at <= now, qPrintable(i.saleDate));
            today += at.date() == now.date() ? 1 : 0;
        }
        // Without at least one bill from today, the check against the clock would have passed
        // without testing the current day.
        QVERIFY(today > 0);
    }

    void sales()
    {
        SalesService s;
        // The next number is one above the last sequence value that the pharmacy has used.
        QCOMPARE(READ(s.nextInvoiceNo()), DemoPharmacy::invoiceNumber(f->pharmacy().invoiceSequence + 1));
        QVERIFY(!READ(s.customers()).isEmpty());
        const QList<SaleInvoice> page = READ(s.list(SaleFilters{}, 0));
        QCOMPARE(page.size(), 50);
        const QList<SaleInvoice> all = READ(s.exportAll(SaleFilters{}));
        QSet<QString> methods;
        bool dues = false;
        for (const SaleInvoice &i : all) {
            methods.insert(i.paymentMethod);
            dues |= i.dueAmount > 0;
        }
        // The set is filled from the full export rather than from the first page of 50, so a
        // method that is rare among recent bills is still found. The summary below has to show the
        // same number of groups.
        QCOMPARE(methods.size(), 4);
        QVERIFY(dues);
        const SalesHistorySummary summary = READ(s.summary(SaleFilters{}));
        QVERIFY(summary.summary.bills > 200 && summary.cancelled > 0 && summary.byPayment.size() == 4);
        const auto detail = READ(s.detail(page.first().invoiceId));
        QCOMPARE(detail.first.invoiceNo, page.first().invoiceNo);
        // The list carries only a count of lines, which must agree with the lines that the detail
        // delivers.
        QCOMPARE(detail.second.size(), page.first().itemCount);

        // A sale takes its tabs from the batch; cancelling puts them back.
        const StockBatch batch = READ(InventoryService().fetchStock(QString(), QStringLiteral("Paracetamol 500"))).first();
        const QList<OrderedJson> items{OrderedJson::object({{QStringLiteral("stock_id"), batch.stockId()},
                                                            {QStringLiteral("qty"), 3},
                                                            {QStringLiteral("qty_tabs"), 3},
                                                            {QStringLiteral("mrp"), 2.0},
                                                            {QStringLiteral("gst_percent"), 12.0},
                                                            {QStringLiteral("unit"), QStringLiteral("tab")},
                                                            {QStringLiteral("display_qty"), 3},
                                                            {QStringLiteral("units_per_pack"), batch.unitsPerPack()}})};
        // The amount paid covers the bill exactly: 3 tabs at 2.00 make 6.00, 12 percent GST adds
        // 0.72, and the grand total is 6.72. The price is the one sent with the sale and need not
        // be the batch's own.
        const QJsonObject created = READ(s.create(QStringLiteral("Walk-in"), QString(), std::nullopt, QStringLiteral("cash"), 6.72, 0, items));
        const int invoiceId = created.value(QStringLiteral("invoice_id")).toInt();
        const auto saved = READ(s.detail(invoiceId));
        QCOMPARE(saved.first.grandTotal, 6.72);
        QCOMPARE(READ(InventoryService().fetchStock(QString(), batch.batchNumber().value())).first().currentQuantity(),
                 batch.currentQuantity() - 3);
        // The whole list, the sold batch in it, is what the server's writer gives for the same batches.
        QVERIFY(!READ(InventoryService().fetchStock()).isEmpty());
        QJsonArray written;
        DemoPharmacy &p = f->pharmacy();
        // order() gives positions in p.stock, not records. They are used at once, while the stock
        // is still as it was when the answer was written.
        for (const qsizetype i : p.stockIndex.order(p.stock, p.genericNames))
            written.append(p.stock.at(i));
        // The last recorded request must be the stock list fetched above, so no other request may
        // come between the two. The bodies are compared byte for byte, which covers the order of
        // the batches as well as their content.
        QCOMPARE(f->recorder.seen.last().body,
                 DemoReply::success({{QStringLiteral("items"), written}, {QStringLiteral("count"), written.size()}}).body);
        READ(s.cancel(invoiceId));
        QCOMPARE(READ(s.detail(invoiceId)).first.status, QStringLiteral("cancelled"));
        QCOMPARE(READ(InventoryService().fetchStock(QString(), batch.batchNumber().value())).first().currentQuantity(),
                 batch.currentQuantity());

        // More than the batch holds is refused and takes nothing.
        QList<OrderedJson> tooMany = items;
        // Only qty_tabs is raised to one more than the batch holds, while qty stays at 3. The
        // refusal thus shows that the number of tabs is what is held against the stock.
        tooMany[0].insert(QStringLiteral("qty_tabs"), batch.currentQuantity() + 1);
        const auto refused = s.create(QStringLiteral("Walk-in"), QString(), std::nullopt, QStringLiteral("cash"), 0, 0, tooMany);
        QVERIFY(settle(refused));
        QVERIFY(refused.isFailed());
        QCOMPARE(READ(InventoryService().fetchStock(QString(), batch.batchNumber().value())).first().currentQuantity(),
                 batch.currentQuantity());
    }

    void clinic()
    {
        const QDate today = f->env.clock.now().date();
        const QList<DoctorModel> doctors = READ(DoctorService().getDoctors(pharmacyId));
        QCOMPARE(doctors.size(), 4);
        QVERIFY(!doctors.first().upcomingSlotDates.isEmpty());
        const int doctorId = doctors.first().doctorId;

        SlotService slotService;
        // Today and the 13 days after it make a range of 14 days, counted with both ends.
        const PaginatedSlots day = READ(slotService.getSlots(doctorId, pharmacyId, {iso(today), iso(today.addDays(13)), false, 0}));
        QVERIFY(day.totalCount > 100);
        QVERIFY(READ(slotService.getSlots(doctorId, pharmacyId, {std::nullopt, std::nullopt, true, 0})).totalCount > 0);
        // This slot is booked further down, so the first page must hold at least one that is free.
        const SlotModel free = *std::find_if(day.slotList.cbegin(), day.slotList.cend(), [](const SlotModel &s) { return !s.isBooked; });

        BookingService bookings;
        // The limit of 200 is well above the 40 bookings expected, so one page holds them all and
        // the sets below describe the whole data.
        const PaginatedBookings all = READ(bookings.getBookings(pharmacyId, BookingQuery{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 200, 0}));
        QCOMPARE(all.totalCount, 40);
        QSet<QString> statuses, payments, sources;
        for (const BookingModel &b : all.bookings) {
            statuses.insert(b.status);
            // A booking without a payment status would add an empty text to the set and break the
            // exact comparison below. The booking statuses are checked more loosely: the four
            // named ones must occur, and others may.
            payments.insert(b.paymentStatus.value_or(QString()));
            sources.insert(b.bookingSource);
            QVERIFY(!b.patientName.isEmpty() && !b.doctorName.isEmpty());
        }
        QVERIFY2(statuses.contains(QStringLiteral("pending")) && statuses.contains(QStringLiteral("confirmed"))
                     && statuses.contains(QStringLiteral("completed")) && statuses.contains(QStringLiteral("cancelled")),
                 qPrintable(QStringList(statuses.values()).join(u',')));
        QCOMPARE(payments, (QSet<QString>{QStringLiteral("pending"), QStringLiteral("partial"), QStringLiteral("paid")}));
        QCOMPARE(sources.size(), 5);

        PatientService patients;
        const PaginatedPatients people = READ(patients.getPatients(pharmacyId, std::nullopt, 100, 0));
        QCOMPARE(people.totalCount, 60);
        const QJsonObject found = READ(patients.searchOrCreate(QStringLiteral("9812345678"), QStringLiteral("Test Person"), pharmacyId));
        const int patientId = found.value(QStringLiteral("patient")).toObject().value(QStringLiteral("patient_id")).toInt();
        // The number was unknown, so searchOrCreate() has created a patient and the count rises
        // from 60 to 61.
        QCOMPARE(READ(patients.getPatients(pharmacyId, std::nullopt, 100, 0)).totalCount, 61);
        READ(patients.updatePatient(patientId, QStringLiteral("Test Person"), QStringLiteral("9812345678"), pharmacyId, {QStringLiteral("Pune"), 40, std::nullopt, std::nullopt}));
        const QJsonObject addedPatient = READ(patients.addPatient(QStringLiteral("Another Person"), QStringLiteral("9812345679"), pharmacyId));
        QVERIFY(addedPatient.value(QStringLiteral("patient_id")).toInt() > 0);

        // A booking takes its slot.
        const auto booked = READ(ApiService::instance().post(QStringLiteral("/add_booking.php"),
            OrderedJson::object({{QStringLiteral("doctor_id"), doctorId}, {QStringLiteral("patient_id"), patientId},
                                 {QStringLiteral("slot_id"), free.slotId}, {QStringLiteral("booking_date"), free.slotDate.value()},
                                 {QStringLiteral("status"), QStringLiteral("pending")}, {QStringLiteral("booking_notes"), QString()}})));
        QVERIFY(booked.value(QStringLiteral("success")).toBool());
        const int bookingId = booked.value(QStringLiteral("booking_id")).toInt();
        const PaginatedSlots after = READ(slotService.getSlots(doctorId, pharmacyId, {free.slotDate, std::nullopt, false, 0}));
        // The slot is looked up by its id in a fresh answer, because the copy in free still says
        // what was true before the booking.
        QVERIFY(std::find_if(after.slotList.cbegin(), after.slotList.cend(), [&](const SlotModel &s) { return s.slotId == free.slotId; })->isBooked);
        QVERIFY(READ(bookings.updateStatus(bookingId, pharmacyId, QStringLiteral("confirmed"))).value(QStringLiteral("success")).toBool());
        QVERIFY(READ(bookings.updatePayment(bookingId, QStringLiteral("partial"), pharmacyId, 100)).value(QStringLiteral("success")).toBool());
        const SlotModel next = *std::find_if(after.slotList.cbegin(), after.slotList.cend(), [&](const SlotModel &s) { return !s.isBooked && s.slotId != free.slotId; });
        // The new date, start time and slot id all come from the same slot, so that the booking
        // and the slot it takes agree with each other.
        QVERIFY(READ(bookings.rescheduleBooking(next.slotDate.value(), bookingId, next.startTime, pharmacyId, next.slotId)).value(QStringLiteral("success")).toBool());
        const QJsonObject moving = READ(ApiService::instance().get(QStringLiteral("/bulk_update_date.php"),
            QueryParams{{QStringLiteral("doctor_id"), QString::number(doctorId)}, {QStringLiteral("booking_date"), next.slotDate.value()}}));
        QVERIFY(!moving.value(QStringLiteral("appointments")).toArray().isEmpty());
        const BulkMoveAnswer moved = BulkMoveAnswer::fromJson(READ(ApiService::instance().post(QStringLiteral("/bulk_update_date.php"),
            [&] {
                OrderedJson ids = OrderedJson::array();
                ids.append(bookingId);
                // The demo has no slots twenty days ahead at this point. The move as a whole is
                // answered with success, while the booking that found no slot is listed as failed.
                // The slots for that day are added further down, and adding them earlier would
                // change this result.
                return OrderedJson::object({{QStringLiteral("booking_ids"), ids}, {QStringLiteral("new_date"), iso(today.addDays(20))}});
            }())));
        QVERIFY(moved.success);
        QCOMPARE(moved.failed.size(), 1); // no slots that far ahead
        QVERIFY(READ(bookings.deleteBooking(bookingId, pharmacyId)).value(QStringLiteral("success")).toBool());

        QVERIFY(READ(slotService.addSlots(doctorId, pharmacyId, iso(today.addDays(20)), 15, QStringLiteral("09:00"), QStringLiteral("10:00"))).value(QStringLiteral("success")).toBool());
        const PaginatedSlots extra = READ(slotService.getSlots(doctorId, pharmacyId, {iso(today.addDays(20)), std::nullopt, false, 0}));
        // One hour cut into pieces of 15 minutes gives 4 slots.
        QCOMPARE(extra.slotList.size(), 4);
        QVERIFY(READ(slotService.deleteSlots(doctorId, pharmacyId, {extra.slotList.first().slotId})).value(QStringLiteral("success")).toBool());

        const int newDoctor = READ(DoctorService().addDoctor({QStringLiteral("Test Doctor"), QStringLiteral("ENT"), QString(), QString(), 350}));
        READ(DoctorService().updateDoctor(newDoctor, {QStringLiteral("Test Doctor"), QStringLiteral("ENT"), QStringLiteral("MS"), QString(), 400}));
        // The doctor and the patient made in this test are removed before the dashboard is read,
        // so the summary counts the original 4 doctors again.
        READ(DoctorService().deleteDoctor(newDoctor));
        READ(patients.deletePatient(patientId, pharmacyId));

        const DashboardModel home = READ(DashboardService().getOverview(pharmacyId));
        QVERIFY(home.bookings.today > 0);
        QCOMPARE(READ(DashboardService().getDoctorSummary(pharmacyId)).size(), 4);
    }

    void reports()
    {
        const QDateTime now = f->env.clock.now();
        // Going back 29 days from today and starting at midnight gives 30 calendar days, with
        // today included up to the present moment.
        const QDateTime from(now.date().addDays(-29), QTime(0, 0));
        const ReportData bookings = READ(ReportService().getReport(from, now, std::nullopt, pharmacyId));
        QVERIFY(!bookings.bookings.isEmpty() && bookings.hasSource && !bookings.listCapped);
        const SalesReportData sales = READ(BusinessReportService().getSalesReport(from, now, pharmacyId));
        // The range has 30 days, but 28 daily entries are enough, which leaves room for two days
        // without one.
        QVERIFY(sales.summary.bills > 200 && sales.topMedicines.size() == 10 && sales.daily.size() >= 28);
        const InventoryReportData stock = READ(BusinessReportService().getInventoryReport(pharmacyId));
        QVERIFY(stock.summary.skus > 250 && !stock.lowStock.isEmpty() && !stock.expiring.isEmpty() && !stock.outOfStock.isEmpty());
    }

    void theDemoIsTheSameAtEveryStart_andLargeWhenAsked()
    {
        const QDate today = f->env.clock.now().date();
        // The same date, size and time as the fixture's own build, so the records must come out
        // equal. The fixture has only been logged in to so far, which leaves its stock, bookings
        // and invoices as they were built.
        const DemoPharmacy again = DemoPharmacy::build(today, DemoSize::Standard, f->env.clock.now().time());
        QCOMPARE(again.stock, f->pharmacy().stock);
        QCOMPARE(again.bookings, f->pharmacy().bookings);
        QCOMPARE(again.invoices, f->pharmacy().invoices);
        QCOMPARE(again.patients.size(), 60);
        QCOMPARE(again.doctors.size(), 4);
        QCOMPARE(again.distributors.size(), 6);

        QElapsedTimer t;
        t.start();
        const DemoPharmacy large = DemoPharmacy::build(today, DemoSize::Large);
        // The build time is only written to the log; no limit is set on it.
        qInfo("large demo built in %lld ms", t.elapsed());
        QCOMPARE(large.stock.size(), 20000);
        // The larger data obeys the same rules as the standard data. Should it break them, the
        // message is cut to 20 entries so that it stays readable.
        QVERIFY2(untrue(large).isEmpty(), qPrintable(untrue(large).mid(0, 20).join(u'\n')));
        QCOMPARE(large.bookings.size(), 10000);
        QVERIFY(large.invoices.size() >= 4900);
    }

    void withoutTheSessionToken_theDemoAnswersAsAServerWould()
    {
        AuthService::instance().logout();
        // The token is not necessarily gone when logout() returns, so the test waits for that
        // before it sends the request that should be turned away.
        QTRY_VERIFY(!ApiService::instance().token().has_value());
        const auto answer = ApiService::instance().get(QStringLiteral("/profile.php"));
        QVERIFY(settle(answer));
        QVERIFY(answer.isFailed());
        QCOMPARE(answer.error().statusCode, std::optional<int>(401));
        // The 401 is what this test asks for, but cleanup() would count it as a failure, so the
        // record is emptied. Nothing is waiting for an answer at this point, which the recorder
        // needs when its list is cleared.
        f->recorder.seen.clear();
    }

    void editingAPurchaseBill_changesOnlyWhatTheEditChanges()
    {
        InventoryService inv;
        SalesService sales;
        // A reference to the live pharmacy behind the server, so each look at p after a request
        // sees the change that request made.
        const DemoPharmacy &p = f->pharmacy();
        const QString today = iso(f->env.clock.now().date());
        const QString merchant = p.distributors.first().value(QStringLiteral("name")).toString();
        const QList<OrderedJson> bill{
            purchaseItem(QStringLiteral("Edit Alpha 10 Tablet"), 4, 10, 20.55, 30.25, QStringLiteral("EA1"), 1),
            purchaseItem(QStringLiteral("Edit Beta Syrup"), 6, 1, 45.10, 60.00, QStringLiteral("EB1")),
            purchaseItem(QStringLiteral("Edit Gamma 5 Tablet"), 2, 15, 11.00, 16.50, QStringLiteral("EG1"))};
        const QJsonArray ids = READ(inv.quickAdd(bill, QStringLiteral("ED-1"), merchant, today)).value(QStringLiteral("purchase_ids")).toArray();
        QCOMPARE(ids.size(), 3);
        // The ids come back in the order of the bill's lines, which is how each one is given its
        // name here.
        const int alpha = ids[0].toInt(), beta = ids[1].toInt(), gamma = ids[2].toInt();
        QCOMPARE(quantityOf(batchOfLine(p, alpha)), 50);

        // Since the bill came in: a sticker code on Alpha, a new MRP on Beta, twelve tabs of Alpha sold.
        QVERIFY(READ(inv.saveBarcodes({{alpha, QStringLiteral("P101-EDIT")}})).value(QStringLiteral("success")).toBool());
        QCOMPARE(READ(StockActionService().updatePrice({batchOfLine(p, beta).value(QStringLiteral("stock_id")).toInt()}, 64.95)), 1);
        const int sold = READ(sales.create(QStringLiteral("Walk-in"), QString(), std::nullopt, QStringLiteral("cash"), 0, 0,
                                           {saleItem(batchOfLine(p, alpha), 12)}))
                             .value(QStringLiteral("invoice_id")).toInt();
        // Kept from before the edit, to show afterwards that the batch was changed in place and
        // not replaced by a new one with the same name.
        const int alphaStock = batchOfLine(p, alpha).value(QStringLiteral("stock_id")).toInt();

        // The edit: one strip more of Alpha, Beta as it was, Gamma taken off, Delta added.
        const QList<OrderedJson> edited{
            purchaseItem(QStringLiteral("Edit Alpha 10 Tablet"), 5, 10, 20.55, 30.25, QStringLiteral("EA1"), 1), bill[1],
            purchaseItem(QStringLiteral("Edit Delta 10 Tablet"), 3, 10, 8.40, 12.60, QStringLiteral("ED1"))};
        // The three old ids go along with the three new lines. Gamma and Delta both stand in third
        // place, so matching by position alone would turn one into the other; the checks below
        // want Gamma's line gone and Delta's batch with a quantity of its own.
        const QJsonObject answer = READ(inv.updatePurchaseBill(edited, QStringLiteral("ED-1"), merchant, QStringLiteral("ED-1"),
                                                               merchant, {alpha, beta, gamma}, today));
        QVERIFY2(answer.value(QStringLiteral("success")).toBool(), qPrintable(answer.value(QStringLiteral("message")).toString()));
        const QJsonArray kept = answer.value(QStringLiteral("purchase_ids")).toArray();
        QCOMPARE(kept.size(), 3);
        QCOMPARE(kept[0].toInt(), alpha);
        QCOMPARE(kept[1].toInt(), beta);
        const QJsonObject a = batchOfLine(p, alpha);
        QCOMPARE(a.value(QStringLiteral("stock_id")).toInt(), alphaStock);
        // The edit brings in (5 + 1) * 10 = 60 tabs where there were 50, so the batch gains 10 on
        // top of the 38 left after the sale and holds 48. Setting it simply to 60 would bring back
        // the tabs already sold.
        QCOMPARE(quantityOf(a), 50 - 12 + 10);
        QCOMPARE(a.value(QStringLiteral("barcode")).toString(), QStringLiteral("P101-EDIT"));
        // Beta's line was sent unchanged with its old price of 60.00. The price set since then
        // stays, because the edit altered nothing on that line.
        QCOMPARE(batchOfLine(p, beta).value(QStringLiteral("sales_price")).toDouble(), 64.95);
        QCOMPARE(quantityOf(batchOfLine(p, beta)), 6);
        QVERIFY(batchOfLine(p, gamma).isEmpty());
        QVERIFY(!recordOf(p.purchaseLines, "purchase_id", gamma));
        QCOMPARE(quantityOf(batchOfLine(p, kept[2].toInt())), 30);
        QCOMPARE(READ(inv.purchaseBillItems(QStringLiteral("ED-1"), merchant)).size(), 3);

        // The sale made before the edit can still be cancelled, and gives its tabs back.
        READ(sales.cancel(sold));
        // The 12 tabs come back to the 48, which makes 60, exactly what the edited bill brought
        // in.
        QCOMPARE(quantityOf(batchOfLine(p, alpha)), 60);
        QVERIFY2(untrue(p).isEmpty(), qPrintable(untrue(p).join(u'\n')));
    }

    void aPurchaseEditThatCannotBeTrue_isRefused_andChangesNothing_data()
    {
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("message");
        // The number picks the change made in the test below, and the message is a part of the
        // refusal, not the whole of it.
        QTest::newRow("a removed line whose tabs were sold") << 0 << QStringLiteral("cannot be removed");
        QTest::newRow("fewer tabs than were sold") << 1 << QStringLiteral("cannot bring in fewer");
        QTest::newRow("a line of another bill") << 2 << QStringLiteral("is not on this bill");
        QTest::newRow("a bill that is not there") << 3 << QStringLiteral("Bill not found");
    }

    void aPurchaseEditThatCannotBeTrue_isRefused_andChangesNothing()
    {
        QFETCH(int, edit);
        QFETCH(QString, message);
        InventoryService inv;
        const DemoPharmacy &p = f->pharmacy();
        const QString today = iso(f->env.clock.now().date());
        const QString merchant = p.distributors.first().value(QStringLiteral("name")).toString();
        const QList<OrderedJson> bill{
            purchaseItem(QStringLiteral("Edit Alpha 10 Tablet"), 4, 10, 20.55, 30.25, QStringLiteral("EA1"), 1),
            purchaseItem(QStringLiteral("Edit Beta Syrup"), 6, 1, 45.10, 60.00, QStringLiteral("EB1"))};
        const QJsonArray ids = READ(inv.quickAdd(bill, QStringLiteral("ED-2"), merchant, today)).value(QStringLiteral("purchase_ids")).toArray();
        READ(SalesService().create(QStringLiteral("Walk-in"), QString(), std::nullopt, QStringLiteral("cash"), 0, 0,
                                   {saleItem(batchOfLine(p, ids[0].toInt()), 12)}));
        // The bill, the ids and the number start out as a valid edit of ED-2. Each case then
        // spoils one thing, so the refusal can only be about that.
        QList<OrderedJson> items = bill;
        QList<int> orig{ids[0].toInt(), ids[1].toInt()};
        QString origInvoice = QStringLiteral("ED-2");
        if (edit == 0)
            items.removeFirst();
        else if (edit == 1)
            items[0] = purchaseItem(QStringLiteral("Edit Alpha 10 Tablet"), 0, 10, 20.55, 30.25, QStringLiteral("EA1"), 1);
        else if (edit == 2)
            orig.append(p.purchaseLines.first().value(QStringLiteral("purchase_id")).toInt());
        else
            origInvoice = QStringLiteral("NO-SUCH-BILL");
        // Taken after the sale and just before the edit. These are copies of the whole lists, so
        // even a change that was half made before the refusal would show in the comparison.
        const QList<QJsonObject> stock = p.stock;
        const QList<QJsonObject> lines = p.purchaseLines;
        const QString refusal = refusalOf(inv.updatePurchaseBill(items, QStringLiteral("ED-2"), merchant, origInvoice, merchant, orig, today));
        QVERIFY2(refusal.contains(message), qPrintable(refusal));
        QCOMPARE(p.stock, stock);
        QCOMPARE(p.purchaseLines, lines);
    }

    void aShiftMayEndAtMidnight_andOnlyTrueTimesAreTaken_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("minutes");
        // The end times of the slots that should be made. An empty list means that the request is
        // refused and makes none.
        QTest::addColumn<QStringList>("ends");
        // Two hours in steps of 30 minutes give 4 slots. The last one ends at "24:00:00" and not
        // at "00:00:00", which would place its end before its start.
        QTest::newRow("to midnight") << "22:00" << "24:00" << 30
                                     << QStringList{"22:30:00", "23:00:00", "23:30:00", "24:00:00"};
        QTest::newRow("with seconds") << "22:00:00" << "24:00:00" << 60 << QStringList{"23:00:00", "24:00:00"};
        // Midnight is the latest end that is taken. Half an hour more is refused as a whole, so
        // even the slots that would fit before midnight are not made.
        QTest::newRow("past midnight") << "23:00" << "24:30" << 30 << QStringList();
        QTest::newRow("hour 25") << "23:00" << "25:00" << 30 << QStringList();
        QTest::newRow("minute 60") << "21:60" << "23:00" << 30 << QStringList();
        // 24:00 is allowed as an end but not as a start.
        QTest::newRow("starting at midnight") << "24:00" << "24:00" << 30 << QStringList();
        QTest::newRow("no minutes") << "9" << "10:00" << 30 << QStringList();
        QTest::newRow("ending before it starts") << "10:00" << "09:00" << 30 << QStringList();
    }

    void aShiftMayEndAtMidnight_andOnlyTrueTimesAreTaken()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, minutes);
        QFETCH(QStringList, ends);
        const int doctorId = f->pharmacy().doctors.first().value(QStringLiteral("doctor_id")).toInt();
        // A day beyond the slots that the demo sets up, so the count read back at the end consists
        // only of those made here.
        const QString day = iso(f->env.clock.now().date().addDays(30));
        const qsizetype before = f->pharmacy().timeSlots.size();
        const QString refusal = refusalOf(SlotService().addSlots(doctorId, pharmacyId, day, minutes, start, end));
        QStringList made;
        // New slots are added at the end of the list, so the part from the old size onwards holds
        // just the ones from this request.
        for (const QJsonObject &s : f->pharmacy().timeSlots.mid(before))
            made.append(s.value(QStringLiteral("end_time")).toString());
        QCOMPARE(made, ends);
        // A refusal and new slots exclude each other: either there is no message and slots were
        // made, or there is a message and none were.
        QCOMPARE(refusal.isEmpty(), !ends.isEmpty());
        if (!ends.isEmpty()) {
            // The slot that ends at midnight is one of the day's, not an expired one of the day before.
            const PaginatedSlots read = READ(SlotService().getSlots(doctorId, pharmacyId, {day, std::nullopt, false, 0}));
            QCOMPARE(read.totalCount, int(ends.size()));
        }
    }

    void theLogoPath_needsTheSessionToken()
    {
        const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
        const QString logo = READ(ApiService::instance().multipartPostBytes(png, QStringLiteral("logo.png")))
                                 .value(QStringLiteral("logo")).toString();
        const QUrl url(ApiService::instance().imageUrl(logo));
        // Sized beforehand so that each answer can be stored at its own index, whichever of the
        // two arrives first.
        QList<ApiTransportResult> answers(2);
        QObject context;
        int arrived = 0;
        // The same request is sent once without headers and once with those of the logged-in
        // session, so the token is what makes the difference.
        const QList<QList<std::pair<QByteArray, QByteArray>>> headers{{}, ApiService::instance().headers()};
        for (qsizetype i = 0; i < headers.size(); ++i)
            f->demo.send({ApiRequest::Kind::Get, logo, url, headers[i], {}, 5000}, &context,
                         [&answers, &arrived, i](ApiTransportResult r) {
                             answers[i] = r;
                             ++arrived;
                         });
        QTRY_COMPARE(arrived, 2);
        QCOMPARE(answers[0].status, 401);
        QVERIFY(answers[0].body != png);
        QCOMPARE(answers[1].status, 200);
        QCOMPARE(answers[1].body, png);
    }

    // The login needs only the account, the home's figures the clinic: each
    // is answered once its part is built, the shop coming last, and those
    // that waited in the order they were sent.
    void requestsSentWhileThePharmacyIsBuilt_areAnsweredOnceTheirPartIs_inOrder()
    {
        DemoTransport building(DemoSize::Standard, f->env.clock);
        // Every answer posted at once, so their order is the order they were given.
        building.setDelayRange(0, 0);
        // Connected before the event loop runs, so the signal cannot be missed. It is counted at
        // the end and must have come once.
        QSignalSpy ready(&building, &DemoTransport::ready);
        QVERIFY(!building.isReady());
        const QUrl base(QStringLiteral("https://demo.invalid/api/app"));
        QStringList answered;
        QObject context;
        auto send = [&](ApiRequest::Kind kind, const QString &path, const QByteArray &body) {
            // The headers come from the fixture's login, as this second demo has had none yet. It
            // has to accept them, since a refusal would appear in the list as a failure.
            building.send({kind, path, QUrl(base.toString() + path), ApiService::instance().headers(), body, 5000}, &context,
                          [&answered, path](ApiTransportResult r) {
                              const bool ok = QJsonDocument::fromJson(r.body).object().value(QStringLiteral("success")).toBool();
                              // The query is cut off and a failed answer is marked in the text, so
                              // the one list comparison at the end covers both the order and the
                              // success of the four requests.
                              answered.append(path.section(u'?', 0, 0) + (ok ? QString() : QStringLiteral(" failed")));
                          });
        };
        // The stock list needs the part that is built last, and it is sent first on purpose: its
        // answer must still come at the end.
        send(ApiRequest::Kind::Get, QStringLiteral("/bulk_inventory.php?action=stock_list"), {});
        send(ApiRequest::Kind::Get, QStringLiteral("/dashboard_overview.php?pharmacy_id=101"), {});
        // The password changes before the login is answered: the change, sent first, is applied first.
        send(ApiRequest::Kind::Post, QStringLiteral("/change_password.php"),
             R"({"current_password":"demo1234","new_password":"secret99"})");
        send(ApiRequest::Kind::Post, QStringLiteral("/flutter_auth.php"),
             R"({"action":"login","mobile":"9876500000","password":"secret99"})");
        // Nothing may be answered from within send() itself, not even the requests that need the
        // account alone.
        QCOMPARE(answered.size(), 0);
        // Building the whole pharmacy takes a while, so the wait is far longer than the usual one.
        // The expected order is the two account requests as they were sent, then the clinic's,
        // then the shop's.
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 4, 30000);
        QCOMPARE(answered, (QStringList{QStringLiteral("/change_password.php"), QStringLiteral("/flutter_auth.php"),
                                        QStringLiteral("/dashboard_overview.php"), QStringLiteral("/bulk_inventory.php")}));
        QCOMPARE(ready.count(), 1);
        QVERIFY(building.isReady());
        QCOMPARE(building.server().pharmacy().password, QStringLiteral("secret99"));
        // The account as the run left it, the records as the builder made them.
        const DemoPharmacy whole
            = DemoPharmacy::build(f->env.clock.now().date(), DemoSize::Standard, f->env.clock.now().time());
        // Requests answered during the build must not disturb it: the records have to equal those
        // of a pharmacy built in one go with the same date, size and time.
        QCOMPARE(building.server().pharmacy().stock, whole.stock);
        QCOMPARE(building.server().pharmacy().bookings, whole.bookings);
        QCOMPARE(building.server().pharmacy().invoices, whole.invoices);
    }

    // Every path the demo answers, found from its list: a pharmacy holding
    // only the part the path needs answers it as the whole pharmacy does, so
    // a path answered early never reads a record not yet built.
    void everyPath_isAnsweredFromItsPartAsFromTheWholePharmacy()
    {
        const QDate today = f->env.clock.now().date();
        DemoPharmacy account = DemoPharmacy::account(today);
        // The clinic's part is built on top of the account, so this pharmacy holds both but has no
        // shop records.
        DemoPharmacy clinic = DemoPharmacy::account(today);
        DemoPharmacy::buildClinic(clinic, DemoSize::Standard);
        DemoServer accountOnly(account);
        DemoServer clinicOnly(clinic);
        DemoServer whole(DemoPharmacy::build(today, DemoSize::Standard));
        const QUrl base(QStringLiteral("https://demo.invalid/api/app"));
        const QDateTime now = f->env.clock.now();
        int early = 0;
        for (const QString &path : DemoServer::paths()) {
            // All paths get the same query, whether or not they use it. The answer may even be a
            // refusal, as long as the partial and the whole pharmacy give the same one.
            const QString query = QStringLiteral("?pharmacy_id=101&date_from=%1&date_to=%2")
                                      .arg(today.addDays(-7).toString(Qt::ISODate), today.toString(Qt::ISODate));
            const ApiRequest request{ApiRequest::Kind::Get, path, QUrl(base.toString() + path + query),
                                     {{"Authorization", "Bearer demo-session"}}, {}, 5000};
            const DemoServer::Part part = DemoServer::partFor(request);
            // A path that needs the whole pharmacy has no smaller part to be compared with.
            if (part == DemoServer::Part::whole)
                continue;
            ++early;
            DemoServer &partial = part == DemoServer::Part::account ? accountOnly : clinicOnly;
            // Both servers get the same moment, so a time in the answer cannot make the bodies
            // differ.
            QCOMPARE(partial.answer(request, now).body, whole.answer(request, now).body);
        }
        // Should partFor() start to send nearly every path to the whole pharmacy, the loop would
        // compare next to nothing and still pass. This lower limit prevents that.
        QVERIFY(early >= 20);
        // A logo is the account's, as is every address that is no endpoint.
        QCOMPARE(DemoServer::partFor({ApiRequest::Kind::Get, QString(), QUrl(QStringLiteral("https://demo.invalid/uploads/logo_1.png")), {}, {}, 5000}),
                 DemoServer::Part::account);
    }

    /// Every write the demo takes, in one day, then its data checked as a whole.
    void aDayOfEveryWrite_leavesTheDataTrue()
    {
        const DemoPharmacy &p = f->pharmacy();
        // The data must hold before the first write, so that a fault found at the end can be put
        // down to the writes in between.
        QVERIFY2(untrue(p).isEmpty(), qPrintable(untrue(p).join(u'\n')));
        const QDate day = f->env.clock.now().date();
        const QString today = iso(day);
        InventoryService inv;
        SalesService sales;
        DistributorService distributors;
        const QList<DistributorModel> listed = READ(distributors.list());
        // A copy from before the day's writes. Its due is the starting point for the balance
        // worked out near the end.
        const DistributorModel distributor = listed.first();
        // Gives a copy of the batch as it is at the moment of the call. The steps below use
        // different positions for sales, adjustments and the merge, so that they do not disturb
        // each other's numbers.
        auto stockOf = [&](int i) { return p.stock.at(i); };

        // Sales, one of them cancelled; a bill with a discount and a part paid in paise.
        const int credit = READ(sales.create(QStringLiteral("Day Customer"), QStringLiteral("9812300000"), std::nullopt,
                                             QStringLiteral("credit"), 10.50, 0.35, {saleItem(stockOf(0), 5), saleItem(stockOf(1), 2)}))
                               .value(QStringLiteral("invoice_id")).toInt();
        const int cancelled = READ(sales.create(QStringLiteral("Walk-in"), QString(), std::nullopt, QStringLiteral("cash"), 0, 0,
                                                {saleItem(stockOf(0), 3)}))
                                  .value(QStringLiteral("invoice_id")).toInt();
        READ(sales.cancel(cancelled));
        // A second cancellation must be refused, or the 3 tabs would go back into the stock twice.
        QVERIFY(!refusalOf(sales.cancel(cancelled)).isEmpty());
        // Points into the live list of invoices, so it is read right here, before the next sale
        // adds to that list.
        const QJsonObject *bill = recordOf(p.invoices, "invoice_id", credit);
        QCOMPARE(bill->value(QStringLiteral("paid_amount")).toDouble(), 10.50);
        QCOMPARE(bill->value(QStringLiteral("discount")).toDouble(), 0.35);

        // A purchase, stickers, a new price and a sale from it, then the bill edited.
        const QList<OrderedJson> lines{
            purchaseItem(QStringLiteral("Day Alpha 10 Tablet"), 4, 10, 20.55, 30.25, QStringLiteral("DA1"), 1),
            purchaseItem(QStringLiteral("Day Beta Syrup"), 6, 1, 45.10, 60.00, QStringLiteral("DB1")),
            purchaseItem(QStringLiteral("Day Gamma 5 Tablet"), 2, 15, 11.00, 16.50, QStringLiteral("DG1"))};
        const QJsonArray ids = READ(inv.quickAdd(lines, QStringLiteral("DAY-1"), distributor.name, today)).value(QStringLiteral("purchase_ids")).toArray();
        QCOMPARE(ids.size(), 3);
        READ(inv.saveBarcodes({{ids[0].toInt(), QStringLiteral("P101-DAY")}}));
        READ(StockActionService().updatePrice({batchOfLine(p, ids[1].toInt()).value(QStringLiteral("stock_id")).toInt()}, 64.95));
        const int fromAlpha = READ(sales.create(QStringLiteral("Walk-in"), QString(), std::nullopt, QStringLiteral("upi"), 0, 0,
                                                {saleItem(batchOfLine(p, ids[0].toInt()), 12)}))
                                  .value(QStringLiteral("invoice_id")).toInt();
        QVERIFY(!READ(inv.fetchStock(QString(), QStringLiteral("day alpha"))).isEmpty());
        // Alpha grows to (6 + 1) * 10 = 70 tabs, of which 12 are sold, Gamma is dropped and Delta
        // comes in with 30. Once the sale is cancelled the batch holds the full 70.
        const QList<OrderedJson> edited{
            purchaseItem(QStringLiteral("Day Alpha 10 Tablet"), 6, 10, 20.55, 30.25, QStringLiteral("DA1"), 1), lines[1],
            purchaseItem(QStringLiteral("Day Delta 10 Tablet"), 3, 10, 8.40, 12.60, QStringLiteral("DD1"))};
        QCOMPARE(refusalOf(inv.updatePurchaseBill(edited, QStringLiteral("DAY-1"), distributor.name, QStringLiteral("DAY-1"),
                                                  distributor.name, {ids[0].toInt(), ids[1].toInt(), ids[2].toInt()}, today)),
                 QString());
        // Gamma is gone from the search as from the stock; Delta is found.
        QVERIFY(READ(inv.fetchStock(QString(), QStringLiteral("Day Gamma"))).isEmpty());
        QCOMPARE(READ(inv.fetchStock(QString(), QStringLiteral("Day Delta"))).size(), 1);
        READ(sales.cancel(fromAlpha));
        QCOMPARE(quantityOf(batchOfLine(p, ids[0].toInt())), 70);

        // A return to the distributor and a payment in paise.
        const int delta = READ(inv.fetchStock(QString(), QStringLiteral("Day Delta"))).first().stockId();
        const double returned = READ(ReturnService().create(delta, 4, QStringLiteral("damaged"), today)).value(QStringLiteral("amount")).toDouble();
        // The rate per tab is rounded before it is multiplied: 8.40 for a pack of 10 gives 0.84,
        // and 4 tabs give 3.36.
        QCOMPARE(returned, _r2(4 * _r2(8.40 / 10)));
        READ(distributors.pay(distributor.id, 1000.55, today, QStringLiteral("upi"), QStringLiteral("part")));
        QCOMPARE(p.payments.last().value(QStringLiteral("amount")).toDouble(), 1000.55);

        // A stock edit that renames a batch, an adjustment, a count and a merge.
        const StockBatch edit = READ(inv.fetchStock(QString(), QStringLiteral("Day Beta"))).first();
        // The purchase brought in 6 and the edit sets 5. The final check passes only if the demo
        // also accounts for that difference of -1 in the batch's history.
        READ(inv.updateStock(OrderedJson::object({{QStringLiteral("stock_id"), edit.stockId()},
                                                   {QStringLiteral("item_name"), QStringLiteral("Day Beta Syrup 200 ml")},
                                                   {QStringLiteral("batch_number"), QStringLiteral("DB2")},
                                                   {QStringLiteral("current_quantity"), 5},
                                                   {QStringLiteral("units_per_pack"), 1},
                                                   {QStringLiteral("sales_price"), 61.5}})));
        QCOMPARE(READ(inv.fetchStock(QString(), QStringLiteral("day beta SYRUP 200"))).size(), 1);
        // The new batch number has to reach the purchase line too, not just the stock, so that the
        // bill and the batch still name the same thing.
        QCOMPARE(recordOf(p.purchaseLines, "stock_id", edit.stockId())->value(QStringLiteral("batch_number")).toString(), QStringLiteral("DB2"));
        // Posted directly, with just the fields that matter. A negative quantity must be refused
        // by the server itself.
        QVERIFY(!refusalOf(ApiService::instance().post(QStringLiteral("/stock_actions.php"),
            OrderedJson::object({{QStringLiteral("action"), QStringLiteral("update_stock")}, {QStringLiteral("stock_id"), edit.stockId()},
                                 {QStringLiteral("current_quantity"), -1}}))).isEmpty());
        const int adjusted = stockOf(4).value(QStringLiteral("stock_id")).toInt();
        // The quantity sent is the new one, worked out from what the batch holds now. The first
        // adjustment lowers the stock by 3 and the next raises it by 2, so both signs of a move
        // are covered.
        READ(inv.adjustStock({{adjusted, quantityOf(stockOf(4)) - 3, QStringLiteral("Damaged"), QStringLiteral("Dropped")}}));
        const int counted = stockOf(5).value(QStringLiteral("stock_id")).toInt();
        READ(inv.adjustStock({{counted, quantityOf(stockOf(5)) + 2, QStringLiteral("Physical count"), std::nullopt}}));
        const int keep = stockOf(6).value(QStringLiteral("stock_id")).toInt();
        const int gone = stockOf(7).value(QStringLiteral("stock_id")).toInt();
        // Both quantities are read before the merge, because afterwards the second batch no longer
        // holds what it had.
        const int keepHad = quantityOf(stockOf(6)), goneHad = quantityOf(stockOf(7));
        QCOMPARE(READ(StockActionService().mergeBatches(keep, {gone})), goneHad);
        QCOMPARE(quantityOf(*recordOf(p.stock, "stock_id", keep)), keepHad + goneHad);

        // Doctors, slots, patients and bookings, with fees in paise.
        DoctorService doctorService;
        const int doctor = READ(doctorService.addDoctor({QStringLiteral("Day Doctor"), QStringLiteral("ENT"), QString(), QString(), 250.50}));
        QCOMPARE(recordOf(p.doctors, "doctor_id", doctor)->value(QStringLiteral("consultation_fee")).toDouble(), 250.50);
        READ(doctorService.updateDoctor(doctor, {QStringLiteral("Day Doctor"), QStringLiteral("ENT"), QStringLiteral("MS"), QString(), 300.75}));
        QCOMPARE(recordOf(p.doctors, "doctor_id", doctor)->value(QStringLiteral("consultation_fee")).toDouble(), 300.75);
        SlotService slotService;
        const QString tomorrow = iso(day.addDays(1));
        READ(slotService.addSlots(doctor, pharmacyId, today, 30, QStringLiteral("22:00"), QStringLiteral("24:00")));
        READ(slotService.addSlots(doctor, pharmacyId, tomorrow, 30, QStringLiteral("10:00"), QStringLiteral("11:00")));
        const QList<SlotModel> todays = READ(slotService.getSlots(doctor, pharmacyId, {today, std::nullopt, false, 0})).slotList;
        const QList<SlotModel> tomorrows = READ(slotService.getSlots(doctor, pharmacyId, {tomorrow, std::nullopt, false, 0})).slotList;
        QCOMPARE(todays.size(), 4);
        QCOMPARE(tomorrows.size(), 2);
        // Leaves a single slot tomorrow, so the bulk move further down can end in only one place.
        READ(slotService.deleteSlots(doctor, pharmacyId, {tomorrows.last().slotId}));

        PatientService patients;
        // searchOrCreate() answers with the patient as a nested object, whereas addPatient() puts
        // patient_id at the top level.
        const auto idOf = [](const QJsonObject &answer) {
            return answer.value(QStringLiteral("patient")).toObject().value(QStringLiteral("patient_id")).toInt();
        };
        const int first = idOf(READ(patients.searchOrCreate(QStringLiteral("9812340001"), QStringLiteral("Day Patient One"), pharmacyId)));
        const int second = idOf(READ(patients.searchOrCreate(QStringLiteral("9812340002"), QStringLiteral("Day Patient Two"), pharmacyId)));
        READ(patients.updatePatient(first, QStringLiteral("Day Patient One"), QStringLiteral("9812340001"), pharmacyId,
                                    {QStringLiteral("Pune"), 41, std::nullopt, std::nullopt}));

        // Returns the future itself, so that a caller can either demand success with READ or ask
        // for the refusal with refusalOf(). Fee and payment are in paise on purpose, to be checked
        // later.
        auto book = [&](int patient, const SlotModel &slot) {
            return ApiService::instance().post(QStringLiteral("/add_booking.php"),
                OrderedJson::object({{QStringLiteral("doctor_id"), doctor}, {QStringLiteral("patient_id"), patient},
                                     {QStringLiteral("slot_id"), slot.slotId}, {QStringLiteral("booking_date"), slot.slotDate.value()},
                                     {QStringLiteral("status"), QStringLiteral("pending")}, {QStringLiteral("consultation_fee"), 250.50},
                                     {QStringLiteral("paid_amount"), 99.75}, {QStringLiteral("booking_notes"), QString()}}));
        };
        const int booking = READ(book(first, todays[0])).value(QStringLiteral("booking_id")).toInt();
        // The first patient holds this slot, so the second must be turned away; otherwise two
        // active bookings would share it.
        QVERIFY(!refusalOf(book(second, todays[0])).isEmpty());
        BookingService bookings;
        READ(bookings.updateStatus(booking, pharmacyId, QStringLiteral("confirmed")));
        READ(bookings.updatePayment(booking, QStringLiteral("partial"), pharmacyId, 150.25));
        // Moved to another slot, then off the grid: each time the slot it left is free for the next patient.
        QCOMPARE(refusalOf(bookings.rescheduleBooking(today, booking, QStringLiteral("22:30:00"), pharmacyId, todays[1].slotId)), QString());
        const int other = READ(book(second, todays[0])).value(QStringLiteral("booking_id")).toInt();
        // Without a slot id the booking keeps only its time, 21:15, and lets the second slot go.
        // The booking after this one takes that slot and so proves that it is free.
        QCOMPARE(refusalOf(bookings.rescheduleBooking(today, booking, QStringLiteral("21:15:00"), pharmacyId)), QString());
        const int third = READ(book(first, todays[1])).value(QStringLiteral("booking_id")).toInt();
        QVERIFY(third > 0);
        const QList<SlotModel> after = READ(slotService.getSlots(doctor, pharmacyId, {today, std::nullopt, false, 0})).slotList;
        // Two slots are taken now: the first by the second patient and the second by the third
        // booking. The booking that was moved twice holds none.
        QCOMPARE(int(std::count_if(after.cbegin(), after.cend(), [](const SlotModel &s) { return s.isBooked; })), 2);
        // A bulk move to tomorrow takes the first free slot there.
        const QJsonObject moved = READ(ApiService::instance().post(QStringLiteral("/bulk_update_date.php"), [&] {
            OrderedJson list = OrderedJson::array();
            list.append(other);
            return OrderedJson::object({{QStringLiteral("booking_ids"), list}, {QStringLiteral("new_date"), tomorrow}});
        }()));
        QCOMPARE(moved.value(QStringLiteral("moved_ids")).toArray().size(), 1);
        QCOMPARE(recordOf(p.bookings, "booking_id", other)->value(QStringLiteral("slot_id")).toInt(), tomorrows.first().slotId);
        // This patient still has the booking that was just moved to tomorrow. Whatever the
        // deletion does with it, the slots and bookings must still agree in the check below.
        READ(patients.deletePatient(second, pharmacyId));

        const QJsonObject *paid = recordOf(p.bookings, "booking_id", booking);
        QCOMPARE(paid->value(QStringLiteral("consultation_fee")).toDouble(), 250.50);
        // The later payment of 150.25 has replaced the 99.75 given at booking and was not added to
        // it.
        QCOMPARE(paid->value(QStringLiteral("paid_amount")).toDouble(), 150.25);
        QCOMPARE(recordOf(p.bookings, "booking_id", third)->value(QStringLiteral("paid_amount")).toDouble(), 99.75);

        // The whole data, as a server's database would be checked.
        QVERIFY2(untrue(p).isEmpty(), qPrintable(untrue(p).join(u'\n')));
        const QHash<int, double> balances = balancesOf(p);
        for (const DistributorModel &d : READ(distributors.list()))
            QCOMPARE(d.due, balances.value(d.id));
        // The distributor's balance moved by the edited bill, less the payment and the return.
        double dayBill = 0;
        for (const PurchaseBillItem &item : READ(inv.purchaseBillItems(QStringLiteral("DAY-1"), distributor.name)))
            dayBill += DemoMoney::lineTotal(item.json());
        // Starts from the due noted before the day began. The bill counts as it stands after the
        // edit, so Gamma's line is not in the sum.
        QCOMPARE(READ(distributors.list()).first().due, _r2(distributor.due + dayBill - 1000.55 - returned));
        // The searches answer what a plain look through every batch finds, whatever the day wrote.
        for (const QString &word : {QStringLiteral("day"), QStringLiteral("DB2"), QStringLiteral("p101-day"),
                                    QStringLiteral("paracetamol"), QStringLiteral("sodium")}) {
            QList<QJsonObject> plain;
            for (const QJsonObject &b : p.stock) {
                // The fields are joined by line breaks, so a word cannot match across the end of
                // one and the start of the next.
                const QString text = QStringList{b.value(QStringLiteral("item_name")).toString(),
                                                 b.value(QStringLiteral("batch_number")).toString(),
                                                 b.value(QStringLiteral("barcode")).toString(),
                                                 p.genericNames.value(b.value(QStringLiteral("stock_id")).toInt())}
                                         .join(u'\n');
                if (text.contains(word, Qt::CaseInsensitive))
                    plain.append(b);
            }
            // By name without regard to case, then by expiry, where ISO dates compare correctly as
            // text. The sort is stable, so batches equal in both keep their order in the stock,
            // and the server's answer has to do the same.
            std::stable_sort(plain.begin(), plain.end(), [](const QJsonObject &a, const QJsonObject &b) {
                const int byName = a.value(QStringLiteral("item_name")).toString().compare(b.value(QStringLiteral("item_name")).toString(), Qt::CaseInsensitive);
                return byName != 0 ? byName < 0
                                   : a.value(QStringLiteral("expiry_date")).toString() < b.value(QStringLiteral("expiry_date")).toString();
            });
            QList<int> want, got;
            for (const QJsonObject &b : plain)
                want.append(b.value(QStringLiteral("stock_id")).toInt());
            for (const StockBatch &b : READ(inv.fetchStock(QString(), word)))
                got.append(b.stockId());
            // Two empty lists would be equal and prove nothing, so each word must find at least
            // one batch.
            QVERIFY(!want.isEmpty());
            QCOMPARE(got, want);
        }
        for (const PurchaseBill &b : READ(inv.purchaseBills(QString()))) {
            double sum = 0;
            for (const PurchaseBillItem &item : READ(inv.purchaseBillItems(b.invoiceNo(), b.merchantName())))
                sum += DemoMoney::lineTotal(item.json());
            // The lines are added up first and rounded once, and the total in the list of bills
            // must equal that value exactly.
            QCOMPARE(b.json().value(QStringLiteral("total")).toDouble(), _r2(sum));
        }
    }

    /// Runs last: every endpoint the application's sources name was answered above.
    void everyEndpointTheApplicationSendsIsAnswered()
    {
        // Qt Test runs the functions in the order they are declared, which is why this one stands
        // at the end. Run on its own, it would find hardly anything in answered() and report most
        // endpoints as missing.
        const QString root = qEnvironmentVariable("VELORA_SOURCE_DIR") + QStringLiteral("/src");
        // Finds quoted paths of lower-case letters and underscores that end in .php. An address
        // put together from pieces does not match and is not looked for.
        static const QRegularExpression pathPattern(QStringLiteral("\"(/[a-z_]+\\.php)\""));
        // Allows for the key and the value being wrapped in QStringLiteral or not. From
        // {QStringLiteral("action"), QStringLiteral("add")} it takes "add".
        static const QRegularExpression actionPattern(
            QStringLiteral("\"action\"\\)?,\\s*(?:QStringLiteral\\()?\"([a-z_]+)\""));
        QStringList missing;
        int files = 0;
        QDirIterator it(root, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // The demo's own sources name the endpoints as the side that answers, so they say
            // nothing about what the application sends.
            if (file.contains(QLatin1String("/src/demo/")))
                continue;
            QFile in(file);
            QVERIFY(in.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(in.readAll());
            QStringList paths;
            for (auto m = pathPattern.globalMatch(text); m.hasNext();)
                paths.append(m.next().captured(1));
            paths.removeDuplicates();
            paths.removeAll(QStringLiteral("/check_update.php")); // the update feed answered in account()
            if (!paths.isEmpty())
                ++files;
            for (const QString &p : paths) {
                // The path must be known to the demo's server and must also have been answered in
                // one of the tests above; being on the server's list is not enough.
                if (!DemoServer::paths().contains(p) || !answered().contains(p))
                    missing.append(p);
            }
            for (auto m = actionPattern.globalMatch(text); m.hasNext();) {
                const QString action = m.next().captured(1);
                // The text alone does not tell which path an action is sent to, so it is enough
                // that one of the paths in the same file was answered with it.
                const bool any = std::any_of(paths.cbegin(), paths.cend(),
                                             [&](const QString &p) { return answered().contains(p + u'#' + action); });
                // A file that names an action but no path gives nothing to look the action up
                // with, so it is passed over.
                if (!paths.isEmpty() && !any)
                    missing.append(QFileInfo(file).fileName() + QStringLiteral(" action ") + action);
            }
        }
        // With a wrong root the search would find no files and nothing would be missing. This
        // limit makes sure that sources were really read.
        QVERIFY(files > 15);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestDemoAnswers)
#include "test_demo_answers.moc"
