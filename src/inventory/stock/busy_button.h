#pragma once

// The button lives in the shell, beside the dialog footer that shows it;
// this keeps the includes that name it by this folder working.
#include "../../shell/busy_button.h"
