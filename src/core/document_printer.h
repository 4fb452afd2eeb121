#pragma once

#include <QSizeF>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

/// The system print dialog for a paged document. The document is drawn by
/// `render` onto the device the dialog prepared (a printer on the desktop).
/// It returns once the dialog has been dealt with. The dialog opens on a page
/// of `pageMillimetres` (width by height), so a roll printer is offered the
/// roll's width rather than A4. `parent` is the view that asks; the dialog is
/// parented to its window, and a view that went while the dialog was open
/// gets Cancelled, nothing drawn.
class DocumentPrinter
{
public:
    enum class Outcome { Printed, Cancelled };
    using Render = std::function<void(QPagedPaintDevice &device)>;

    static QSizeF a4() { return QSizeF(210, 297); }

    virtual ~DocumentPrinter() = default;
    virtual Outcome print(QWidget *parent, const QString &jobName, const QSizeF &pageMillimetres,
        const Render &render) = 0;
    Outcome print(QWidget *parent, const QString &jobName, const Render &render)
    {
        return print(parent, jobName, a4(), render);
    }
};
