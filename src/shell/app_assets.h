#pragma once

/// Registers the pictures built into the shell library (":/app_logo.rgba",
/// ":/theme/…"). Call it before the first use of one: the library is static,
/// and nothing else references its resources, so the linker would drop them.
void loadAppAssets();
