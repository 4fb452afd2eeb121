#include "stock_list_reader.h"

#include "json_byte_reader.h"
#include "read_answer.h"
#include "service_answer.h"

namespace StockListReader
{

namespace
{

bool repeatsStockId(const QList<StockBatch> &batches)
{
    return ReadAnswer::repeatsId(batches, [](const StockBatch &b) { return b.stockId(); });
}

} // namespace

Future<QList<StockBatch>> fromAnswer(const QJsonObject &answer)
{
    using Result = Future<QList<StockBatch>>;
    if (auto refused = ReadAnswer::refusal(answer, QString())) {
        // Every reader of the stock (the list, the re-read before a stock
        // write, the searches) shows these words when the backend gave none.
        if (refused->message.isEmpty())
            refused->message = QStringLiteral("Failed to load stock");
        return Result::failed(*refused);
    }
    const ApiException malformed = ServiceAnswer::malformed();
    if (auto fault = ReadAnswer::listFault(answer, QStringLiteral("items"), malformed.message))
        return Result::failed(*fault);
    const auto batches = ServiceAnswer::readEach<StockBatch>(answer, QStringLiteral("items"));
    // A batch listed twice would be counted, valued and edited twice.
    if (!batches || repeatsStockId(*batches))
        return Result::failed(malformed);
    return Result::resolved(*batches);
}

std::optional<QList<StockBatch>> read(const QByteArray &text)
{
    JsonByteReader reader(text);
    if (!reader.enterObject())
        return std::nullopt;
    QList<StockBatch> batches;
    bool seenItems = false;
    bool itemsListed = false;
    bool seenSuccess = false;
    bool successTrue = false;
    QByteArrayView key;
    while (reader.nextKey(key)) {
        if (key == "success") {
            if (seenSuccess)
                return std::nullopt;
            seenSuccess = true;
            Json::Scalar success;
            if (!reader.read(success))
                return std::nullopt;
            successTrue = success.kind == Json::Scalar::Kind::Bool && success.boolean;
            // A refusal, or a "success" of another kind: the parsed answer names the failure.
            if (!successTrue && !success.isNull())
                return std::nullopt;
            continue;
        }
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
        itemsListed = true;
        // About 400 bytes a batch in the backend's answers: room for all of
        // them at once, so that none is moved as the list grows.
        batches.reserve(text.size() / 384);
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
    if ((!itemsListed && !successTrue) || repeatsStockId(batches))
        return std::nullopt;
    return batches;
}

} // namespace StockListReader
