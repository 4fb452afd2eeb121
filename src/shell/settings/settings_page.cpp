#include "settings_page.h"

#include "app_theme.h"
#include "material_icons.h"
#include "plain_label.h"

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
        MaterialIcons::paint(p, rect(), _glyph, Qt::white, width() * 26 / 48);
    }

private:
    char32_t _glyph;
};

} // namespace

QWidget *SettingsPage::gradientTile(char32_t glyph, int side, QWidget *parent)
{
    return new GradientTile(glyph, side, parent);
}

QVBoxLayout *SettingsPage::frame(
    QWidget *panel, char32_t glyph, const QString &title, const QString &subtitle, int maxWidth)
{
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
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel *t = PlainLabel::create(QStringLiteral("panelTitle"), body, 22, QFont::Bold);
    t->setText(title);
    titles->addWidget(t);
    QLabel *s = PlainLabel::create(QStringLiteral("panelSubtitle"), body, 0, 0, "mutedText");
    s->setText(subtitle);
    titles->addWidget(s);
    header->addLayout(titles, 1);
    column->addLayout(header);
    return column;
}
