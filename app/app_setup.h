#pragma once

class AppContext;

/// Every subsystem's state holders and sections, registered before the
/// window reads any of them. The start-up benchmark calls this too, so it
/// measures the start-up the application really has.
void registerSubsystems(AppContext &context);
