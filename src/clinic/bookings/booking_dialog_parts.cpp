/*
 * Builds the bands of a booking dialog on the layout it is given. Heading, body and foot each
 * append below what is already there, so they have to be added in that order. The layout must
 * already be set on the dialog, because its parent widget becomes the parent of the labels and the
 * scroll area.
 */
#include "booking_dialog_parts.h"

#include "app_theme.h"
#include "busy_spinner.h"
#include "material_icons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace BookingDialogParts
{

QLabel *addHeading(QVBoxLayout *outer, char32_t glyph)
{
    auto *row = new QHBoxLayout();
    auto *icon = new QLabel(outer->parentWidget());
    icon->setPixmap(MaterialIcons::pixmap(glyph, AppTheme::current().primary, 22));
    row->addWidget(icon);
    auto *title = new QLabel(outer->parentWidget());
    row->addWidget(title, 1);
    outer->addLayout(row);
    return title;
}

QWidget *addScrollingBody(QVBoxLayout *outer)
{
    auto *scroll = new QScrollArea(outer->parentWidget());
    // The body scrolls to the field Tab reaches; the area itself is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The body is stretched to fill the area and scrolls only once its fields need more room than
    // that.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    return body;
}

Foot addFoot(QDialog *dialog, QVBoxLayout *outer, const QString &cancelName, const QString &actionText,
    const QString &actionName)
{
    Foot foot;
    auto *row = new QHBoxLayout();
    row->addStretch(1);
    foot.cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    foot.cancel->setObjectName(cancelName);
    foot.cancel->setProperty("variant", QStringLiteral("text"));
    // Buttons in a QDialog are auto-default, so Enter on a focused Cancel would otherwise press it
    // instead of the dialog's default button.
    foot.cancel->setAutoDefault(false);
    foot.action = new QPushButton(actionText, dialog);
    foot.action->setObjectName(actionName);
    foot.spinner = BusySpinner::inButton(foot.action);
    row->addWidget(foot.cancel);
    row->addWidget(foot.action);
    outer->addLayout(row);
    QObject::connect(foot.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return foot;
}

} // namespace BookingDialogParts
