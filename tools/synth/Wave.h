#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace Synth {

/// The shape of a voice's sound: four pitched waves, or noise.
enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// The names recipes give the waves.
inline constexpr std::array<std::pair<std::string_view, Wave>, 5> kWaveNames{{
    {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle}, {"saw", Wave::Saw},
    {"noise", Wave::Noise}}};

}  // namespace Synth
