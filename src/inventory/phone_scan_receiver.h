#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class QObject;

/// An entry form's place at the phone link. From `listen` on, the paired
/// phone's scans for the form's target reach it for as long as the form
/// lives, also while its section shows another page (a clerk scanning the
/// next bill loses none); the form's place is given up when the receiver
/// goes with it. Without a link in the window it does nothing.
class PhoneScanReceiver final
{
    Q_DISABLE_COPY_MOVE(PhoneScanReceiver)

public:
    enum class Target { Sale, Purchase };
    using OnScan = std::function<void(const QString &code, int qty)>;

    /// `form` owns the receiver.
    PhoneScanReceiver(Target target, QObject *form);
    ~PhoneScanReceiver();

    void listen(OnScan onScan);

private:
    Target _target;
    QPointer<QObject> _form;
};
