#pragma once

#include <optional>
#include <string_view>

namespace Synth {

/// The frequency in Hz of a note named by letter, optional sharp (#) or flat (b) and octave,
/// from "C0" to "B9": "A4" is 440 Hz and "C4" middle C, in equal temperament. "rest" is 0 Hz.
/// Nothing for a name that is neither.
std::optional<double> NoteFrequency(std::string_view name);

}  // namespace Synth
