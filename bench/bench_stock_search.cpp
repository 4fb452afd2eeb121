// Stock search as the clerk types, over 20,000 and 100,000 batches, and
// Stock Control opening on a read answer, each beside a floor measured in
// the same run that does the same work: the same rows
// and columns in a window of the same size, the same filter (name or batch
// number, ignoring case and blanks around it), the same keys typed and
// erased, every event the key left behind handled and the table repainted,
// paint events counted on both. The floor is a bare QTableView over a
// minimal model that keeps every known technique: rows found for a typed
// text remembered, so typing narrows the last result and Backspace returns
// to it; a layout change instead of a reset; no change signalled when the
// shown rows stay; texts cut once; one divider fill per row; the answer's
// batches kept as they are, each distinct expiry, price and quantity written
// out once, and each column's widest text found as the rows are made by
// measuring only the texts that could be it (the shared WidestText).
//
// Stock Control loading is timed from the answer's last byte reaching the
// client to the table painted, with the longest stall of the window (the
// longest gap between runs of a timer asking to run every millisecond),
// beside a floor that reads, prepares and measures the same rows on a
// pooled thread (and frees the rows shown before there).
//
// Two words: "bt1234" changes the shown rows on every key, typed and erased;
// "paracetamol 65" narrows slowly and keeps the rows on most of its keys.
// BENCH_SHORT=1 (the CTest run) types three keys of each over 2,000 batches
// once: it checks the results and prints the figures, never a time limit.

#include "bench_support.h"
#include "stock_fixture.h"

#include "stock/stock_panel.h"
#include "stock/stock_table_model.h"

#include "api_service.h"
#include "api_transport.h"
#include "clock.h"
#include "full_width_table.h"
#include "full_width_table_delegate.h"
#include "pack_units.h"
#include "platform.h"
#include "stock/stock_rules.h"
#include "stock_list_reader.h"
#include "widest_text.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <cstdio>
#include <numeric>

using namespace BenchSupport;
using namespace StockFixture;

namespace
{

const QStringList kNames { "Paracetamol 650 mg Tablet", "Amoxicillin 500 Capsule", "Cetirizine 10 Tablet",
    "Pantoprazole 40 Tablet", "Azithromycin 250 Tablet", "Metformin 500 SR", "Cough Syrup 100ml",
    "Vitamin D3 60K Capsule" };

struct Batch {
    QString name;
    QString number;
    QString expiry;
    int qty = 0;
    int unitsPerPack = 10;
};

QList<Batch> batches(int count)
{
    QList<Batch> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.append({ QStringLiteral("%1 %2").arg(kNames[i % kNames.size()]).arg(i / kNames.size()),
            QStringLiteral("BT%1X").arg(i), QStringLiteral("2027-%1-28").arg(i % 12 + 1, 2, 10, QLatin1Char('0')),
            i * 7 % 900, i % 3 == 0 ? 15 : 10 });
    return out;
}

QByteArray answer(const QList<Batch> &rows)
{
    QByteArray body = R"({"success":true,"items":[)";
    body.reserve(rows.size() * 260);
    for (int i = 0; i < rows.size(); ++i) {
        const Batch &b = rows.at(i);
        if (i > 0)
            body += ',';
        body += QStringLiteral(R"({"stock_id":%1,"purchase_id":%2,"item_name":"%3","batch_number":"%4",)"
                               R"("expiry_date":"%5","current_quantity":%6,"units_per_pack":%7,)"
                               R"("sales_price":45.5,"purchase_rate":30,"gst_percent":12,"barcode":""})")
                    .arg(i + 1)
                    .arg(501 + i)
                    .arg(b.name, b.number, b.expiry)
                    .arg(b.qty)
                    .arg(b.unitsPerPack)
                    .toUtf8();
    }
    body += "]}";
    return body;
}

/// The floor's model: the stock list's columns over the answer's batches as
/// they are, each distinct expiry, price and quantity written out once, the
/// search keys in one lower-case text.
class FloorModel final : public QAbstractTableModel
{
public:
    struct Shared {
        QString text;
        QColor color;
    };
    struct Row {
        int expiry, mrp, qty;
    };

    FloorModel(const QList<StockBatch> &batches, const QFont &font, const QColor &normal)
        : _font(font)
        , _semiBold(font)
        , _bold(font)
        , _normal(normal)
    {
        _semiBold.setWeight(QFont::DemiBold);
        _bold.setBold(true);
        load(batches);
    }

    /// A new answer's rows: the shared texts made and the search keys
    /// folded, touching nothing the window uses (so any thread may make them).
    struct Made {
        QList<StockBatch> batches;
        std::vector<Row> rows;
        std::vector<Shared> expiries, mrps, qtys;
        QString keys;
        std::vector<qsizetype> starts;
        int widest[5] {};
    };
    /// `fonts`: the plain, semi-bold and bold fonts of the cells.
    static Made make(const QList<StockBatch> &batches, const QColor &normal, const std::array<QFont, 3> &fonts)
    {
        Made m;
        const QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
        m.batches = batches;
        m.rows.assign(size_t(batches.size()), {});
        m.starts.push_back(0);
        QHash<QString, int> expiries;
        QHash<double, int> mrps;
        QHash<std::pair<int, int>, int> qtys;
        for (qsizetype i = 0; i < batches.size(); ++i) {
            const StockBatch &b = batches.at(i);
            Row &r = m.rows[size_t(i)];
            auto e = expiries.constFind(b.expiryText());
            if (e == expiries.constEnd()) {
                e = expiries.insert(b.expiryText(), int(m.expiries.size()));
                m.expiries.push_back({ StockRules::listExpiryText(b.expiryText()),
                    StockRules::expiryColor(StockRules::expiryMoment(b.expiryText()), now, normal) });
            }
            r.expiry = *e;
            auto mrp = mrps.constFind(b.salesPrice());
            if (mrp == mrps.constEnd()) {
                mrp = mrps.insert(b.salesPrice(), int(m.mrps.size()));
                m.mrps.push_back({ StockRules::money(b.salesPrice()), normal });
            }
            r.mrp = *mrp;
            const std::pair<int, int> amount { b.currentQuantity(), b.unitsPerPack() };
            auto q = qtys.constFind(amount);
            if (q == qtys.constEnd()) {
                q = qtys.insert(amount, int(m.qtys.size()));
                m.qtys.push_back({ formatStockShort(amount.first, amount.second),
                    StockRules::quantityColor(amount.first, amount.second) });
            }
            r.qty = *q;
            const qsizetype from = m.keys.size();
            m.keys += b.itemName();
            m.keys += QLatin1Char('\n');
            m.keys += b.batchNumber().value_or(QString());
            for (qsizetype k = from; k < m.keys.size(); ++k)
                m.keys[k] = m.keys[k].toLower();
            m.keys += QLatin1Char('\n');
            m.starts.push_back(m.keys.size());
        }
        // The widest text of each column, measuring only those that could be it.
        for (int c = 1; c < 5; ++c) {
            WidestText w(fonts[c == 3 ? 1 : c == 4 ? 2 : 0]);
            if (c == 1)
                for (const StockBatch &b : std::as_const(m.batches))
                    w.add(b.batchNumber().value_or(QStringLiteral("—")));
            for (const Shared &t : c == 2 ? m.expiries : c == 3 ? m.mrps : c == 4 ? m.qtys : std::vector<Shared>())
                w.add(t.text);
            m.widest[c] = w.width();
        }
        return m;
    }
    std::array<QFont, 3> fonts() const { return { _font, _semiBold, _bold }; }

    /// The rows of a new answer: shared texts made, each column's widest text found.
    void load(const QList<StockBatch> &batches) { show(make(batches, _normal, fonts())); }

    /// Made rows shown in one reset, each column's widest text taken from
    /// them; `made` is left holding the rows shown before.
    void show(Made &&made)
    {
        beginResetModel();
        std::swap(_batches, made.batches);
        std::swap(_rows, made.rows);
        std::swap(_expiries, made.expiries);
        std::swap(_mrps, made.mrps);
        std::swap(_qtys, made.qtys);
        std::swap(_keys, made.keys);
        std::swap(_starts, made.starts);
        std::copy(std::begin(made.widest), std::end(made.widest), std::begin(widest));
        QList<int> all(_batches.size());
        std::iota(all.begin(), all.end(), 0);
        _shown = all;
        _steps.clear();
        _steps.push_back({ QString(), all });
        endResetModel();
    }

    int widest[5] {};

    void setSearch(const QString &text)
    {
        const QString key = text.trimmed().toLower();
        while (_steps.size() > 1 && !key.contains(_steps.back().first))
            _steps.pop_back();
        if (_steps.back().first != key) {
            QList<int> rows;
            for (const int r : std::as_const(_steps.back().second))
                if (QStringView(_keys)
                        .sliced(_starts[size_t(r)], _starts[size_t(r) + 1] - _starts[size_t(r)])
                        .contains(key))
                    rows.append(r);
            _steps.push_back({ key, rows });
        }
        const QList<int> &rows = _steps.back().second;
        if (rows == _shown)
            return;
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        for (const QModelIndex &i : before) {
            const int loaded = _shown.at(i.row());
            const auto at = std::lower_bound(rows.cbegin(), rows.cend(), loaded);
            after.append(
                at != rows.cend() && *at == loaded ? createIndex(int(at - rows.cbegin()), i.column()) : QModelIndex());
        }
        _shown = rows;
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(_shown.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 6; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const int loaded = _shown.at(index.row());
        const StockBatch &b = _batches.at(loaded);
        const Row &r = _rows[size_t(loaded)];
        const int c = index.column();
        switch (role) {
        case Qt::DisplayRole:
            switch (c) {
            case 0:
                return b.itemName();
            case 1:
                return b.batchNumber().value_or(QStringLiteral("—"));
            case 2:
                return _expiries[size_t(r.expiry)].text;
            case 3:
                return _mrps[size_t(r.mrp)].text;
            case 4:
                return _qtys[size_t(r.qty)].text;
            default:
                return {};
            }
        case Qt::FontRole:
            return c == 0 || c == 3 ? _semiBold : c == 4 ? _bold : _font;
        case Qt::ForegroundRole:
            return c == 2 ? _expiries[size_t(r.expiry)].color : c == 4 ? _qtys[size_t(r.qty)].color : _normal;
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const QStringList headers { "Medicine", "Batch", "Exp", "MRP", "Qty", QString() };
        return orientation == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(headers.value(section)) : QVariant();
    }

private:
    QList<StockBatch> _batches;
    std::vector<Row> _rows;
    std::vector<Shared> _expiries, _mrps, _qtys;
    QString _keys; // every row's "name\nbatch" in lower case, each followed by '\n'
    std::vector<qsizetype> _starts;
    QList<int> _shown;
    std::vector<std::pair<QString, QList<int>>> _steps;
    QFont _font;
    QFont _semiBold;
    QFont _bold;
    QColor _normal;
};

/// The floor's cells: the text cut once per text and width, one divider
/// fill per row (from its last cell).
class FloorDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant text = index.data(Qt::DisplayRole);
        const QRect rect = option.rect.adjusted(12, 0, -12, 0);
        if (text.isValid()) {
            const QFont font = index.data(Qt::FontRole).value<QFont>();
            const int c = index.column();
            QString &cut = _cut[{ c, text.toString() }];
            if (cut.isNull())
                cut = QFontMetrics(font).elidedText(text.toString(), Qt::ElideRight, rect.width());
            painter->setFont(font);
            painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
            painter->drawText(rect, int((c == 3 || c == 4 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter), cut);
        }
        if (index.column() == 5) {
            QColor divider = option.palette.color(QPalette::Text);
            divider.setAlphaF(0.12);
            painter->fillRect(QRect(12, option.rect.bottom(), option.rect.right() - 24, 1), divider);
        }
    }

private:
    mutable QHash<std::pair<int, QString>, QString> _cut;
};

class PaintCounter final : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QList<Qt::Key> typing(const QString &word)
{
    QList<Qt::Key> keys;
    for (const QChar c : word)
        keys.append(c == u' ' ? Qt::Key_Space : Qt::Key(c.toUpper().unicode()));
    for (int i = 0; i < word.size(); ++i)
        keys.append(Qt::Key_Backspace);
    return keys;
}

struct Figures {
    QList<double> keys, first, last;
};

void line(const char *what, const QList<double> &mine, const QList<double> &floor)
{
    const Timing m = summarise(mine), f = summarise(floor);
    std::printf("  %-28s median %6.2f ms, worst %6.2f ms   floor: median %6.2f ms, worst %6.2f ms   (%lld samples)\n",
        what, m.median, m.worst, f.median, f.worst, qlonglong(m.count));
}

/// Hands the stock answer to the client on the next turn of the event loop,
/// as the last bytes of it arriving would, and stamps when.
class InstantTransport final : public ApiTransport
{
public:
    explicit InstantTransport(QByteArray body)
        : _body(std::move(body))
    {
        clock.start();
    }
    void send(const ApiRequest &, QObject *context, std::function<void(ApiTransportResult)> done) override
    {
        QTimer::singleShot(0, context, [this, done = std::move(done)] {
            ApiTransportResult r;
            r.outcome = ApiTransportResult::Outcome::Answered;
            r.status = 200;
            r.contentType = "application/json";
            r.body = _body;
            answeredAt = now();
            done(std::move(r));
        });
    }
    double now() const { return double(clock.nsecsElapsed()) / 1e6; }

    QElapsedTimer clock;
    double answeredAt = -1;

private:
    QByteArray _body;
};

/// When a view's viewport last painted, on the transport's clock.
class PaintStamp final : public QObject
{
public:
    explicit PaintStamp(const InstantTransport &transport)
        : _transport(transport)
    {
    }
    double at = -1;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            at = _transport.now();
        return false;
    }

private:
    const InstantTransport &_transport;
};

/// How many of `rows` a plain scan keeps for `typed` (the result to check).
int plainCount(const QList<Batch> &rows, const QString &typed)
{
    const QString key = typed.trimmed().toLower();
    int kept = 0;
    for (const Batch &b : rows)
        kept += key.isEmpty() || b.name.toLower().contains(key) || b.number.toLower().contains(key) ? 1 : 0;
    return kept;
}

void run(int count, int rounds, const QStringList &words)
{
    const QList<Batch> rows = batches(count);
    const QByteArray body = answer(rows);
    const std::optional<QList<StockBatch>> read = StockListReader::read(body);
    if (!read || read->size() != count)
        qFatal("the answer did not read");
    Bench bench;
    bench.backend.on("GET", kInventory, FakeBackend::Reply::json(body));
    auto *panel = new StockPanel(bench.window.get());
    panel->resize(1080, 740);
    panel->show();
    if (!QTest::qWaitFor(
            [panel] {
                return panel->model()->loadedCount() == panel->model()->rowCount() && panel->model()->loadedCount() > 0;
            },
            120000))
        qFatal("stock did not load");
    settle();
    QTableView *view = panel->table()->view();

    QWidget floorWindow;
    auto *column = new QVBoxLayout(&floorWindow);
    auto *floorField = new QLineEdit(&floorWindow);
    auto *floorView = new QTableView(&floorWindow);
    FloorModel floorModel(*read, view->font(),
        AppTheme::current().mode == ThemeMode::dark ? AppTheme::current().onSurface : AppTheme::current().strongText);
    FloorDelegate floorDelegate;
    floorView->setModel(&floorModel);
    floorView->setItemDelegate(&floorDelegate);
    floorView->setShowGrid(false);
    floorView->setWordWrap(false);
    floorView->setSelectionMode(QAbstractItemView::NoSelection);
    floorView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    floorView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    floorView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    floorView->verticalHeader()->hide();
    floorView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    floorView->verticalHeader()->setDefaultSectionSize(FullWidthTable::rowHeight);
    floorView->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    floorView->horizontalHeader()->setFixedHeight(FullWidthTable::headerHeight);
    floorView->setFixedSize(view->size());
    const QList<int> widths = panel->table()->columnWidths();
    for (int c = 0; c < widths.size(); ++c)
        floorView->horizontalHeader()->resizeSection(c, widths.at(c));
    column->addWidget(floorField);
    column->addWidget(floorView);
    QObject::connect(floorField, &QLineEdit::textChanged, &floorModel, &FloorModel::setSearch);
    floorWindow.show();
    if (!QTest::qWaitForWindowExposed(&floorWindow))
        qFatal("floor window not shown");
    settle();

    PaintCounter mineCount, floorCount;
    view->viewport()->installEventFilter(&mineCount);
    floorView->viewport()->installEventFilter(&floorCount);

    const auto type = [](const QList<Qt::Key> &keys, QWidget *field, Figures &into, const std::function<int()> &shown,
                          QList<int> &counts) {
        field->setFocus();
        settle();
        for (int k = 0; k < keys.size(); ++k) {
            const double ms = elapsedMs([field, key = keys.at(k)] {
                QTest::keyClick(field, key);
                settle();
            });
            into.keys.append(ms);
            if (k == 0)
                into.first.append(ms);
            if (k == keys.size() - 1)
                into.last.append(ms);
            counts.append(shown());
        }
    };
    for (const QString &word : words) {
        const QList<Qt::Key> keys = typing(word);
        QList<int> expected;
        for (int n = 1; n <= word.size(); ++n)
            expected.append(plainCount(rows, word.left(n)));
        for (int n = word.size() - 1; n >= 0; --n)
            expected.append(plainCount(rows, word.left(n)));
        Figures mine, floor;
        const int paintsBefore = mineCount.paints, floorPaintsBefore = floorCount.paints;
        int changing = 0;
        for (int k = 0; k < expected.size(); ++k)
            changing += expected.at(k) != (k == 0 ? count : expected.at(k - 1)) ? 1 : 0;
        for (int round = 0; round < rounds; ++round) {
            QList<int> mineShown, floorShown;
            type(
                keys, panel->searchField(), mine, [panel] { return panel->model()->rowCount(); }, mineShown);
            type(
                keys, floorField, floor, [&floorModel] { return floorModel.rowCount(); }, floorShown);
            if (mineShown != expected || floorShown != expected)
                qFatal("\"%s\": the stock list or the floor kept other rows than a plain scan", qPrintable(word));
        }
        if (panel->model()->rowCount() != count || panel->table()->visibleRowCount() != count)
            qFatal("not every batch is back after erasing the search");
        std::printf(
            "stock search, %d batches, \"%s\" typed and erased %d times (%d of its %lld keys change the rows):\n",
            count, qPrintable(word), rounds, changing, qlonglong(keys.size()));
        line("a keystroke", mine.keys, floor.keys);
        line("first key", mine.first, floor.first);
        line("last Backspace", mine.last, floor.last);
        std::printf("  paint events on the table: %d (floor %d) for %lld keystrokes each\n",
            mineCount.paints - paintsBefore, floorCount.paints - floorPaintsBefore, qlonglong(mine.keys.size()));
        std::fflush(stdout);
    }

    // Stock Control on an answer already read: rows made, columns sized,
    // the table painted. The floor keeps the same batches and makes the same
    // shared texts.
    QList<double> open, floorOpen;
    const QDateTime now = Platform::clock().now();
    for (int round = 0; round < rounds; ++round) {
        const int paints = mineCount.paints, floorPaints = floorCount.paints;
        open.append(elapsedMs([&] {
            panel->model()->setBatches(*read, now);
            settle();
        }));
        floorOpen.append(elapsedMs([&] {
            floorModel.load(*read);
            settle();
        }));
        if (panel->model()->rowCount() != count || mineCount.paints == paints || floorCount.paints == floorPaints)
            qFatal("the stock list did not show the answer");
    }
    const QList<int> opened = panel->table()->columnWidths();
    for (int c = 1; c < 5; ++c)
        if (opened.at(c) < floorModel.widest[c] + 2 * FullWidthTableDelegate::cellPadding)
            qFatal("column %d is narrower than its widest text", c);
    std::printf("Stock Control opening, %d batches, from the answer read to the table painted:\n", count);
    line("opening", open, floorOpen);
    std::fflush(stdout);

    // Stock Control loading its answer as the clerk opens it: from the
    // answer's last byte reaching the client to the table painted, the text
    // read and the rows made as the panel does them, and the longest stall of
    // the window meanwhile. The floor takes the same bytes on the same turn
    // of the event loop, reads them with the same reader and makes the same
    // shared texts and search keys on a pooled thread (plain QThreadPool),
    // then shows them in one reset, its columns sized, painted, and frees the
    // rows shown before on a pooled thread.
    InstantTransport instant(body);
    ApiService::instance().setTransport(&instant);
    PaintStamp minePainted(instant), floorPainted(instant);
    view->viewport()->installEventFilter(&minePainted);
    floorView->viewport()->installEventFilter(&floorPainted);
    double loadedAt = -1;
    QObject::connect(panel, &StockPanel::loaded, panel, [&] { loadedAt = instant.now(); });
    const QColor normal = panel->model()->normalColor();
    StallWatch stalls;
    QList<double> total, stall, floorTotal, floorStall;
    for (int round = 0; round < rounds; ++round) {
        settle();
        stalls.reset();
        loadedAt = -1;
        panel->load();
        if (!waitFor([&] { return loadedAt > 0 && minePainted.at > loadedAt; }, 120000))
            qFatal("Stock Control did not show the answer");
        total.append(minePainted.at - instant.answeredAt);
        stall.append(stalls.longest);
        if (panel->model()->rowCount() != count || panel->isLoading())
            qFatal("Stock Control shows another list than the answer");

        settle();
        stalls.reset();
        double floorShownAt = -1;
        QTimer::singleShot(0, &floorWindow, [&] {
            instant.answeredAt = instant.now();
            QThreadPool::globalInstance()->start([&, text = body, fonts = floorModel.fonts()] {
                auto made
                    = std::make_shared<FloorModel::Made>(FloorModel::make(*StockListReader::read(text), normal, fonts));
                QMetaObject::invokeMethod(
                    &floorWindow,
                    [&, made] {
                        floorModel.show(std::move(*made));
                        floorShownAt = instant.now();
                        // The rows shown before, freed on a pooled thread.
                        auto old = std::make_shared<FloorModel::Made>(std::move(*made));
                        QThreadPool::globalInstance()->start([old = std::move(old)]() mutable { old.reset(); });
                    },
                    Qt::QueuedConnection);
            });
        });
        if (!waitFor([&] { return floorShownAt > 0 && floorPainted.at > floorShownAt; }, 120000))
            qFatal("the floor did not show the answer");
        floorTotal.append(floorPainted.at - instant.answeredAt);
        floorStall.append(stalls.longest);
        if (floorModel.rowCount() != count)
            qFatal("the floor shows another list than the answer");
    }
    ApiService::instance().setTransport(nullptr);
    std::printf("Stock Control loading, %d batches, from the answer's last byte to the table painted:\n", count);
    line("answer to table", total, floorTotal);
    line("longest stall of the window", stall, floorStall);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool brief = shortRun();
    const int rounds = brief                               ? 1
        : qEnvironmentVariableIntValue("BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("BENCH_ROUNDS")
                                                           : 5;
    QStringList words { QStringLiteral("bt1234"), QStringLiteral("paracetamol 65") };
    if (brief)
        for (QString &w : words)
            w.truncate(3);
    // BENCH_SIZES="100000" runs only the sizes named.
    const QByteArray sizes = brief                 ? QByteArray("2000")
        : qEnvironmentVariableIsSet("BENCH_SIZES") ? qgetenv("BENCH_SIZES")
                                                   : QByteArray("20000 100000");
    for (const QByteArray &size : sizes.split(' '))
        if (size.toInt() > 0)
            run(size.toInt(), rounds, words);
    return 0;
}
