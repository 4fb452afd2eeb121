/*
 * Lets the user choose the theme, the invoice design and the bill print-out, each as a row or grid
 * of cards with one marked. The panel holds no choice of its own: a tap hands the choice to its
 * holder (the theme provider, the design hook through a WriteSender, or the print-out provider),
 * and a _refresh method then reads the holder and marks the cards. The holders' change notices run
 * the same _refresh methods, so a change made elsewhere shows too. The design grid is laid out
 * separately, from the width of its area.
 */
#include "appearance_panel.h"

#include "app_theme.h"
#include "bill_printout_provider.h"
#include "design_miniature.h"
#include "elided_label.h"
#include "icon_label.h"
#include "invoice_design_hook.h"
#include "invoice_design_names.h"
#include "material_icons.h"
#include "plain_label.h"
#include "settings_page.h"
#include "tap_card.h"
#include "theme_provider.h"
#include "toggle_switch.h"
#include "write_sender.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace
{


/// The miniature window of a theme card.
class ThemeMiniature final : public QWidget
{
public:
    ThemeMiniature(bool dark, QWidget *parent)
        : QWidget(parent)
        , _dark(dark)
    {
        setFixedHeight(86);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by 1, because the border's stroke is centred on the edge of r and its outer half
        // would otherwise be cut off by the widget.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        // A miniature of the look it offers, whatever the look of the page around it.
        const AppTheme::Colors look = _dark ? AppTheme::dark() : AppTheme::light();
        const QColor body = look.surface;
        const QColor border = _dark ? look.inputBorder : look.borderStrong;
        const QColor bar = _dark ? look.inputFill : look.primary;
        const QColor ink = _dark ? look.switchOff : look.borderStrong;
        QPainterPath clip;
        clip.addRoundedRect(r, 8, 8);
        // The title bar is filled as a plain rectangle; the clip is what rounds its upper corners.
        p.setClipPath(clip);
        p.fillRect(r, body);
        p.fillRect(QRectF(r.left(), r.top(), r.width(), 16), bar);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::withAlpha(Qt::white, 200));
        p.drawEllipse(QRectF(r.left() + 7, r.top() + 5, 6, 6));
        p.drawRoundedRect(QRectF(r.left() + 18, r.top() + 6.5, r.width() * 0.35, 3), 1.5, 1.5);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(r.left() + 10, r.top() + 26, 30, 30), 4, 4);
        p.drawRoundedRect(QRectF(r.left() + 48, r.top() + 30, r.width() * 0.45, 4), 2, 2);
        p.drawRoundedRect(QRectF(r.left() + 48, r.top() + 42, r.width() * 0.3, 4), 2, 2);
        // Clipping ends before the border is drawn, or the outer half of its stroke would be lost.
        p.setClipping(false);
        p.setPen(QPen(border, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, 8, 8);
    }

private:
    bool _dark;
};

// The object name matters for check glyphs: markSelected finds them by a name ending in "Check".
// Other glyphs can go without one.
QLabel *glyph(char32_t codepoint, const QColor &color, int size, QWidget *parent, const QString &objectName = {})
{
    QLabel *l = iconLabel(codepoint, color, size, parent);
    l->setObjectName(objectName);
    return l;
}

QColor quietBorder()
{
    return AppTheme::current().borderStrong;
}

// Builds the card only. Making it checkable, connecting its tap and marking it are left to the
// constructor and _refreshTheme.
TapCard *themeCard(bool dark, QWidget *parent)
{
    auto *card = new TapCard(parent);
    card->setObjectName(dark ? QStringLiteral("themeDark") : QStringLiteral("themeLight"));
    card->setAccessibleName(dark ? QStringLiteral("Dark") : QStringLiteral("Light"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(new ThemeMiniature(dark, card));
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(glyph(dark ? MaterialIcons::Glyph::darkMode : MaterialIcons::Glyph::wbSunny,
        AppTheme::current().mutedText, 18, card));
    QLabel *label = PlainLabel::create(QStringLiteral("themeLabel"), card);
    label->setText(dark ? QStringLiteral("Dark") : QStringLiteral("Light"));
    row->addWidget(label, 1);
    row->addWidget(glyph(MaterialIcons::Glyph::checkCircle, AppTheme::current().primary, 18, card, QStringLiteral("themeCheck")));
    column->addLayout(row);
    return card;
}

// Gives one card its chosen or unchosen look, for the theme, design and print-out cards alike;
// labelName is the object name of the label to embolden. Both states are set in full, so it can be
// called again at any time and in any order.
void markSelected(TapCard *card, bool selected, const QString &labelName)
{
    const AppTheme::Colors &c = AppTheme::current();
    card->setLook(QColor(), selected ? c.primary : quietBorder(), selected ? 2 : 1);
    card->setChecked(selected);
    // A card without a label of that name still gets its border and check glyph.
    if (QLabel *label = card->findChild<QLabel *>(labelName)) {
        QFont f = label->font();
        f.setBold(selected);
        label->setFont(f);
        AppTheme::setTone(label, selected ? "primary" : "");
    }
    // Goes by the end of the name, which covers themeCheck, designCheck and printoutCheck. Any
    // other label in a card whose name ends this way would be shown and hidden along with them.
    for (QLabel *check : card->findChildren<QLabel *>())
        if (check->objectName().endsWith(QLatin1String("Check")))
            check->setVisible(selected);
}

} // namespace

AppearancePanel::AppearancePanel(ThemeProvider &theme, BillPrintoutProvider &printout, QWidget *parent)
    : QWidget(parent)
    , _theme(theme)
    , _printout(printout)
{
    setObjectName(QStringLiteral("appearancePanel"));
    _designSender = new WriteSender(this,
        { QStringLiteral("the invoice design"), QStringLiteral("saved"), QStringLiteral("the chosen design"),
            QStringLiteral("choosing it"), QStringLiteral("Could not save the invoice design") });
    QVBoxLayout *column = SettingsPage::frame(this, MaterialIcons::Glyph::palette, QStringLiteral("Appearance"),
        QStringLiteral("Customize the look and feel of the app"));

    auto *themes = new QHBoxLayout;
    themes->setSpacing(12);
    _light = themeCard(false, this);
    _dark = themeCard(true, this);
    _light->setCheckable(true);
    _dark->setCheckable(true);
    themes->addWidget(_light, 1);
    themes->addWidget(_dark, 1);
    column->addLayout(themes);
    // The holder decides what is checked: a tap asks it, its notification marks the card.
    connect(_light, &TapCard::clicked, this, [this] {
        _theme.setThemeMode(ThemeMode::light);
        // Read back from the provider at once, so the marks are right after a tap on the card
        // already chosen, whether or not a notice comes.
        _refreshTheme();
    });
    connect(_dark, &TapCard::clicked, this, [this] {
        _theme.setThemeMode(ThemeMode::dark);
        _refreshTheme();
    });

    _darkSwitch = SettingsPage::switchCard(QStringLiteral("darkMode"), QStringLiteral("Dark Mode"),
        QStringLiteral("Toggle dark theme (remembered)"), column, this);
    // The tap flips the mode the provider holds instead of sending the switch's own state;
    // _refreshTheme then sets the switch from the provider, so the two cannot drift apart.
    connect(_darkSwitch, &ToggleSwitch::clicked, this, [this] {
        _theme.toggleTheme();
        _refreshTheme();
    });

    SettingsPage::heading(QStringLiteral("design"), QStringLiteral("Invoice Templates"),
        QStringLiteral("Choose the design used when printing bills"), column, this);

    _designArea = new QWidget(this);
    _designArea->setObjectName(QStringLiteral("designCards"));
    _designGrid = new QGridLayout(_designArea);
    _designGrid->setContentsMargins(0, 0, 0, 0);
    _designGrid->setSpacing(12);
    for (const InvoiceDesignName &design : InvoiceDesignNames::all()) {
        auto *card = new TapCard(_designArea);
        card->setObjectName(QStringLiteral("designCard%1").arg(design.number));
        card->setCheckable(true);
        card->setAccessibleName(design.name);
        auto *inside = new QVBoxLayout(card);
        inside->setContentsMargins(10, 10, 10, 10);
        inside->setSpacing(6);
        inside->addWidget(new DesignMiniature(design.number, card));
        auto *nameRow = new QHBoxLayout;
        QLabel *name = PlainLabel::create(QStringLiteral("designName"), card);
        name->setText(design.name);
        nameRow->addWidget(name, 1);
        nameRow->addWidget(glyph(MaterialIcons::Glyph::checkCircle, AppTheme::current().primary, 16, card, QStringLiteral("designCheck")));
        inside->addLayout(nameRow);
        auto *description = new ElidedLabel(card);
        description->setObjectName(QStringLiteral("designDescription"));
        description->setTextFormat(Qt::PlainText);
        QFont small = description->font();
        small.setPointSize(9);
        description->setFont(small);
        AppTheme::setTone(description, "muted");
        description->setFullText(design.description);
        description->setToolTip(design.description);
        inside->addWidget(description);
        // Copied, because the tap handler lives on after the loop variable is gone.
        const int number = design.number;
        // A tap on the chosen card sends it again: the backend may have lost it.
        connect(card, &TapCard::clicked, this, [this, number] {
            const InvoiceDesignHook &hook = invoiceDesignHook();
            // Without a hook, or while an earlier choice is still being sent, a tap sends nothing,
            // so two choices are never under way from this panel at once.
            if (hook.isSet() && !_designSender->isSending()) {
                // The request key is the design's number as text, "3" for design 3, so choosing
                // the same design again is known to the sender as the same write.
                _designSender->send(QByteArray::number(number), [number] { return invoiceDesignHook().choose(number); },
                    { .unknown = [] {
                        // What the backend holds wins; it is read again after a send of unknown outcome.
                        if (invoiceDesignHook().isSet())
                            invoiceDesignHook().pullFromServer();
                    } });
            }
            // Marks what the hook reports now, not what was tapped; a design that becomes current
            // later is marked through the hook's change notice.
            _refreshDesigns();
        });
        // The place in this list counts: _refreshDesigns takes the card at index i for design i +
        // 1.
        _designCards.append(card);
    }
    // The area is watched, not the panel, because the column count depends on the width the cards
    // really get.
    _designArea->installEventFilter(this);
    column->addWidget(_designArea);

    SettingsPage::heading(QStringLiteral("printout"), QStringLiteral("Bill print-out"),
        QStringLiteral("What the counter prints after a sale, on this computer"), column, this)
        ->setWordWrap(true);
    auto *printouts = new QHBoxLayout;
    printouts->setSpacing(12);
    // The same order as in _refreshPrintout, which matches cards to choices by position; a choice
    // added or moved here has to be changed there too.
    for (BillPrintout choice : { BillPrintout::a4Invoice, BillPrintout::receipt80, BillPrintout::receipt58 }) {
        auto *card = new TapCard(this);
        card->setObjectName(QStringLiteral("printout_") + BillPrintoutProvider::storedWord(choice));
        card->setCheckable(true);
        card->setAccessibleName(BillPrintoutProvider::label(choice));
        auto *inside = new QHBoxLayout(card);
        inside->setContentsMargins(12, 10, 12, 10);
        inside->setSpacing(6);
        QLabel *name = PlainLabel::create(QStringLiteral("printoutName"), card);
        name->setText(BillPrintoutProvider::label(choice));
        inside->addWidget(name, 1);
        inside->addWidget(glyph(MaterialIcons::Glyph::checkCircle, AppTheme::current().primary, 16, card, QStringLiteral("printoutCheck")));
        // Set directly on the provider, with no sender in between as for the designs, and marked
        // in the same step.
        connect(card, &TapCard::clicked, this, [this, choice] {
            _printout.setPrintout(choice);
            _refreshPrintout();
        });
        printouts->addWidget(card, 1);
        _printoutCards.append(card);
    }
    column->addLayout(printouts);
    column->addStretch(1);

    connect(&_theme, &ThemeProvider::changed, this, &AppearancePanel::_refreshTheme);
    connect(&_printout, &BillPrintoutProvider::changed, this, &AppearancePanel::_refreshPrintout);
    const InvoiceDesignHook &hook = invoiceDesignHook();
    if (hook.isSet())
        hook.onChanged(this, [this] { _refreshDesigns(); });
    // The cards are built with their check glyphs showing; these first refreshes hide them on the
    // cards not chosen.
    _refreshTheme();
    _refreshDesigns();
    _refreshPrintout();
    // The loop above only collected the design cards; here they enter the grid. The width may not
    // be final yet, and the resize that follows lays them out again if the column count differs.
    _layoutDesigns();
}

AppearancePanel::~AppearancePanel() = default;

// A width of 560 gives 3 columns and 559 gives 2; it never goes down to one.
int AppearancePanel::designColumns(int width)
{
    return width >= 560 ? 3 : 2;
}

void AppearancePanel::_refreshTheme()
{
    // Any mode other than dark marks the light card, so exactly one of the two is marked.
    const bool dark = _theme.themeMode() == ThemeMode::dark;
    markSelected(_light, !dark, QStringLiteral("themeLabel"));
    markSelected(_dark, dark, QStringLiteral("themeLabel"));
    _darkSwitch->setChecked(dark);
}

void AppearancePanel::_refreshDesigns()
{
    const InvoiceDesignHook &hook = invoiceDesignHook();
    // Without a hook, design 1 is shown as the chosen one.
    const int current = hook.isSet() ? hook.current() : 1;
    // Relies on InvoiceDesignNames::all() listing the designs by number from 1 without gaps;
    // otherwise the mark would land on the wrong card.
    for (int i = 0; i < _designCards.size(); ++i)
        markSelected(_designCards[i], i + 1 == current, QStringLiteral("designName"));
}

void AppearancePanel::_refreshPrintout()
{
    const BillPrintout current = _printout.printout();
    // Has to list the choices in the order the constructor made the cards, and at least as many as
    // there are cards, since it is read by card index.
    const BillPrintout order[] = { BillPrintout::a4Invoice, BillPrintout::receipt80, BillPrintout::receipt58 };
    for (int i = 0; i < _printoutCards.size(); ++i)
        markSelected(_printoutCards[i], order[i] == current, QStringLiteral("printoutName"));
}

void AppearancePanel::_layoutDesigns()
{
    const int columns = designColumns(_designArea->width());
    // Resizing sends many events; the grid is rebuilt only when the column count changes.
    if (columns == _designColumnsShown)
        return;
    _designColumnsShown = columns;
    // Each card is taken out before it is added again, so none keeps its old cell. removeWidget
    // leaves the card alive and still a child of the area.
    for (TapCard *card : std::as_const(_designCards))
        _designGrid->removeWidget(card);
    // The cards of a shorter last row share that row's width: each row is a
    // grid of the least common multiple of columns, the card spanning its share.
    const int unit = columns == 3 ? 6 : 2;
    const int count = static_cast<int>(_designCards.size());
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        // The cards in this row: a full row, or what is left for the last one. Five cards in 3
        // columns give 3, then min(3, 5 - 3) = 2.
        const int inRow = std::min(columns, count - row * columns);
        const int span = unit / inRow;
        // With those five cards, the first row has span 6 / 3 = 2 at grid columns 0, 2 and 4, and
        // the second has span 6 / 2 = 3 at columns 0 and 3. A single card left over spans all 6.
        _designGrid->addWidget(_designCards[i], row, (i % columns) * span, 1, span);
    }
    // Goes over all six columns, not just those in use: after a change from 3 card columns to 2,
    // grid columns 2 to 5 are empty and must lose their stretch, or they would go on taking width.
    for (int col = 0; col < 6; ++col)
        _designGrid->setColumnStretch(col, col < unit ? 1 : 0);
}

bool AppearancePanel::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sets the new size before it sends the event, so _layoutDesigns already reads the new
    // width. The event is passed on, as the area's own layout needs it too.
    if (watched == _designArea && event->type() == QEvent::Resize)
        _layoutDesigns();
    return QWidget::eventFilter(watched, event);
}
