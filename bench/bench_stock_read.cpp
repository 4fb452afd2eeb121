#include "api_service.h"
#include "backend_test_support.h"
#include "bench_support.h"
#include "fake_backend.h"
#include "inventory_service.h"
#include "pack_units.h"
#include "service_answer.h"
#include "stock_answer_fixture.h"
#include "stock_list_reader.h"
#include "test_platform.h"

#include <charconv>

#include <simdjson.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTest>

#include <algorithm>
#include <cstring>

namespace
{

using StockAnswerFixture::readAll;
using StockAnswerFixture::stockAnswer;

/// The floor: the same fields of every batch read by hand from the same
/// bytes, the plainest way (keys compared as bytes, numbers by
/// std::from_chars, texts by QString::fromUtf8, the date by its digits),
/// into a plain record. It trusts the text (no escapes, valid UTF-8), so
/// it does less checking than any reader of a backend's answer may.
struct FloorBatch {
    int stockId = 0, purchaseId = 0, qty = 0, units = 1;
    double price = 0, rate = 0, gst = 0;
    QString name, batch, barcode, manufacturer, category, packSize, expiryText;
    QDate expiry;
};

double number(const char *from, const char *to)
{
    double v = 0;
    std::from_chars(from, to, v);
    return v;
}

QList<FloorBatch> floorRead(const QByteArray &text)
{
    QList<FloorBatch> out;
    out.reserve(text.size() / 400);
    const char *p = text.constData();
    const char *end = p + text.size();
    p = std::strstr(p, "\"items\":[") + 9;
    while (p < end && *p != ']') {
        while (*p != '{')
            ++p;
        ++p;
        FloorBatch b;
        while (*p != '}') {
            const char *key = ++p; // past the quote
            while (*p != '"')
                ++p;
            const QByteArrayView k(key, p - key);
            p += 2; // the quote and the colon
            const char *from = p, *to = p;
            bool quoted = *p == '"';
            if (quoted) {
                from = ++p;
                while (*p != '"')
                    ++p;
                to = p++;
            } else {
                while (*p != ',' && *p != '}')
                    ++p;
                to = p;
            }
            const auto text = [from, to] { return QString::fromUtf8(from, to - from); };
            if (k == "stock_id")
                b.stockId = int(number(from, to));
            else if (k == "purchase_id")
                b.purchaseId = int(number(from, to));
            else if (k == "current_quantity")
                b.qty = int(number(from, to));
            else if (k == "units_per_pack")
                b.units = int(number(from, to));
            else if (k == "sales_price")
                b.price = number(from, to);
            else if (k == "purchase_rate")
                b.rate = number(from, to);
            else if (k == "gst_percent")
                b.gst = number(from, to);
            else if (k == "item_name")
                b.name = text();
            else if (k == "batch_number")
                b.batch = text();
            else if (k == "barcode")
                b.barcode = text();
            else if (k == "manufacturer")
                b.manufacturer = text();
            else if (k == "category")
                b.category = text();
            else if (k == "pack_size")
                b.packSize = text();
            else if (k == "expiry_date") {
                b.expiryText = text();
                const auto d = [from](int i, int n) {
                    int v = 0;
                    for (int j = i; j < i + n; ++j)
                        v = v * 10 + (from[j] - '0');
                    return v;
                };
                b.expiry = QDate(d(0, 4), d(5, 2), d(8, 2));
            }
            if (*p == ',')
                ++p;
        }
        ++p;
        out.append(std::move(b));
        if (*p == ',')
            ++p;
    }
    return out;
}

/// Both library floors put a field into the record alike; only how a value is
/// read differs (`num`, `str`).
template <typename Value, typename Num, typename Str>
void assignFloorField(FloorBatch &b, std::string_view k, Value v, Num num, Str str)
{
    if (k == "stock_id")
        b.stockId = int(num(v));
    else if (k == "purchase_id")
        b.purchaseId = int(num(v));
    else if (k == "current_quantity")
        b.qty = int(num(v));
    else if (k == "units_per_pack")
        b.units = int(num(v));
    else if (k == "sales_price")
        b.price = num(v);
    else if (k == "purchase_rate")
        b.rate = num(v);
    else if (k == "gst_percent")
        b.gst = num(v);
    else if (k == "item_name")
        b.name = str(v);
    else if (k == "batch_number")
        b.batch = str(v);
    else if (k == "barcode")
        b.barcode = str(v);
    else if (k == "manufacturer")
        b.manufacturer = str(v);
    else if (k == "category")
        b.category = str(v);
    else if (k == "pack_size")
        b.packSize = str(v);
    else if (k == "expiry_date") {
        const std::string_view t = v.get_string();
        b.expiryText = QString::fromUtf8(t.data(), qsizetype(t.size()));
        const auto d = [&t](size_t i, size_t n) {
            int x = 0;
            for (size_t j = i; j < i + n; ++j)
                x = x * 10 + (t[j] - '0');
            return x;
        };
        b.expiry = QDate(d(0, 4), d(5, 2), d(8, 2));
    }
}

/// The library floor: simdjson's on-demand reader over the same bytes (kept
/// padded beside them, as it needs), the same fields into the same record,
/// numbers and texts as the library gives them.
QList<FloorBatch> simdjsonRead(simdjson::ondemand::parser &parser, const simdjson::padded_string &text)
{
    QList<FloorBatch> out;
    out.reserve(qsizetype(text.size() / 400));
    const auto str = [](simdjson::ondemand::value v) {
        const std::string_view t = v.get_string();
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    };
    // The backend sends some figures quoted; the floor reads those as the reader does.
    const auto num = [](simdjson::ondemand::value v) {
        if (v.type() != simdjson::ondemand::json_type::string)
            return double(v.get_double());
        const std::string_view t = v.get_string();
        return number(t.data(), t.data() + t.size());
    };
    simdjson::ondemand::document doc = parser.iterate(text);
    for (simdjson::ondemand::object item : doc["items"].get_array()) {
        FloorBatch b;
        for (simdjson::ondemand::field f : item) {
            const std::string_view k = f.unescaped_key();
            simdjson::ondemand::value v = f.value();
            assignFloorField(b, k, v, num, str);
        }
        out.append(std::move(b));
    }
    return out;
}

/// The same through simdjson's DOM reader, which checks the whole document
/// (every value, the ones not read too) before handing any out, as a reader
/// that must refuse what Qt's parser refuses has to.
QList<FloorBatch> simdjsonDomRead(simdjson::dom::parser &parser, const simdjson::padded_string &text)
{
    QList<FloorBatch> out;
    out.reserve(qsizetype(text.size() / 400));
    const auto str = [](simdjson::dom::element v) {
        const std::string_view t = v.get_string();
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    };
    const auto num = [](simdjson::dom::element v) {
        if (!v.is_string())
            return double(v.get_double());
        const std::string_view t = v.get_string();
        return number(t.data(), t.data() + t.size());
    };
    const simdjson::dom::element doc = parser.parse(text);
    for (simdjson::dom::object item : doc["items"].get_array()) {
        FloorBatch b;
        for (const simdjson::dom::key_value_pair f : item) {
            const std::string_view k = f.key;
            const simdjson::dom::element v = f.value;
            assignFloorField(b, k, v, num, str);
        }
        out.append(std::move(b));
    }
    return out;
}

qint64 readAll(const QList<FloorBatch> &batches)
{
    qint64 sum = 0;
    for (const FloorBatch &b : batches) {
        sum += b.stockId + b.qty + b.units + b.purchaseId;
        sum += b.expiry.isValid() ? b.expiry.month() : 0;
        sum += qint64(b.price + b.rate + b.gst);
        sum += b.name.size() + b.batch.size() + b.barcode.size();
        sum += b.manufacturer.size() + b.category.size() + b.packSize.size() + b.expiryText.size();
    }
    return sum;
}

} // namespace

class BenchStockRead : public QObject
{
    Q_OBJECT

    static std::pair<double, double> medianWorst(QList<qint64> ns)
    {
        std::sort(ns.begin(), ns.end());
        return { ns.at(ns.size() / 2) / 1e6, ns.last() / 1e6 };
    }

private slots:
    // Decoding and reading every field of 5,000 batches as the stock service
    // does (the answer's text read straight into batches), beside the floor
    // that reads the same fields by hand, simdjson reading them on demand
    // (passing over what it does not read) and through its DOM (checking
    // the whole document, as the service must), and a bare JSON parse of the same
    // bytes (the earlier floor, which reads no field). Interleaved rounds, so
    // all see the same machine load; median and worst of each. The reading
    // through the parsed answer, which the service falls back on, beside them.
    void parseAndReadFiveThousandBatches()
    {
        TestEnvironment env;
        const ApiService::Answer answer { 200, QByteArrayLiteral("application/json"), stockAnswer(5000) };
        const int kRounds = BenchSupport::shortRun() ? 1 : 15;
        const simdjson::padded_string padded(answer.body.constData(), size_t(answer.body.size()));
        simdjson::ondemand::parser parser;
        simdjson::dom::parser domParser;
        QList<qint64> parseNs, floorNs, readNs, parsedNs, simdNs, domNs;
        qint64 checksum = 0, parsedChecksum = 0, floorChecksum = 0, simdChecksum = 0, domChecksum = 0;
        qsizetype parsedItems = 0;
        for (int round = 0; round < kRounds; ++round) {
            QElapsedTimer t;
            t.start();
            {
                const QJsonObject parsed = QJsonDocument::fromJson(answer.body).object();
                parsedItems = parsed.value(QStringLiteral("items")).toArray().size();
            }
            parseNs.append(t.nsecsElapsed());

            t.restart();
            floorChecksum = readAll(floorRead(answer.body));
            floorNs.append(t.nsecsElapsed());

            t.restart();
            simdChecksum = readAll(simdjsonRead(parser, padded));
            simdNs.append(t.nsecsElapsed());

            t.restart();
            domChecksum = readAll(simdjsonDomRead(domParser, padded));
            domNs.append(t.nsecsElapsed());

            t.restart();
            {
                const std::optional<QByteArray> text = ApiService::textForReading(answer);
                const auto batches = text ? StockListReader::read(*text) : std::nullopt;
                checksum = batches ? readAll(*batches) : 0;
            }
            readNs.append(t.nsecsElapsed());

            t.restart();
            {
                auto outcome = ApiService::instance().handleResponse(answer, false);
                const auto batches
                    = ServiceAnswer::readEach<StockBatch>(std::get<QJsonObject>(outcome), QStringLiteral("items"));
                parsedChecksum = batches ? readAll(*batches) : 0;
            }
            parsedNs.append(t.nsecsElapsed());
        }
        QCOMPARE(parsedItems, 5000);
        QVERIFY(checksum > 0);
        QCOMPARE(checksum, parsedChecksum);
        QCOMPARE(floorChecksum, checksum);
        QCOMPARE(simdChecksum, checksum);
        QCOMPARE(domChecksum, checksum);
        const auto [read, readWorst] = medianWorst(readNs);
        const auto [floor, floorWorst] = medianWorst(floorNs);
        const auto [parse, parseWorst] = medianWorst(parseNs);
        const auto [parsed, parsedWorst] = medianWorst(parsedNs);
        qInfo("decode and read 5000 batches (%lld bytes) from the text: median %.2f ms, worst %.2f ms",
            static_cast<long long>(answer.body.size()), read, readWorst);
        qInfo("floor, the same fields read by hand: median %.2f ms, worst %.2f ms", floor, floorWorst);
        const auto [simd, simdWorst] = medianWorst(simdNs);
        qInfo("floor, the same fields read by simdjson (on demand): median %.2f ms, worst %.2f ms (reading %.2fx it)",
            simd, simdWorst, read / simd);
        const auto [dom, domWorst] = medianWorst(domNs);
        qInfo("floor, the same fields read by simdjson (the whole document checked first): median %.2f ms, worst "
              "%.2f ms (reading %.2fx it)",
            dom, domWorst, read / dom);
        qInfo("a bare JSON parse of the same bytes, no field read: median %.2f ms, worst %.2f ms", parse, parseWorst);
        qInfo("the same through the parsed answer (the fallback): median %.2f ms, worst %.2f ms", parsed, parsedWorst);
    }
};

QTEST_GUILESS_MAIN(BenchStockRead)
#include "bench_stock_read.moc"
