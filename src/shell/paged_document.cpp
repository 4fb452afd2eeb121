/*
 * Turns calls that draw or flow text, boxes, lines and images into pages on a paint device,
 * through one painter scaled so that a unit is a document point. The page state sits in Impl:
 * drawing begins a page on demand, which runs the background and header hooks, while newPage and
 * _finish close one, which runs the footer hook. render may run the body twice, first on a scratch
 * PDF to learn the page count; measure runs it without an active painter and only follows the
 * cursor. The passes must break pages alike, so the drawing methods mark the page before they test
 * for measuring.
 */
#include "paged_document.h"

#include "built_in_fonts.h"
#include "paged_text_layout.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>

#include <cmath>

namespace
{

constexpr double kEpsilon = 0.01;

QPen borderPen(const QColor &color, double width, Paged::BorderStyle style)
{
    // A zero width must stop here: Qt draws a pen of width 0 as a hairline, and the dash lengths
    // below divide by the width.
    if (width <= 0 || style == Paged::BorderStyle::None)
        return Qt::NoPen;
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Dash lengths are in pen widths; keep them a readable size in points
    // whatever the line's width.
    if (style == Paged::BorderStyle::Dashed)
        pen.setDashPattern({ 3.0 / width, 2.0 / width });
    else if (style == Paged::BorderStyle::Dotted)
        pen.setDashPattern({ std::max(1.0, 1.0 / width), 1.5 / width });
    return pen;
}

} // namespace

QString Paged::defaultFontFamily()
{
    return BuiltInFonts::documentFamily();
}

struct PagedDocument::Impl {
    QPagedPaintDevice &device;
    Setup setup;
    QPainter painter;
    QRectF page;
    int knownCount = 0;
    int pageIndex = 0;
    bool pageStarted = false;
    bool drawnOnPage = false;
    // Above 0 while a page hook runs: its drawing does not count as page content, and ensureSpace
    // does not break the page under it.
    int hookDepth = 0;
    double y = 0;
    double footerHeight = 0;
    BackgroundHook background;
    HeaderHook header;
    FooterHook footer;
    bool finished = false;
    bool measuring = false;
    // On the current page: the lowest point reached but by space, and the
    // space (at full size) moved until then.
    double reach = 0;
    struct Tally {
        double space = 0;
        double held = 0;
        double heldSpace = 0;
    };
    // Running sums for this page. atReach is their copy from the last time reach grew, so space
    // after the last content stays out of the extent.
    Tally tally;
    Tally atReach;

    Impl(QPagedPaintDevice &d, const Setup &s)
        : device(d)
        , setup(s)
    {
    }
};

PagedDocument::PagedDocument(QPagedPaintDevice &device, const Setup &setup, int knownPageCount)
    : _d(std::make_unique<Impl>(device, setup))
{
    // A document embeds the faces it names, so they must be the built-in ones
    // and not whatever the machine has installed under those names.
    BuiltInFonts::registerAll();
    _d->knownCount = knownPageCount;
    _d->page = QPageLayout(setup.pageSize, setup.orientation, QMarginsF()).fullRectPoints();
    // A smaller scale makes the page larger in document points: at 0.5 a page of 595 by 842
    // becomes 1190 by 1684, and the painter's scale shrinks it back to the paper. Margins are not
    // divided, so 32 points come out as 16 on paper.
    const double scale = setup.scale > 0 ? setup.scale : 1.0;
    _d->page.setSize(_d->page.size() / scale);
}

PagedDocument::~PagedDocument() = default;

std::optional<QString> PagedDocument::render(QPagedPaintDevice &device, const Setup &setup, const Body &body)
{
    const QPageLayout layout(setup.pageSize, setup.orientation, QMarginsF(), QPageLayout::Point);
    if (auto *printer = dynamic_cast<QPrinter *>(&device)) {
        // The printer's own printable-area margins would shift the origin;
        // the document keeps its margins itself.
        printer->setFullPage(true);
    }
    if (!device.setPageLayout(layout)) {
        device.setPageSize(setup.pageSize);
        device.setPageOrientation(setup.orientation);
    }

    int count = 0;
    if (setup.countPages) {
        QBuffer scratch;
        scratch.open(QIODevice::WriteOnly);
        QPdfWriter writer(&scratch);
        // The scratch writer takes the device's resolution because fonts are sized by it; lines
        // that wrapped differently could give another page count.
        writer.setResolution(device.logicalDpiY());
        writer.setPageLayout(layout);
        PagedDocument pass(writer, setup, 0);
        if (!pass._d->painter.begin(&writer))
            return QStringLiteral("The document could not be laid out");
        pass._d->painter.scale(writer.logicalDpiX() / 72.0 * pass.scale(), writer.logicalDpiY() / 72.0 * pass.scale());
        body(pass);
        pass._finish();
        count = pass._d->pageIndex + 1;
    }

    PagedDocument doc(device, setup, count);
    QPainter &p = doc._d->painter;
    if (!p.begin(&device))
        return QStringLiteral("The document could not be started");
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p.scale(device.logicalDpiX() / 72.0 * doc.scale(), device.logicalDpiY() / 72.0 * doc.scale());
    body(doc);
    doc._finish();
    return std::nullopt;
}

QPaintDevice &PagedDocument::device() const
{
    return _d->device;
}

PagedDocument::Extent PagedDocument::measure(QPagedPaintDevice &device, const Setup &setup, const Body &body)
{
    PagedDocument doc(device, setup, 0);
    doc._d->measuring = true;
    body(doc);
    doc._startPageIfNeeded();
    Extent e;
    e.pages = doc._d->pageIndex + 1;
    e.reach = std::max(0.0, doc._d->reach - doc.contentRect().top());
    e.space = doc._d->atReach.space;
    e.held = doc._d->atReach.held;
    e.heldSpace = doc._d->atReach.heldSpace;
    e.footer = doc._d->footerHeight;
    return e;
}

bool PagedDocument::measuring() const
{
    return _d->measuring;
}

void PagedDocument::setPageBackground(BackgroundHook hook)
{
    _d->background = std::move(hook);
}

void PagedDocument::setPageHeader(HeaderHook hook)
{
    _d->header = std::move(hook);
}

void PagedDocument::setPageFooter(double height, FooterHook hook)
{
    _d->footerHeight = std::max(0.0, height);
    _d->footer = std::move(hook);
}

double PagedDocument::scale() const
{
    return _d->setup.scale > 0 ? _d->setup.scale : 1.0;
}

double PagedDocument::spacing() const
{
    return _d->setup.spacing > 0 ? std::min(1.0, _d->setup.spacing) : 1.0;
}

QRectF PagedDocument::pageRect() const
{
    return _d->page;
}

QRectF PagedDocument::contentRect() const
{
    const QMarginsF &m = _d->setup.margins;
    // With a page 842 points high, margins of 32 and a footer of 40, the content runs from 32 to
    // 770 and footerRect from 770 to 810.
    QRectF r = _d->page.marginsRemoved(m);
    r.setHeight(std::max(0.0, r.height() - _d->footerHeight));
    return r;
}

QRectF PagedDocument::footerRect() const
{
    const QRectF c = contentRect();
    return QRectF(c.left(), c.bottom(), c.width(), _d->footerHeight);
}

double PagedDocument::y() const
{
    // Reading the cursor may have to start the page first, since the header hook can move it;
    // hence the cast.
    const_cast<PagedDocument *>(this)->_startPageIfNeeded();
    return _d->y;
}

void PagedDocument::setY(double y)
{
    _startPageIfNeeded();
    _d->y = y;
}

void PagedDocument::advance(double dy)
{
    _startPageIfNeeded();
    _d->y += dy;
    // Only a new lowest point updates the extent. After advance(100), advanceSpace(10) and
    // advance(20) from the top, at full spacing, reach is 130 below the top and its space 10;
    // without the last call they would be 100 and 0.
    if (_d->y > _d->reach) {
        _d->reach = _d->y;
        _d->atReach = _d->tally;
    }
}

void PagedDocument::advanceSpace(double points)
{
    _startPageIfNeeded();
    _d->y += points * spacing();
    // The tally takes the full points though the cursor may move less: at spacing 0.5, 10 points
    // move it by 5 and count as 10.
    _d->tally.space += points;
}

void PagedDocument::advanceHeld(double content, double space)
{
    _startPageIfNeeded();
    // The sums come before the moves because advance copies the tally when it sets a new reach.
    _d->tally.held += content + space;
    _d->tally.heldSpace += space;
    advanceSpace(space);
    advance(content);
}

double PagedDocument::remaining() const
{
    return contentRect().bottom() - y();
}

bool PagedDocument::ensureSpace(double height)
{
    _startPageIfNeeded();
    // A page break inside a hook would run the hooks again from within themselves, so a hook gets
    // false whatever the height. False therefore does not promise that the block fits.
    if (_d->hookDepth > 0 || !_d->drawnOnPage || height <= remaining() + kEpsilon)
        return false;
    newPage();
    return true;
}

void PagedDocument::newPage()
{
    // The order matters: the page being left needs its hooks run even if nothing was drawn on it,
    // and its footer must be painted before the device moves on and while the index is still its
    // own. Only then does the next page begin.
    _startPageIfNeeded();
    _closePage();
    if (!_d->measuring)
        _d->device.newPage();
    ++_d->pageIndex;
    _d->pageStarted = false;
    _startPageIfNeeded();
}

bool PagedDocument::pageIsEmpty() const
{
    const_cast<PagedDocument *>(this)->_startPageIfNeeded();
    return !_d->drawnOnPage;
}

PagedDocument::PageInfo PagedDocument::page() const
{
    return PageInfo { _d->pageIndex, _d->knownCount };
}

QFont PagedDocument::font(const Paged::TextStyle &style) const
{
    // A document may name a built-in face by its usual family.
    QFont f(BuiltInFonts::face(style.family.isEmpty() ? _d->setup.fontFamily : style.family));
    // The painter is scaled to points, so the font must come out at `size`
    // device-independent units rather than `size` points of the device.
    f.setPointSizeF(std::max(0.1, style.size) * 72.0 / _d->device.logicalDpiY());
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

double PagedDocument::textHeight(const QString &text, const Paged::TextStyle &style, double width) const
{
    // An empty text still takes one line here, whereas drawText returns 0 for it.
    if (!style.wrap || text.isEmpty())
        return QFontMetricsF(font(style), &_d->device).height() * (style.lineSpacing > 0 ? style.lineSpacing : 1.0);
    return Paged::layOutText(text, font(style), &_d->device, style, width).height;
}

double PagedDocument::textWidth(const QString &text, const Paged::TextStyle &style) const
{
    return QFontMetricsF(font(style), &_d->device).horizontalAdvance(text);
}

double PagedDocument::drawText(const QRectF &rect, const QString &text, const Paged::TextStyle &style)
{
    _startPageIfNeeded();
    _markDrawn();
    if (text.isEmpty())
        return 0;
    if (_d->measuring)
        return std::min(rect.height(), textHeight(text, style, rect.width()));
    QPainter &p = _d->painter;
    const QFont f = font(style);
    p.save();
    p.setFont(f);
    p.setPen(style.color);
    double used = 0;
    if (!style.wrap) {
        const QFontMetricsF fm(f, &_d->device);
        QString line = Paged::plainLines(text).split(QChar::LineSeparator).value(0);
        line = fm.elidedText(line, Qt::ElideRight, rect.width());
        used = fm.height() * (style.lineSpacing > 0 ? style.lineSpacing : 1.0);
        double top = rect.top();
        if (style.alignment & Qt::AlignBottom)
            top = rect.bottom() - used;
        else if (style.alignment & Qt::AlignVCenter)
            top = rect.top() + (rect.height() - used) / 2;
        p.drawText(QRectF(rect.left(), top, rect.width(), fm.height()),
            int((style.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextSingleLine), line);
    } else {
        Paged::LaidText laid = Paged::layOutText(text, f, &_d->device, style, rect.width());
        // Keep only the lines that fit the height.
        const int lines = laid.layout->lineCount();
        int shown = 0;
        for (int i = 0; i < lines; ++i) {
            const QTextLine l = laid.layout->lineAt(i);
            const double bottom = l.y() + l.height();
            if (bottom > rect.height() + kEpsilon && shown > 0)
                break;
            used = std::min(laid.height, l.y() + l.height() * laid.lineFactor);
            ++shown;
        }
        double top = rect.top();
        if (style.alignment & Qt::AlignBottom)
            top = rect.bottom() - used;
        else if (style.alignment & Qt::AlignVCenter)
            top = rect.top() + (rect.height() - used) / 2;
        for (int i = 0; i < shown; ++i)
            laid.layout->lineAt(i).draw(&p, QPointF(rect.left(), top));
    }
    p.restore();
    return used;
}

void PagedDocument::drawBox(const QRectF &rect, const Paged::BoxStyle &style)
{
    _startPageIfNeeded();
    _markDrawn();
    if (_d->measuring)
        return;
    QPainter &p = _d->painter;
    p.save();
    p.setOpacity(p.opacity() * std::clamp(style.opacity, 0.0, 1.0));
    p.setPen(borderPen(style.borderColor, style.borderWidth, style.border));
    p.setBrush(style.fill);
    if (style.radius > 0)
        p.drawRoundedRect(rect, style.radius, style.radius);
    else
        p.drawRect(rect);
    p.restore();
}

void PagedDocument::drawLine(
    const QPointF &from, const QPointF &to, const QColor &color, double width, Paged::BorderStyle style)
{
    _startPageIfNeeded();
    _markDrawn();
    if (_d->measuring)
        return;
    const QPen pen = borderPen(color, width, style);
    if (pen.style() == Qt::NoPen)
        return;
    QPainter &p = _d->painter;
    p.save();
    p.setPen(pen);
    p.drawLine(from, to);
    p.restore();
}

void PagedDocument::drawImage(const QRectF &rect, const QImage &image, Qt::Alignment alignment, double opacity)
{
    _startPageIfNeeded();
    _markDrawn();
    if (_d->measuring)
        return;
    if (image.isNull() || rect.isEmpty())
        return;
    // A 200 by 100 image in a 50 by 50 rect becomes 50 by 25 and, when centred, starts 12.5 points
    // down. Without a flag for a direction it stays at the left or top.
    QSizeF size = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
    double x = rect.left();
    double y = rect.top();
    if (alignment & Qt::AlignRight)
        x = rect.right() - size.width();
    else if (alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - size.width()) / 2;
    if (alignment & Qt::AlignBottom)
        y = rect.bottom() - size.height();
    else if (alignment & Qt::AlignVCenter)
        y = rect.top() + (rect.height() - size.height()) / 2;
    QPainter &p = _d->painter;
    p.save();
    p.setOpacity(p.opacity() * std::clamp(opacity, 0.0, 1.0));
    p.drawImage(QRectF(QPointF(x, y), size), image);
    p.restore();
}

void PagedDocument::flowText(
    const QString &text, const Paged::TextStyle &style, std::optional<double> x, std::optional<double> width)
{
    _startPageIfNeeded();
    const double left = x.value_or(contentRect().left());
    const double w = width.value_or(contentRect().right() - left);
    if (text.isEmpty())
        return;
    if (!style.wrap) {
        const double h = textHeight(text, style, w);
        ensureSpace(h);
        drawText(QRectF(left, _d->y, w, h), text, style);
        advance(h);
        return;
    }
    const QFont f = font(style);
    Paged::LaidText laid = Paged::layOutText(text, f, &_d->device, style, w);
    QPainter &p = _d->painter;
    for (int i = 0; i < laid.layout->lineCount(); ++i) {
        const QTextLine line = laid.layout->lineAt(i);
        const double h = line.height() * laid.lineFactor;
        ensureSpace(h);
        _markDrawn();
        if (_d->measuring) {
            advance(h);
            continue;
        }
        p.save();
        p.setFont(f);
        p.setPen(style.color);
        // QTextLine::draw adds the line's own place in the layout, so that is taken off first: a
        // line at 24 with the cursor at 40 is drawn from 16 and lands at 40.
        line.draw(&p, QPointF(left, _d->y - line.y()));
        p.restore();
        advance(h);
    }
}

void PagedDocument::flowRule(const QColor &color, double width, double spaceAbove, double spaceBelow)
{
    // The space below is not asked for, so a rule may be the last thing on a page. Both spaces
    // move the cursor directly, so Setup::spacing does not shrink them.
    ensureSpace(spaceAbove + width);
    _d->y += spaceAbove;
    const QRectF c = contentRect();
    const double mid = _d->y + width / 2;
    drawLine(QPointF(c.left(), mid), QPointF(c.right(), mid), color, width);
    advance(width);
    _d->y += spaceBelow;
}

QPainter &PagedDocument::painter()
{
    _startPageIfNeeded();
    // What the caller paints cannot be seen from here, so handing out the painter already counts
    // as drawing.
    _markDrawn();
    return _d->painter;
}

void PagedDocument::_startPageIfNeeded()
{
    if (_d->pageStarted || _d->finished)
        return;
    // Set before the hooks run: they call drawing methods that come back to this one, which would
    // otherwise recurse without end.
    _d->pageStarted = true;
    _d->drawnOnPage = false;
    _d->y = contentRect().top();
    _d->reach = _d->y;
    _d->tally = {};
    _d->atReach = {};
    const PageInfo info = page();
    ++_d->hookDepth;
    if (_d->background && !_d->measuring) {
        _d->painter.save();
        _d->background(*this, info, _d->page);
        _d->painter.restore();
    }
    // The header runs even when measuring because it moves the cursor; there is no active painter
    // to save then.
    if (_d->header && _d->measuring) {
        _d->header(*this, info);
    } else if (_d->header) {
        _d->painter.save();
        _d->header(*this, info);
        _d->painter.restore();
    }
    --_d->hookDepth;
}

void PagedDocument::_closePage()
{
    if (!_d->footer || _d->measuring)
        return;
    ++_d->hookDepth;
    const double y = _d->y;
    _d->painter.save();
    _d->footer(*this, page(), footerRect());
    _d->painter.restore();
    _d->y = y;
    --_d->hookDepth;
}

void PagedDocument::_finish()
{
    if (_d->finished)
        return;
    _startPageIfNeeded();
    _closePage();
    // Set only after the footer has run. From here on _startPageIfNeeded does nothing, so a late
    // call begins no page.
    _d->finished = true;
    if (_d->painter.isActive())
        _d->painter.end();
}

void PagedDocument::_markDrawn()
{
    if (_d->hookDepth == 0)
        _d->drawnOnPage = true;
}
