#pragma once

#include "app/CommandLine.h"

/// Plays the game in a window until the player closes it. Returns the program's exit code:
/// 0 after a normal close, 1 when there is no display or no window could be opened.
int RunWindowed(const CommandLine& options);
