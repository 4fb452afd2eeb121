/*
 * Shows the purchase returns as a list of cards under a summary and opens the dialog that books a
 * new one. The constructor sets up the button, the shortcut and the card drawing, then calls
 * reload, which reads the list through the service and has _show put the outcome on screen. The
 * dialog is given reload as its callback, so a new booking comes in by the same path. Summary and
 * cards both draw on `_read`, which holds the loaded rows.
 */
#include "returns_panel.h"
#include "app_theme.h"
#include "clean_text.h"

#include "card_item_delegate.h"

#include "return_dialog.h"
#include "return_rules.h"

#include "formats.h"
#include "load_state_view.h"
#include "material_icons.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

namespace
{

} // namespace

ReturnsPanel::ReturnsPanel(QWidget *parent)
    : CardListPanel(
        { QStringLiteral("Purchase Returns"), QStringLiteral("No returns yet"), QStringLiteral("Purchase returns"),
            { QStringLiteral("returnsPanel"), QStringLiteral("returnsSummary"), QString(),
                QStringLiteral("returnsError"), QStringLiteral("noReturns"), QStringLiteral("returnList") } },
        parent)
{
    auto *newButton = new QPushButton(
        MaterialIcons::icon(MaterialIcons::Glyph::undo, Qt::white, 18), QStringLiteral("New Return"), this);
    newButton->setObjectName(QStringLiteral("newReturnButton"));
    newButton->setToolTip(QStringLiteral("New Return (Ctrl+N)"));
    connect(newButton, &QPushButton::clicked, this, &ReturnsPanel::_newReturn);
    addHeaderButton(newButton);
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    // Ctrl+N works only while the focus is on the panel or inside it, which leaves the keys free
    // for other parts of the window.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, &ReturnsPanel::_newReturn);

    // A view does not own its delegate, so the list is made its parent and frees it.
    cardList()->setItemDelegate(new CardItemDelegate(CardItemDelegate::Badge::square, 0, cardList()));
    // The view measures one card and uses that size for all, which fits because each item gets
    // exactly one detail line in _show. Cards with differing line counts would need this off.
    cardList()->setUniformItemSizes(true);
    reload();
}

ReturnsPanel::~ReturnsPanel() = default;

// The starter lambda asks the service anew on each call, and the given text is the message for a
// failed read.
void ReturnsPanel::reload()
{
    _read.start(
        this, [this] { return _service.list(); }, QStringLiteral("Failed to load returns"), [this] { _show(); });
}

void ReturnsPanel::_show()
{
    detail()->setText(ReturnRules::summary(_read.value()));
    // Loading state and error go to showRead along with the filling step, so _show can serve a
    // read that is running, failed or done.
    showRead(_read.isLoading(), _read.error(), [this] {
        for (const PurchaseReturn &r : _read.value()) {
            auto *item = new QListWidgetItem(cardList());
            item->setData(Qt::DisplayRole, CleanText::shown(r.itemName));
            item->setData(CardItemDelegate::TitleRole, r.itemName);
            item->setData(CardItemDelegate::LinesRole, QStringList { ReturnRules::detailLine(r) });
            item->setData(CardItemDelegate::BadgeGlyphRole, uint(MaterialIcons::Glyph::undo));
            // A role name is stored, not a colour, so the item itself is not tied to the current
            // look.
            item->setData(CardItemDelegate::AccentToneRole, ReturnRules::reasonTone(r.reason));
            item->setData(CardItemDelegate::SideCaptionRole, ReturnRules::quantityLine(r));
            item->setData(CardItemDelegate::SideValueRole, fmtMoney(r.amount));
            item->setData(CardItemDelegate::SideValueToneRole, QStringLiteral("error"));
            item->setData(CardItemDelegate::SideChipRole, r.reason);
            // Most of the card sits in custom roles that a screen reader does not know, so the
            // essentials are joined into one text, such as "Paracetamol, 12 × ₹45, ₹540". The
            // QString(...) forces a real string, as + may yield a string builder that a QVariant
            // cannot take.
            item->setData(Qt::AccessibleTextRole,
                QString(r.itemName + QStringLiteral(", ") + ReturnRules::quantityLine(r) + QStringLiteral(", ")
                    + fmtMoney(r.amount)));
        }
    });
}

void ReturnsPanel::_newReturn()
{
    // The returned future is dropped, because the refresh comes through the callback, which also
    // runs when the outcome of a booking is unknown.
    showReturnDialog(this, [this] { reload(); });
}
