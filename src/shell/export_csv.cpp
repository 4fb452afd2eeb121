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

QString csvSavePath(const QString &chosen)
{
    const QFileInfo info(chosen);
    if (!info.suffix().isEmpty())
        return chosen;
    return chosen.endsWith(QLatin1Char('.')) ? chosen + QLatin1String("csv") : chosen + QLatin1String(".csv");
}

void exportCsv(QWidget *context, const ExportTable &table)
{
    QPointer<QWidget> guard(context);
    const auto fail = [guard](const QString &why) {
        qDebug().noquote() << "exportCsv failed:" << why;
        if (guard)
            showError(guard, QStringLiteral("Failed to export CSV"));
    };
    try {
        const QByteArray bytes = Csv::tableText(table);
        const std::optional<QString> chosen
            = Platform::fileDialogs().saveFile(context, QStringLiteral("Save ") + table.title + QStringLiteral(" CSV"),
                table.fileSlug() + QStringLiteral(".csv"), QStringLiteral("csv"));
        if (!chosen || chosen->isEmpty())
            return;
        const QString path = csvSavePath(*chosen);
        writeFile(path, bytes)
            .then(
                context,
                [guard, path](const Done &) {
                    if (guard)
                        showSuccess(guard, savedToastText(QStringLiteral("CSV saved"), path));
                },
                [fail](const ApiException &e) { fail(e.message); });
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()));
    } catch (...) {
        fail(QStringLiteral("unknown error"));
    }
}
