#pragma once

#include <cstdint>
#include <string>

/// The one way the game writes a time for the player, wherever it shows one (the endless
/// clock, the game-over and won panels, the best time, the leaderboard): seconds with two
/// decimals and " s", as in "12.35 s". A time is first taken to whole milliseconds, rounded
/// toward zero as the leaderboard stores it, so a run's time reads the same on every screen;
/// no time reads below "0.00 s".
namespace TimeText {

/// "12.35 s" for 12.3456 seconds.
std::string Seconds(double seconds);
/// "12.35 s" for a score of 12345 milliseconds (the last digit rounded half up).
std::string Milliseconds(std::int64_t milliseconds);

}  // namespace TimeText
