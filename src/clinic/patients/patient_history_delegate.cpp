/*
 * Draws one booking as a rounded card whose height depends on which texts the model gives.
 * sizeHint counts the lines through lineCount, and paint walks down the card line by line, testing
 * the same roles for emptiness. The two have to agree, or the last line runs out of the card or
 * leaves a gap. The texts come ready from PatientHistoryModel; the drawing only places, colours
 * and elides them.
 */
#include "patient_history_delegate.h"

#include "painted_text.h"

#include "material_icons.h"
#include "patient_history_model.h"

#include "app_theme.h"
#include "material_icons.h"

#include <QPainter>

namespace
{

// Pixel sizes: the height of a text line, the padding inside the card, and the space above and
// below it that separates neighbouring cards.
constexpr int kLine = 22;
constexpr int kPad = 10;
constexpr int kGap = 4;

// The date line and the doctor line are always there; the fee and the slot add one each. What was
// paid shares the fee's line and is not counted. A new line in paint needs its counterpart here.
int lineCount(const QModelIndex &index)
{
    int lines = 2;
    if (!index.data(PatientHistoryModel::FeeRole).toString().isEmpty())
        ++lines;
    if (!index.data(PatientHistoryModel::SlotRole).toString().isEmpty())
        ++lines;
    return lines;
}

/// An icon and a text from `left`; answers where the text ends.
qreal iconText(const QWidget *widget, QPainter *painter, qreal left, qreal top, char32_t glyph, const QColor &iconColor, const QString &text,
    const QColor &textColor, qreal maxRight)
{
    // The painter's current font measures the text as well as drawing it, so callers set the font
    // first. The text starts 21 pixels after `left`, past the 16 pixel icon, and is cut to end by
    // `maxRight`. The width stops at 0 when no room is left. The returned end lets the caller put
    // more on the same line.
    MaterialIcons::paint(*painter, QRectF(left, top + 3, 16, 16), glyph, iconColor, 16);
    const QFontMetrics fm(painter->font());
    const qreal textLeft = left + 21;
    const int width = int(std::max<qreal>(0, maxRight - textLeft));
    const QString shown = PaintedText::elided(widget, fm, text, width);
    painter->setPen(textColor);
    painter->drawText(QRectF(textLeft, top, width, kLine), Qt::AlignLeft | Qt::AlignVCenter, shown);
    return textLeft + fm.horizontalAdvance(shown);
}

} // namespace

PatientHistoryDelegate::PatientHistoryDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

PatientHistoryDelegate::~PatientHistoryDelegate() = default;

// With both fee and slot the height is 4 * 22 + 2 * 10 + 2 * 4 = 116, without them 72. Rows differ
// in height, so the view must not be told that its items are uniform.
QSize PatientHistoryDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // The list gives each card its full width.
    return QSize(1, lineCount(index) * kLine + 2 * kPad + 2 * kGap);
}

void PatientHistoryDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const AppTheme::Colors &colors = AppTheme::current();
    const QColor text = colors.onSurface.isValid() ? colors.onSurface : option.palette.color(QPalette::Text);
    const QColor grey = AppTheme::current().mutedText;
    // The view uses the same painter for other rows, so the pen, brush, font and render hint set
    // here are undone by the restore at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(option.rect).adjusted(1, kGap, -1, -kGap);
    const bool focused = option.state & QStyle::State_HasFocus;
    painter->setPen(QPen(focused ? AppTheme::brandPrimary() : AppTheme::current().border, 1));
    painter->setBrush(colors.card);
    // The half pixel inset puts the 1 pixel outline on pixel centres, which keeps its straight
    // edges sharp under antialiasing.
    painter->drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);

    QFont body = option.font;
    body.setPixelSize(13);
    painter->setFont(body);

    // Status badge at the right of the first line.
    const QString status = index.data(PatientHistoryModel::StatusRole).toString();
    const QColor statusColor = index.data(PatientHistoryModel::StatusColorRole).value<QColor>();
    QFont badgeFont = option.font;
    badgeFont.setPixelSize(10);
    badgeFont.setBold(true);
    const QFontMetrics badgeMetrics(badgeFont);
    // The badge grows with its text, 8 pixels to spare on each side. It is placed before the date
    // and time because its left edge is the limit for both.
    const qreal badgeWidth = badgeMetrics.horizontalAdvance(status) + 16;
    const QRectF badge(card.right() - kPad - badgeWidth, card.top() + kPad + 2, badgeWidth, kLine - 4);
    QColor badgeFill = statusColor;
    // The fill is the status colour at 15 percent, so the text in the full colour stays readable
    // on it.
    badgeFill.setAlphaF(0.15);
    painter->setPen(Qt::NoPen);
    painter->setBrush(badgeFill);
    painter->drawRoundedRect(badge, 9, 9);
    painter->setFont(badgeFont);
    painter->setPen(statusColor);
    painter->drawText(badge, Qt::AlignCenter, status);
    painter->setFont(body);

    const qreal left = card.left() + kPad;
    const qreal right = card.right() - kPad;
    qreal top = card.top() + kPad;

    QFont bold = body;
    bold.setBold(true);
    painter->setFont(bold);
    // Only the date is bold. Its measured end, plus 14 pixels, is where the time starts once the
    // body font is back.
    qreal end = iconText(option.widget, painter, left, top, MaterialIcons::Glyph::calendarToday, grey,
        index.data(PatientHistoryModel::DateRole).toString(), text, badge.left() - 8);
    painter->setFont(body);
    const QString time = index.data(PatientHistoryModel::TimeRole).toString();
    if (!time.isEmpty())
        iconText(option.widget, painter, end + 14, top, MaterialIcons::Glyph::schedule, grey, time, text, badge.left() - 8);
    top += kLine;

    iconText(option.widget, painter, left, top, MaterialIcons::Glyph::localHospital, grey,
        index.data(PatientHistoryModel::DoctorRole).toString(), text, right);
    top += kLine;

    const QString fee = index.data(PatientHistoryModel::FeeRole).toString();
    if (!fee.isEmpty()) {
        end = iconText(option.widget, painter, left, top, MaterialIcons::Glyph::currencyRupee, grey, fee, text, right);
        const QString paid = index.data(PatientHistoryModel::PaidRole).toString();
        if (!paid.isEmpty()) {
            // These metrics match the painter, which has held the body font since the date was
            // drawn.
            const QFontMetrics fm(body);
            painter->setPen(AppTheme::current().success);
            painter->drawText(QRectF(end + 14, top, std::max<qreal>(0, right - end - 14), kLine),
                Qt::AlignLeft | Qt::AlignVCenter, PaintedText::elided(option.widget, fm, paid, int(right - end - 14)));
        }
        top += kLine;
    }
    const QString slot = index.data(PatientHistoryModel::SlotRole).toString();
    if (!slot.isEmpty()) {
        const QColor blue = AppTheme::current().info;
        iconText(option.widget, painter, left, top, MaterialIcons::Glyph::confirmationNumber, blue, slot, blue, right);
    }
    painter->restore();
}
