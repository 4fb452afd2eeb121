#pragma once

#include "future.h"
#include "purchase_draft.h"

#include <QList>
#include <QString>

/// Purchase drafts in the plain preferences store, one compact JSON text per
/// draft under "purchase_drafts" (new drafts at the end, a replaced one in
/// its place) and the id saved last under "current_purchase_draft_id".
///
/// A stored entry that cannot be read (not JSON, or a member of the wrong
/// kind) is left out of `loadDrafts` and written back unchanged, in its
/// place, by every save and delete: one damaged draft neither blocks the
/// others nor gets lost.
class DraftService final
{
public:
    DraftService() = default;

    /// Newest `updatedAt` first.
    Future<QList<PurchaseDraft>> loadDrafts() const;
    /// Replaces the stored draft of the same id (keeping its place and
    /// creation time) or appends it under the largest stored id plus one.
    Future<PurchaseDraft> saveDraft(const PurchaseDraft &draft) const;
    Future<Done> deleteDraft(int id) const;

    /// The preferences file: "preferences.ini" in the per-user configuration folder.
    static QString preferencesPath();
};
