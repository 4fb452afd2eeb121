/*
 * Keeps the program's single set of sticker hooks, which the setter replaces whole.
 */
#include "stock_sticker_hooks.h"

namespace
{

StockStickerHooks &hooks()
{
    static StockStickerHooks h;
    return h;
}

} // namespace

void setStockStickerHooks(StockStickerHooks h)
{
    hooks() = std::move(h);
}

const StockStickerHooks &stockStickerHooks()
{
    return hooks();
}
