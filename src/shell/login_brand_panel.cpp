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

QLabel *whiteText(const QString &text, int pixelSize, int weight, qreal alpha, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // The brand panel is the title bar's ground in either look, so its text is the title bar's.
    AppTheme::setSheet(label,
        QStringLiteral("color: @onTitleBar:%1; font-size: %2px; font-weight: %3; background: transparent;")
            .arg(alpha)
            .arg(pixelSize)
            .arg(weight));
    return label;
}

} // namespace

LoginBrandPanel::LoginBrandPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("loginBrandPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(36, 40, 36, 40);
    layout->setSpacing(0);
    layout->addStretch(1);

    auto *logoFrame = new QLabel(this);
    logoFrame->setObjectName(QStringLiteral("loginBrandLogo"));
    logoFrame->setPixmap(appLogoPixmap(72, 14));
    logoFrame->setFixedSize(88, 88);
    logoFrame->setAlignment(Qt::AlignCenter);
    logoFrame->setStyleSheet(QStringLiteral("background: white; border-radius: 20px;"));
    layout->addWidget(logoFrame, 0, Qt::AlignLeft);
    layout->addSpacing(24);

    auto *name = whiteText(QStringLiteral("Velora "), 30, 700, 1.0, this);
    name->setObjectName(QStringLiteral("loginBrandName"));
    layout->addWidget(name);
    layout->addSpacing(6);
    layout->addWidget(whiteText(QStringLiteral("Pharmacy Management System"), 15, 400, 0.85, this));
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
        icon->setStyleSheet(QStringLiteral("background: transparent;"));
        row->addWidget(icon);
        row->addWidget(whiteText(QString::fromUtf8(point.text), 14, 500, 0.95, this), 1);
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
