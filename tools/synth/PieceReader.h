#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Json.h"
#include "synth/FieldReader.h"
#include "synth/Piece.h"

namespace Synth {

/// The music keys of a recipe (tempo, beatsPerBar, bars, tracks): nothing when any is wrong,
/// with each mistake named in `r`. The recipe's volume and seed are read by the caller.
std::optional<Piece> ReadPiece(FieldReader& r, const Engine::Json& json);

/// The keys of a piece of music, its volume and seed included.
extern const std::vector<std::string_view> kPieceKeys;

}  // namespace Synth
