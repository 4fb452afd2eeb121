/*
 * Judges a failure by its status code alone: none or 200 to 299 gives true, while 404 or 500 gives
 * false.
 */
#include "unanswered_send.h"

#include "api_exception.h"

bool mayHaveBeenBooked(const ApiException &failure)
{
    return !failure.statusCode || (*failure.statusCode >= 200 && *failure.statusCode <= 299);
}
