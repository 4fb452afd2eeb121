#include "booking_service.h"
#include "bookings/bulk_move_answer.h"
#include "business_report_service.h"
#include "dashboard_service.h"
#include "demo_fixture.h"
#include "demo_money.h"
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
#include <QRegularExpression>

namespace {

/// What the application's readers made of an answer, or the failure they raised.
template <typename T> T take(const Future<T> &f)
{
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
    static QSet<QString> set;
    return set;
}

} // namespace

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
    const int pharmacyId = 101;

private slots:
    void init()
    {
        f = std::make_unique<DemoFixture>();
        QVERIFY(f->logIn());
    }
    void cleanup()
    {
        // A request the demo cannot answer is a failure, never an empty answer.
        for (const RecordingTransport::Seen &s : std::as_const(f->recorder.seen)) {
            QVERIFY2(s.status >= 200 && s.status < 300,
                     qPrintable(s.path + u' ' + s.action + u' ' + QString::number(s.status) + u' ' + QString::fromUtf8(s.body)));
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
        QVERIFY(!READ(inv.purchaseBillItems(invoiceNo, merchant)).isEmpty());
        const QList<StockBatch> labels = READ(inv.barcodeLabels(QStringLiteral("a")));
        QVERIFY(!labels.isEmpty());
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
        QCOMPARE(fresh.first().currentQuantity(), 50);
        QVERIFY(READ(inv.saveBarcodes({{purchaseId, QStringLiteral("P101-%1").arg(purchaseId)}})).value(QStringLiteral("success")).toBool());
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
        READ(inv.adjustStock({{stockId, 40, QStringLiteral("Damaged"), QStringLiteral("")}}));
        const StockBatch edited = READ(inv.fetchStock(QString(), QStringLiteral("Demo Test"))).first();
        QCOMPARE(edited.currentQuantity(), 40);
        QCOMPARE(edited.batchNumber(), std::optional<QString>(QStringLiteral("T2")));

        StockActionService actions;
        const int other = stock.at(1).stockId();
        const int otherQty = stock.at(1).currentQuantity();
        QCOMPARE(READ(actions.mergeBatches(stockId, {other})), otherQty);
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
        QCOMPARE(READ(d.list()).first().due, _r2(list.first().due - 1000));
        QCOMPARE(READ(d.ensure(list.first().name)).id, id);
        const int added = READ(d.add(QStringLiteral("New Agency"), QStringLiteral("9000000000"), QStringLiteral("Pune")));
        READ(d.update(added, QStringLiteral("New Agency Two"), QString(), QString()));
        READ(d.remove(added));
        QCOMPARE(READ(d.list()).size(), 6);

        ReturnService returns;
        const int before = int(READ(returns.list()).size());
        QVERIFY(before > 0);
        const StockBatch batch = READ(InventoryService().fetchStock()).at(2);
        const QJsonObject created = READ(returns.create(batch.stockId(), 2, QStringLiteral("damaged"), iso(f->env.clock.now().date())));
        QVERIFY(created.value(QStringLiteral("amount")).toDouble() > 0);
        QCOMPARE(READ(returns.list()).size(), before + 1);
    }

    void sales()
    {
        SalesService s;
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
        QCOMPARE(methods.size(), 4);
        QVERIFY(dues);
        const SalesHistorySummary summary = READ(s.summary(SaleFilters{}));
        QVERIFY(summary.summary.bills > 200 && summary.cancelled > 0 && summary.byPayment.size() == 4);
        const auto detail = READ(s.detail(page.first().invoiceId));
        QCOMPARE(detail.first.invoiceNo, page.first().invoiceNo);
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
        const QJsonObject created = READ(s.create(QStringLiteral("Walk-in"), QString(), std::nullopt, QStringLiteral("cash"), 6.72, 0, items));
        const int invoiceId = created.value(QStringLiteral("invoice_id")).toInt();
        const auto saved = READ(s.detail(invoiceId));
        QCOMPARE(saved.first.grandTotal, 6.72);
        QCOMPARE(READ(InventoryService().fetchStock(QString(), batch.batchNumber().value())).first().currentQuantity(),
                 batch.currentQuantity() - 3);
        READ(s.cancel(invoiceId));
        QCOMPARE(READ(s.detail(invoiceId)).first.status, QStringLiteral("cancelled"));
        QCOMPARE(READ(InventoryService().fetchStock(QString(), batch.batchNumber().value())).first().currentQuantity(),
                 batch.currentQuantity());

        // More than the batch holds is refused and takes nothing.
        QList<OrderedJson> tooMany = items;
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
        const PaginatedSlots day = READ(slotService.getSlots(doctorId, pharmacyId, {iso(today), iso(today.addDays(13)), false, 0}));
        QVERIFY(day.totalCount > 100);
        QVERIFY(READ(slotService.getSlots(doctorId, pharmacyId, {std::nullopt, std::nullopt, true, 0})).totalCount > 0);
        const SlotModel free = *std::find_if(day.slotList.cbegin(), day.slotList.cend(), [](const SlotModel &s) { return !s.isBooked; });

        BookingService bookings;
        const PaginatedBookings all = READ(bookings.getBookings(pharmacyId, BookingQuery{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 200, 0}));
        QCOMPARE(all.totalCount, 40);
        QSet<QString> statuses, payments, sources;
        for (const BookingModel &b : all.bookings) {
            statuses.insert(b.status);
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
        QVERIFY(std::find_if(after.slotList.cbegin(), after.slotList.cend(), [&](const SlotModel &s) { return s.slotId == free.slotId; })->isBooked);
        QVERIFY(READ(bookings.updateStatus(bookingId, pharmacyId, QStringLiteral("confirmed"))).value(QStringLiteral("success")).toBool());
        QVERIFY(READ(bookings.updatePayment(bookingId, QStringLiteral("partial"), pharmacyId, 100)).value(QStringLiteral("success")).toBool());
        const SlotModel next = *std::find_if(after.slotList.cbegin(), after.slotList.cend(), [&](const SlotModel &s) { return !s.isBooked && s.slotId != free.slotId; });
        QVERIFY(READ(bookings.rescheduleBooking(next.slotDate.value(), bookingId, next.startTime, pharmacyId, next.slotId)).value(QStringLiteral("success")).toBool());
        const QJsonObject moving = READ(ApiService::instance().get(QStringLiteral("/bulk_update_date.php"),
            QueryParams{{QStringLiteral("doctor_id"), QString::number(doctorId)}, {QStringLiteral("booking_date"), next.slotDate.value()}}));
        QVERIFY(!moving.value(QStringLiteral("appointments")).toArray().isEmpty());
        const BulkMoveAnswer moved = BulkMoveAnswer::fromJson(READ(ApiService::instance().post(QStringLiteral("/bulk_update_date.php"),
            [&] {
                OrderedJson ids = OrderedJson::array();
                ids.append(bookingId);
                return OrderedJson::object({{QStringLiteral("booking_ids"), ids}, {QStringLiteral("new_date"), iso(today.addDays(20))}});
            }())));
        QVERIFY(moved.success);
        QCOMPARE(moved.failed.size(), 1); // no slots that far ahead
        QVERIFY(READ(bookings.deleteBooking(bookingId, pharmacyId)).value(QStringLiteral("success")).toBool());

        QVERIFY(READ(slotService.addSlots(doctorId, pharmacyId, iso(today.addDays(20)), 15, QStringLiteral("09:00"), QStringLiteral("10:00"))).value(QStringLiteral("success")).toBool());
        const PaginatedSlots extra = READ(slotService.getSlots(doctorId, pharmacyId, {iso(today.addDays(20)), std::nullopt, false, 0}));
        QCOMPARE(extra.slotList.size(), 4);
        QVERIFY(READ(slotService.deleteSlots(doctorId, pharmacyId, {extra.slotList.first().slotId})).value(QStringLiteral("success")).toBool());

        const int newDoctor = READ(DoctorService().addDoctor({QStringLiteral("Test Doctor"), QStringLiteral("ENT"), QString(), QString(), 350}));
        READ(DoctorService().updateDoctor(newDoctor, {QStringLiteral("Test Doctor"), QStringLiteral("ENT"), QStringLiteral("MS"), QString(), 400}));
        READ(DoctorService().deleteDoctor(newDoctor));
        READ(patients.deletePatient(patientId, pharmacyId));

        const DashboardModel home = READ(DashboardService().getOverview(pharmacyId));
        QVERIFY(home.bookings.today > 0);
        QCOMPARE(READ(DashboardService().getDoctorSummary(pharmacyId)).size(), 4);
    }

    void reports()
    {
        const QDateTime now = f->env.clock.now();
        const QDateTime from(now.date().addDays(-29), QTime(0, 0));
        const ReportData bookings = READ(ReportService().getReport(from, now, std::nullopt, pharmacyId));
        QVERIFY(!bookings.bookings.isEmpty() && bookings.hasSource && !bookings.listCapped);
        const SalesReportData sales = READ(BusinessReportService().getSalesReport(from, now, pharmacyId));
        QVERIFY(sales.summary.bills > 200 && sales.topMedicines.size() == 10 && sales.daily.size() >= 28);
        const InventoryReportData stock = READ(BusinessReportService().getInventoryReport(pharmacyId));
        QVERIFY(stock.summary.skus > 250 && !stock.lowStock.isEmpty() && !stock.expiring.isEmpty() && !stock.outOfStock.isEmpty());
    }

    void theDemoIsTheSameAtEveryStart_andLargeWhenAsked()
    {
        const QDate today = f->env.clock.now().date();
        const DemoPharmacy again = DemoPharmacy::build(today, DemoSize::Standard);
        QCOMPARE(again.stock, f->pharmacy().stock);
        QCOMPARE(again.bookings, f->pharmacy().bookings);
        QCOMPARE(again.invoices, f->pharmacy().invoices);
        QCOMPARE(again.patients.size(), 60);
        QCOMPARE(again.doctors.size(), 4);
        QCOMPARE(again.distributors.size(), 6);

        QElapsedTimer t;
        t.start();
        const DemoPharmacy large = DemoPharmacy::build(today, DemoSize::Large);
        qInfo("large demo built in %lld ms", t.elapsed());
        QCOMPARE(large.stock.size(), 20000);
        QCOMPARE(large.bookings.size(), 10000);
        QVERIFY(large.invoices.size() >= 4900);
    }

    void withoutTheSessionToken_theDemoAnswersAsAServerWould()
    {
        AuthService::instance().logout();
        QTRY_VERIFY(!ApiService::instance().token().has_value());
        const auto answer = ApiService::instance().get(QStringLiteral("/profile.php"));
        QVERIFY(settle(answer));
        QVERIFY(answer.isFailed());
        QCOMPARE(answer.error().statusCode, std::optional<int>(401));
        f->recorder.seen.clear();
    }

    /// Runs last: every endpoint the application's sources name was answered above.
    void everyEndpointTheApplicationSendsIsAnswered()
    {
        const QString root = qEnvironmentVariable("VELORA_SOURCE_DIR") + QStringLiteral("/src");
        static const QRegularExpression pathPattern(QStringLiteral("\"(/[a-z_]+\\.php)\""));
        static const QRegularExpression actionPattern(
            QStringLiteral("\"action\"\\)?,\\s*(?:QStringLiteral\\()?\"([a-z_]+)\""));
        QStringList missing;
        int files = 0;
        QDirIterator it(root, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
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
                if (!DemoServer::paths().contains(p) || !answered().contains(p))
                    missing.append(p);
            }
            for (auto m = actionPattern.globalMatch(text); m.hasNext();) {
                const QString action = m.next().captured(1);
                const bool any = std::any_of(paths.cbegin(), paths.cend(),
                                             [&](const QString &p) { return answered().contains(p + u'#' + action); });
                if (!paths.isEmpty() && !any)
                    missing.append(QFileInfo(file).fileName() + QStringLiteral(" action ") + action);
            }
        }
        QVERIFY(files > 15);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestDemoAnswers)
#include "test_demo_answers.moc"
