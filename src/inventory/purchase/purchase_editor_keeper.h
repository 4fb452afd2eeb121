#pragma once

#include <QObject>
#include <QPointer>

class PurchaseEditor;
class QWidget;

/// Keeps a half-entered purchase bill while the clerk is in another section:
/// the inventory section hands its editor over when it goes and takes it back
/// when it is built again, so the bill comes back as it was (rows, edit mode,
/// a save still running). Lives as long as the window; a session's end drops
/// the kept bill, so the next login never sees it.
class PurchaseEditorKeeper final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PurchaseEditorKeeper)

public:
    explicit PurchaseEditorKeeper(QObject *parent = nullptr);
    ~PurchaseEditorKeeper() override;

    /// The kept editor moved under `parent`, or a new one there.
    PurchaseEditor *take(QWidget *parent);
    /// Keeps `editor` when it holds entries or a save; otherwise lets it go with its parent.
    void park(PurchaseEditor *editor);
    /// Drops the kept editor, if any.
    void discard();
    bool holdsEditor() const { return !_kept.isNull(); }

private:
    QPointer<PurchaseEditor> _kept;
};
