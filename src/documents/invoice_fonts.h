#pragma once

#include "paged_document.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace Invoice
{

/// The sans-serif families every invoice text uses, the first one carrying
/// "₹", "—" and "•", the others Devanagari and Bengali item names. Loaded
/// into the application on first use so the PDF embeds them.
QStringList fontFamilies();
/// The document's font for `style` with those fallbacks and `letterSpacing`
/// points between letters; for a `text` in Devanagari or Bengali the family
/// of that script comes first so its letters are shaped together.
QFont font(const PagedDocument &doc, const Paged::TextStyle &style, double letterSpacing = 0,
    const QString &text = QString());

} // namespace Invoice
