#pragma once

#include <QSet>
#include <QString>

/// Every dialog class of the product, from the class declarations in the
/// headers under `srcDir` (a class of a class of QDialog counts too), so a
/// check over the dialogs cannot miss a new one.
QSet<QString> dialogClassesIn(const QString &srcDir);
