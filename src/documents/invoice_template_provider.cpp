/*
 * Keeps one template number in memory, in the secure store and on the backend, and settles which
 * of them wins when they differ. On loading, the stored number is applied first and the backend's
 * answer after it, so the backend has the last word. A choice goes the other way: memory, then the
 * store, then the backend. Both paths share `_generation`: each request remembers its value at the
 * start, and a result that comes back under another value is not applied.
 */
#include "invoice_template_provider.h"

#include "api_service.h"
#include "json_read.h"
#include "ordered_json.h"
#include "platform.h"
#include "secure_store.h"

#include <QDebug>
#include <QPointer>

namespace {

const QString kStoreKey = QStringLiteral("invoice_template");
const QString kPath = QStringLiteral("/invoice_template.php");

// Stored text and backend answers both pass through here, so a number outside the range never
// reaches `_apply`: "5" gives 5, "6" gives none.
std::optional<int> validTemplate(const QString &text)
{
    const auto n = Json::parseIntText(text);
    if (!n || *n < InvoiceTemplateProvider::firstTemplate || *n > InvoiceTemplateProvider::lastTemplate)
        return std::nullopt;
    return n;
}

} // namespace

InvoiceTemplateProvider::InvoiceTemplateProvider(QObject *parent) : QObject(parent) {}

InvoiceTemplateProvider::~InvoiceTemplateProvider() = default;

// With `notifyWhenEqual`, `changed` is emitted even for the number already held; a pull passes
// false and so signals only a real change.
void InvoiceTemplateProvider::_apply(int id, bool notifyWhenEqual)
{
    const bool differs = id != _templateId;
    _templateId = id;
    if (differs || notifyWhenEqual)
        emit changed();
}

Future<Done> InvoiceTemplateProvider::init()
{
    Future<Done> done;
    const quint64 generation = _generation;
    // Turns null once the provider is destroyed, so a late callback can tell and still resolve its
    // future.
    QPointer<InvoiceTemplateProvider> self(this);
    auto pullThenFinish = [self, done]() mutable {
        if (!self) {
            done.resolve(Done{});
            return;
        }
        self->pullFromServer().then(nullptr, [done](const std::optional<int> &) mutable { done.resolve(Done{}); },
                                    [done](const ApiException &) mutable { done.resolve(Done{}); });
    };
    Platform::secureStore().read(kStoreKey).then(
        nullptr,
        [self, generation, pullThenFinish](const std::optional<QString> &stored) mutable {
            // A choice made while the store was read is newer than what it held.
            if (self && generation == self->_generation && stored) {
                if (const auto id = validTemplate(*stored))
                    self->_apply(*id, true);
            }
            // Runs whether or not a stored value was applied, and only after the read, so the
            // backend's answer is applied over the stored one.
            pullThenFinish();
        },
        [pullThenFinish](const ApiException &) mutable { pullThenFinish(); });
    return done;
}

Future<std::optional<int>> InvoiceTemplateProvider::pullFromServer()
{
    Future<std::optional<int>> result;
    const quint64 generation = _generation;
    const auto body = OrderedJson::object({{QStringLiteral("action"), QStringLiteral("get")}});
    QPointer<InvoiceTemplateProvider> self(this);
    ApiService::instance().post(kPath, body).then(
        nullptr,
        [self, generation, result](const QJsonObject &answer) mutable {
            const auto id = validTemplate(Json::textForm(answer.value(QStringLiteral("template_id"))));
            // Asked before the user chose or the session changed: that answer is out of date.
            if (!self || !id || generation != self->_generation) {
                result.resolve(std::nullopt);
                return;
            }
            self->_apply(*id, false);
            // The caller gets the id once the write has ended, even a failed one, as the design is
            // already current in memory.
            Platform::secureStore().write(kStoreKey, QString::number(*id))
                .then(nullptr, [result, id](const Done &) mutable { result.resolve(id); },
                      [result, id](const ApiException &) mutable { result.resolve(id); });
        },
        [result](const ApiException &) mutable { result.resolve(std::nullopt); });
    return result;
}

Future<Done> InvoiceTemplateProvider::setTemplate(int id)
{
    Future<Done> done;
    choose(id).then(
        nullptr, [done](const QJsonObject &) mutable { done.resolve(Done{}); },
        [done](const ApiException &) mutable { done.resolve(Done{}); });
    return done;
}

Future<QJsonObject> InvoiceTemplateProvider::choose(int id)
{
    // Answered as a success without touching memory, store or backend.
    if (id < firstTemplate || id > lastTemplate)
        return Future<QJsonObject>::resolved(QJsonObject{{QStringLiteral("success"), true}});
    // Raised before anything else, so a read or pull already under way finds itself stale and
    // can't overwrite this choice.
    ++_generation;
    _apply(id, true);
    Future<QJsonObject> sent;
    auto push = [id, sent]() mutable {
        const auto body = OrderedJson::object(
            {{QStringLiteral("action"), QStringLiteral("set")}, {QStringLiteral("template_id"), id}});
        ApiService::instance().post(kPath, body).then(
            nullptr, [sent](const QJsonObject &answer) mutable { sent.resolve(answer); },
            [sent](const ApiException &e) mutable {
                qDebug().noquote() << QStringLiteral("InvoiceTemplateProvider push failed (non-fatal): ") + e.message;
                sent.reject(e);
            });
    };
    // The send waits for the write to end but not for it to succeed: a failing store doesn't keep
    // the choice from the backend.
    Platform::secureStore().write(kStoreKey, QString::number(id))
        .then(nullptr, [push](const Done &) mutable { push(); }, [push](const ApiException &) mutable { push(); });
    return sent;
}

void InvoiceTemplateProvider::reload()
{
    // Must come before `init`, which takes the new value as its own; the other way round its store
    // read would be dropped as stale.
    ++_generation;
    init();
}

void InvoiceTemplateProvider::resetForSessionEnd()
{
    ++_generation;
}
