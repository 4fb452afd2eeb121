/*
 * Builds a settings page from two cards: one with the logo, name and version, one with a row per
 * link. The constructor does all the work once, and nothing is refreshed afterwards. linkRow
 * decides from the URL whether a row can be tapped, and a tap goes through openIfPossible to the
 * platform's link opener. The addresses come from AboutLinks, and the URL schemes are added here.
 */
#include "about_panel.h"

#include "about_links.h"
#include "app_logo.h"
#include "app_theme.h"
#include "link_opener.h"
#include "material_icons.h"
#include "platform.h"
#include "plain_label.h"
#include "settings_page.h"
#include "tap_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace Glyph = MaterialIcons::Glyph;

namespace
{

// Asks before opening: where nothing can handle the address, as with tel: on a computer without a
// calling app, the tap has no effect.
void openIfPossible(const QUrl &url)
{
    LinkOpener &opener = Platform::linkOpener();
    if (opener.canOpen(url))
        opener.open(url);
}

/// One row of the links card; a tappable one opens `url`.
QWidget *linkRow(const QString &objectName, char32_t glyph, const QString &title, const QString &subtitle,
    const QUrl &url, QWidget *parent)
{
    const AppTheme::Colors &c = AppTheme::current();
    QWidget *row = nullptr;
    // A default-made QUrl is not valid, and that is how a caller asks for a plain row without
    // click handling. Both kinds end up in row, so the layout below is shared.
    if (url.isValid()) {
        auto *card = new TapCard(parent);
        card->setLook(c.card, QColor(), 0);
        card->setRadius(8);
        // The card is one thing to tap, so it gets one name that joins title and value, as in
        // "Website: " and the address.
        card->setAccessibleName(title + QStringLiteral(": ") + subtitle);
        QObject::connect(card, &TapCard::clicked, card, [url] { openIfPossible(url); });
        row = card;
    } else {
        row = new QWidget(parent);
    }
    row->setObjectName(objectName);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(14);
    auto *icon = new QLabel(row);
    // Drawn for the screen's pixel ratio, so the glyph stays sharp on a scaled display.
    icon->setPixmap(MaterialIcons::pixmap(glyph, c.primary, 22, parent->devicePixelRatioF()));
    layout->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel *t = PlainLabel::create(QStringLiteral("linkTitle"), row, 0, QFont::DemiBold);
    t->setText(title);
    texts->addWidget(t);
    QLabel *s = PlainLabel::create(QStringLiteral("linkSubtitle"), row, 0, 0, "mutedText");
    s->setText(subtitle);
    texts->addWidget(s);
    layout->addLayout(texts, 1);
    // The same test as above, so the mark for opening elsewhere stands only on rows that react to
    // a tap.
    if (url.isValid()) {
        auto *mark = new QLabel(row);
        mark->setPixmap(
            MaterialIcons::pixmap(Glyph::openInNew, AppTheme::current().mutedText, 18, parent->devicePixelRatioF()));
        layout->addWidget(mark);
    }
    return row;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    AppTheme::setSheet(line, QStringLiteral("color: @neutral:0.25;"));
    return line;
}

} // namespace

AboutPanel::AboutPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("aboutPanel"));
    const AppTheme::Colors &c = AppTheme::current();
    QVBoxLayout *column = SettingsPage::frame(
        this, Glyph::info, QStringLiteral("About"), QStringLiteral("App info, website and support"));

    auto *identity = new QFrame(this);
    identity->setProperty("card", true);
    auto *idRow = new QHBoxLayout(identity);
    idRow->setContentsMargins(20, 18, 20, 18);
    idRow->setSpacing(16);
    auto *logo = new QLabel(identity);
    logo->setObjectName(QStringLiteral("aboutLogo"));
    logo->setPixmap(appLogoPixmap(56, 12, devicePixelRatioF()));
    idRow->addWidget(logo);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel *title = PlainLabel::create(QStringLiteral("aboutTitle"), identity, 16, QFont::Bold);
    title->setText(QStringLiteral("Velora PC"));
    names->addWidget(title);
    QLabel *kind = PlainLabel::create(QStringLiteral("aboutKind"), identity, 0, 0, "mutedText");
    kind->setText(QStringLiteral("Pharmacy Management System for Desktop"));
    names->addWidget(kind);
    // The names take the spare width, which pushes the version badge to the right edge.
    idRow->addLayout(names, 1);
    QLabel *version = PlainLabel::create(QStringLiteral("aboutVersion"), identity, 0, QFont::DemiBold);
    version->setText(QLatin1String(versionText));
    // arg() fills %1 with the colour as #rrggbb before setSheet gets the text; the @primary token
    // with its 0.14 is left for setSheet to resolve.
    AppTheme::setSheet(version,
        QStringLiteral("background: @primary:0.14; color: %1; border-radius: 10px; "
                       "padding: 3px 10px;")
            .arg(c.primary.name()));
    idRow->addWidget(version, 0, Qt::AlignVCenter);
    column->addWidget(identity);

    auto *links = new QFrame(this);
    links->setProperty("card", true);
    auto *linkColumn = new QVBoxLayout(links);
    linkColumn->setContentsMargins(12, 8, 12, 8);
    linkColumn->setSpacing(2);
    // The empty URL makes this row plain text.
    linkColumn->addWidget(linkRow(QStringLiteral("aboutCompany"), Glyph::business, QStringLiteral("Company"),
        QStringLiteral("Velora"), QUrl(), links));
    linkColumn->addWidget(divider(links));
    linkColumn->addWidget(linkRow(QStringLiteral("aboutWebsite"), MaterialIcons::Glyph::language,
        QStringLiteral("Website"), AboutLinks::website, QUrl(QStringLiteral("https://") + AboutLinks::website), links));
    linkColumn->addWidget(divider(links));
    linkColumn->addWidget(linkRow(QStringLiteral("aboutContact"), MaterialIcons::Glyph::email,
        QStringLiteral("Contact"), AboutLinks::contact, QUrl(QStringLiteral("https://") + AboutLinks::contact), links));
    linkColumn->addWidget(divider(links));
    // Works on a copy, so the row still shows the number with its blanks while the URL has none:
    // "+00 123 456" is dialled as "tel:+00123456".
    QString dial = AboutLinks::phone;
    dial.remove(u' ');
    linkColumn->addWidget(linkRow(QStringLiteral("aboutCall"), Glyph::phone, QStringLiteral("Call"), AboutLinks::phone,
        QUrl(QStringLiteral("tel:") + dial), links));
    column->addWidget(links);
    // Takes the height left over, so the cards keep their own height at the top of the page.
    column->addStretch(1);
}

AboutPanel::~AboutPanel() = default;
