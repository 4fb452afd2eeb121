#include "purchase_editor_keeper.h"

#include "purchase_editor.h"
#include "style_cache_guard.h"

PurchaseEditorKeeper::PurchaseEditorKeeper(QObject *parent)
    : QObject(parent)
{
}

PurchaseEditorKeeper::~PurchaseEditorKeeper()
{
    discard();
}

PurchaseEditor *PurchaseEditorKeeper::take(QWidget *parent)
{
    if (PurchaseEditor *kept = _kept.data()) {
        _kept.clear();
        kept->setParent(parent);
        return kept;
    }
    return new PurchaseEditor(parent);
}

void PurchaseEditorKeeper::park(PurchaseEditor *editor)
{
    if (!editor || (editor->isEmptyForm() && !editor->isSaving()))
        return;
    discard();
    editor->hide();
    // Out of the section's widget tree, so it outlives the section; never shown on its own.
    editor->setParent(nullptr);
    _kept = editor;
}

void PurchaseEditorKeeper::discard()
{
    // Gone at once, not through the event loop, where the guard sees it.
    if (_kept)
        StyleCacheGuard::forgetInnerWidgets(_kept.data());
    delete _kept.data();
    _kept.clear();
}
