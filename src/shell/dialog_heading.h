#pragma once

#include "elided_label.h"

#include <QWidget>

/// The top of a form dialog: its icon in a square tinted with a colour role
/// and its title beside it, on one line, cut with an ellipsis when long.
///
///   DialogHeading(Glyph::personAdd, tr("Add Patient"), this, QStringLiteral("info"))
class DialogHeading final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogHeading)

public:
    DialogHeading(
        char32_t glyph, const QString &title, QWidget *parent, const QString &tintRole = QStringLiteral("primary"));
    ~DialogHeading() override;

    /// Named "dialogTitle".
    ElidedLabel *titleLabel() const { return _title; }

private:
    ElidedLabel *_title = nullptr;
};
