/*
 * Shows a failure message with a Retry button in a strip that is hidden while there is nothing to
 * report. setMessage drives it: it renews the colours, fills the text and the accessible name,
 * then shows or hides the strip. Pressing the button only passes retryRequested on, so the owner
 * does the reload and clears the message.
 */
#include "retry_bar.h"

#include "app_theme.h"
#include "material_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

RetryBar::RetryBar(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("retryBar"));
    setAttribute(Qt::WA_StyledBackground, true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 8, 6);
    row->setSpacing(8);
    _icon = new QLabel(this);
    _text = new QLabel(this);
    _text->setObjectName(QStringLiteral("retryBarMessage"));
    // Server text: never read as markup.
    _text->setTextFormat(Qt::PlainText);
    _text->setWordWrap(true);
    _retry = new QPushButton(tr("Retry"), this);
    _retry->setObjectName(QStringLiteral("retryBarButton"));
    _retry->setProperty("variant", QStringLiteral("text"));
    // Inside a dialog an auto-default button could take an Enter meant for the form.
    _retry->setAutoDefault(false);
    row->addWidget(_icon, 0, Qt::AlignVCenter);
    row->addWidget(_text, 1);
    row->addWidget(_retry, 0, Qt::AlignVCenter);
    connect(_retry, &QPushButton::clicked, this, &RetryBar::retryRequested);
    _applyLook();
    hide();
}

RetryBar::~RetryBar() = default;

void RetryBar::setMessage(const std::optional<QString> &message)
{
    // The look of the theme of the moment: a theme change meanwhile shows at the next failure.
    if (message)
        _applyLook();
    _text->setText(message.value_or(QString()));
    setAccessibleName(message.value_or(QString()));
    setVisible(message.has_value());
}

QString RetryBar::message() const
{
    return _text->text();
}

void RetryBar::_applyLook()
{
    // Selects by class, not by object name, so an owner may rename the bar without losing the
    // look.
    AppTheme::setSheet(this,
        QStringLiteral("RetryBar { background: @error:0.11; border: 1px solid @error; border-radius: 8px; }"
                       "QLabel#retryBarMessage { color: @error; }"));
    // The icon's colour is painted into the pixmap, so it has to be drawn anew along with the
    // sheet.
    _icon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::errorOutline, AppTheme::current().error, 20));
}
