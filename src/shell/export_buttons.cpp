/*
 * Offers a view's table for printing or saving through two buttons. The widget stores no table: a
 * click calls the builder and passes the fresh result straight to printReport or exportCsv, with
 * this widget as the context.
 */
#include "export_buttons.h"

#include "app_theme.h"
#include "export_csv.h"
#include "material_icons.h"
#include "print_report.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace
{

// The icon takes the primary colour of the theme current at creation, and the visible text doubles
// as the accessible name.
QPushButton *outlinedButton(const QString &text, char32_t glyph, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setProperty("variant", QStringLiteral("outlined"));
    button->setIcon(MaterialIcons::icon(
        glyph, AppTheme::current().primary, 18));
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

ExportButtons::ExportButtons(TableBuilder tableBuilder, QWidget *parent)
    : QWidget(parent)
    , _tableBuilder(std::move(tableBuilder))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    _print = outlinedButton(QStringLiteral("Print"), MaterialIcons::Glyph::print, QStringLiteral("exportPrint"), this);
    // Falls back to the fileDownload glyph where the download glyph is not available.
    const char32_t download = MaterialIcons::hasGlyph(MaterialIcons::Glyph::download)
        ? MaterialIcons::Glyph::download
        : MaterialIcons::Glyph::fileDownload;
    _csv = outlinedButton(QStringLiteral("CSV"), download, QStringLiteral("exportCsv"), this);
    row->addWidget(_print);
    row->addWidget(_csv);

    connect(_print, &QPushButton::clicked, this, [this] {
        // An empty builder makes the press do nothing, where calling it would throw.
        if (_tableBuilder)
            printReport(this, _tableBuilder());
    });
    connect(_csv, &QPushButton::clicked, this, [this] {
        if (_tableBuilder)
            exportCsv(this, _tableBuilder());
    });
}

ExportButtons::~ExportButtons() = default;
