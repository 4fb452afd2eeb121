/*
 * These tests build a table widget from headings, column weights, right-aligned columns, rows and
 * an optional footer, then check it from outside: column widths, visible row counts, pixels
 * grabbed from the drawn views and counts of measured texts. Tests that check geometry or pixels
 * show the window and wait until it is exposed first, because widths and drawing are settled only
 * then. Row filtering is checked by counts worked out by hand from generated rows, or against a
 * plain search. The later tests hold the table to its costs at 20,000 rows: no widget per row and
 * no text measured twice.
 */
#include "full_width_table.h"
#include "full_width_table_delegate.h"
#include "full_width_table_model.h"
#include "full_width_table_proxy.h"
#include "test_platform.h"
#include "widest_text.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace
{

// Every cell follows from the row number, counted from 0, so the tests can work out how many rows
// a search keeps. Row 193 reads "Medicine 193", "B96" (193 % 97), "43" (193 % 50) and "₹193.00".
// Changing a pattern here changes the counts expected in the filter tests.
QList<QList<FlexCell>> numberedRows(int count)
{
    QList<QList<FlexCell>> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append({ FlexCell(QStringLiteral("Medicine %1").arg(i)), FlexCell(QStringLiteral("B%1").arg(i % 97)),
            FlexCell(QString::number(i % 50)), FlexCell(QStringLiteral("₹%1.00").arg(i)) });
    return rows;
}

// Both loops include the last row and column because QRect::bottom() and right() are the last
// pixels inside: QRect(300, 5, 150, 30) covers x 300 to 449 and y 5 to 34. The area is in image
// pixels and has to lie within the image.
int countPixels(const QImage &img, const QRect &area, const std::function<bool(const QColor &)> &match)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += match(img.pixelColor(x, y)) ? 1 : 0;
    return n;
}

/// The font the table's cells are drawn in.
QFont tableFont()
{
    // The table is a temporary that is gone after this line; the font is returned by value and
    // outlives it. Building a widget needs the application object, so this can't be called from a
    // static initialiser.
    return FullWidthTable().font();
}

// The limits let in the blended edge pixels of red letters but not the faint ones. On white, a
// pixel covered 60% by pure red has green and blue near 102 and counts; at 50% they are near 128
// and it doesn't.
bool isReddish(const QColor &c)
{
    return c.red() > 150 && c.green() < 110 && c.blue() < 110;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the rows for the slot of
// the same name, which then runs once per row, with init before and cleanup after each run.
class TestFullWidthTable : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

private slots:
    void init() { env = std::make_unique<TestEnvironment>(); }
    // Runs after a failed test too, so the next one starts with a new environment whatever
    // happened before.
    void cleanup() { env.reset(); }

    // One tester watches the filtered model the view shows and the other the unfiltered source.
    // They listen to the models' signals during every change below, so a wrong insert or remove
    // signal fails the test even where the counts agree. Both are declared after the table and so
    // are destroyed before it.
    void model_passesModelTester_whileFiltering()
    {
        FullWidthTable table({ "Item", "Batch", "Qty", "Amount" }, { 4, 2, 1, 2 }, { 2, 3 }, numberedRows(300));
        QAbstractItemModelTester bodyTester(
            table.view()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester rowsTester(
            table.sourceModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Typed in lower case against "Medicine", so this also shows that the search ignores case.
        table.setFilterText("medicine 1");
        QCOMPARE(table.visibleRowCount(), 111); // 1, 10-19, 100-199
        // The match is in the second column, so the search has to read more than the first.
        table.setFilterText("B96");
        QCOMPARE(table.visibleRowCount(), 3); // rows 96, 193, 290
        // The search stays in force when the rows are replaced: the new batches are B0 to B4, none
        // holds "B96", and nothing shows until the search is emptied.
        table.setRows(numberedRows(5));
        QCOMPARE(table.visibleRowCount(), 0);
        table.setFilterText(QString());
        QCOMPARE(table.visibleRowCount(), 5);
        QCOMPARE(
            table.view()->model()->data(table.view()->model()->index(4, 3)).toString(), QString::fromUtf8("₹4.00"));
        // Column 2 is in the right-aligned list { 2, 3 } and column 0 isn't, which gives the two
        // alignments compared here. The role holds a Qt::Alignment, so it is read as that type.
        QCOMPARE(table.view()
                     ->model()
                     ->data(table.view()->model()->index(0, 2), Qt::TextAlignmentRole)
                     .value<Qt::Alignment>(),
            Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(table.view()
                     ->model()
                     ->data(table.view()->model()->index(0, 0), Qt::TextAlignmentRole)
                     .value<Qt::Alignment>(),
            Qt::AlignLeft | Qt::AlignVCenter);
    }

    // The headings alone fix the column count. A row that is too short reads as an invalid
    // QVariant in its missing columns, and a cell beyond the last heading can't be reached, not
    // even through cell().
    void model_shortAndLongRows()
    {
        FullWidthTableModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setHeaders({ "A", "B" }, {});
        model.setRows({ { FlexCell("only") }, { FlexCell("a"), FlexCell("b"), FlexCell("not shown") } });
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.data(model.index(0, 1)), QVariant());
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("b"));
        QVERIFY(!model.cell(1, 2));
    }

    void widths_followFlexes_data()
    {
        QTest::addColumn<QList<int>>("flexes");
        QTest::addColumn<QList<int>>("expected");
        // The weights add up to 7, so one share of 700 pixels is 100.
        QTest::newRow("4:1:2 of 700") << QList<int> { 4, 1, 2 } << QList<int> { 400, 100, 200 };
        // A third is 233.33 pixels. Rounding each column alone would give 3 * 233 = 699 and leave
        // a gap of one pixel; rounding the column edges at 233.33, 466.67 and 700 gives 233, 234
        // and 233.
        QTest::newRow("equal thirds add up") << QList<int> { 1, 1, 1 } << QList<int> { 233, 234, 233 };
        // Read as 2:1:1, so one share is 700 / 4 = 175.
        QTest::newRow("missing weight counts 1") << QList<int> { 2, 1 } << QList<int> { 350, 175, 175 };
        // Only the first three weights have a column: 1 + 1 + 5 = 7. Had the 9 been counted, one
        // share would be 700 / 16.
        QTest::newRow("extra weights ignored") << QList<int> { 1, 1, 5, 9 } << QList<int> { 100, 100, 500 };
    }
    void widths_followFlexes()
    {
        QFETCH(QList<int>, flexes);
        QFETCH(QList<int>, expected);
        FullWidthTable table({ "A", "B", "C" }, flexes, {}, numberedRows(2));
        table.resize(700, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // The expected widths are shares of exactly 700, so this rules out a frame or a scroll bar
        // having taken some of it.
        QCOMPARE(table.view()->viewport()->width(), 700);
        QCOMPARE(table.columnWidths(), expected);
        table.resize(1400, 300);
        // Polled because the columns may follow the resize a little later. value() gives 0 for a
        // missing entry, where an index past the end would stop the program.
        QTRY_COMPARE(
            table.columnWidths().value(0) + table.columnWidths().value(1) + table.columnWidths().value(2), 1400);
    }

    // A weight of 0 takes no share of the spare width, but the column still has to hold its
    // heading and the padding on both sides.
    void zeroWeight_keepsWhatItsHeadingNeeds()
    {
        FullWidthTable table({ "A", "Batch", "C" }, { 1, 0, 1 }, {}, { { FlexCell("1"), FlexCell(""), FlexCell("2") } });
        table.resize(700, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // The heading is measured in bold, starting from the header's own font; the regular weight
        // would give a lower limit than the heading needs.
        QFont bold = table.view()->horizontalHeader()->font();
        bold.setBold(true);
        const int heading = QFontMetrics(bold).horizontalAdvance(QStringLiteral("Batch"));
        const QList<int> widths = table.columnWidths();
        // The upper limit shows that the column got no share: an even third of 700 would be 233
        // pixels, far above a short heading plus 40.
        QVERIFY2(widths[1] >= heading + 2 * FullWidthTableDelegate::cellPadding && widths[1] < heading + 40,
            qPrintable(QString::number(widths[1])));
        QCOMPARE(widths[0] + widths[1] + widths[2], 700);
        // What is left may be an odd number of pixels. If the middle column takes 61, the outer
        // two share 639 as 319 and 320.
        QVERIFY(qAbs(widths[0] - widths[2]) <= 1);
    }

    // A column fixed at its need must not starve the next ones in the same round:
    // the rest still share what is left, and the columns fill the card.
    void oneWideColumn_theOthersShareWhatIsLeft()
    {
        // Built only to learn the view's font, because the texts have to be made to measure before
        // the real table exists.
        FullWidthTable probe;
        const QFontMetrics fm(probe.view()->font());
        // Adds letters until the text is at least the wanted width, so the result can be wider by
        // less than one "W".
        const auto textOf = [&fm](int pixels) {
            QString text;
            while (fm.horizontalAdvance(text) < pixels)
                text += u'W';
            return text;
        };
        // 280 is more than the even share of 700 / 4 = 175, so the first column has to be fixed at
        // its need. 90 is less than a third of the rest, (700 - 280) / 3 = 140 before padding, so
        // the other three can still share evenly.
        const QString wide = textOf(280);
        const QString middling = textOf(90);
        FullWidthTable table({ "A", "B", "C", "D" }, { 1, 1, 1, 1 }, {},
            { { FlexCell(wide), FlexCell(middling), FlexCell(middling), FlexCell(middling) } });
        table.resize(700, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QCOMPARE(table.view()->viewport()->width(), 700);
        const QList<int> widths = table.columnWidths();
        QCOMPARE(widths[0] + widths[1] + widths[2] + widths[3], 700);
        QVERIFY(widths[0] >= fm.horizontalAdvance(wide) + 2 * FullWidthTableDelegate::cellPadding);
        for (int c = 1; c < 4; ++c)
            QVERIFY2(qAbs(widths[c] - (700 - widths[0]) / 3) <= 1, qPrintable(QString::number(widths[c])));
    }

    /// An amount or a date is never cut: its column takes the widest of its
    /// texts from the others, and past the card's width the rows scroll sideways.
    void widestText_widensItsColumn_thenScrollsSideways()
    {
        // The same amount stands in a body row and in the footer. By weight its column would get
        // only 1/10 of 600, which is 60 pixels, so the text has to overrule the weight.
        const QString amount = QString::fromUtf8("₹12,34,567.00");
        FullWidthTable table({ "Medicine", "Amount" }, { 9, 1 }, { 1 },
            { { FlexCell("Dolo 650"), FlexCell("₹5") }, { FlexCell("Pan 40"), FlexCell(amount) } },
            QList<FlexCell> { "Total", amount });
        table.resize(600, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        const int amountWidth = QFontMetrics(table.view()->font()).horizontalAdvance(amount);
        // The footer is drawn in bold, where the same amount can be wider, so the column has to
        // fit the wider of the two.
        QFont bold = table.view()->font();
        bold.setBold(true);
        const int footerWidth = QFontMetrics(bold).horizontalAdvance(amount);
        QVERIFY(table.columnWidths()[1] >= std::max(amountWidth, footerWidth) + 2 * FullWidthTableDelegate::cellPadding);
        QCOMPARE(table.columnWidths()[0] + table.columnWidths()[1], 600);
        // A maximum of 0 means there is nowhere to scroll: the first column gave up the width and
        // the two still fit the card.
        QVERIFY(table.view()->horizontalScrollBar()->maximum() == 0);

        // Too narrow for what both columns need. The amount has to keep its width, so the columns
        // run past the card and the scroll bar gets a range.
        table.resize(120, 300);
        QTRY_VERIFY(table.view()->horizontalScrollBar()->maximum() > 0);
        QVERIFY(table.columnWidths()[1] >= std::max(amountWidth, footerWidth) + 2 * FullWidthTableDelegate::cellPadding);
        // The footer is a view of its own with its own scroll bar. It has to follow the body at
        // once, or its totals would stand under the wrong columns.
        table.view()->horizontalScrollBar()->setValue(table.view()->horizontalScrollBar()->maximum());
        QCOMPARE(table.footerView()->horizontalScrollBar()->value(), table.view()->horizontalScrollBar()->value());
    }

    // 200 rows don't fit into 400 pixels, so the vertical scroll bar takes part of the width. The
    // columns have to fill the viewport that remains, not the card, and the footer's columns have
    // to match the body's.
    void widths_leaveRoomForScrollBar()
    {
        FullWidthTable table({ "Item", "Qty" }, { 3, 1 }, { 1 }, numberedRows(200), QList<FlexCell> { "Total", "9" });
        table.setFixedSize(600, 400);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        const int viewport = table.view()->viewport()->width();
        QVERIFY(viewport < 600);
        QTRY_COMPARE(table.columnWidths().value(0) + table.columnWidths().value(1), viewport);
        QCOMPARE(table.footerView()->horizontalHeader()->sectionSize(1), table.columnWidths().value(1));
    }

    // The table is never shown here, so isVisible() would be false for every part. isHidden()
    // still tells the footer, which is switched off, from the heading, which isn't.
    void noRows_showsOnlyHeadingBand()
    {
        FullWidthTable table({ "Item", "Qty" }, { 3, 1 }, { 1 }, {});
        QCOMPARE(table.visibleRowCount(), 0);
        QVERIFY(!table.hasFooter());
        QVERIFY(table.footerView()->isHidden());
        QCOMPARE(table.sizeHint().height(), FullWidthTable::headerHeight + 2);
        QVERIFY(!table.view()->horizontalHeader()->isHidden());
        QCOMPARE(table.accessibleName(), QStringLiteral("Table: Item, Qty"));
    }

    // Each list has one entry per row. A divider separates a row from whatever comes next, so the
    // last row has one only when a footer follows.
    void dividers_betweenRows_andBeforeFooter_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("footer");
        QTest::addColumn<QList<bool>>("dividerUnderRow");
        QTest::newRow("one row, no footer") << 1 << false << QList<bool> { false };
        QTest::newRow("one row, footer") << 1 << true << QList<bool> { true };
        QTest::newRow("three rows, no footer") << 3 << false << QList<bool> { true, true, false };
    }
    void dividers_betweenRows_andBeforeFooter()
    {
        QFETCH(int, rows);
        QFETCH(bool, footer);
        QFETCH(QList<bool>, dividerUnderRow);
        QList<QList<FlexCell>> body;
        // The cells are empty so that no letter can land on a pixel sampled below.
        for (int i = 0; i < rows; ++i)
            body.append({ FlexCell(""), FlexCell("") });
        // An empty optional means no footer at all, while a footer of blank cells still counts as
        // one and brings the divider.
        FullWidthTable table({ "A", "B" }, { 1, 1 }, {}, body,
            footer ? std::optional<QList<FlexCell>>(QList<FlexCell> { "", "" }) : std::nullopt);
        table.resize(400, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        const QImage img = table.view()->viewport()->grab().toImage();
        // Taken inside the first row, above its divider, as the colour every later sample is
        // compared with.
        const QColor background = img.pixelColor(200, 20);
        for (int r = 0; r < rows; ++r) {
            // The divider is on the last pixel line of its row: the second row (r = 1) ends at 2 *
            // rowHeight - 1.
            const int y = (r + 1) * FullWidthTable::rowHeight - 1;
            const bool line = img.pixelColor(200, y) != background;
            QVERIFY2(line == dividerUnderRow[r], qPrintable(QString("row %1").arg(r)));
            if (line) {
                // Indented at both ends of the row.
                QCOMPARE(img.pixelColor(3, y), background);
                // With the samples at 3 and at 20, this pins the line's ends loosely: it starts
                // somewhere after x = 3, no later than x = 20, and stops before the last few
                // pixels on the right.
                QCOMPARE(img.pixelColor(table.view()->viewport()->width() - 3, y), background);
                QVERIFY(img.pixelColor(20, y) != background);
            }
        }
    }

    void footerCell_keepsItsColour_andTurnsBold()
    {
        // Only the colour is set, so the footer's bold has to come from the table and not from the
        // cell.
        const FlexCell::Style red { QColor(Qt::red), std::nullopt, std::nullopt, std::nullopt };
        FullWidthTable table({ "Label", "Amount" }, { 1, 1 }, { 1 }, { { FlexCell("WWWW", red), FlexCell("") } },
            QList<FlexCell> { FlexCell("WWWW", red), FlexCell("") });
        table.resize(400, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        const QImage body = table.view()->viewport()->grab().toImage();
        const QImage foot = table.footerView()->viewport()->grab().toImage();
        // The first of two equal columns in a 400 pixel table. The last two pixel lines are left
        // out to keep the divider away from the count.
        const QRect cell(0, 0, 200, FullWidthTable::rowHeight - 2);
        const int bodyRed = countPixels(body, cell, isReddish);
        const int footRed = countPixels(foot, cell, isReddish);
        // Without this, a body with no red at all would let nearly any footer pass the next check.
        QVERIFY(bodyRed > 0);
        // The text and colour are the same in both, so only thicker strokes can add red. If the
        // body has 200 red pixels, the footer needs more than 230.
        QVERIFY2(footRed > bodyRed * 1.15, qPrintable(QString("%1 vs %2").arg(footRed).arg(bodyRed)));
    }

    void rightAligned_headingCellsAndChildren()
    {
        // A QPointer turns null when its button is destroyed, which is how the test sees the
        // control go and come back. It is declared before the table because the factory holds a
        // reference to it.
        QPointer<QPushButton> made;
        // Runs each time the row needs its control, so "made" points to the newest button. The
        // button belongs to the parent it is given.
        auto factory = [&made](QWidget *parent) {
            made = new QPushButton(QStringLiteral("Edit"), parent);
            made->setObjectName("editButton");
            return made.data();
        };
        FullWidthTable table({ "Item", "Action" }, { 1, 1 }, { 1 },
            { { FlexCell("Paracetamol"), FlexCell::withChild(factory, "Edit") },
                { FlexCell("Cetirizine"), FlexCell("10") } });
        table.resize(600, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // The mask drops the vertical part of the alignment, which isn't under test here.
        QCOMPARE(table.view()->model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>()
                & Qt::AlignRight,
            Qt::AlignRight);
        QCOMPARE(table.view()->model()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>()
                & Qt::AlignLeft,
            Qt::AlignLeft);
        QVERIFY(made);
        QTRY_VERIFY(made->isVisible());
        // Mapped to the viewport because the button may sit inside another widget, where its own
        // position would mean something else.
        const QRect inViewport(made->mapTo(table.view()->viewport(), QPoint(0, 0)), made->size());
        // Against the right edge of its column (less the cell padding), centred in the row.
        QVERIFY2(qAbs(inViewport.right() - (600 - 1 - 12)) <= 1, qPrintable(QString::number(inViewport.right())));
        QVERIFY(qAbs(inViewport.center().y() - FullWidthTable::rowHeight / 2) <= 1);

        // The heading text of the right-aligned column is drawn at its right end.
        const QImage header = table.view()->horizontalHeader()->grab().toImage();
        // The second column starts at x = 300, and y = 2 is above the strip searched for letters,
        // so this pixel is plain background.
        const QColor bg = header.pixelColor(305, 2);
        // The column is split into halves, 300 to 449 and 450 to 599. Right-aligned text leaves
        // ink only in the second.
        const int leftInk = countPixels(header, QRect(300, 5, 150, 30), [&](const QColor &c) { return c != bg; });
        const int rightInk = countPixels(header, QRect(450, 5, 150, 30), [&](const QColor &c) { return c != bg; });
        QVERIFY2(rightInk > 0 && leftInk == 0, qPrintable(QString("%1 %2").arg(leftInk).arg(rightInk)));

        // Filtered out and back, the row gets its control again.
        table.setFilterText("cetir");
        // Only "Cetirizine" matches, so the first row goes and its button with it. Polled because
        // a widget's deletion may wait for the event loop.
        QTRY_VERIFY(!made);
        table.setFilterText(QString());
        // The pointer is set again only if the factory has run a second time.
        QTRY_VERIFY(made);
        bool clicked = false;
        connect(made.data(), &QPushButton::clicked, this, [&clicked] { clicked = true; });
        QTRY_VERIFY(made->isVisible());
        QTest::mouseClick(made, Qt::LeftButton);
        QVERIFY(clicked);
    }

    void longText_inAnElidedColumn_isCutInsideIt()
    {
        FullWidthTable table(
            { "Item", "Next" }, { 1, 1 }, {}, { { FlexCell(QString(200, QLatin1Char('W'))), FlexCell("") } });
        // Set before the table is shown. Without it the long text would widen its column, as the
        // widest text does elsewhere, and nothing would be cut.
        table.setElidedColumns({ 0 });
        table.resize(400, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        const QImage img = table.view()->viewport()->grab().toImage();
        // The second cell is empty, so this pixel is background.
        const QColor bg = img.pixelColor(390, 5);
        QVERIFY(countPixels(img, QRect(12, 5, 170, 30), [&](const QColor &c) { return c != bg; }) > 0);
        // The area begins where the second column does, at 400 / 2 = 200, so a single letter pixel
        // here means the text ran over the edge.
        QCOMPARE(countPixels(img, QRect(200, 5, 190, 30), [&](const QColor &c) { return c != bg; }), 0);
        // What is cut from the cell stays readable: the tooltip holds all 200 letters.
        QCOMPARE(
            table.view()->model()->data(table.view()->model()->index(0, 0), Qt::ToolTipRole).toString().size(), 200);
    }

    void callerModel_sharesWidthsAndFilter()
    {
        // Declared before the table and so destroyed after it: the model is still the caller's and
        // has to outlive its use.
        QStandardItemModel model(0, 2);
        for (int i = 0; i < 50; ++i)
            model.appendRow(
                { new QStandardItem(QStringLiteral("Batch %1").arg(i)), new QStandardItem(QString::number(i)) });
        FullWidthTable table;
        table.setColumns({ "Batch", "Qty" }, { 3, 1 }, { 1 });
        table.setSourceModel(&model);
        table.resize(400, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // Keeps "Batch 4" and "Batch 40" to "Batch 49", which is 11 rows.
        table.setFilterText("batch 4");
        QCOMPARE(table.visibleRowCount(), 11);
        // The caller's model sets no alignment, so this one comes from the columns given to the
        // table.
        QCOMPARE(table.view()->model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>()
                & Qt::AlignRight,
            Qt::AlignRight);
        // Added while a search is on. The next search has to find the new row beside "Batch 40",
        // which makes 2.
        model.appendRow({ new QStandardItem(QStringLiteral("Batch 400")), new QStandardItem("1") });
        table.setFilterText("batch 40");
        QCOMPARE(table.visibleRowCount(), 2);
    }

    void twentyThousandRows_noWidgetPerRow()
    {
        FullWidthTable table({ "Item", "Batch", "Qty", "Amount" }, { 4, 2, 1, 2 }, { 2, 3 }, numberedRows(20000),
            QList<FlexCell> { "Total", "", "", QString::fromUtf8("₹1") });
        table.resize(900, 600);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // Counted with the table on screen, so one widget per visible row or cell would already
        // show against the limit of 40.
        const int widgetsBefore = table.findChildren<QWidget *>().size();
        QVERIFY2(widgetsBefore < 40, qPrintable(QString::number(widgetsBefore)));
        // Scrolling and a short wait let the far rows be drawn, so widgets made on demand would
        // appear in the last count.
        table.view()->scrollToBottom();
        QTest::qWait(20);
        table.setFilterText("Medicine 1999");
        QCOMPARE(table.visibleRowCount(), 11); // 1999 and 19990-19999
        table.setFilterText("b13");
        // "B13" stands in every row whose number leaves 13 after division by 97. 20000 / 97 is 206
        // full rounds with 18 left over, and 18 is past 13, so one more: 207.
        QCOMPARE(table.visibleRowCount(), 20000 / 97 + (20000 % 97 > 13 ? 1 : 0));
        table.setFilterText(QString());
        QCOMPARE(table.visibleRowCount(), 20000);
        QCOMPARE(table.findChildren<QWidget *>().size(), widgetsBefore);
    }

    // Hiding rows changes no column's widest text: the rows' texts are
    // measured once when they arrive, and typing and erasing a search over
    // 20,000 rows measures none of them again; a changed row is measured anew.
    void filteringTwentyThousandRows_measuresNoTextAgain()
    {
        QList<QList<FlexCell>> rows = numberedRows(20000);
        FullWidthTable table({ "Item", "Batch", "Qty", "Amount" }, { 4, 2, 1, 2 }, { 2, 3 }, rows);
        table.resize(900, 600);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // One measurement for each of the 80,000 body cells; the headings aren't in this count.
        QCOMPARE(table.measuredTextCount(), 20000 * 4);
        const QList<int> widths = table.columnWidths();
        const QString typed = QStringLiteral("medicine 199");
        // Types the text letter by letter and erases it again down to the empty search, so the
        // filter both narrows and widens.
        QStringList searches;
        for (int n = 1; n <= typed.size(); ++n)
            searches << typed.left(n);
        for (int n = typed.size() - 1; n >= 0; --n)
            searches << typed.left(n);
        searches << QStringLiteral("b13") << QStringLiteral("nothing matches") << QString();
        for (const QString &search : std::as_const(searches)) {
            table.setFilterText(search);
            QCOMPARE(table.measuredTextCount(), 20000 * 4);
        }
        QCOMPARE(table.columnWidths(), widths);
        // Changes only the test's own copy; the table keeps the old text until setRows.
        rows[7][3] = FlexCell(QStringLiteral("₹1,23,45,678.00 refunded in part on return"));
        table.setRows(rows);
        // setRows takes in the whole list again, so the count doubles to 160,000 although a single
        // cell differs.
        QCOMPARE(table.measuredTextCount(), 2 * 20000 * 4);
        QVERIFY(table.columnWidths().at(3) > widths.at(3));
    }

    // The widest of many texts is what measuring every one gives, though
    // only a few are measured: pairs that kerning draws closer ("AV", "To"),
    // digits that repeat, the rupee sign and the dash, and scripts whose
    // letters join, each in the table's three weights.
    void widestText_isTheWidestOfAll_measuringFew_data()
    {
        QTest::addColumn<QStringList>("texts");
        QStringList batches;
        // 7919 shares no factor with 100000, so the 20,000 numbers all differ and come in mixed
        // order and length: i = 13 gives 102947 % 100000, "BT2947X".
        for (int i = 0; i < 20000; ++i)
            batches << QStringLiteral("BT%1X").arg(i * 7919 % 100000);
        QTest::newRow("batch numbers") << batches;
        QStringList amounts;
        // The part after the point is filled to two digits: i = 109 gives 4033 % 4000 = 33 and 109
        // % 100 = 9, so "₹33.09".
        for (int i = 0; i < 5000; ++i)
            amounts << QStringLiteral("₹%1.%2").arg(i * 37 % 4000).arg(i % 100, 2, 10, QLatin1Char('0'));
        amounts << QStringLiteral("—");
        QTest::newRow("amounts") << amounts;
        QTest::newRow("kerned pairs") << QStringList { "AVAVAV", "WWWWW", "ToToTo", "MMMMM", "LTLTLT", "ffiffi",
            "1111111", "VAVAVA", "Ty.Ty.", "mmmmm" };
        QStringList repeated;
        // Just two different texts, 3,000 times over, so repeats have to cost next to nothing.
        for (int i = 0; i < 3000; ++i)
            repeated << (i % 2 ? QStringLiteral("10 strips + 3") : QStringLiteral("20 strips + 8"));
        QTest::newRow("the same texts again and again") << repeated;
        QTest::newRow("joined scripts") << QStringList { "पैरासिटामोल", "Парацетамол", "ما", "Dolo 650", "क्षत्रि" };
        // With no text at all the width has to be 0.
        QTest::newRow("nothing") << QStringList {};
    }
    void widestText_isTheWidestOfAll_measuringFew()
    {
        QFETCH(QStringList, texts);
        QFont semiBold = tableFont();
        semiBold.setWeight(QFont::DemiBold);
        QFont bold = tableFont();
        bold.setBold(true);
        for (const QFont &font : { tableFont(), semiBold, bold }) {
            const QFontMetrics metrics(font);
            // The plain way, measuring every text, gives the answer the shortcut has to match to
            // the pixel.
            int expected = 0;
            for (const QString &t : std::as_const(texts))
                expected = std::max(expected, metrics.horizontalAdvance(t));
            WidestText widest(font);
            for (const QString &t : std::as_const(texts))
                widest.add(t);
            QCOMPARE(widest.width(), expected);
            // Only long lists are held to the limit of one in fifty: 20,000 batch numbers allow
            // fewer than 400 measurements. For a list of ten the limit would be 10 / 50 = 0, which
            // nothing could stay under.
            QVERIFY2(texts.size() < 100 || widest.measuredCount() < texts.size() / 50,
                qPrintable(QStringLiteral("%1 of %2 measured").arg(widest.measuredCount()).arg(texts.size())));
        }
    }

    // A caller's model with a search of its own: the table's search stays
    // empty, so the rows' texts are never read, however the rows change.
    void callerModelsOwnSearch_neverReadsTheRowsTexts()
    {
        QStandardItemModel model(0, 2);
        for (int i = 0; i < 50; ++i)
            model.appendRow(
                { new QStandardItem(QStringLiteral("Batch %1").arg(i)), new QStandardItem(QString::number(i)) });
        FullWidthTable table;
        table.setColumns({ "Batch", "Qty" }, { 3, 1 }, { 1 });
        table.setSourceModel(&model);
        QAbstractItemModelTester tester(table.view()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Found by type among the table's children, to ask it directly whether it has read the
        // rows.
        auto *proxy = table.findChild<FullWidthTableProxy *>();
        QVERIFY(proxy);
        // The items sort as text, so the order is 9, 8, 7, 6, 5, 49 and so on, and row 3 is "Batch
        // 6". The sort and the removal both reach the proxy as changes, and neither may make it
        // read the texts.
        model.sort(0, Qt::DescendingOrder);
        model.removeRow(3);
        QVERIFY(!proxy->holdsTexts());
        QCOMPARE(table.visibleRowCount(), 49);
        QCOMPARE(table.view()->model()->index(0, 0).data().toString(), QStringLiteral("Batch 9"));
        QCOMPARE(table.view()->model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>()
                & Qt::AlignRight,
            Qt::AlignRight);
        table.setFilterText("batch 4");
        // The first search that isn't empty is what makes the proxy read the texts.
        QVERIFY(proxy->holdsTexts());
        QCOMPARE(table.visibleRowCount(), 11); // 4 and 40-49 ("Batch 6", row 3 after sorting, went)
        table.setFilterText(QString());
        QCOMPARE(table.visibleRowCount(), 49);
        QCOMPARE(table.columnWidths().size(), 2);
    }

    // A clerk typing into the search over 20,000 rows and erasing it again,
    // changing a row half-way: after each key the table keeps exactly the
    // rows a plain search of every row's texts keeps.
    void typingAndErasing_over20000Rows_keepsWhatAPlainSearchKeeps()
    {
        QList<QList<FlexCell>> rows = numberedRows(20000);
        FullWidthTable table({ "Item", "Batch", "Qty", "Amount" }, { 4, 2, 1, 2 }, { 2, 3 }, rows);
        QAbstractItemModelTester tester(table.view()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QString typed = QStringLiteral("Medicine 19");
        QStringList searches;
        for (int n = 1; n <= typed.size(); ++n)
            searches << typed.left(n);
        for (int n = typed.size() - 1; n >= 0; --n)
            searches << typed.left(n);
        // These jump instead of typing on: "b1" keeps more than "b13", and "₹1" follows a search
        // that kept nothing. A filter that only narrowed its last result would fail here.
        searches << QStringLiteral("b13") << QStringLiteral("b1") << QString() << QStringLiteral("nothing matches")
                 << QStringLiteral("₹1") << QStringLiteral("₹19") << QString();
        // The second round repeats every search after one row has changed, so anything remembered
        // from the old rows would show.
        for (int round = 0; round < 2; ++round) {
            QStringList texts;
            for (const auto &r : std::as_const(rows)) {
                QStringList cells;
                for (const FlexCell &c : r)
                    cells << c.text.toLower();
                // The line break keeps a search from matching across two cells, such as the end of
                // the name and the start of the batch.
                texts << cells.join(u'\n');
            }
            for (const QString &search : std::as_const(searches)) {
                table.setFilterText(search);
                const QString needle = search.toLower();
                int kept = 0;
                // The condition is the whole "empty or contains", so an empty search keeps every
                // row.
                for (const QString &text : std::as_const(texts))
                    kept += needle.isEmpty() || text.contains(needle) ? 1 : 0;
                QCOMPARE(table.visibleRowCount(), kept);
            }
            // Adds a match for "medicine 19" in a row that had none, so the next round expects one
            // more row there.
            rows[5][0] = FlexCell(QStringLiteral("Medicine 19 renamed"));
            table.setRows(rows);
        }
    }
};

// Makes the application object that widgets need and runs the class. The include after it is
// needed because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestFullWidthTable)
#include "test_full_width_table.moc"
