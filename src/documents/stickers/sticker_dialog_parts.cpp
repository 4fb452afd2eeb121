/*
 * Builds the rows the sticker dialogs share and runs their print or PDF output with one way of
 * reporting failure. The row builders create and place widgets but connect nothing; the caller
 * wires the returned buttons. Output may throw, finish at once or finish later, and all three
 * routes end in the same `done` callback, so a dialog can reset its busy state in one place.
 */
#include "sticker_dialog_parts.h"
#include "app_theme.h"

#include "sticker_sheet.h"

#include "material_icons.h"
#include "toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace StickerDialogParts
{

QLabel *addTitleRow(QVBoxLayout *root, QWidget *icon, const QString &title, QWidget *parent)
{
    auto *titleRow = new QHBoxLayout;
    auto *label = new QLabel(title, parent);
    // Plain text keeps a title with "<" or "&" from being read as markup.
    label->setTextFormat(Qt::PlainText);
    QFont tf = label->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.3);
    tf.setBold(true);
    label->setFont(tf);
    titleRow->addWidget(icon);
    titleRow->addWidget(label, 1);
    root->addLayout(titleRow);
    return label;
}

Actions addActions(QVBoxLayout *root, char32_t downloadGlyph, const QString &printText, QWidget *parent)
{
    Actions a;
    auto *row = new QHBoxLayout;
    a.close = new QPushButton(QStringLiteral("Close"), parent);
    a.close->setObjectName(QStringLiteral("closeButton"));
    a.close->setProperty("variant", QStringLiteral("text"));
    a.download = new QPushButton(MaterialIcons::icon(downloadGlyph, AppTheme::current().primary, 18),
        QStringLiteral("Download PDF"), parent);
    a.download->setObjectName(QStringLiteral("downloadButton"));
    a.download->setProperty("variant", QStringLiteral("outlined"));
    a.print = new QPushButton(MaterialIcons::icon(MaterialIcons::Glyph::print, Qt::white, 18), printText, parent);
    a.print->setObjectName(QStringLiteral("printButton"));
    row->addWidget(a.close);
    row->addStretch();
    row->addWidget(a.download);
    row->addWidget(a.print);
    root->addLayout(row);
    return a;
}

QByteArray codesRequest(const QList<BarcodeAssignment> &codes)
{
    // Purchases 12 and 15 of pharmacy 3 give "12=P3-12,15=P3-15,". Order matters: the same codes
    // listed differently make another request.
    QByteArray request;
    for (const BarcodeAssignment &c : codes)
        request += QByteArray::number(c.purchaseId) + '=' + c.barcode.toUtf8() + ',';
    return request;
}

void runOutput(QWidget *dialog, const std::function<Future<bool>()> &output, const QString &failure,
    const std::function<void(std::optional<bool>)> &done)
{
    QPointer<QWidget> self(dialog);
    // Shared by the throwing, late and at-once failures. An empty refusal selects the general
    // `failure` text, and nothing is shown or reported once the dialog is gone.
    const auto failed = [self, failure, done](const QString &refusal) {
        if (!self)
            return;
        showError(self, refusal.isEmpty() ? failure : refusal);
        done(std::nullopt);
    };
    Future<bool> outcome;
    try {
        outcome = output();
    } catch (const StickerRefused &e) {
        // Only a refusal carries a message meant for the user; other exceptions fall back to
        // `failure`.
        failed(e.message());
        return;
    } catch (...) {
        failed(QString());
        return;
    }
    // A pending outcome reports through callbacks bound to `dialog`; a finished one is handled
    // below, so `done` then runs before this function returns.
    if (!outcome.isFinished()) {
        outcome.then(
            dialog, [done](const bool &sent) { done(sent); }, [failed](const ApiException &) { failed(QString()); });
        return;
    }
    if (outcome.isFailed())
        failed(QString());
    else if (self)
        done(outcome.value());
}

} // namespace StickerDialogParts
