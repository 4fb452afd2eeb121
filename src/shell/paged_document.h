#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;

/// A small page-flow layer on QPainter for the documents the application
/// prints or saves (reports, invoices, sticker sheets). It draws onto any
/// QPagedPaintDevice: a QPdfWriter when saving, the QPrinter the print
/// dialog prepared when printing.
///
/// Units: every coordinate, width, height and font size is in points
/// (1/72 inch) with the origin at the top-left corner of the page, whatever
/// the device's resolution. `Paged::mm` converts millimetres.
///
/// The document keeps a vertical cursor inside the content area (the page
/// minus its margins minus the reserved footer band). Flowing content
/// asks for room with `ensureSpace(height)`, which starts a new page when
/// the rest of the page is too short; each new page first runs the
/// background hook (whole page), then the header hook (which draws at the
/// cursor and advances it), and the footer hook runs when a page is closed.
///
///   PagedDocument::Setup setup;                       // A4 portrait, 32 pt margins
///   PagedDocument::render(device, setup, [&](PagedDocument &doc) {
///       doc.setPageHeader([&](PagedDocument &d, const PagedDocument::PageInfo &) {
///           d.flowText(title, titleStyle);
///           d.advance(12);
///       });
///       PagedTable table(doc, columns);               // paged_document_table.h
///       table.setHeader(headerCells);                 // repeated on every page
///       for (const auto &r : rows) table.addRow(r);
///   });
namespace Paged
{

constexpr double pointsPerMm = 72.0 / 25.4;
constexpr double mm(double millimetres)
{
    return millimetres * pointsPerMm;
}

/// The family used unless a style names another: it carries "₹".
QString defaultFontFamily();

/// How a run of text looks. `size` is in points.
struct TextStyle {
    QString family; // empty: the document's family
    double size = 10;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wrap = true; // false: one line, cut with "…" when too wide
    bool oneLine = false; // with wrap: kept on one line, drawn smaller when too wide
    double lineSpacing = 1.0; // multiple of the font's natural line height

    /// `size` points in `color`, bold or not; everything else as a default style has it.
    static TextStyle sized(double size, const QColor &color, bool bold = false)
    {
        TextStyle t;
        t.size = size;
        t.color = color;
        t.bold = bold;
        return t;
    }

    TextStyle withSize(double s) const
    {
        TextStyle t = *this;
        t.size = s;
        return t;
    }
    TextStyle withBold(bool b = true) const
    {
        TextStyle t = *this;
        t.bold = b;
        return t;
    }
    TextStyle withColor(const QColor &c) const
    {
        TextStyle t = *this;
        t.color = c;
        return t;
    }
    TextStyle asOneLine() const
    {
        TextStyle t = *this;
        t.oneLine = true;
        return t;
    }
    TextStyle withAlignment(Qt::Alignment a) const
    {
        TextStyle t = *this;
        t.alignment = a;
        return t;
    }
};

enum class BorderStyle { None, Solid, Dashed, Dotted };

/// A filled and/or bordered rectangle. `fill` may be a colour or a gradient
/// (a QLinearGradient in page points, or one in ObjectBoundingMode so it
/// stretches over the box: 0,0 top-left to 1,1 bottom-right).
struct BoxStyle {
    QBrush fill = Qt::NoBrush;
    QColor borderColor = Qt::black;
    double borderWidth = 0; // 0: no border
    BorderStyle border = BorderStyle::Solid;
    double radius = 0; // corner radius; 0 gives square corners
    double opacity = 1.0; // applies to fill and border together

    static BoxStyle filled(const QBrush &b)
    {
        BoxStyle s;
        s.fill = b;
        return s;
    }
    static BoxStyle outlined(const QColor &c, double width, BorderStyle st = BorderStyle::Solid)
    {
        BoxStyle s;
        s.borderColor = c;
        s.borderWidth = width;
        s.border = st;
        return s;
    }
};

/// Space inside a box or a table cell, in points.
struct Padding {
    double left = 4, top = 3, right = 4, bottom = 3;
    static Padding all(double v) { return { v, v, v, v }; }
};

} // namespace Paged

class PagedDocument final
{
    Q_DISABLE_COPY_MOVE(PagedDocument)

public:
    struct Setup {
        QPageSize pageSize = QPageSize(QPageSize::A4);
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        QMarginsF margins = QMarginsF(32, 32, 32, 32); // points
        QString fontFamily = Paged::defaultFontFamily();
        /// Lay the body out twice so the hooks know `PageInfo::count`
        /// ("Page 1 of 3"); the first pass draws to a scratch PDF.
        bool countPages = false;
        /// Everything drawn at this share of its size, on paper of the page
        /// size: a document laid out for a page 1 / `scale` as large.
        double scale = 1.0;
        /// The space that `advanceSpace` moves (between blocks, inside table
        /// rows) at this share of its size: a short document tightened to
        /// keep to one sheet before its type is made smaller.
        double spacing = 1.0;
    };

    /// How far a measured body reached on its last page: the lowest point
    /// anything but space was placed at, from the top of the content area,
    /// and how much of that height is space (`advanceSpace`), at its full size.
    /// Of the reach, `held` is what `advanceHeld` placed (space included),
    /// `heldSpace` the space in it.
    struct Extent {
        int pages = 1;
        double reach = 0;
        double space = 0;
        double held = 0;
        double heldSpace = 0;
        double footer = 0; // the band reserved at the bottom of the page
    };

    /// `index` counts from 0; `count` is the total number of pages when
    /// `Setup::countPages` is set, else 0.
    struct PageInfo {
        int index = 0;
        int count = 0;
    };

    using Body = std::function<void(PagedDocument &doc)>;
    /// Draws under everything else on a new page; `page` is the whole page.
    using BackgroundHook = std::function<void(PagedDocument &doc, const PageInfo &info, const QRectF &page)>;
    /// Draws at the top of the content area of every page and advances the cursor.
    using HeaderHook = std::function<void(PagedDocument &doc, const PageInfo &info)>;
    /// Draws into the reserved band at the bottom of the content area when a page closes.
    using FooterHook = std::function<void(PagedDocument &doc, const PageInfo &info, const QRectF &band)>;

    /// Sets the device to the setup's page (margins are the document's own,
    /// so the device gets none), runs `body` and closes the last page.
    /// Gives an error text when the device cannot be painted on.
    static std::optional<QString> render(QPagedPaintDevice &device, const Setup &setup, const Body &body);
    /// Runs `body` on a document that only measures: texts are sized for
    /// `device`, but nothing is painted on it and nothing is written. The
    /// page hooks that only paint (background, footer) are not run, and a
    /// body that paints through `painter()` checks `measuring()` first.
    static Extent measure(QPagedPaintDevice &device, const Setup &setup, const Body &body);
    /// True while the body runs in `measure`.
    bool measuring() const;

    // -- page hooks: set them at the start of the body; a hook set later
    //    takes effect from the next page on.
    void setPageBackground(BackgroundHook hook);
    void setPageHeader(HeaderHook hook);
    /// Reserves `height` points at the bottom of every page's content area.
    void setPageFooter(double height, FooterHook hook);

    // -- geometry, in points
    QRectF pageRect() const; // the whole page
    double scale() const; // Setup::scale
    double spacing() const; // Setup::spacing
    QRectF contentRect() const; // inside the margins, above the footer band
    QRectF footerRect() const; // the reserved band (zero height without a footer)
    double left() const { return contentRect().left(); }
    double width() const { return contentRect().width(); }

    // -- the flow cursor
    double y() const;
    void setY(double y);
    void advance(double dy);
    /// Moves the cursor down by `points` of space at the document's spacing.
    void advanceSpace(double points);
    /// Moves the cursor down past a part whose type keeps a least size on
    /// paper when the page is drawn smaller (a bill's items), measured apart
    /// from the rest: `content` points, then `space` points of space at the
    /// document's spacing.
    void advanceHeld(double content, double space);
    /// Room left between the cursor and the footer band.
    double remaining() const;
    /// Starts a new page unless `height` still fits below the cursor (a
    /// page that holds nothing yet is never left for another). Returns
    /// true when it started a new page.
    bool ensureSpace(double height);
    void newPage();
    /// True until anything but the page hooks drew on this page.
    bool pageIsEmpty() const;
    PageInfo page() const;

    // -- measuring
    /// The device texts are sized for, also while only measuring.
    QPaintDevice &device() const;
    /// A font sized for this device so that `style.size` is in points.
    QFont font(const Paged::TextStyle &style) const;
    /// Height of `text` wrapped to `width` (one line when `style.wrap` is off).
    double textHeight(const QString &text, const Paged::TextStyle &style, double width) const;
    /// Width of `text` on one line.
    double textWidth(const QString &text, const Paged::TextStyle &style) const;

    // -- drawing at a given place (no page breaks)
    /// Draws `text` wrapped inside `rect` by the style's alignment; lines
    /// that do not fit the height are dropped. Returns the height used.
    double drawText(const QRectF &rect, const QString &text, const Paged::TextStyle &style);
    void drawBox(const QRectF &rect, const Paged::BoxStyle &style);
    void drawLine(const QPointF &from, const QPointF &to, const QColor &color, double width = 0.5,
        Paged::BorderStyle style = Paged::BorderStyle::Solid);
    /// Scales `image` into `rect` keeping its aspect ratio, centred by `alignment`.
    void drawImage(
        const QRectF &rect, const QImage &image, Qt::Alignment alignment = Qt::AlignCenter, double opacity = 1.0);

    // -- flowing at the cursor (page breaks as needed)
    /// Wrapped text across the content width (or `width` from `x`), line by
    /// line, breaking pages between lines. Advances the cursor.
    void flowText(const QString &text, const Paged::TextStyle &style, std::optional<double> x = std::nullopt,
        std::optional<double> width = std::nullopt);
    /// A horizontal rule across the content width; advances by `spaceAbove + width + spaceBelow`.
    void flowRule(const QColor &color, double width = 0.5, double spaceAbove = 4, double spaceBelow = 4);

    /// The painter, in page points. Save and restore its state around changes.
    QPainter &painter();

    ~PagedDocument();

private:
    struct Impl;
    PagedDocument(QPagedPaintDevice &device, const Setup &setup, int knownPageCount);
    void _startPageIfNeeded();
    void _closePage();
    void _finish();
    void _markDrawn();

    std::unique_ptr<Impl> _d;
};
