/*
 * Builds a fixed page in the common settings frame: a card with a bell and a short text, then a
 * single switch. Nothing is stored or sent; switching on is undone at once and answered with a
 * toast.
 */
#include "notifications_panel.h"

#include "app_theme.h"
#include "material_icons.h"
#include "plain_label.h"
#include "settings_page.h"
#include "toast.h"
#include "toggle_switch.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

NotificationsPanel::NotificationsPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("notificationsPanel"));
    const AppTheme::Colors &c = AppTheme::current();
    QVBoxLayout *column = SettingsPage::frame(this, MaterialIcons::Glyph::notifications,
        QStringLiteral("Notifications"), QStringLiteral("Stay updated about bookings and activity"));

    auto *card = new QFrame(this);
    card->setProperty("card", true);
    auto *inside = new QVBoxLayout(card);
    inside->setContentsMargins(24, 24, 24, 24);
    inside->setSpacing(10);
    auto *bell = new QLabel(card);
    bell->setFixedSize(84, 84);
    bell->setAlignment(Qt::AlignCenter);
    bell->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::notifications, c.secondary, 44, devicePixelRatioF()));
    // The radius of 42 is half of the fixed 84 by 84 size, which makes the square a circle; change
    // the two together.
    AppTheme::setSheet(bell, QStringLiteral("background: @info:0.14; border-radius: 42px;"));
    inside->addWidget(bell, 0, Qt::AlignHCenter);
    QLabel *title = PlainLabel::create(QStringLiteral("alertsTitle"), card, 15, QFont::Bold);
    title->setText(QStringLiteral("Booking alerts"));
    inside->addWidget(title, 0, Qt::AlignHCenter);
    QLabel *text = PlainLabel::create(QStringLiteral("alertsText"), card, 0, 0, "mutedText");
    text->setText(QStringLiteral("Get a heads-up the moment a new booking arrives, right here on your desktop."));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    inside->addWidget(text);
    column->addWidget(card);

    _push = SettingsPage::switchCard(QStringLiteral("push"), QStringLiteral("Push Notifications"),
        QStringLiteral("Get notified about new bookings"), column, this);
    connect(_push, &ToggleSwitch::toggled, this, [this](bool on) {
        // Setting the switch back below is itself a change to off. Leaving early for off keeps
        // that from running the handler's steps again, so one attempt gives one toast.
        if (!on)
            return;
        _push->setChecked(false);
        showInfo(this, QStringLiteral("Coming soon!"));
    });
    // Takes the spare height, so the cards stay together at the top.
    column->addStretch(1);
}

NotificationsPanel::~NotificationsPanel() = default;
