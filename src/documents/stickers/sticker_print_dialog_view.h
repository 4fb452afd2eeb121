#pragma once

#include "sticker_label.h"

#include <QDialog>
#include <QList>

#include <optional>

class BusySpinner;
class QLabel;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class WriteSender;

/// "Barcode Stickers": stores the codes of freshly received batches, then
/// prints or saves their stickers. Nothing can be printed before the backend
/// has confirmed every code.
class StickerPrintDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StickerPrintDialog)

public:
    explicit StickerPrintDialog(QList<StickerLabel> labels, QWidget *parent = nullptr);
    ~StickerPrintDialog() override;

    const QList<StickerLabel> &labels() const { return _labels; }
    bool isSaving() const { return _saving; }
    bool isSaved() const { return _saved; }
    std::optional<QString> error() const { return _error; }

    /// The stickers of label `row`: its count field, or the label's own copies when the field does not read.
    int copiesOf(int row) const;
    int totalStickers() const;
    /// One label per sticker, all of the first medicine first.
    QList<StickerLabel> expandedDocs() const;

private:
    void _saveCodes();
    /// The sheet to a PDF when `download`, else to the printer.
    void _output(bool download);
    void _refresh();
    void _fillList();

    QList<StickerLabel> _labels;
    bool _saving = true;
    bool _saved = false;
    std::optional<QString> _error;
    bool _printing = false;
    bool _downloading = false;
    WriteSender *_sender = nullptr;

    QStackedWidget *_stack = nullptr;
    BusySpinner *_spinner = nullptr;
    QLabel *_errorText = nullptr;
    QPushButton *_retry = nullptr;
    QLabel *_notice = nullptr;
    QTableView *_list = nullptr;
    QStandardItemModel *_model = nullptr;
    QPushButton *_close = nullptr;
    QPushButton *_downloadButton = nullptr;
    QPushButton *_printButton = nullptr;
};
