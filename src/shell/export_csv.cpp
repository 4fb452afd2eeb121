/*
 * Turns a table into CSV bytes, asks for a path and starts the write, whose result arrives later
 * through then(). Failures from either stage meet in one lambda, which logs the reason and shows
 * the user a general message.
 */
#include "export_csv.h"

#include "csv_text.h"
#include "file_dialogs.h"
#include "platform.h"
#include "toast.h"
#include "write_file.h"

#include <QDebug>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

// Only the part after the last dot counts as the extension: "report." becomes "report.csv", while
// "sales.2" stays as it is because "2" is taken for one.
QString csvSavePath(const QString &chosen)
{
    const QFileInfo info(chosen);
    if (!info.suffix().isEmpty())
        return chosen;
    return chosen.endsWith(QLatin1Char('.')) ? chosen + QLatin1String("csv") : chosen + QLatin1String(".csv");
}

void exportCsv(QWidget *context, const ExportTable &table)
{
    // The toasts go on the window: the view may be rebuilt before the write reports.
    const QPointer<QWidget> window(context ? context->window() : nullptr);
    const auto fail = [window](const QString &why) {
        qDebug().noquote() << "exportCsv failed:" << why;
        if (window)
            showError(window, QStringLiteral("Failed to export CSV"));
    };
    try {
        // Made before the dialog opens, so a table that cannot be converted fails before the user
        // picks a file, and the table is not needed afterwards.
        const QByteArray bytes = Csv::tableText(table);
        const std::optional<QString> chosen
            = Platform::fileDialogs().saveFile(context, QStringLiteral("Save ") + table.title + QStringLiteral(" CSV"),
                table.fileSlug() + QStringLiteral(".csv"), QStringLiteral("csv"));
        // No answer: cancelled, or the view that asked went meanwhile.
        if (!chosen || chosen->isEmpty())
            return;
        const QString path = csvSavePath(*chosen);
        writeFile(path, bytes)
            .then(
                window,
                [window, path](const Done &) {
                    if (window)
                        showSuccess(window, savedToastText(QStringLiteral("CSV saved"), path));
                },
                [fail](const ApiException &e) { fail(e.message); });
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()));
    } catch (...) {
        fail(QStringLiteral("unknown error"));
    }
}
