#pragma once

#include "stock_fixture.h"
#include "toast_card.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>

/// The distributors and returns views' bench: the stock bench with toasts
/// that stay up long enough to be read, and the answers these views expect.
namespace SupplierFixture
{

using namespace StockFixture;
using Reply = FakeBackend::Reply;

inline const QString kDistributors = QStringLiteral("/distributors.php");
inline const QString kReturns = QStringLiteral("/purchase_returns.php");

inline QJsonObject distributor(int id, const QString &name, double due, int bills = 0, const QJsonObject &extra = {})
{
    QJsonObject o { { "distributor_id", id }, { "name", name }, { "phone", "" }, { "address", "" }, { "paid", 0 },
        { "due", due }, { "bills", bills } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

inline Reply answer(const QString &key, const QList<QJsonObject> &entries, int delayMs = 0)
{
    QJsonArray a;
    for (const QJsonObject &e : entries)
        a.append(e);
    Reply r = Reply::json(QJsonObject { { "success", true }, { key, a } });
    r.delayMs = delayMs;
    return r;
}

inline Reply distributors(const QList<QJsonObject> &entries, int delayMs = 0)
{
    return answer(QStringLiteral("distributors"), entries, delayMs);
}

/// A reply that never comes: the connection closes without an answer.
inline Reply dropped(int delayMs = 0)
{
    Reply r;
    r.drop = true;
    r.delayMs = delayMs;
    return r;
}

inline Reply delayed(const QByteArray &body, int delayMs)
{
    Reply r = Reply::json(body);
    r.delayMs = delayMs;
    return r;
}

/// The request bodies of one action, as sent.
inline QList<QByteArray> bodies(const FakeBackend &backend, const QString &path, const QString &action)
{
    QList<QByteArray> out;
    for (const FakeBackend::Request &r : calls(backend, path, action))
        out.append(r.body);
    return out;
}

/// Spins until at least `count` requests of the action arrived.
inline bool waitForCalls(const FakeBackend &backend, const QString &path, const QString &action, int count)
{
    return QTest::qWaitFor([&] { return calls(backend, path, action).size() >= count; }, TestWait::acrossProcessMs);
}

struct Desk : Bench {
    Desk() { ToastCard::setTimeScaleForTesting(20); }
    ~Desk()
    {
        for (ToastCard *t : ToastCard::visibleToasts())
            t->dismiss();
    }
};

inline QStringList rowTexts(const QListWidget *list, int role = Qt::DisplayRole)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->data(role).toString();
    return out;
}

} // namespace SupplierFixture
