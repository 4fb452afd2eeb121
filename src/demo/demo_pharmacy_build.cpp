/*
 * Fills an in-memory demo pharmacy with generated records, held as lists of JSON objects that
 * refer to one another by integer id. DemoPharmacy::build runs account first, for the clock and
 * profile, then buildClinic for patients, doctors, slots and bookings, then buildShop for stock,
 * distributors, returns and sales. The builders share one DemoPharmacy: they read its date and
 * earlier lists and take ids from its counters, so each must follow the ones whose records it
 * picks from. The clinic and the shop each seed their own random generator, so the same day, clock
 * and size give the same records. takeClinic and takeShop move one built half into another object.
 */
#include "demo_money.h"
#include "demo_pharmacy.h"

#include <QJsonArray>
#include <QRandomGenerator>

#include <array>
#include <vector>

namespace {

// One row gives three kinds of stock item, one for each strength, and buildStock walks through all
// the kinds in turn. Adding a row therefore shifts which batch number gets which item from there
// on, and changes the records generated for the same seed.
struct Medicine
{
    const char *name;
    const char *generic;
    const char *category;
    const char *form;
    // 1 marks an item sold whole, such as a bottle or tube; anything above 1 is a strip that can
    // also be sold by the tablet. packSize, buildStock and buildSales all branch on this.
    int unitsPerPack;
    double mrp; // per strip or bottle, at the first strength
    // A percentage, copied unchanged into gst_percent of the stock and purchase records.
    double gst;
    // buildStock asks for positions 0, 1 and 2, so a row with fewer parts would give an item with
    // an empty strength in its name.
    const char *strengths; // three, separated by '|'
};

// Generic names only: the demo sells no real brand.
constexpr Medicine kMedicines[] = {
    {"Paracetamol", "Paracetamol", "Analgesic", "Tablet", 15, 30, 12, "500|650|1000"},
    {"Ibuprofen", "Ibuprofen", "Analgesic", "Tablet", 10, 25, 12, "200|400|600"},
    {"Diclofenac", "Diclofenac sodium", "Analgesic", "Tablet", 10, 38, 12, "50|75|100"},
    {"Aceclofenac", "Aceclofenac", "Analgesic", "Tablet", 10, 62, 12, "100|100 SR|200 SR"},
    {"Amoxicillin", "Amoxicillin", "Antibiotic", "Capsule", 10, 85, 12, "250|500|875"},
    {"Azithromycin", "Azithromycin", "Antibiotic", "Tablet", 3, 72, 12, "250|500|500 DT"},
    {"Cefixime", "Cefixime", "Antibiotic", "Tablet", 10, 110, 12, "100|200|400"},
    {"Ciprofloxacin", "Ciprofloxacin", "Antibiotic", "Tablet", 10, 48, 12, "250|500|750"},
    {"Doxycycline", "Doxycycline", "Antibiotic", "Capsule", 10, 56, 12, "100|100 LB|200"},
    {"Metronidazole", "Metronidazole", "Antibiotic", "Tablet", 15, 22, 12, "200|400|500"},
    {"Cetirizine", "Cetirizine", "Antihistamine", "Tablet", 10, 18, 12, "5|10|10 DT"},
    {"Levocetirizine", "Levocetirizine", "Antihistamine", "Tablet", 10, 42, 12, "2.5|5|5 M"},
    {"Fexofenadine", "Fexofenadine", "Antihistamine", "Tablet", 10, 95, 12, "60|120|180"},
    {"Montelukast", "Montelukast", "Respiratory", "Tablet", 10, 120, 12, "4|5|10"},
    {"Pantoprazole", "Pantoprazole", "Gastro", "Tablet", 15, 75, 12, "20|40|40 DSR"},
    {"Omeprazole", "Omeprazole", "Gastro", "Capsule", 15, 45, 12, "10|20|40"},
    {"Rabeprazole", "Rabeprazole", "Gastro", "Tablet", 10, 68, 12, "10|20|20 DSR"},
    {"Domperidone", "Domperidone", "Gastro", "Tablet", 10, 32, 12, "10|10 MR|30 SR"},
    {"Ondansetron", "Ondansetron", "Gastro", "Tablet", 10, 55, 12, "4|4 MD|8"},
    {"Metformin", "Metformin", "Diabetes", "Tablet", 15, 28, 12, "500|850|1000 SR"},
    {"Glimepiride", "Glimepiride", "Diabetes", "Tablet", 10, 64, 12, "1|2|4"},
    {"Sitagliptin", "Sitagliptin", "Diabetes", "Tablet", 10, 210, 12, "25|50|100"},
    {"Amlodipine", "Amlodipine", "Cardiac", "Tablet", 15, 35, 12, "2.5|5|10"},
    {"Telmisartan", "Telmisartan", "Cardiac", "Tablet", 15, 88, 12, "20|40|80"},
    {"Losartan", "Losartan potassium", "Cardiac", "Tablet", 15, 72, 12, "25|50|100"},
    {"Atorvastatin", "Atorvastatin", "Cardiac", "Tablet", 15, 98, 12, "10|20|40"},
    {"Rosuvastatin", "Rosuvastatin", "Cardiac", "Tablet", 10, 135, 12, "5|10|20"},
    {"Clopidogrel", "Clopidogrel", "Cardiac", "Tablet", 15, 105, 12, "75|75 A|150"},
    {"Metoprolol", "Metoprolol succinate", "Cardiac", "Tablet", 10, 66, 12, "25|50|100"},
    {"Levothyroxine", "Levothyroxine", "Thyroid", "Tablet", 30, 115, 12, "25|50|100"},
    {"Vitamin D3", "Cholecalciferol", "Supplement", "Capsule", 4, 120, 18, "60K|60K SG|1000 IU"},
    {"Calcium Carbonate", "Calcium with vitamin D3", "Supplement", "Tablet", 15, 98, 18, "500|500 D|1250"},
    {"Vitamin B Complex", "B complex with zinc", "Supplement", "Capsule", 10, 40, 18, "Plain|Forte|Zinc"},
    {"Ferrous Ascorbate", "Ferrous ascorbate with folic acid", "Supplement", "Tablet", 10, 145, 12, "100|100 XT|200"},
    {"Folic Acid", "Folic acid", "Supplement", "Tablet", 30, 25, 12, "1|5|5 FA"},
    {"Prednisolone", "Prednisolone", "Steroid", "Tablet", 10, 18, 12, "5|10|20"},
    {"Alprazolam", "Alprazolam", "Neuro", "Tablet", 10, 28, 12, "0.25|0.5|1"},
    {"Gabapentin", "Gabapentin", "Neuro", "Capsule", 10, 160, 12, "100|300|400"},
    {"Cough Syrup", "Dextromethorphan with chlorpheniramine", "Respiratory", "Syrup", 1, 105, 12,
     "50 ml|100 ml|200 ml"},
    {"Paracetamol Suspension", "Paracetamol", "Analgesic", "Syrup", 1, 48, 12, "60 ml|100 ml|125 mg/5 ml"},
    {"Amoxicillin Suspension", "Amoxicillin", "Antibiotic", "Syrup", 1, 72, 12, "30 ml|60 ml|Dry syrup"},
    {"Antacid Liquid", "Aluminium and magnesium hydroxide", "Gastro", "Syrup", 1, 115, 12,
     "170 ml|200 ml|Mint 200 ml"},
    {"Oral Rehydration Salts", "ORS", "Gastro", "Sachet", 1, 21, 12, "21 g|Orange 21 g|Lemon 21 g"},
    {"Lactulose Solution", "Lactulose", "Gastro", "Syrup", 1, 180, 12, "100 ml|200 ml|450 ml"},
    {"Multivitamin Syrup", "Multivitamin", "Supplement", "Syrup", 1, 135, 18, "100 ml|200 ml|Kids 100 ml"},
    {"Povidone Iodine Ointment", "Povidone iodine", "Dermatology", "Ointment", 1, 65, 12, "5%|15 g|25 g"},
    {"Clotrimazole Cream", "Clotrimazole", "Dermatology", "Cream", 1, 78, 12, "1% 15 g|1% 30 g|2% 15 g"},
    {"Salbutamol Inhaler", "Salbutamol", "Respiratory", "Inhaler", 1, 160, 12, "100 mcg|200 doses|HFA"},
    {"Eye Drops Moxifloxacin", "Moxifloxacin", "Ophthalmic", "Drops", 1, 115, 12, "0.5% 5 ml|10 ml|LP 5 ml"},
    {"Insulin Glargine", "Insulin glargine", "Diabetes", "Injection", 1, 690, 5, "100 IU/ml|Pen|Cartridge"},
};

// Picked by the medicine's row and not by the batch, so every strength and every later batch of a
// medicine keeps the same maker.
constexpr const char *kMakers[] = {"Sunrise Formulations", "Kaveri Life Sciences", "Deccan Remedies",
                                   "Narmada Pharma", "Himgiri Healthcare", "Coromandel Labs"};

// Name, phone and address. The row order matters: purchase lines store the row index plus one as
// distributor_id, while buildDistributors hands out ids in this same order, so the two agree as
// long as that counter starts at 1.
constexpr const char *kDistributors[][3] = {
    {"Shree Ganesh Medical Agencies", "9822011001", "14 Market Yard, Pune 411037"},
    {"Balaji Pharma Distributors", "9822011002", "Shop 3, Laxmi Road, Pune 411030"},
    {"Mahalaxmi Drug House", "9822011003", "22 Station Road, Satara 415001"},
    {"Om Sai Healthcare Traders", "9822011004", "8 Camp Area, Pune 411001"},
    {"Vardhman Medicos", "9822011005", "101 Kothrud Depot Road, Pune 411038"},
    {"Sahyadri Surgicals and Pharma", "9822011006", "5 MIDC Bhosari, Pune 411026"},
};

constexpr const char *kFirstNames[] = {"Aarav", "Priya", "Rohan", "Sneha", "Vikram", "Anjali", "Karan", "Pooja",
                                       "Amit", "Neha", "Suresh", "Kavya", "Rahul", "Meera", "Arjun", "Divya",
                                       "Sanjay", "Lakshmi", "Nikhil", "Swati"};
constexpr const char *kLastNames[] = {"Patil", "Sharma", "Kulkarni", "Deshmukh", "Joshi", "Iyer", "Reddy", "Nair",
                                      "Gupta", "Shinde", "Pawar", "Rao", "Mehta", "Jadhav", "Bhosale"};

// The row's position matters as well as its fields: buildDoctorsAndSlots derives the working hours
// and the weekly day off from it.
struct Doctor
{
    const char *name;
    const char *specialization;
    const char *qualification;
    int fee;
};
constexpr Doctor kDoctors[] = {
    {"Anita Rao", "General Physician", "MBBS", 300},
    {"Suresh Menon", "Paediatrician", "MBBS, MD (Paediatrics)", 400},
    {"Kavita Iyer", "Dermatologist", "MBBS, MD (DVL)", 500},
    {"Rahul Deshpande", "Orthopaedic Surgeon", "MBBS, MS (Ortho)", 600},
};

// Gives yyyy-MM-dd, the form in which dates are stored in the records. buildBookings also uses
// this text as the key for finding a day's slots, so slots and bookings must both format their
// dates here.
QString isoDate(const QDate &d)
{
    return d.toString(Qt::ISODate);
}

// Turns minutes after midnight into a time with zero seconds, each part padded to two digits: 615
// gives 10 and 15, so "10:15:00". Nothing wraps at midnight, so callers must stay below 1440.
QString timeText(int minutes)
{
    return QStringLiteral("%1:%2:00").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

/// One value for each distinct text, shared by every record that holds it.
/// A record filled in key by key turns each text into a value of its own
/// first, and the large clinic's tens of thousands of records spent most of
/// their building time there: its slots and bookings are copied from a shape
/// filled in once, with only what differs put in.
class SharedTexts
{
public:
    // The first call with a text converts and stores it; later calls with an equal text return a
    // copy of the stored value. Entries are not removed, so this suits texts that repeat, such as
    // dates and statuses, and not ones that differ in every record.
    QJsonValue operator()(const QString &text)
    {
        auto it = _values.constFind(text);
        if (it == _values.cend())
            it = _values.insert(text, QJsonValue(text));
        return *it;
    }

private:
    QHash<QString, QJsonValue> _values;
};

template <typename T, std::size_t N> const T &pick(QRandomGenerator &rng, const T (&items)[N])
{
    return items[rng.bounded(int(N))];
}

// Splits the strengths on '|' and takes one part; for "500|650|1000", variant 1 gives "650". A
// variant past the end gives an empty string and does not fail, because value() falls back to a
// default.
QString strengthAt(const Medicine &m, int variant)
{
    return QString::fromLatin1(m.strengths).split(u'|').value(variant);
}

// Strips read as a count and a plural, such as "15 x tablets", where any form but Capsule counts
// as tablets. For single items the strength doubles as the size if it looks like one: "50 ml" has
// a space and is kept, while "Pen" has none and becomes "1 unit".
QString packSize(const Medicine &m, const QString &strength)
{
    if (m.unitsPerPack > 1)
        return QStringLiteral("%1 x %2").arg(m.unitsPerPack).arg(
                   QString::fromLatin1(m.form) == QLatin1String("Capsule") ? QStringLiteral("capsules")
                                                                            : QStringLiteral("tablets"));
    return strength.contains(u' ') || strength.endsWith(QLatin1String("ml")) ? strength : QStringLiteral("1 unit");
}

// Adds batchCount batches, each as one stock record and one purchase line tied together by
// stock_id and purchase_id. Both must describe the same goods, since buildReturns looks up a
// batch's distributor through its purchase line. The draws from rng form a single sequence, so
// adding or dropping one changes every later value in the shop, sales included.
void buildStock(DemoPharmacy &p, QRandomGenerator &rng, int batchCount)
{
    // Fifty medicines with three strengths make 150 kinds, so the small shop's 300 batches hold
    // each kind twice.
    constexpr int kKinds = int(std::size(kMedicines)) * 3;
    const int perBill = 7;
    int billNo = 0;
    QDate billDate;
    int distributor = 0;
    QString invoiceNo;
    for (int i = 0; i < batchCount; ++i) {
        // A new supplier bill starts at every seventh batch; the six that follow reuse its number,
        // date and distributor. Batch 0 always enters here, so these values are set before their
        // first use.
        if (i % perBill == 0) {
            ++billNo;
            distributor = billNo % int(std::size(kDistributors));
            // Bills spread over the last four months, the newest last.
            const int daysBack = 120 - (120 * i) / std::max(1, batchCount);
            // The integer division steps the date forward as i grows: of 300 batches, the one at 0
            // is dated 120 days back and the one at 147 is 120 - 58 = 62 days back.
            billDate = p.today.addDays(-daysBack);
            // The distributor's first two letters and a running number. The first bill has billNo
            // 1, which picks row 1 of the table and gives "BA/2401".
            invoiceNo = QStringLiteral("%1/%2").arg(QString::fromLatin1(kDistributors[distributor][0]).left(2).toUpper())
                            .arg(2400 + billNo);
        }
        // Kinds repeat once all have been used. Kind 7, for example, is medicine 7 / 3 = 2 at
        // strength 7 % 3 = 1.
        const int kind = i % kKinds;
        const Medicine &m = kMedicines[kind / 3];
        const int variant = kind % 3;
        const QString strength = strengthAt(m, variant);
        const QString name = QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(m.name), strength,
                                                             QString::fromLatin1(m.form));
        const int upp = m.unitsPerPack;
        // Each step in strength adds 35% to the base price, and each full round of kinds adds 2%
        // for two rounds before starting over, so batches of one item can differ in price. Batch
        // 152 is kind 2 in the second round: 30 * 1.70 * 1.02 = 52.02.
        const double mrp = _r2(m.mrp * (1.0 + 0.35 * variant) * (1.0 + 0.02 * ((i / kKinds) % 3)));
        const double rate = _r2(mrp * 0.72);
        // Packs received: 10 to 50 strips, or 6 to 35 single items.
        const int strips = upp > 1 ? 10 + rng.bounded(41) : 6 + rng.bounded(30);
        // Stock is counted in the smallest unit sold, so 20 strips of 15 become 300. Prices, by
        // contrast, stay per pack, and code that mixes the two has to divide by units_per_pack.
        const int received = strips * upp;
        int qty = received;
        QDate expiry = billDate.addMonths(14 + rng.bounded(22));
        // Moves the date to the last day of its month, 14 to 35 months after the bill. The two
        // special cases below replace it with exact days counted from today.
        expiry = QDate(expiry.year(), expiry.month(), expiry.daysInMonth());
        // The two cases cannot meet: a number that leaves 7 when divided by 60 also leaves 7 when
        // divided by 20, never 3. The second gives dates 5 to 64 days in the past, which
        // buildSales then checks against the day of each sale.
        if (i % 20 == 3)
            expiry = p.today.addDays(8 + rng.bounded(80)); // expiring within 90 days
        else if (i % 60 == 7)
            expiry = p.today.addDays(-(5 + rng.bounded(60))); // already expired
        // The low case wins where both would match. With 10 units to a pack it leaves 1 to 98
        // units; with single items, 1 to 8.
        if (i % 25 == 5)
            qty = 1 + rng.bounded(std::max(1, 10 * upp - 2)); // low: under ten strips
        else if (i % 37 == 11)
            qty = 0; // sold out
        // Ids are taken once here and reused in the stock record, the purchase line, the batch
        // number and the stock move. Calling the counter again for any of these would break the
        // link between them.
        const int stockId = p.nextStockId++;
        const int purchaseId = p.nextPurchaseId++;
        const QString maker = QString::fromLatin1(kMakers[(kind / 3) % std::size(kMakers)]);
        // Two letters of the name, the bill's year and month, and the stock id padded to four
        // digits: stock 7 billed in March 2025 gives "PA25030007" for a name in "Pa". The id keeps
        // batch numbers distinct, and past 9999 it just grows longer.
        const QString batch = QStringLiteral("%1%2%3")
                                  .arg(QString::fromLatin1(m.name).left(2).toUpper())
                                  .arg(billDate.toString(QStringLiteral("yyMM")))
                                  .arg(stockId, 4, 10, QChar(u'0'));
        // Every third batch has a barcode, built from the pharmacy and purchase ids so that no two
        // are alike; the others carry an empty string.
        const QString barcode = i % 3 == 0 ? QStringLiteral("P%1-%2").arg(p.pharmacyId).arg(purchaseId) : QString();
        p.stock.append(QJsonObject{
            {QStringLiteral("stock_id"), stockId},
            {QStringLiteral("purchase_id"), purchaseId},
            {QStringLiteral("item_name"), name},
            {QStringLiteral("batch_number"), batch},
            {QStringLiteral("expiry_date"), isoDate(expiry)},
            {QStringLiteral("current_quantity"), qty},
            {QStringLiteral("units_per_pack"), upp},
            {QStringLiteral("sales_price"), mrp},
            {QStringLiteral("purchase_rate"), rate},
            {QStringLiteral("gst_percent"), m.gst},
            {QStringLiteral("manufacturer"), maker},
            {QStringLiteral("category"), QString::fromLatin1(m.category)},
            {QStringLiteral("pack_size"), packSize(m, strength)},
            {QStringLiteral("barcode"), barcode},
        });
        // The generic name is kept apart from the stock record, keyed by stock id, so a lookup by
        // generic name has to go through this map.
        p.genericNames.insert(stockId, QString::fromLatin1(m.generic));
        // What was sold before the demo's history begins reads as one count, as a shelf check would find it.
        if (qty != received)
            p.stockMoves.append(QJsonObject{{QStringLiteral("stock_id"), stockId},
                                            {QStringLiteral("change"), qty - received},
                                            {QStringLiteral("reason"), QStringLiteral("Physical count")},
                                            {QStringLiteral("note"), QString()},
                                            {QStringLiteral("moved_at"), isoDate(billDate.addDays(7))}});
        // From 30 strips up, a tenth come free. They are split out of the strips received and not
        // added on top: 34 strips become 31 bought and 3 free with the scheme "31+3", so quantity
        // plus free_qty still matches what went into stock.
        const int free = strips >= 30 && upp > 1 ? strips / 10 : 0;
        p.purchaseLines.append(QJsonObject{
            {QStringLiteral("purchase_id"), purchaseId},
            {QStringLiteral("stock_id"), stockId},
            {QStringLiteral("item_name"), name},
            {QStringLiteral("manufacturer"), maker},
            {QStringLiteral("batch_number"), batch},
            {QStringLiteral("pack_size"), packSize(m, strength)},
            {QStringLiteral("category"), QString::fromLatin1(m.category)},
            {QStringLiteral("barcode"), barcode},
            {QStringLiteral("expiry_date"), isoDate(expiry)},
            {QStringLiteral("quantity"), strips - free},
            {QStringLiteral("free_qty"), free},
            {QStringLiteral("units_per_pack"), upp},
            {QStringLiteral("purchase_rate"), rate},
            {QStringLiteral("sales_price"), mrp},
            {QStringLiteral("gst_percent"), m.gst},
            {QStringLiteral("scheme"), free > 0 ? QStringLiteral("%1+%2").arg(strips - free).arg(free) : QString()},
            {QStringLiteral("discount_percent"), i % 4 == 0 ? 2.0 : 0.0},
            {QStringLiteral("invoice_no"), invoiceNo},
            {QStringLiteral("merchant_name"), QString::fromLatin1(kDistributors[distributor][0])},
            {QStringLiteral("purchase_date"), isoDate(billDate)},
            {QStringLiteral("distributor_id"), distributor + 1},
        });
    }
}

// Must run after buildStock, because the payments are worked out from the purchase lines already
// present.
void buildDistributors(DemoPharmacy &p, QRandomGenerator &rng)
{
    for (const auto &d : kDistributors) {
        p.distributors.append(QJsonObject{{QStringLiteral("distributor_id"), p.nextDistributorId++},
                                          {QStringLiteral("name"), QString::fromLatin1(d[0])},
                                          {QStringLiteral("phone"), QString::fromLatin1(d[1])},
                                          {QStringLiteral("address"), QString::fromLatin1(d[2])}});
    }
    // Payments cover most of what was bought, leaving each distributor something due.
    QHash<int, double> bought;
    // Adds up the bills by distributor_id. One with no purchase lines is missing from the map and
    // reads as 0 below, so its payments come out as zero amounts.
    for (const QJsonObject &line : p.purchaseLines)
        bought[line.value(QStringLiteral("distributor_id")).toInt()] += DemoMoney::lineTotal(line);
    const char *methods[] = {"bank", "upi", "cheque", "cash"};
    for (const QJsonObject &d : p.distributors) {
        const int id = d.value(QStringLiteral("distributor_id")).toInt();
        const double owed = bought.value(id);
        // Two or three payments for each distributor.
        const int count = 2 + rng.bounded(2);
        for (int k = 0; k < count; ++k) {
            // Each payment draws its own share of 55, 65 or 75%, divides it by the number of
            // payments and rounds to the nearest 100. With 41000 owed, a share of 65% and two
            // payments, that is 26650 / 2 = 13325, so 13300.
            const double amount = std::round(owed * (0.55 + 0.1 * rng.bounded(3)) / count / 100.0) * 100.0;
            // Payment dates keep the order of k without sorting: the first falls 100 to 91 days
            // back, the second 70 to 61 and the third 40 to 31, so the ranges never overlap.
            p.payments.append(QJsonObject{
                {QStringLiteral("payment_id"), p.nextPaymentId++},
                {QStringLiteral("distributor_id"), id},
                {QStringLiteral("pay_date"), isoDate(p.today.addDays(-(100 - 30 * k) + rng.bounded(10)))},
                {QStringLiteral("method"), QString::fromLatin1(methods[(id + k) % 4])},
                {QStringLiteral("note"), k == 0 ? QStringLiteral("Against earlier bills") : QString()},
                {QStringLiteral("amount"), amount},
            });
        }
    }
}

// Sends part of a few batches back to their distributors. It runs before buildSales, so the sales
// draw on what is left after the returns.
void buildReturns(DemoPharmacy &p, QRandomGenerator &rng)
{
    const char *reasons[] = {"expired", "damaged", "other"};
    // At most ten returns, and none while there are fewer than 30 batches, which also keeps the
    // remainder below from dividing by zero.
    const int count = std::min<qsizetype>(10, p.stock.size() / 30);
    for (int k = 0; k < count; ++k) {
        // Takes batches 13, 42, 71 and so on. With one return for each 30 batches the position
        // stays inside the list, so no batch is returned twice. It is a reference because the
        // quantity in the list itself is lowered below.
        QJsonObject &batch = p.stock[(k * 29 + 13) % p.stock.size()];
        const int have = batch.value(QStringLiteral("current_quantity")).toInt();
        // Under four units a quarter rounds down to zero, which would record a return of nothing.
        if (have < 4)
            continue;
        // Never more than a quarter of what is left: 40 units allow up to 10, whatever the draw of
        // 2 to 11 says. The quantity therefore cannot go below zero.
        const int qty = std::min(have / 4, 2 + rng.bounded(10));
        // The stock record does not name its distributor, so it is read from the purchase line
        // with the same stock_id. If none matches, the return falls back to distributor 1 with a
        // null name.
        const QJsonObject *line = DemoPharmacy::find(p.purchaseLines, QStringLiteral("stock_id"),
                                                     batch.value(QStringLiteral("stock_id")).toInt());
        const int upp = std::max(1, batch.value(QStringLiteral("units_per_pack")).toInt());
        // purchase_rate is per pack while qty counts single units, so the rate is divided first;
        // otherwise a strip of ten would be credited ten times over.
        const double rate = _r2(batch.value(QStringLiteral("purchase_rate")).toDouble() / upp);
        batch.insert(QStringLiteral("current_quantity"), have - qty);
        p.returns.append(QJsonObject{
            {QStringLiteral("return_id"), p.nextReturnId++},
            {QStringLiteral("stock_id"), batch.value(QStringLiteral("stock_id"))},
            {QStringLiteral("distributor_id"), line ? line->value(QStringLiteral("distributor_id")) : QJsonValue(1)},
            {QStringLiteral("distributor_name"), line ? line->value(QStringLiteral("merchant_name")) : QJsonValue()},
            {QStringLiteral("item_name"), batch.value(QStringLiteral("item_name"))},
            {QStringLiteral("batch_number"), batch.value(QStringLiteral("batch_number"))},
            {QStringLiteral("qty"), qty},
            {QStringLiteral("rate"), rate},
            {QStringLiteral("amount"), _r2(qty * rate)},
            {QStringLiteral("reason"), QString::fromLatin1(reasons[k % 3])},
            {QStringLiteral("return_date"), isoDate(p.today.addDays(-(3 + 7 * k)))},
        });
    }
}

/// A stamp `seconds` after the start of `day`, as the server writes it. Counted
/// on the calendar rather than through the local time zone, which took longer
/// than the rest of a patient's record.
QString createdAt(const QDate &day, int seconds)
{
    // Seconds beyond a day carry over into the date. The patient at position 840 passes 36000 +
    // 840 * 60 = 86400, which becomes 00:00:00 on the following day.
    return isoDate(day.addDays(seconds / 86400)) + u' '
        + QTime::fromMSecsSinceStartOfDay(seconds % 86400 * 1000).toString(Qt::ISODate);
}

// Adds the patients that bookings and sales later pick from. Both divide by the size of this list,
// so count must be above zero when either of them follows.
void buildPatients(DemoPharmacy &p, QRandomGenerator &rng, int count)
{
    const char *genders[] = {"Male", "Female"};
    const char *groups[] = {"A+", "B+", "O+", "AB+", "A-", "O-"};
    const char *areas[] = {"Kothrud", "Baner", "Aundh", "Hadapsar", "Wakad", "Shivajinagar"};
    for (int i = 0; i < count; ++i) {
        const int id = p.nextPatientId++;
        // First names repeat every 20 patients, and i / 20 shifts the surname at each round so
        // that the pairs do not repeat at once. The first 100 full names all differ and then start
        // over, so in the large clinic patient_id is what tells people apart.
        const QString name = QStringLiteral("%1 %2").arg(QString::fromLatin1(kFirstNames[i % std::size(kFirstNames)]),
                                                          QString::fromLatin1(kLastNames[(i * 7 + i / 20) % std::size(kLastNames)]));
        // Some address and blood group values are null and not empty text, so readers must cope
        // with both. The mobile number is a 9 followed by nine digits, which vary with the
        // patient's position.
        p.patients.append(QJsonObject{
            {QStringLiteral("patient_id"), id},
            {QStringLiteral("patient_name"), name},
            {QStringLiteral("patient_code"), QStringLiteral("PT%1").arg(id, 4, 10, QChar(u'0'))},
            {QStringLiteral("mobile_number"), QStringLiteral("9%1").arg(870000000 + i * 7919 % 99999999, 9, 10, QChar(u'0'))},
            {QStringLiteral("address"), i % 4 == 0 ? QJsonValue() : QJsonValue(QStringLiteral("%1, Pune").arg(QString::fromLatin1(areas[i % 6])))},
            {QStringLiteral("age"), 3 + rng.bounded(78)},
            {QStringLiteral("gender"), QString::fromLatin1(genders[i % 2 == 0 ? 0 : 1])},
            {QStringLiteral("blood_group"), i % 5 == 0 ? QJsonValue() : QJsonValue(QString::fromLatin1(groups[i % 6]))},
            {QStringLiteral("created_at"), createdAt(p.today.addDays(-(200 - i % 200)), 36000 + i * 60)},
        });
    }
}

/// Takes `tabs` from the batch when it holds them; false leaves it as it was.
bool takeStock(QJsonObject &batch, int tabs)
{
    const int have = batch.value(QStringLiteral("current_quantity")).toInt();
    if (have < tabs)
        return false;
    batch.insert(QStringLiteral("current_quantity"), have - tabs);
    return true;
}

// Needs stock and patients in place, since it picks from both by position. billCount is an upper
// limit: a bill whose lines all fail is left out.
void buildSales(DemoPharmacy &p, QRandomGenerator &rng, int billCount)
{
    const int days = 30;
    // Seconds into the day that today's bills may reach. Without a valid clock time the whole day
    // is allowed.
    const int limit = p.clockTime.isValid() ? p.clockTime.msecsSinceStartOfDay() / 1000 : 86399;
    for (int n = 0; n < billCount; ++n) {
        // Spreads the bills evenly from 29 days back up to today. With 300 bills, 0 to 9 fall 29
        // days back and 290 to 299 fall today.
        const int dayBack = days - 1 - (n * days) / billCount;
        const QDate day = p.today.addDays(-dayBack);
        const int minute = 9 * 60 + ((n * 37) % (12 * 60));
        // Times run from 09:00:00 to 20:59:59. Those of today that lie past the limit are scaled
        // down: with the clock at noon, 18:00 is second 64800, and 64800 * 43200 / 86400 = 32400,
        // so 09:00. The product can exceed 32 bits, hence the 64-bit step.
        int second = minute * 60 + (n * 13) % 60;
        // Today's bills all lie behind the clock, in the order of the day.
        if (dayBack == 0 && second > limit)
            second = int(qint64(second) * limit / 86400);
        const QDateTime at(day, QTime(0, 0).addSecs(second));
        // One draw out of 100 splits the bills by method: 45% cash, 30% UPI, 15% card and 10%
        // credit.
        const int roll = rng.bounded(100);
        const QString method = roll < 45 ? QStringLiteral("cash") : roll < 75 ? QStringLiteral("upi")
                               : roll < 90 ? QStringLiteral("card") : QStringLiteral("credit");
        const bool cancelled = n % 31 == 17;
        QList<QJsonObject> items;
        QList<SaleLine> lines;
        const int lineCount = 1 + rng.bounded(4);
        for (int l = 0; l < lineCount; ++l) {
            // A reference into the stock list, since a sale lowers the quantity there. The same
            // batch can come up twice on one bill; the second line then sees what the first has
            // left.
            QJsonObject &batch = p.stock[rng.bounded(int(p.stock.size()))];
            const QDate expiry = QDate::fromString(batch.value(QStringLiteral("expiry_date")).toString(), Qt::ISODate);
            // Compared with the day of the sale and not with today, so a batch that has expired
            // since may still appear on older bills. A sale on the expiry date itself is allowed.
            if (expiry.isValid() && expiry < day)
                continue;
            const int upp = std::max(1, batch.value(QStringLiteral("units_per_pack")).toInt());
            // Two in three sales of a stripped item are whole strips; the rest are loose tablets.
            const bool strip = upp > 1 && rng.bounded(3) != 0;
            // What the bill shows: 1 to 3 strips, 2 to 9 loose tablets, or 1 to 2 single items.
            // The line below turns it into stock units, so 2 strips of 15 take 30 tablets.
            const int display = strip ? 1 + rng.bounded(3) : (upp > 1 ? 2 + rng.bounded(8) : 1 + rng.bounded(2));
            const int tabs = strip ? display * upp : display;
            // Cancelled bills put their goods back, so they never took any.
            if (!cancelled && !takeStock(batch, tabs))
                continue;
            // The pack price divided down to one unit and left unrounded; rounding happens on the
            // line total. At 30 for a strip of 15 a tablet costs 2, and 30 tablets come to 60.
            const double perTab = batch.value(QStringLiteral("sales_price")).toDouble() / upp;
            const double gst = batch.value(QStringLiteral("gst_percent")).toDouble();
            // Filled by position, in the order GST percent, unit price and quantity. It must gain
            // an entry together with items, or the totals would not match the lines stored with
            // the bill.
            lines.append({gst, perTab, tabs});
            items.append(QJsonObject{
                {QStringLiteral("stock_id"), batch.value(QStringLiteral("stock_id"))},
                {QStringLiteral("item_name"), batch.value(QStringLiteral("item_name"))},
                {QStringLiteral("batch_number"), batch.value(QStringLiteral("batch_number"))},
                {QStringLiteral("expiry_date"), batch.value(QStringLiteral("expiry_date"))},
                {QStringLiteral("qty_tabs"), tabs},
                {QStringLiteral("units_per_pack"), upp},
                {QStringLiteral("unit"), strip ? QStringLiteral("strip") : QStringLiteral("tab")},
                {QStringLiteral("display_qty"), display},
                {QStringLiteral("mrp"), perTab},
                {QStringLiteral("gst_percent"), gst},
                {QStringLiteral("line_total"), _r2(tabs * perTab)},
            });
        }
        // Skips before any id or invoice number is taken, so dropped bills leave no gaps in the
        // numbering.
        if (items.isEmpty())
            continue;
        const double discount = n % 9 == 4 ? 10.0 : 0.0;
        const SaleTotals totals = saleTotals(lines, discount, 0);
        // Every method but credit is paid in full. Even-numbered credit bills have nothing paid
        // and odd ones half, rounded down: of 401, 200 is paid and 201 stays due.
        double paid = totals.total;
        if (method == QLatin1String("credit"))
            paid = n % 2 == 0 ? 0.0 : std::floor(totals.total / 2);
        QString customer = QStringLiteral("Walk-in");
        QString phone;
        QJsonValue patientId;
        // Credit bills always belong to a patient, so each amount due has someone who owes it.
        // Every fifth bill does too; the rest stay walk-in with an empty phone and a null
        // patient_id.
        if (n % 5 == 1 || method == QLatin1String("credit")) {
            const QJsonObject &patient = p.patients[(n * 11) % p.patients.size()];
            customer = patient.value(QStringLiteral("patient_name")).toString();
            phone = patient.value(QStringLiteral("mobile_number")).toString();
            patientId = patient.value(QStringLiteral("patient_id"));
        }
        const int id = p.nextInvoiceId++;
        // The sequence is raised before use, so it holds the last number given out, while the id
        // counters hold the next free one. The items field is just the number of lines; the lines
        // themselves go into invoiceItems under the same invoice id.
        p.invoices.append(QJsonObject{
            {QStringLiteral("invoice_id"), id},
            {QStringLiteral("invoice_no"), DemoPharmacy::invoiceNumber(++p.invoiceSequence)},
            {QStringLiteral("sale_date"), at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
            {QStringLiteral("customer_name"), customer},
            {QStringLiteral("customer_phone"), phone},
            {QStringLiteral("patient_id"), patientId},
            {QStringLiteral("subtotal"), totals.subtotal},
            {QStringLiteral("discount"), discount},
            {QStringLiteral("gst_amount"), totals.gst},
            {QStringLiteral("grand_total"), totals.total},
            {QStringLiteral("paid_amount"), paid},
            {QStringLiteral("due_amount"), _r2(std::max(0.0, totals.total - paid))},
            {QStringLiteral("payment_method"), method},
            {QStringLiteral("status"), cancelled ? QStringLiteral("cancelled") : QStringLiteral("completed")},
            {QStringLiteral("items"), int(items.size())},
            {QStringLiteral("sold_by"), n % 3 == 0 ? QStringLiteral("Counter 2") : QStringLiteral("Counter 1")},
        });
        p.invoiceItems.insert(id, items);
    }
}

// Creates slots from pastDays back up to 13 days ahead. They are appended by doctor, then date,
// then start time, and buildBookings relies on that order to find the earliest free slot first.
void buildDoctorsAndSlots(DemoPharmacy &p, int pastDays, int slotsPerDay)
{
    const QString kSlotId = QStringLiteral("slot_id");
    const QString kSlotDate = QStringLiteral("slot_date");
    // An upper bound, as days off are counted too: 4 * 21 * 12 = 1008 for the small clinic and 4 *
    // 214 * 24 = 20544 for the large one. It spares the list from growing step by step.
    p.timeSlots.reserve(p.timeSlots.size() + qsizetype(std::size(kDoctors)) * (pastDays + 14) * slotsPerDay);
    for (int d = 0; d < int(std::size(kDoctors)); ++d) {
        const int id = p.nextDoctorId++;
        p.doctors.append(QJsonObject{
            {QStringLiteral("doctor_id"), id},
            {QStringLiteral("doctor_name"), QString::fromLatin1(kDoctors[d].name)},
            {QStringLiteral("doctor_code"), QStringLiteral("DR%1").arg(id, 3, 10, QChar(u'0'))},
            {QStringLiteral("specialization"), QString::fromLatin1(kDoctors[d].specialization)},
            {QStringLiteral("qualification"), QString::fromLatin1(kDoctors[d].qualification)},
            {QStringLiteral("mobile_number"), QStringLiteral("98900%1").arg(11100 + id * 111)},
            {QStringLiteral("consultation_fee"), kDoctors[d].fee},
            {QStringLiteral("is_active"), 1},
        });
        // Doctors at even positions start at 10:00 and the others at 16:00. With 24 slots of 15
        // minutes the later shift ends at 22:00; more than 32 would run past midnight, which
        // timeText does not wrap.
        const int startMinute = (d % 2 == 0 ? 10 : 16) * 60;
        // The doctor's day of slots, the same every day but for the date and the ids.
        QList<QJsonObject> day;
        for (int s = 0; s < slotsPerDay; ++s) {
            // The id and date are placeholders that keep the keys in the shape, so filling in a
            // copy replaces values and adds no keys.
            day.append(QJsonObject{
                {kSlotId, 0},
                {QStringLiteral("doctor_id"), id},
                {kSlotDate, QString()},
                {QStringLiteral("start_time"), timeText(startMinute + 15 * s)},
                {QStringLiteral("end_time"), timeText(startMinute + 15 * (s + 1))},
                {QStringLiteral("slot_number"), s + 1},
            });
        }
        for (int offset = -pastDays; offset < 14; ++offset) {
            // Day numbers run from Monday 1 to Sunday 7, so the first doctor is off on Sunday, the
            // second on Saturday, and so on. This covers at most seven doctors; an eighth would
            // get 0, which matches no weekday.
            const QDate date = p.today.addDays(offset);
            // Each doctor has one day off a week.
            if (date.dayOfWeek() == 7 - d)
                continue;
            const QJsonValue dateText(isoDate(date));
            for (const QJsonObject &shape : std::as_const(day)) {
                // A copy shares its contents with the shape until the first insert separates them,
                // so the shape stays unchanged for the next day.
                QJsonObject slot = shape;
                slot.insert(kSlotId, p.nextSlotId++);
                slot.insert(kSlotDate, dateText);
                p.timeSlots.append(std::move(slot));
            }
        }
    }
}

// Needs patients, doctors and slots in place, and the same pastDays the slots were built with.
// count is an upper limit, since a booking finding no free slot on its day is dropped. Slots are
// handled by position, so p.timeSlots must not change while this runs.
void buildBookings(DemoPharmacy &p, QRandomGenerator &rng, int count, int pastDays)
{
    const char *sources[] = {"manual", "manual", "qr", "app", "manual", "online", "self"};
    const char *notes[] = {"Follow-up visit", "Fever since two days", "Review reports", "", "First visit", ""};
    // By the slot's place in the list: a booking looks through its day's slots.
    std::vector<bool> taken(size_t(p.timeSlots.size()));
    // Positions of each day's slots, in list order. With this map a booking scans one day, not the
    // whole list of slots.
    QHash<QString, QList<int>> slotsByDate;
    // Each slot's doctor, read once.
    std::vector<int> slotDoctor(size_t(p.timeSlots.size()));
    for (int k = 0; k < int(p.timeSlots.size()); ++k) {
        const QJsonObject &s = p.timeSlots[k];
        slotsByDate[s.value(QStringLiteral("slot_date")).toString()].append(k);
        slotDoctor[size_t(k)] = s.value(QStringLiteral("doctor_id")).toInt();
    }
    // The doctors' ids in list order, so that the turn-taking below can step through them by
    // position.
    std::vector<int> doctorIdAt;
    for (const QJsonObject &d : std::as_const(p.doctors))
        doctorIdAt.push_back(d.value(QStringLiteral("doctor_id")).toInt());
    const QString kDoctorId = QStringLiteral("doctor_id");
    // Each doctor's first booking, which the doctor's later ones are copied from.
    QHash<int, QJsonObject> shapes;
    SharedTexts texts;
    p.bookings.reserve(p.bookings.size() + count);
    int shownOffset = 0;
    QString dateText;
    QList<int> ofDay;
    for (int i = 0; i < count; ++i) {
        // About a third ahead of today, the rest behind, spread over the whole range.
        const int span = pastDays + 14;
        // Few bookings run from a week back to 12 days ahead: with 40, number 14 gives -7 + 280 /
        // 40 = 0, today. Larger counts cover the full range: with 10000 over 200 past days, the
        // last gives -200 + 213 = 13.
        int dayOffset = count <= 60 ? -7 + (i * 20) / count : -pastDays + int((qint64(i) * span) / count);
        // Holds the offset inside the range of days for which buildDoctorsAndSlots makes slots.
        dayOffset = std::clamp(dayOffset, -pastDays, 13);
        // Bookings come day by day: the day's text and slots are looked up once.
        if (dayOffset != shownOffset || i == 0) {
            // Also reached for the first booking whatever its offset, because shownOffset starts
            // at 0 and a first booking dated today would otherwise find no text and no slots
            // loaded.
            shownOffset = dayOffset;
            dateText = isoDate(p.today.addDays(dayOffset));
            ofDay = slotsByDate.value(dateText);
        }
        const QJsonObject *slot = nullptr;
        int slotAt = -1;
        // The first free slot of that day, from a doctor chosen by turn.
        for (int d = 0; d < int(p.doctors.size()) && !slot; ++d) {
            // Booking i starts with doctor i % 4 and moves on if that one is full or has the day
            // off, in which case the day's list holds no slot of theirs.
            const int doctorId = doctorIdAt[size_t((i + d) % p.doctors.size())];
            for (int k : ofDay) {
                if (slotDoctor[size_t(k)] == doctorId && !taken[size_t(k)]) {
                    slot = &p.timeSlots[k];
                    slotAt = k;
                    break;
                }
            }
        }
        if (!slot)
            continue;
        const int doctorId = slotDoctor[size_t(slotAt)];
        // Not checked for null: the slot's doctor_id was copied from p.doctors, so the search
        // finds it.
        const QJsonObject *doctor = DemoPharmacy::find(p.doctors, kDoctorId, doctorId);
        const int fee = doctor->value(QStringLiteral("consultation_fee")).toInt();
        QString status;
        // The earlier test wins where two match. Past bookings are cancelled, missed or completed;
        // today's mix completed, confirmed and pending; later ones are never completed.
        if (dayOffset < 0)
            status = i % 9 == 2 ? QStringLiteral("cancelled") : i % 11 == 5 ? QStringLiteral("no_show")
                                                                              : QStringLiteral("completed");
        else if (dayOffset == 0)
            status = i % 3 == 0 ? QStringLiteral("completed") : i % 3 == 1 ? QStringLiteral("confirmed")
                                                                           : QStringLiteral("pending");
        else
            status = i % 7 == 3 ? QStringLiteral("cancelled") : i % 2 == 0 ? QStringLiteral("confirmed")
                                                                           : QStringLiteral("pending");
        double paid = 0;
        QString payment = QStringLiteral("pending");
        // Completed visits have money against them, and so do some confirmed ones ahead of today.
        // Today's confirmed bookings have i % 3 == 1 and so stay unpaid.
        if (status == QLatin1String("completed") || (status == QLatin1String("confirmed") && i % 3 == 0)) {
            if (i % 5 == 1) {
                // Whole-number division, so an odd fee would lose its half; a fee of 300 gives
                // 150.
                paid = fee / 2;
                payment = QStringLiteral("partial");
            } else {
                paid = fee;
                payment = QStringLiteral("paid");
            }
        }
        const int slotId = slot->value(QStringLiteral("slot_id")).toInt();
        // A cancelled booking leaves its slot free, so a later booking may hold the same slot_id.
        // Among the bookings that are not cancelled, each slot is used once.
        if (status != QLatin1String("cancelled"))
            taken[size_t(slotAt)] = true;
        const int id = p.nextBookingId++;
        // Returns an empty object for a doctor not yet seen, and the fee and doctor id are then
        // filled in. In a copied booking those two keep their values and every other key is
        // overwritten, so any new field that varies must be inserted each time or it would repeat
        // the first booking's value.
        QJsonObject booking = shapes.value(doctorId);
        if (booking.isEmpty())
            booking = QJsonObject{{QStringLiteral("consultation_fee"), double(fee)}, {kDoctorId, doctorId}};
        booking.insert(QStringLiteral("booking_id"), id);
        booking.insert(QStringLiteral("booking_code"), QStringLiteral("BK%1").arg(id, 5, 10, QChar(u'0')));
        booking.insert(QStringLiteral("booking_date"), texts(dateText));
        booking.insert(QStringLiteral("booking_time"), slot->value(QStringLiteral("start_time")));
        booking.insert(QStringLiteral("status"), texts(status));
        booking.insert(QStringLiteral("payment_status"), texts(payment));
        booking.insert(QStringLiteral("paid_amount"), paid);
        booking.insert(QStringLiteral("booking_notes"), texts(QString::fromLatin1(notes[i % std::size(notes)])));
        booking.insert(QStringLiteral("patient_id"),
                       p.patients[(i * 17 + rng.bounded(3)) % p.patients.size()].value(QStringLiteral("patient_id")));
        booking.insert(QStringLiteral("slot_id"), slotId);
        booking.insert(QStringLiteral("booking_source"), texts(QString::fromLatin1(sources[i % std::size(sources)])));
        // Saved before the move below, which gives the object's contents away.
        if (!shapes.contains(doctorId))
            shapes.insert(doctorId, booking);
        p.bookings.append(std::move(booking));
    }
}

} // namespace

// Sets up the identity and clock with no records yet. The builders read today and clockTime from
// the object, so this has to come before them.
DemoPharmacy DemoPharmacy::account(const QDate &today, const QTime &clockTime)
{
    DemoPharmacy p;
    p.today = today;
    p.clockTime = clockTime;
    p.mobile = loginMobile();
    p.password = loginPassword();
    p.token = QStringLiteral("demo-session");
    p.templateId = 2;
    p.profile = QJsonObject{
        {QStringLiteral("pharmacy_id"), p.pharmacyId},
        {QStringLiteral("name"), QStringLiteral("Sanjeevani Medical & Clinic")},
        {QStringLiteral("logo"), QString()},
        {QStringLiteral("address"), QStringLiteral("12 Karve Road, Kothrud, Pune 411038")},
        {QStringLiteral("mobile_number"), p.mobile},
        {QStringLiteral("license_number"), QStringLiteral("MH-PZ3-112233, MH-PZ4-112234")},
        {QStringLiteral("gstin"), QStringLiteral("27ABCDE1234F1Z5")},
        {QStringLiteral("pharmacy_code"), QStringLiteral("SMC101")},
        {QStringLiteral("created_at"), QString(today.addYears(-2).toString(Qt::ISODate) + QStringLiteral(" 10:30:00"))},
    };
    p.bio1 = QStringLiteral("Clinic hours: 10 am to 1 pm and 4 pm to 8 pm, Monday to Saturday.");
    p.bio2 = QStringLiteral("Please bring your earlier prescriptions and reports.");
    return p;
}

// Order matters: bookings pick from the patients and take slots that must already exist, and both
// calls get the same pastDays.
void DemoPharmacy::buildClinic(DemoPharmacy &p, DemoSize size)
{
    const bool large = size == DemoSize::Large;
    // A fixed seed for each part: every start shows the same pharmacy.
    QRandomGenerator rng(38);
    buildPatients(p, rng, large ? 2000 : 60);
    const int pastDays = large ? 200 : 7;
    buildDoctorsAndSlots(p, pastDays, large ? 24 : 12);
    buildBookings(p, rng, large ? 10000 : 40, pastDays);
}

// Expects p.patients to be filled, as buildSales picks credit customers from it. Purchases come
// first because distributor payments are worked out from them, then returns and sales lower the
// stock in turn.
void DemoPharmacy::buildShop(DemoPharmacy &p, DemoSize size)
{
    const bool large = size == DemoSize::Large;
    // A generator of its own, so a change to the number of draws in the clinic leaves the shop's
    // draws as they were.
    QRandomGenerator rng(39);
    buildStock(p, rng, large ? 20000 : 300);
    buildDistributors(p, rng);
    buildReturns(p, rng);
    buildSales(p, rng, large ? 5000 : 300);
}

DemoPharmacy DemoPharmacy::build(const QDate &today, DemoSize size, const QTime &clockTime)
{
    DemoPharmacy p = account(today, clockTime);
    buildClinic(p, size);
    buildShop(p, size);
    return p;
}

// Replaces this object's clinic records and leaves its profile, clock and shop as they are. The
// counters must come along with the lists: with the old values, a new booking or patient could get
// an id already in use.
void DemoPharmacy::takeClinic(DemoPharmacy &&built)
{
    patients = std::move(built.patients);
    doctors = std::move(built.doctors);
    timeSlots = std::move(built.timeSlots);
    bookings = std::move(built.bookings);
    nextDoctorId = built.nextDoctorId;
    nextSlotId = built.nextSlotId;
    nextBookingId = built.nextBookingId;
    nextPatientId = built.nextPatientId;
}

// The shop's counterpart of takeClinic. Invoices carry patient ids from the object they were built
// in, so they fit this object's patients only if both were generated alike.
void DemoPharmacy::takeShop(DemoPharmacy &&built)
{
    stock = std::move(built.stock);
    genericNames = std::move(built.genericNames);
    stockMoves = std::move(built.stockMoves);
    stockIndex = std::move(built.stockIndex);
    purchaseLines = std::move(built.purchaseLines);
    distributors = std::move(built.distributors);
    payments = std::move(built.payments);
    returns = std::move(built.returns);
    invoices = std::move(built.invoices);
    invoiceItems = std::move(built.invoiceItems);
    // Goes with the invoices, so that the next invoice number follows the last one built.
    invoiceSequence = built.invoiceSequence;
    nextStockId = built.nextStockId;
    nextPurchaseId = built.nextPurchaseId;
    nextDistributorId = built.nextDistributorId;
    nextPaymentId = built.nextPaymentId;
    nextReturnId = built.nextReturnId;
    nextInvoiceId = built.nextInvoiceId;
}

// Looks from the front and returns the first match, or null. A missing key reads as 0, so
// searching for id 0 would match a record without that key. The pointer leads into the list and
// stops being valid once records are added or removed.
QJsonObject *DemoPharmacy::find(QList<QJsonObject> &list, const QString &key, int id)
{
    for (QJsonObject &o : list) {
        if (o.value(key).toInt() == id)
            return &o;
    }
    return nullptr;
}

// Pads to five digits, so 42 gives "INV-00042"; numbers above 99999 come out longer and are not
// cut.
QString DemoPharmacy::invoiceNumber(int sequence)
{
    return QStringLiteral("INV-%1").arg(sequence, 5, 10, QChar(u'0'));
}
