#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

/// What the start of a WAV file says about its sound: enough to know how long it plays
/// without reading the samples. The game's own sounds are 16-bit PCM, one channel, 44100 Hz
/// (tools/synth), but any uncompressed WAV is read: stereo, 8-bit, 24-bit, float.
struct WavHeader {
  int format = 0;  // 1 PCM, 3 floating point, 0xFFFE the extensible form of either
  int channels = 0;
  int sampleRate = 0;     // frames per second
  int bitsPerSample = 0;
  int blockAlign = 0;     // bytes per frame (all channels of one instant)
  std::uint32_t dataBytes = 0;

  /// How long the sound plays, in seconds.
  double seconds() const;

  /// Reads the header of a WAV file. Nothing, with `problem` saying why in a few words ("not
  /// a WAV file", "cut short: ..."), when the file cannot be read, is no WAV, is compressed,
  /// or holds fewer sample bytes than its header promises.
  static std::optional<WavHeader> Read(const std::filesystem::path& file, std::string& problem);
};

}  // namespace Engine
