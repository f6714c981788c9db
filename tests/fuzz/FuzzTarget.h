#pragma once

// The one entry point every fuzz target defines. clang's libFuzzer calls it with inputs it
// makes up; the replay program (ReplayMain.cpp) calls it with each input kept in the
// target's corpus, so every input that ever crashed a reader stays a test of the suite.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
