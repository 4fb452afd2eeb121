#pragma once

/// Keeps control characters and direction marks (see clean_text.h) out of
/// every text field of the application as the clerk types or pastes: names,
/// addresses and notes are kept as they read. Installed once on the
/// application, it takes each line edit (passwords excepted) and plain text
/// edit as it is first polished, so a new form cannot miss it.
void installTypedTextGuard();
