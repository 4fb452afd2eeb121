#pragma once

#include "future.h"
#include "stock_batch.h"

#include <functional>

class QWidget;

/// How the stock list prints barcode stickers. The stickers are drawn by the
/// documents subsystem, which sits above the inventory and sets these hooks
/// when it registers; until then the stock list says reprinting failed and
/// its "Barcodes" button stays disabled.
struct StockStickerHooks {
    /// Prints one sticker of `batch` carrying `barcode`; completes once the
    /// print dialog has been dealt with, fails when printing failed.
    std::function<Future<Done>(QWidget *context, const StockBatch &batch, const QString &barcode)> printBatch;
    /// Opens the sticker reprint view; true once stickers went to the printer.
    std::function<Future<bool>(QWidget *context)> openReprintDialog;
};

void setStockStickerHooks(StockStickerHooks hooks);
const StockStickerHooks &stockStickerHooks();
