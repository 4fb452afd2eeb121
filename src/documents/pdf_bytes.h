#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QPdfWriter;

/// `draw` run on a PDF writer at 1200 dots per inch, the resolution every
/// printed document is drawn at: the PDF's bytes (empty when nothing came
/// out), or none with `draw`'s error in `error`.
std::optional<QByteArray> pdfBytes(const std::function<std::optional<QString>(QPdfWriter &writer)> &draw,
    QString *error = nullptr);
