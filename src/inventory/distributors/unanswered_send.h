#pragma once

class ApiException;

/// True when a failed payment or return may still have been booked: no
/// answer came (a time-out, a dropped connection) or a 2xx answer could not
/// be read. Such a request is never sent again by itself.
bool mayHaveBeenBooked(const ApiException &failure);
