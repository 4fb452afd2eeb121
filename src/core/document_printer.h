#pragma once

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

/// The system print dialog for a paged document. The document is drawn by
/// `render` onto the device the dialog prepared (a printer on the desktop).
/// It returns once the dialog has been dealt with.
class DocumentPrinter
{
public:
    enum class Outcome { Printed, Cancelled };
    using Render = std::function<void(QPagedPaintDevice &device)>;

    virtual ~DocumentPrinter() = default;
    virtual Outcome print(QWidget *parent, const QString &jobName, const Render &render) = 0;
};
