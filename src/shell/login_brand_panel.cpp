#include "login_brand_panel.h"
#include "app_theme.h"

#include "app_logo.h"
#include "material_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

/// A text of the pane, looked by the pane's one style sheet under `name`.
/// The texts are the pane's own and each fits on one line at the card's
/// narrowest, so none wraps: a label that wraps is laid out again for every
/// width the layouts try, a few hundred times before the first frame.
QLabel *whiteText(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(name);
    return label;
}

// The pane is the title bar's ground in either look, so its text is the
// title bar's. One sheet for the pane, parsed once, in place of a sheet for
// each of its labels.
// The points are in the regular weight: the built-in face has no medium
// one, so a weight of 500 drew the same regular glyphs through a font
// engine of its own, loaded before the first frame.
const QString kPaneSheet = QStringLiteral(
    "QLabel { background: transparent; }\n"
    "QLabel#loginBrandLogo { background: white; border-radius: 20px; }\n"
    "QLabel#loginBrandName { color: @onTitleBar:1; font-size: 30px; font-weight: 700; }\n"
    "QLabel#loginBrandTagline { color: @onTitleBar:0.85; font-size: 15px; font-weight: 400; }\n"
    "QLabel#loginBrandPoint { color: @onTitleBar:0.95; font-size: 14px; }\n");

} // namespace

LoginBrandPanel::LoginBrandPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("loginBrandPanel"));
    AppTheme::setSheet(this, kPaneSheet);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(36, 40, 36, 40);
    layout->setSpacing(0);
    layout->addStretch(1);

    auto *logoFrame = new QLabel(this);
    logoFrame->setObjectName(QStringLiteral("loginBrandLogo"));
    logoFrame->setPixmap(appLogoPixmap(72, 14));
    logoFrame->setFixedSize(88, 88);
    logoFrame->setAlignment(Qt::AlignCenter);
    layout->addWidget(logoFrame, 0, Qt::AlignLeft);
    layout->addSpacing(24);

    layout->addWidget(whiteText(QStringLiteral("Velora "), QStringLiteral("loginBrandName"), this));
    layout->addSpacing(6);
    layout->addWidget(whiteText(QStringLiteral("Pharmacy Management System"), QStringLiteral("loginBrandTagline"), this));
    layout->addSpacing(32);

    const struct
    {
        char32_t glyph;
        const char *text;
    } points[] = {
        {MaterialIcons::Glyph::calendarToday, "Bookings & appointments"},
        {MaterialIcons::Glyph::people, "Doctors & patients"},
        {MaterialIcons::Glyph::inventory2, "Inventory management"},
        {MaterialIcons::Glyph::barChart, "Reports & insights"},
    };
    for (const auto &point : points) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        auto *icon = new QLabel(this);
        icon->setPixmap(MaterialIcons::pixmap(point.glyph, Qt::white, 20));
        icon->setFixedSize(20, 20);
        row->addWidget(icon);
        row->addWidget(whiteText(QString::fromUtf8(point.text), QStringLiteral("loginBrandPoint"), this), 1);
        layout->addLayout(row);
        layout->addSpacing(14);
    }
    layout->addStretch(1);
}

LoginBrandPanel::~LoginBrandPanel() = default;

void LoginBrandPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(QPointF(0, 0), QPointF(width(), height()));
    gradient.setColorAt(0, AppTheme::current().primaryDeep);
    gradient.setColorAt(1, AppTheme::current().primary);
    // Only the outer corners are rounded, so the pane meets the form's pane squarely.
    QPainterPath path;
    const qreal r = 12;
    const QRectF b = rect();
    path.moveTo(b.right(), b.top());
    path.lineTo(b.left() + r, b.top());
    path.quadTo(b.topLeft(), QPointF(b.left(), b.top() + r));
    path.lineTo(b.left(), b.bottom() - r);
    path.quadTo(b.bottomLeft(), QPointF(b.left() + r, b.bottom()));
    path.lineTo(b.right(), b.bottom());
    path.closeSubpath();
    p.fillPath(path, gradient);
}
