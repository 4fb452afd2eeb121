#pragma once

#include "future.h"
#include "link_scan.h"
#include "mobile_link_service.h"
#include "mobile_link_session.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QTimer;

/// The phone scanner link: one backend session shown as a QR code, polled
/// every 2 seconds while it is open, its scans kept in a short inbox and
/// handed to the editor that registered for the scan's target.
///
/// Status: "idle" (no link), "waiting" (created, phone not joined yet),
/// "active" (linked), whatever else the backend reports, "closed" or
/// "expired" (polling stopped), "error" (the last create failed).
///
/// The editors register a handler with themselves as owner and clear it when
/// they close; a handler whose owner is gone is never called. A disconnect
/// leaves the handlers in place, so an editor that stays open receives the
/// scans of the next link too.
class MobileLinkProvider final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MobileLinkProvider)

public:
    using ScanHandler = std::function<void(const LinkScan &)>;

    static constexpr int kInboxSize = 30;
    static constexpr int kPollIntervalMs = 2000;

    explicit MobileLinkProvider(QObject *parent = nullptr);
    ~MobileLinkProvider() override;

    const std::optional<MobileLinkSession> &session() const { return _session; }
    QString status() const { return _status; }
    std::optional<QString> error() const { return _error; }
    /// Newest first, at most 30.
    QList<LinkScan> inbox() const { return _inbox; }
    bool isLinked() const { return _session.has_value() && _status == QLatin1String("active"); }
    bool isCreating() const { return _pendingCreates > 0; }
    bool isPolling() const { return _polling; }
    bool isPollTimerRunning() const;

    /// Opens a new link; completes when the create request has ended, never fails.
    /// An answer that comes after a disconnect or after another create opened
    /// a link is closed on the backend instead of replacing the link.
    Future<Done> create();
    /// Closes the link here at once, then tells the backend; never fails.
    Future<Done> disconnect();

    void setSaleScanHandler(QObject *owner, ScanHandler handler);
    /// Clears the slot only when `owner` is the one that filled it.
    void clearSaleScanHandler(QObject *owner);
    void setPurchaseScanHandler(QObject *owner, ScanHandler handler);
    void clearPurchaseScanHandler(QObject *owner);
    bool hasSaleScanHandler() const { return _sale.isSet(); }
    bool hasPurchaseScanHandler() const { return _purchase.isSet(); }

    int pollIntervalMs() const;
    void setPollIntervalForTesting(int ms);

signals:
    void changed();

private:
    struct Slot {
        QPointer<QObject> owner;
        ScanHandler handler;
        bool isSet() const { return handler && !owner.isNull(); }
    };

    void _poll();
    void _stopTimer();
    void _startTimer();
    void _deliver(const LinkScan &scan);

    MobileLinkService _service;
    std::optional<MobileLinkSession> _session;
    QString _status = QStringLiteral("idle");
    std::optional<QString> _error;
    QList<LinkScan> _inbox;
    QTimer *_pollTimer = nullptr;
    bool _polling = false;
    int _pendingCreates = 0;
    /// Changes whenever the link is replaced or closed; a poll answer of an
    /// older link is dropped whole.
    quint64 _generation = 0;
    Slot _sale;
    Slot _purchase;
};
