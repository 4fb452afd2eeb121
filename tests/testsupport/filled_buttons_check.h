#pragma once

#include <QStringList>

class QWidget;

/// Finds the dialogs under `root` (itself included) that show more than one
/// filled button. A push button is filled unless the application's sheet
/// draws it plain: a `variant` of "text", "outlined", "dangerText" or
/// "dangerOutlined", or a chip, field or filter button, or a flat one.
/// Only shown buttons count.
namespace FilledButtonsCheck {

/// The texts of the filled buttons `dialog` shows, in the order they are laid out.
QStringList filledButtons(QWidget *dialog);

/// One line per dialog under `root` that shows two filled buttons or more:
/// "confirmSaleDialog: 2 filled buttons (Cancel, Save Sale)".
QStringList findDoubles(QWidget *root);

} // namespace FilledButtonsCheck
