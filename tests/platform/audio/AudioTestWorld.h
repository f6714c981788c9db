#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/reflection/TypeRegistry.h"
#include "support/TestWorld.h"
#include "synth/SoundSynth.h"

namespace TestSupport {

/// The bytes of a WAV file, written field by field so a test can get any of them wrong.
struct WavBytes {
  std::vector<std::uint8_t> bytes;
  WavBytes& Text(const char (&id)[5]) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(id[i]));
    return *this;
  }
  WavBytes& U32(std::uint32_t v) {
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
    return *this;
  }
  WavBytes& U16(std::uint16_t v) {
    bytes.push_back(static_cast<std::uint8_t>(v));
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
  }
  WavBytes& Zeros(std::size_t n) {
    bytes.insert(bytes.end(), n, 0);
    return *this;
  }
  /// "RIFF", a size, "WAVE" and a 16-byte format chunk.
  static WavBytes Start(int format, int channels, int rate, int bits) {
    WavBytes w;
    const int frameBytes = channels * ((bits + 7) / 8);
    w.Text("RIFF").U32(0).Text("WAVE").Text("fmt ").U32(16);
    w.U16(static_cast<std::uint16_t>(format)).U16(static_cast<std::uint16_t>(channels));
    w.U32(static_cast<std::uint32_t>(rate)).U32(static_cast<std::uint32_t>(rate * frameBytes));
    w.U16(static_cast<std::uint16_t>(frameBytes)).U16(static_cast<std::uint16_t>(bits));
    return w;
  }
};

/// A test world whose sound folder is a private one filled by the test, and a record of the
/// sound events the trace would show, heard through the registry as the headless runner
/// hears them: one line "Audio.Name [args]" per raise.
class AudioTestWorld : public TestWorld {
 protected:
  AudioTestWorld() {
    std::filesystem::create_directories(soundDir);
    world.Service<Engine::AudioSystem>().SetFolder(soundDir);
    for (const auto& event : content.types().events()) {
      if (event.name.rfind("Audio.", 0) != 0) continue;
      traced.push_back(event.listen([this](std::string_view name, const Engine::Json& args) {
        events.push_back(std::string(name) + " " + args.dump());
      }));
    }
  }
  ~AudioTestWorld() override {
    std::error_code ec;
    std::filesystem::remove_all(soundDir, ec);
  }

  /// A sound of the game's own kind (16-bit PCM, mono, 44100 Hz) of the given length.
  void WriteSound(const std::string& name, double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * Synth::kSampleRate + 0.5);
    WriteFile(name + ".wav", Synth::EncodeWav(std::vector<std::int16_t>(frames, 1000)));
  }
  void WriteFile(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(soundDir / file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  /// An object with a source on it, as a scene would make it.
  Engine::AudioSource& Source(const Engine::Json& settings, const std::string& name = "Speaker") {
    Engine::Json component = settings;
    component["type"] = "AudioSource";
    return *Build({{"name", name}, {"components", {component}}})->GetComponent<Engine::AudioSource>();
  }

  std::filesystem::path soundDir = std::filesystem::temp_directory_path() /
                                   ("critterloop-sound-" + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::vector<std::string> events;

 private:
  std::vector<Engine::Subscription> traced;  // ended before the test world goes
};

}  // namespace TestSupport
