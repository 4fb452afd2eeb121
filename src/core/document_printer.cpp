#include "document_printer.h"

#include "off_thread.h"

#include <exception>

Future<DocumentPrinter::Outcome> DocumentPrinter::print(
    QWidget *parent, const QString &jobName, const QSizeF &pageMillimetres, Render render)
{
    std::optional<Job> job = open(parent, jobName, pageMillimetres);
    if (!job)
        return Future<Outcome>::resolved(Outcome::Cancelled);
    // The worker holds the only reference to the device from here on: the
    // job ends (the printer spools, the file closes) on the worker's thread
    // when the device goes, before the outcome comes back.
    auto device = std::make_shared<std::shared_ptr<QPagedPaintDevice>>(std::move(job->device));
    const Future<std::optional<QString>> drawing
        = OffThread::run<std::optional<QString>>([device, render = std::move(render)]() -> std::optional<QString> {
              std::optional<QString> error;
              try {
                  error = render(**device);
              } catch (const std::exception &e) {
                  error = QString::fromLocal8Bit(e.what());
              } catch (...) {
                  error = QStringLiteral("unknown error");
              }
              device->reset();
              return error;
          });
    Future<Outcome> outcome;
    drawing.then(nullptr, [outcome, drawn = std::move(job->drawn)](const std::optional<QString> &error) mutable {
        if (error) {
            outcome.reject(ApiException(*error));
            return;
        }
        if (drawn)
            drawn();
        outcome.resolve(Outcome::Printed);
    });
    return outcome;
}
