#pragma once

class AppContext;

/// The clinic's state holders: bookings, doctors and patients, each made at
/// its first read and reset whenever a pharmacy's session ends.
void registerClinic(AppContext &context);
