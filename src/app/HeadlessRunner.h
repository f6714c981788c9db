#pragma once

#include "app/CommandLine.h"

/// Runs a scene without a window: a fixed frame time, the script's actions between frames,
/// and the trace. Returns the program's exit code: 0 for a run that went through (script
/// errors included, which are trace lines), 1 when the scene or content could not be loaded.
int RunHeadless(const CommandLine& options);
