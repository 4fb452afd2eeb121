/*
 * Passes the answer and the fallback text straight on to ReadAnswer.
 */
#include "report_answer.h"

#include "read_answer.h"

namespace ReportAnswer
{

std::optional<ApiException> refusal(const QJsonObject &answer, const QString &fallback)
{
    return ReadAnswer::refusal(answer, fallback);
}

} // namespace ReportAnswer
