/*
 * Derives a file name base from the report's title in a single pass.
 */
#include "export_table.h"

QString ExportTable::fileSlug() const
{
    const QString lower = title.toLower();
    QString slug;
    slug.reserve(lower.size());
    // True while inside a run already written as "_": "Café 24" gives "caf_24", as "é" and the
    // space share one.
    bool inRun = false;
    for (const QChar c : lower) {
        const bool keep
            = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (keep) {
            slug.append(c);
            inRun = false;
        } else if (!inRun) {
            slug.append(QLatin1Char('_'));
            inRun = true;
        }
    }
    return slug;
}
