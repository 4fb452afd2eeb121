#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

/// The demo's batches in the order the stock list sends them (by name, then
/// expiry), each with the lower-case text a search looks in: worked out once
/// and reused until a write adds, removes or renames a batch or changes its
/// batch number, barcode or expiry (a sale or a count changes none of it), so
/// a search at twenty thousand batches is one pass over short texts instead
/// of a sort of every record.
class DemoStockIndex
{
public:
    /// Forgets the order and texts; the next read works them out anew. Every write that adds or
    /// removes a batch or changes what the index holds calls it.
    void invalidate() { _valid = false; }

    /// Positions in `stock`, sorted by name and expiry.
    const QList<qsizetype> &order(const QList<QJsonObject> &stock, const QHash<int, QString> &genericNames);

    /// Whether the batch at `position` holds `lowerNeedle` in its name, batch number, barcode or generic name.
    bool matches(qsizetype position, const QString &lowerNeedle) const;

    /// The batch at `position` as compact JSON, as it stands in a list's answer: written once and
    /// again only when the batch has changed since (any write: an object changed in place is no
    /// longer the one written), so an answer of thousands of batches is a copy of their bytes.
    const QByteArray &bytes(qsizetype position, const QJsonObject &batch);

    /// Works out the order, the texts and every batch's bytes ahead of the first search (on the
    /// thread that builds the pharmacy, so the first search does not wait for them).
    void prepare(const QList<QJsonObject> &stock, const QHash<int, QString> &genericNames);

private:
    void _build(const QList<QJsonObject> &stock, const QHash<int, QString> &genericNames);

    bool _valid = false;
    qsizetype _builtFor = -1;
    QList<qsizetype> _order;
    QList<QString> _text;
    struct Written
    {
        QJsonObject batch;
        QByteArray bytes;
    };
    QList<Written> _written; // by position; a changed or moved batch is written again
};
