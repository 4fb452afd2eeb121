#pragma once

#include <QUrl>

/// Opens web, WhatsApp and telephone links in the system's handler.
class LinkOpener
{
public:
    virtual ~LinkOpener() = default;
    /// Whether some handler can take the link (checked before opening).
    virtual bool canOpen(const QUrl &url) = 0;
    /// The result of the attempt.
    virtual bool open(const QUrl &url) = 0;
};
