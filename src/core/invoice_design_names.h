#pragma once

#include <QList>
#include <QString>

/// The five invoice designs by number as the pharmacy sees them: the
/// settings' design cards and the documents read the same names.
struct InvoiceDesignName {
    int number = 0;
    QString name;
    QString description;
};

namespace InvoiceDesignNames
{

/// Designs 1 to 5, in order.
const QList<InvoiceDesignName> &all();

} // namespace InvoiceDesignNames
