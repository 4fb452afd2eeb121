/*
 * Sends a confirmed sale to the backend in one or two requests. A sale to a known patient, or to
 * none, is posted at once; a new one with a phone number is first looked up or created, and the
 * sale is posted from inside that answer. In both cases the caller gets a single future that
 * settles when the last request reached has settled.
 */
#include "sale_send.h"

#include "sale_snapshot.h"
#include "sales_service.h"

#include "app_context.h"
#include "auth_provider.h"
#include "json_read.h"
#include "patient_service.h"

namespace SaleSend
{

Future<QJsonObject> start(const SalesService &sales, const SaleSnapshot &sale)
{
    // Holds copies of the service and the sale, because it can run from a callback after start()
    // has returned.
    const auto post = [sales, sale](std::optional<int> patientId) {
        return sales.createUnchecked(
            sale.customerName, sale.phone, patientId, sale.paymentMethod, sale.paid, sale.discount, sale.items);
    };
    const auto pharmacyId = AppContext::instance().auth().pharmacyId();
    if (!sale.newPatient)
        return post(sale.patientId);
    if (sale.phone.isEmpty() || !pharmacyId)
        return post(std::nullopt);
    Future<QJsonObject> sent;
    PatientService()
        .searchOrCreate(sale.phone, sale.patientName, *pharmacyId)
        .then(
            nullptr,
            [post, sent](const QJsonObject &answer) mutable {
                // The request can succeed and still carry a refusal in its body, so the body is
                // checked before the sale is posted.
                const QJsonValue patient = answer.value(QStringLiteral("patient"));
                if (!Json::isSuccess(answer) || !patient.isObject()) {
                    const QJsonValue m = answer.value(QStringLiteral("message"));
                    sent.reject(ApiException(m.isString() ? m.toString() : QStringLiteral("Failed to create patient")));
                    return;
                }
                post(Json::toOptInt(patient.toObject().value(QStringLiteral("patient_id"))))
                    .then(
                        nullptr, [sent](const QJsonObject &a) mutable { sent.resolve(a); },
                        [sent](const ApiException &e) mutable { sent.reject(e); });
            },
            [sent](const ApiException &) mutable {
                // The underlying error is replaced by this fixed text.
                sent.reject(ApiException(QStringLiteral("Failed to create patient")));
            });
    return sent;
}

QString doneText(const QJsonObject &answer)
{
    return QStringLiteral("Sale ") + Json::textForm(answer.value(QStringLiteral("invoice_no")))
        + QStringLiteral(" saved!");
}

} // namespace SaleSend
