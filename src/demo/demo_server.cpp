/*
 * Answers a request by passing it through fixed gates: the session token, then uploaded pictures,
 * then the empty-body check, and last the four API handlers in turn, where the first reply wins.
 * The handlers work on the one `_pharmacy` held here, so a change made for one request is there
 * for the next. Before any of that, a caller can ask `partFor` how much of the pharmacy must be
 * built for the request; it reads only the URL and kind, so it needs no server.
 */
#include "demo_server.h"

#include "demo_account_api.h"
#include "demo_clinic_api.h"
#include "demo_inventory_api.h"
#include "demo_request.h"
#include "demo_sales_api.h"

namespace {

/// The paths a request may reach without the session's token.
bool isOpen(const QString &path)
{
    return path == QLatin1String("/flutter_auth.php") || path == QLatin1String("/check_update.php");
}

// Gives the whole header value, "Bearer " prefix included, since `answer` compares it with the
// prefix in place. Without the header the result is empty, which can never equal a string that
// starts with "Bearer ".
QByteArray bearerOf(const ApiRequest &request)
{
    for (const auto &[name, value] : request.headers) {
        if (name.compare("Authorization", Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

} // namespace

DemoServer::DemoServer(DemoPharmacy pharmacy) : _pharmacy(std::move(pharmacy))
{
}

// `answer` does not consult this list: a path added here gets a reply only once a handler takes
// it.
QStringList DemoServer::paths()
{
    return {
        QStringLiteral("/flutter_auth.php"),      QStringLiteral("/profile.php"),
        QStringLiteral("/bio.php"),               QStringLiteral("/change_password.php"),
        QStringLiteral("/upload_logo.php"),       QStringLiteral("/invoice_template.php"),
        QStringLiteral("/check_update.php"),      QStringLiteral("/dashboard_overview.php"),
        QStringLiteral("/doctor_bookings_summary.php"), QStringLiteral("/bulk_inventory.php"),
        QStringLiteral("/stock_actions.php"),     QStringLiteral("/mobile_link.php"),
        QStringLiteral("/distributors.php"),      QStringLiteral("/purchase_returns.php"),
        QStringLiteral("/sales.php"),             QStringLiteral("/sales_reports.php"),
        QStringLiteral("/reports.php"),           QStringLiteral("/doctors.php"),
        QStringLiteral("/slots.php"),             QStringLiteral("/add_slots.php"),
        QStringLiteral("/delete_slots.php"),      QStringLiteral("/bookings.php"),
        QStringLiteral("/add_booking.php"),       QStringLiteral("/delete_booking.php"),
        QStringLiteral("/update_booking_status.php"), QStringLiteral("/update_booking.php"),
        QStringLiteral("/bulk_update_date.php"),  QStringLiteral("/patients_list.php"),
        QStringLiteral("/patients.php"),          QStringLiteral("/update_patient.php"),
        QStringLiteral("/delete_patient.php"),
    };
}

DemoServer::Part DemoServer::partFor(const ApiRequest &request)
{
    const QString path = DemoRequest::pathOf(request.url);
    // Matches the picture test in `answer`, which reads only the logos, so such a request need not
    // wait for the clinic or the shop.
    if (request.kind == ApiRequest::Kind::Get && !path.endsWith(QLatin1String(".php")))
        return Part::account;
    if (DemoAccountApi::handles(path))
        return Part::account;
    if (DemoClinicApi::handles(path))
        return Part::clinic;
    // The fallback is the full wait, so a path neither handler claims is never answered from a
    // half-built pharmacy.
    return Part::whole;
}

DemoReply DemoServer::answer(const ApiRequest &request, const QDateTime &now)
{
    const DemoRequest r = DemoRequest::from(request, now);
    // Set before any handler runs, so the pharmacy's day follows the request's time and moves on
    // when a run passes midnight.
    _pharmacy.today = now.date();
    if (!isOpen(r.path) && bearerOf(request) != "Bearer " + _pharmacy.token.toUtf8())
        return DemoReply::json({{QStringLiteral("success"), false},
                                {QStringLiteral("message"), QStringLiteral("Session expired. Please log in again.")}},
                               401);
    // An uploaded logo is served only within the session, like every other path.
    if (request.kind == ApiRequest::Kind::Get && !r.path.endsWith(QLatin1String(".php"))) {
        if (const std::optional<QByteArray> picture = image(request.url))
            return DemoReply::image(*picture);
        return DemoReply::unknown(r.path);
    }
    if (request.kind == ApiRequest::Kind::Post && r.body.isEmpty())
        return DemoReply::json({{QStringLiteral("success"), false}, {QStringLiteral("message"), QStringLiteral("Invalid request")}},
                               400);
    // An empty optional passes the request on to the next handler; only when all four decline does
    // the unknown reply go out.
    if (auto reply = DemoAccountApi::answer(_pharmacy, r))
        return *reply;
    if (auto reply = DemoInventoryApi::answer(_pharmacy, r))
        return *reply;
    if (auto reply = DemoSalesApi::answer(_pharmacy, r))
        return *reply;
    if (auto reply = DemoClinicApi::answer(_pharmacy, r))
        return *reply;
    return DemoReply::unknown(r.path);
}

std::optional<QByteArray> DemoServer::image(const QUrl &url) const
{
    // The slash makes the key match a whole last segment: "a.png" fits "/x/a.png" but not
    // "/x/ba.png".
    for (auto it = _pharmacy.logos.cbegin(); it != _pharmacy.logos.cend(); ++it) {
        if (url.path().endsWith(u'/' + it.key()))
            return it.value();
    }
    return std::nullopt;
}
