/*
 * Matches class declarations in the header text by pattern, keeps each class's first public base,
 * then gathers the classes that lead back to QDialog.
 */
#include "dialog_classes.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

QSet<QString> dialogClassesIn(const QString &srcDir)
{
    QMap<QString, QString> bases;
    const QRegularExpression declared(QStringLiteral(R"(class\s+(\w+)\s+(?:final\s+)?:\s*public\s+(\w+))"));
    QDirIterator it(srcDir, { QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (const QRegularExpressionMatch &m : declared.globalMatch(text))
            bases.insert(m.captured(1), m.captured(2));
    }
    QSet<QString> dialogs { QStringLiteral("QDialog") };
    // Bases iterate by name, so a subclass may come before its base: with ADialog : BaseDialog and
    // BaseDialog : QDialog, pass one adds BaseDialog, pass two ADialog, pass three nothing.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto b = bases.cbegin(); b != bases.cend(); ++b) {
            if (dialogs.contains(b.value()) && !dialogs.contains(b.key())) {
                dialogs.insert(b.key());
                grew = true;
            }
        }
    }
    dialogs.remove(QStringLiteral("QDialog"));
    return dialogs;
}
