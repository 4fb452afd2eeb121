/*
 * Keeps purchase drafts as a list of JSON texts in an INI file, together with the id of the draft
 * saved last. Each operation opens the file afresh, checks its status and reads the entries;
 * saving and deleting then rewrite the whole list, sync and check the status again. Entries that
 * cannot be read as drafts are carried along unchanged, so a rewrite does not lose them. Failures
 * come back as failed futures.
 */
#include "draft_service.h"

#include "clock.h"
#include "platform.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

namespace
{

// Stored drafts are found under these names; renaming one leaves the data already saved under it
// unread.
const QString kDraftsKey = QStringLiteral("purchase_drafts");
const QString kCurrentKey = QStringLiteral("current_purchase_draft_id");

// One stored text in either of two forms: parsed into `draft`, or kept in `raw` because it could
// not be parsed.
struct StoredEntry {
    std::optional<PurchaseDraft> draft;
    /// The text as stored, written back as it is while `draft` is none.
    QString raw;
    /// The id an unreadable entry still shows, so that no new draft takes it.
    int idHint = 0;
};

std::unique_ptr<QSettings> openPreferences()
{
    auto settings = std::make_unique<QSettings>(DraftService::preferencesPath(), QSettings::IniFormat);
    // Without fallbacks a missing key stays missing instead of being looked up in other settings
    // locations.
    settings->setFallbacksEnabled(false);
    return settings;
}

std::optional<ApiException> storeFailure(const QSettings &settings)
{
    switch (settings.status()) {
    case QSettings::NoError:
        return std::nullopt;
    case QSettings::AccessError:
        return ApiException(QStringLiteral("The preferences file cannot be written"));
    case QSettings::FormatError:
        return ApiException(QStringLiteral("The preferences file is damaged"));
    }
    return std::nullopt;
}

QList<StoredEntry> readEntries(const QSettings &settings)
{
    QList<StoredEntry> entries;
    const QStringList texts = settings.value(kDraftsKey).toStringList();
    for (const QString &text : texts) {
        // An empty or blank entry is unreadable like any other and kept as it is.
        StoredEntry e;
        e.raw = text;
        // Malformed text gives a null document, which fails the object test, so the entry is kept
        // with its raw text and an `idHint` of 0.
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        if (doc.isObject()) {
            const QJsonObject o = doc.object();
            e.draft = PurchaseDraft::fromJson(o);
            const QJsonValue id = o.value(QStringLiteral("id"));
            // The upper bound is one below the largest int, so adding 1 to a hint in `saveDraft`
            // still fits; negative ids become 0.
            if (!e.draft && id.isDouble())
                e.idHint = static_cast<int>(std::clamp(id.toDouble(), 0.0, 2147483646.0));
        }
        entries.append(e);
    }
    return entries;
}

// Replaces the whole stored list, so callers must pass the entries they want kept, unreadable ones
// included. An empty list removes the key.
void writeEntries(QSettings &settings, const QList<StoredEntry> &entries)
{
    QStringList texts;
    for (const StoredEntry &e : entries)
        texts.append(e.draft ? QString::fromUtf8(e.draft->toJson().toJson()) : e.raw);
    if (texts.isEmpty())
        settings.remove(kDraftsKey);
    else
        settings.setValue(kDraftsKey, texts);
}

} // namespace

QString DraftService::preferencesPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("preferences.ini"));
}

Future<QList<PurchaseDraft>> DraftService::loadDrafts() const
{
    const auto settings = openPreferences();
    if (auto failure = storeFailure(*settings))
        return Future<QList<PurchaseDraft>>::failed(*failure);
    QList<PurchaseDraft> drafts;
    for (const StoredEntry &e : readEntries(*settings))
        if (e.draft)
            drafts.append(*e.draft);
    // Newest first; the stable sort leaves drafts with equal times in their stored order.
    std::stable_sort(drafts.begin(), drafts.end(),
        [](const PurchaseDraft &a, const PurchaseDraft &b) { return a.updatedAt > b.updatedAt; });
    return Future<QList<PurchaseDraft>>::resolved(drafts);
}

// Updates the stored draft with the same id, in its place in the list, or appends a new one.
// Callers should go on with the returned draft: an id that is not found in the store is replaced
// by a new one.
Future<PurchaseDraft> DraftService::saveDraft(const PurchaseDraft &draft) const
{
    const auto settings = openPreferences();
    if (auto failure = storeFailure(*settings))
        return Future<PurchaseDraft>::failed(*failure);
    QList<StoredEntry> entries = readEntries(*settings);
    const QDateTime now = Platform::clock().now();

    PurchaseDraft stored = draft;
    stored.updatedAt = now;
    auto same = std::find_if(entries.begin(), entries.end(),
        [&](const StoredEntry &e) { return draft.id && e.draft && e.draft->id == draft.id; });
    if (same != entries.end()) {
        // The creation time comes from the store, so whatever the caller passed for it does not
        // count on an update.
        stored.createdAt = same->draft->createdAt;
        same->draft = stored;
    } else {
        int largest = 0;
        // With drafts 1 and 4 and an unreadable entry hinting at 7, the new id is 8; in an empty
        // store it is 1.
        for (const StoredEntry &e : entries)
            largest = std::max(largest, e.draft ? e.draft->id.value_or(0) : e.idHint);
        stored.id = largest + 1;
        entries.append({ stored, QString(), 0 });
    }

    writeEntries(*settings, entries);
    settings->setValue(kCurrentKey, *stored.id);
    // The sync writes the file now, so the status checked next covers this write too.
    settings->sync();
    if (auto failure = storeFailure(*settings))
        return Future<PurchaseDraft>::failed(*failure);
    return Future<PurchaseDraft>::resolved(stored);
}

// Deleting an id that is not there also succeeds.
Future<Done> DraftService::deleteDraft(int id) const
{
    const auto settings = openPreferences();
    if (auto failure = storeFailure(*settings))
        return Future<Done>::failed(*failure);
    QList<StoredEntry> entries = readEntries(*settings);
    // Only readable drafts can match; an unreadable entry stays even if its hint equals `id`.
    entries.removeIf([id](const StoredEntry &e) { return e.draft && e.draft->id == id; });
    writeEntries(*settings, entries);
    const QVariant current = settings->value(kCurrentKey);
    bool isInt = false;
    // `toInt` returns 0 for text that is no number, so `isInt` is needed to keep such a value from
    // matching id 0. It is tested after the call that sets it.
    if (current.isValid() && current.toInt(&isInt) == id && isInt)
        settings->remove(kCurrentKey);
    settings->sync();
    if (auto failure = storeFailure(*settings))
        return Future<Done>::failed(*failure);
    return Future<Done>::resolved(Done {});
}
