#include "purchase_editor_keeper.h"

#include "purchase_editor.h"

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
    delete _kept.data();
    _kept.clear();
}
