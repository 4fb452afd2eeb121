#pragma once

#include "future.h"

#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QWidget;

/// The system print dialog for a paged document. The dialog opens on a page
/// of `pageMillimetres` (width by height), so a roll printer is offered the
/// roll's width rather than A4. `parent` is the view that asks; the dialog is
/// parented to its window, and a view that went while the dialog was open
/// gets Cancelled, nothing drawn.
///
/// The dialog and its settings stay on the window's thread; the document is
/// then drawn by `render` on a pooled thread onto the device the dialog
/// prepared (a printer on the desktop), since a page takes longer than a
/// frame and a long report dozens. `render` must therefore own what it draws
/// (copies or implicitly shared values) and draw with faces registered
/// beforehand. The outcome is known once the document is drawn: Printed,
/// Cancelled at the dialog, or failed with what went wrong.
class DocumentPrinter
{
public:
    enum class Outcome { Printed, Cancelled };
    /// Draws the document; gives why it could not, or nothing.
    using Render = std::function<std::optional<QString>(QPagedPaintDevice &device)>;

    static QSizeF a4() { return QSizeF(210, 297); }

    virtual ~DocumentPrinter() = default;
    Future<Outcome> print(QWidget *parent, const QString &jobName, const QSizeF &pageMillimetres, Render render);
    Future<Outcome> print(QWidget *parent, const QString &jobName, Render render)
    {
        return print(parent, jobName, a4(), std::move(render));
    }

protected:
    /// A device the dialog prepared, and what follows on the window's thread
    /// once the document is drawn onto it and the device is gone (the job
    /// ended, the file closed).
    struct Job {
        std::shared_ptr<QPagedPaintDevice> device;
        std::function<void()> drawn;
    };
    /// Runs the dialog; no job when it was cancelled.
    virtual std::optional<Job> open(QWidget *parent, const QString &jobName, const QSizeF &pageMillimetres) = 0;
};
