#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QPdfWriter;

/// The resolution every printed document is drawn at, in dots per inch.
constexpr int kPdfResolution = 1200;

/// `draw` run on a PDF writer at `kPdfResolution`: the PDF's bytes (empty when nothing came
/// out), or none with `draw`'s error in `error`.
std::optional<QByteArray> pdfBytes(
    const std::function<std::optional<QString>(QPdfWriter &writer)> &draw, QString *error = nullptr);
