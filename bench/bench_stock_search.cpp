// Stock search as the clerk types, over 20,000 and 100,000 batches, beside
// a floor measured in the same run that does the same work: the same rows
// and columns in a window of the same size, the same filter (name or batch
// number, ignoring case and blanks around it), the same keys typed and
// erased, every event the key left behind handled and the table repainted,
// paint events counted on both. The floor is a bare QTableView over a
// minimal model that keeps every known technique: rows found for a typed
// text remembered, so typing narrows the last result and Backspace returns
// to it; a layout change instead of a reset; no change signalled when the
// shown rows stay; texts cut once; one divider fill per row.

#include "bench_support.h"
#include "stock_fixture.h"

#include "stock/stock_panel.h"
#include "stock/stock_table_model.h"

#include "full_width_table.h"
#include "pack_units.h"
#include "stock/stock_rules.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <cstdio>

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

/// The floor's model: the stock list's columns, texts made once.
class FloorModel final : public QAbstractTableModel
{
public:
    struct Row {
        QString cells[5];
        QColor expiryColor;
        QColor qtyColor;
        QString key;
    };

    FloorModel(const QList<Batch> &batches, const QFont &font)
        : _font(font)
        , _semiBold(font)
        , _bold(font)
    {
        _semiBold.setWeight(QFont::DemiBold);
        _bold.setBold(true);
        const QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
        _rows.reserve(size_t(batches.size()));
        for (const Batch &b : batches) {
            Row r;
            r.cells[0] = b.name;
            r.cells[1] = b.number;
            r.cells[2] = StockRules::listExpiryText(b.expiry);
            r.cells[3] = StockRules::money(45.5);
            r.cells[4] = formatStockShort(b.qty, b.unitsPerPack);
            r.expiryColor = StockRules::expiryColor(StockRules::expiryMoment(b.expiry), now, StockRules::kDark);
            r.qtyColor = StockRules::quantityColor(b.qty, b.unitsPerPack);
            r.key = b.name.toLower() + QLatin1Char('\n') + b.number.toLower();
            _rows.push_back(std::move(r));
        }
        QList<int> all(qsizetype(_rows.size()));
        std::iota(all.begin(), all.end(), 0);
        _shown = all;
        _steps.push_back({ QString(), all });
    }

    void setSearch(const QString &text)
    {
        const QString key = text.trimmed().toLower();
        while (_steps.size() > 1 && !key.contains(_steps.back().first))
            _steps.pop_back();
        if (_steps.back().first != key) {
            QList<int> rows;
            for (const int r : std::as_const(_steps.back().second))
                if (_rows[size_t(r)].key.contains(key))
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
        const Row &r = _rows[size_t(_shown.at(index.row()))];
        const int c = index.column();
        switch (role) {
        case Qt::DisplayRole:
            return c < 5 ? QVariant(r.cells[c]) : QVariant();
        case Qt::FontRole:
            return c == 0 || c == 3 ? _semiBold : c == 4 ? _bold : _font;
        case Qt::ForegroundRole:
            return c == 2 ? r.expiryColor : c == 4 ? r.qtyColor : StockRules::kDark;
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
    std::vector<Row> _rows;
    QList<int> _shown;
    std::vector<std::pair<QString, QList<int>>> _steps;
    QFont _font;
    QFont _semiBold;
    QFont _bold;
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
    int paints = 0;
};

void line(const char *what, const QList<double> &mine, const QList<double> &floor)
{
    const Timing m = summarise(mine), f = summarise(floor);
    std::printf("  %-28s median %6.2f ms, worst %6.2f ms   floor: median %6.2f ms, worst %6.2f ms   (%lld samples)\n",
        what, m.median, m.worst, f.median, f.worst, qlonglong(m.count));
}

void run(int count, int rounds)
{
    const QList<Batch> rows = batches(count);
    Bench bench;
    bench.backend.on("GET", kInventory, FakeBackend::Reply::json(answer(rows)));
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
    FloorModel floorModel(rows, view->font());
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

    const QString word = QStringLiteral("paracetamol 65");
    const QList<Qt::Key> keys = typing(word);
    Figures mine, floor;
    const auto type = [&keys](QWidget *field, Figures &into, const std::function<int()> &shown, QList<int> *counts) {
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
            if (counts)
                counts->append(shown());
            else if (shown() < 0)
                qFatal("no rows");
        }
    };
    for (int round = 0; round < rounds; ++round) {
        QList<int> mineShown, floorShown;
        type(
            panel->searchField(), mine, [panel] { return panel->model()->rowCount(); }, &mineShown);
        type(
            floorField, floor, [&floorModel] { return floorModel.rowCount(); }, &floorShown);
        if (mineShown != floorShown)
            qFatal("the floor showed other rows than the stock list");
    }
    if (panel->model()->rowCount() != count || panel->table()->visibleRowCount() != count)
        qFatal("not every batch is back after erasing the search");
    QTest::keyClicks(panel->searchField(), word);
    if (panel->model()->rowCount() != count / 8)
        qFatal("the search kept other batches than the 650 mg ones");

    std::printf("stock search, %d batches, \"%s\" typed and erased %d times:\n", count, qPrintable(word), rounds);
    line("a keystroke", mine.keys, floor.keys);
    line("first key", mine.first, floor.first);
    line("last Backspace", mine.last, floor.last);
    std::printf("  paint events on the table: %d (floor %d) for %lld keystrokes each\n", mineCount.paints,
        floorCount.paints, qlonglong(mine.keys.size()));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rounds
        = qEnvironmentVariableIntValue("BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("BENCH_ROUNDS") : 7;
    // BENCH_SIZES="100000" runs only the sizes named.
    const QByteArray sizes = qEnvironmentVariableIsSet("BENCH_SIZES") ? qgetenv("BENCH_SIZES") : "20000 100000";
    for (const QByteArray &size : sizes.split(' '))
        if (size.toInt() > 0)
            run(size.toInt(), rounds);
    return 0;
}
