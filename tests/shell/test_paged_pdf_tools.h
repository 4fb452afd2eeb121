#pragma once

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

/// Reading a PDF back with the poppler tools, for the document tests.
namespace PdfTools
{

inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString info(const QString &pdf)
{
    return run(QStringLiteral("pdfinfo"), { pdf });
}

inline int pageCount(const QString &pdf)
{
    const auto m
        = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(info(pdf));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

/// The text of one page (1-based), or of the whole document.
inline QString text(const QString &pdf, std::optional<int> page = std::nullopt, bool layout = false)
{
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    if (page)
        args << QStringLiteral("-f") << QString::number(*page) << QStringLiteral("-l") << QString::number(*page);
    args << pdf << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args);
}

struct Word {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int page = 0;
};

/// Every word with its box in points, from `pdftotext -bbox`.
inline QList<Word> words(const QString &pdf)
{
    const QString html = run(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    QList<Word> out;
    int page = 0;
    static const QRegularExpression pageRe(QStringLiteral("<page "));
    static const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (const QString &line : html.split(QLatin1Char('\n'))) {
        if (line.contains(pageRe)) {
            ++page;
            continue;
        }
        const auto m = wordRe.match(line);
        if (m.hasMatch()) {
            QString t = m.captured(5);
            t.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
            t.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
            out.append({ t, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                m.captured(4).toDouble(), page });
        }
    }
    return out;
}

inline QString fonts(const QString &pdf)
{
    return run(QStringLiteral("pdffonts"), { pdf });
}

/// Saves `pdf` as `name` in `dir` for the tools above to read: its path, or
/// an empty one when it could not be written.
inline QString saved(const QByteArray &pdf, const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    return path;
}

/// A PDF of A4 pages without margins at the documents' 1200 dpi, `draw`
/// painting on it in points: the bare writer the document benchmarks
/// measure a document beside.
inline QByteArray bareA4(const std::function<void(QPdfWriter &, QPainter &)> &draw)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    p.scale(1200 / 72.0, 1200 / 72.0);
    draw(writer, p);
    p.end();
    return bytes;
}

} // namespace PdfTools
