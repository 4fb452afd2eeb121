#pragma once

#include <QString>

#include <optional>

class QWidget;

/// The native dialogs to choose a file to open or a place to save one.
/// `parent` is the view that asks; the dialog is parented to its window, so an
/// answer that rebuilds the view meanwhile cannot delete it. None means the
/// user cancelled or the view that asked went while the dialog was open.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    /// `extension` without the dot ("csv", "pdf"); `suggestedName` is a bare file name.
    virtual std::optional<QString> saveFile(QWidget *parent, const QString &title, const QString &suggestedName,
                                            const QString &extension) = 0;
    /// `filter` in the dialog's own form, e.g. "Images (*.png *.jpg)".
    virtual std::optional<QString> openFile(QWidget *parent, const QString &title, const QString &filter) = 0;
};
