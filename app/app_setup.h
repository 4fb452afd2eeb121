#pragma once

class AppContext;

/// Every subsystem's state holders and sections, registered before the
/// window reads any of them. The start-up benchmark calls this too, so it
/// measures the start-up the application really has.
void registerSubsystems(AppContext &context);

/// What the toolkit needs before the first window: the built-in faces as the
/// application's fonts and the screen-reader interface of its choice cards.
/// Called right after the application object is made, by main and the
/// start-up benchmark alike.
void prepareToolkit();
