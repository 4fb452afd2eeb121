#include "booking_insights_panel.h"
#include "daily_register_panel.h"
#include "doctor_performance_panel.h"
#include "due_list_panel.h"
#include "insight_donut_widget.h"
#include "inventory_summary_panel.h"
#include "sales_register_panel.h"
#include "stock_alerts_panel.h"
#include "top_medicines_panel.h"

#include "../shell/test_paged_pdf_tools.h"
#include "more_reports_fixture.h"

#include "full_width_table.h"
#include "test_platform.h"
#include "toast_card.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ReportFixture;

namespace
{

enum Report { dueList, doctors, daily, insights, salesRegister, topMedicines, inventorySummary, stockAlerts };

/// A panel of `report` built from the fixtures, or from a period without data.
QWidget *makePanel(int report, bool empty)
{
    const QList<BookingModel> b = empty ? QList<BookingModel> {} : periodBookings();
    const SalesReportData s = empty ? SalesReportData {} : periodSales();
    const InventoryReportData i = empty ? InventoryReportData {} : stock();
    switch (report) {
    case dueList:
        return new DueListPanel(b, periodLabel(), QString());
    case doctors:
        return new DoctorPerformancePanel(b, periodLabel(), QString());
    case daily:
        return new DailyRegisterPanel(b, periodLabel(), QString());
    case insights:
        return new BookingInsightsPanel(b, periodLabel(), true, QString());
    case salesRegister:
        return new SalesRegisterPanel(s, periodLabel());
    case topMedicines:
        return new TopMedicinesPanel(s, periodLabel());
    case inventorySummary:
        return new InventorySummaryPanel(i);
    default:
        return new StockAlertsPanel(i, std::make_shared<int>(0));
    }
}

QString dataFile(const QString &name)
{
    const QByteArray root = qgetenv("VELORA_SOURCE_DIR");
    if (!root.isEmpty())
        return QString::fromLocal8Bit(root) + QStringLiteral("/tests/reports/data/") + name;
    return QFINDTESTDATA(QStringLiteral("data/") + name);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing ") + path.toUtf8() + '>';
    return f.readAll();
}

QStringList labelTexts(QWidget *root)
{
    QStringList out;
    for (QLabel *l : root->findChildren<QLabel *>())
        if (!l->text().isEmpty())
            out << l->text();
    return out;
}

QStringList tableColumn(FullWidthTable *t, int column)
{
    QStringList out;
    QAbstractItemModel *m = t->view()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, column).data().toString();
    return out;
}

} // namespace

class TestMoreReportPanels : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<QWidget> panel;

    template <typename T> T *child(const char *name)
    {
        T *c = panel->findChild<T *>(QString::fromLatin1(name));
        if (!c)
            qWarning("no child %s", name);
        return c;
    }

    void show(QWidget *w, int width = 1000)
    {
        panel.reset(w);
        panel->resize(width, 900);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->clock.current = QDateTime(QDate(2025, 6, 10), QTime(14, 5, 9, 123));
    }
    void cleanup()
    {
        panel.reset();
        for (ToastCard *t : ToastCard::visibleToasts())
            delete t;
        env.reset();
    }

    void csvAndPrint_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("golden");
        const char *names[] = { "due_list", "doctor_performance", "daily_register", "booking_insights",
            "sales_register", "top_medicines", "inventory_summary", "low_stock" };
        for (int r = dueList; r <= stockAlerts; ++r) {
            QTest::newRow(names[r]) << r << false << QString::fromLatin1(names[r]) + ".csv";
            QTest::newRow(QByteArray(QByteArray(names[r]) + " without data").constData())
                << r << true << QString::fromLatin1(names[r]) + "_empty.csv";
        }
    }
    void csvAndPrint()
    {
        QFETCH(int, report);
        QFETCH(bool, empty);
        QFETCH(QString, golden);
        show(makePanel(report, empty));

        QTemporaryDir dir;
        const QString path = dir.filePath("report.csv");
        env->dialogs.setNextAnswer(path);
        QTest::mouseClick(child<QPushButton>("exportCsv"), Qt::LeftButton);
        QTRY_VERIFY(QFile::exists(path));
        const QByteArray written = readAll(path);
        if (written != readAll(dataFile(golden))) {
            // Left beside the run for a reviewer to compare with the golden file.
            QFile actual(QDir::temp().filePath(QStringLiteral("actual_") + golden));
            if (actual.open(QIODevice::WriteOnly))
                actual.write(written);
        }
        QCOMPARE(QString::fromUtf8(written), QString::fromUtf8(readAll(dataFile(golden))));

        // The printout holds the same table: title, subtitle, then each row's cells in order, line by line.
        QTest::mouseClick(child<QPushButton>("exportPrint"), Qt::LeftButton);
        QTRY_COMPARE(env->printer.pdfFiles.size(), 1);
        const QStringList csvLines = QString::fromUtf8(written).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(env->printer.jobNames.value(0), csvLines.at(0).mid(2));
        const QStringList printed = PdfTools::text(env->printer.pdfFiles.at(0), std::nullopt, true).split('\n');
        qsizetype at = 0;
        auto expectLine = [&](const QStringList &cells) {
            for (; at < printed.size(); ++at) {
                qsizetype from = 0;
                bool all = true;
                for (const QString &cell : cells) {
                    if (cell.isEmpty())
                        continue;
                    const qsizetype found = printed.at(at).indexOf(cell, from);
                    if (found < 0) {
                        all = false;
                        break;
                    }
                    from = found + cell.size();
                }
                if (all) {
                    ++at;
                    return true;
                }
            }
            return false;
        };
        QVERIFY2(expectLine({ csvLines.at(0).mid(2) }), "title");
        QVERIFY2(expectLine({ csvLines.at(1).mid(2) }), "subtitle");
        const ExportTable table = [&] {
            ExportTable t;
            if (auto *p = qobject_cast<DueListPanel *>(panel.get()))
                t = p->table();
            else if (auto *p = qobject_cast<DoctorPerformancePanel *>(panel.get()))
                t = p->table();
            else if (auto *p = qobject_cast<DailyRegisterPanel *>(panel.get()))
                t = p->table();
            else if (auto *p = qobject_cast<BookingInsightsPanel *>(panel.get()))
                t = p->table();
            else if (auto *p = qobject_cast<SalesRegisterPanel *>(panel.get()))
                t = p->table();
            else if (auto *p = qobject_cast<TopMedicinesPanel *>(panel.get()))
                t = p->table();
            else if (auto *p = qobject_cast<InventorySummaryPanel *>(panel.get()))
                t = p->table();
            else if (auto *p = qobject_cast<StockAlertsPanel *>(panel.get()))
                t = p->table();
            return t;
        }();
        QVERIFY2(expectLine(table.headers), "headers");
        for (const QStringList &row : table.rows)
            QVERIFY2(expectLine(row), qPrintable(row.join(" | ")));
        if (table.footer)
            QVERIFY2(expectLine(*table.footer), "footer");
    }
};

QTEST_MAIN(TestMoreReportPanels)
#include "test_more_report_panels.moc"
