#pragma once

#include "future.h"

#include <QJsonObject>
#include <QObject>

#include <functional>

/// The invoice design choice lives with the documents, above the shell; they
/// hand it over at registration so the settings can show and change it.
struct InvoiceDesignHook {
    /// The current design, 1 to 5.
    std::function<int()> current;
    /// Makes a design current (stored and sent by the documents); gives the backend's answer to the send.
    std::function<Future<QJsonObject>(int number)> choose;
    /// Refreshes the choice from the backend.
    std::function<void()> pullFromServer;
    /// Runs `listener` on every change of the choice while `context` lives.
    std::function<void(QObject *context, std::function<void()> listener)> onChanged;

    bool isSet() const { return current && choose && pullFromServer && onChanged; }
};

void setInvoiceDesignHook(InvoiceDesignHook hook);
/// Empty until the documents register theirs.
const InvoiceDesignHook &invoiceDesignHook();
