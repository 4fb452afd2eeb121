#include "stock_list_reader.h"

#include "json_byte_reader.h"

namespace StockListReader
{

std::optional<QList<StockBatch>> read(const QByteArray &text)
{
    JsonByteReader reader(text);
    if (!reader.enterObject())
        return std::nullopt;
    QList<StockBatch> batches;
    bool seenItems = false;
    QByteArrayView key;
    while (reader.nextKey(key)) {
        if (key != "items") {
            if (!reader.skip())
                return std::nullopt;
            continue;
        }
        if (seenItems)
            return std::nullopt;
        seenItems = true;
        if (reader.peek() == 'n') {
            if (!reader.skip())
                return std::nullopt;
            continue;
        }
        if (!reader.enterArray())
            return std::nullopt;
        // About 400 bytes a batch in the backend's answers.
        batches.reserve(text.size() / 512);
        while (reader.nextElement()) {
            if (reader.peek() != '{') {
                if (!reader.skip())
                    return std::nullopt;
                continue;
            }
            std::optional<StockBatch> batch = StockBatch::read(reader, text);
            if (!batch)
                return std::nullopt;
            batches.append(std::move(*batch));
        }
    }
    if (!reader.atEnd())
        return std::nullopt;
    return batches;
}

} // namespace StockListReader
