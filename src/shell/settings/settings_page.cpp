/*
 * Builds the pieces the settings panels share: the scrolling frame with its header, the headings
 * and the switch cards. All three put title and subtitle together through titles, so label order
 * and object names follow one pattern. A panel starts with frame and keeps the column it returns;
 * heading and switchCard then add to a column the caller passes, with the parent for the new
 * widgets.
 */
#include "settings_page.h"

#include "app_theme.h"
#include "material_icons.h"
#include "plain_label.h"
#include "toggle_switch.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{

class GradientTile final : public QWidget
{
public:
    GradientTile(char32_t glyph, int side, QWidget *parent)
        : QWidget(parent)
        , _glyph(glyph)
    {
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor primary = AppTheme::current().primary;
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, primary);
        gradient.setColorAt(1, primary.lighter(135));
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawRoundedRect(rect(), 12, 12);
        // The glyph scales with the tile: a side of 48 gives 26, a side of 24 gives 13. The
        // multiplication comes first, since 26 / 48 in integers would be 0.
        MaterialIcons::paint(p, rect(), _glyph, Qt::white, width() * 26 / 48);
    }

private:
    char32_t _glyph;
};

/// `title` over a muted `subtitle`, `spacing` apart, the title at
/// `pointSize` and `weight`; named `name` followed by "Title" and "Subtitle".
QVBoxLayout *titles(const QString &name, const QString &title, int pointSize, int weight, const QString &subtitle,
    int spacing, QWidget *parent, QLabel **subtitleLabel = nullptr)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(spacing);
    QLabel *t = PlainLabel::create(name + QStringLiteral("Title"), parent, pointSize, weight);
    t->setText(title);
    column->addWidget(t);
    QLabel *s = PlainLabel::create(name + QStringLiteral("Subtitle"), parent, 0, 0, "mutedText");
    s->setText(subtitle);
    column->addWidget(s);
    if (subtitleLabel)
        *subtitleLabel = s;
    // The column has no parent yet; the caller has to add it to a layout, which then takes it
    // over.
    return column;
}

} // namespace

QWidget *SettingsPage::gradientTile(char32_t glyph, int side, QWidget *parent)
{
    return new GradientTile(glyph, side, parent);
}

QVBoxLayout *SettingsPage::frame(
    QWidget *panel, char32_t glyph, const QString &title, const QString &subtitle, int maxWidth)
{
    // Installs the panel's layout, so panel must come without one: a widget holds only one layout.
    auto *outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto *page = new QWidget(scroll);
    auto *pageRow = new QHBoxLayout(page);
    pageRow->setContentsMargins(24, 24, 24, 24);
    auto *body = new QWidget(page);
    body->setMaximumWidth(maxWidth);
    // Only the body has a stretch factor, so it takes the width first, up to maxWidth, and the two
    // stretches share what is left, which centres it. With 720 in a viewport 1000 wide, 952 lie
    // within the margins and about 116 go to each side.
    pageRow->addStretch();
    pageRow->addWidget(body, 100, Qt::AlignTop);
    pageRow->addStretch();
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    scroll->setWidget(page);

    auto *header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(gradientTile(glyph, 48, body));
    header->addLayout(titles(QStringLiteral("panel"), title, 22, QFont::Bold, subtitle, 2, body), 1);
    column->addLayout(header);
    return column;
}

QLabel *SettingsPage::heading(
    const QString &name, const QString &title, const QString &subtitle, QVBoxLayout *column, QWidget *parent)
{
    QLabel *s = nullptr;
    column->addLayout(titles(name, title, 15, QFont::Bold, subtitle, 2, parent, &s));
    return s;
}

ToggleSwitch *SettingsPage::switchCard(
    const QString &name, const QString &title, const QString &subtitle, QVBoxLayout *column, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setProperty("card", true);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->addLayout(titles(name, title, 0, QFont::DemiBold, subtitle, 0, card), 1);
    auto *toggle = new ToggleSwitch(card);
    toggle->setObjectName(name + QStringLiteral("Switch"));
    // The switch paints no text of its own, so the title is what names it to assistive tools.
    toggle->setAccessibleName(title);
    row->addWidget(toggle);
    column->addWidget(card);
    return toggle;
}
