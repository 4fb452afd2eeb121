#pragma once

#include "future.h"

#include <QObject>

#include <optional>

/// The invoice design the pharmacy chose (1 to 5), kept in memory, in the
/// encrypted store under "invoice_template" and on the backend
/// ("/invoice_template.php"). The backend's copy wins when the two differ.
///
/// A value that arrives late never undoes a newer one: a store read or a
/// backend answer started before the user picked a design, or before the
/// session changed, is dropped. When a session ends the design stays in
/// memory (the store is cleared with the session); `reload`, run at each
/// session start, then takes the stored and the backend's design again.
class InvoiceTemplateProvider final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InvoiceTemplateProvider)

public:
    static constexpr int firstTemplate = 1;
    static constexpr int lastTemplate = 5;

    explicit InvoiceTemplateProvider(QObject *parent = nullptr);
    ~InvoiceTemplateProvider() override;

    int templateId() const { return _templateId; }

    /// Reads the stored design, then asks the backend. Never fails.
    Future<Done> init();
    /// The backend's design when it gave a usable one (1 to 5, an integer
    /// or its text), which then becomes current and is stored; none otherwise.
    Future<std::optional<int>> pullFromServer();
    /// Makes `id` current at once, stores it, then sends it; numbers outside
    /// 1 to 5 do nothing. A failed send is only logged. Never fails.
    Future<Done> setTemplate(int id);
    /// `setTemplate` for a view that tells the user the outcome: the
    /// backend's answer to the send, or its failure (also logged).
    Future<QJsonObject> choose(int id);

    /// A session began: load the store and the backend again.
    void reload();
    /// A session ended: drop answers in flight; the design in memory stays.
    void resetForSessionEnd();

signals:
    /// Listeners re-read `templateId`.
    void changed();

private:
    void _apply(int id, bool notifyWhenEqual);

    int _templateId = firstTemplate;
    /// Bumped by every choice and session change; an answer started under an
    /// older generation is stale.
    quint64 _generation = 0;
};
