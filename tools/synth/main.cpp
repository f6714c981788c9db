// critterloop_synth RECIPE.json OUT.wav
// Synthesises one sound recipe into a WAV file. The build runs it for every content/sound/*.json;
// a bad recipe prints each mistake with its file and field and fails, which stops the build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include "synth/SoundRecipe.h"
#include "synth/SoundSynth.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: critterloop_synth RECIPE.json OUT.wav\n";
    return 2;
  }
  const std::string recipePath = argv[1];
  const std::filesystem::path outPath = argv[2];

  const Synth::RecipeRead read = Synth::LoadRecipe(recipePath);
  if (!read.recipe) {
    for (const auto& e : read.errors) std::cerr << e << '\n';
    return 1;
  }
  const Synth::Rendered sound = Synth::Render(*read.recipe);
  if (sound.peak > 1.0)
    std::cerr << recipePath << ": warning: louder than full scale (peak " << sound.peak
              << "); the whole sound was turned down to fit\n";
  if (sound.peak <= 0.0) std::cerr << recipePath << ": warning: the sound is silent\n";

  // Written beside the target and renamed, so a stopped build never leaves half a file that
  // looks up to date.
  const std::vector<std::uint8_t> wav = Synth::EncodeWav(sound.samples);
  std::error_code ec;
  if (outPath.has_parent_path()) std::filesystem::create_directories(outPath.parent_path(), ec);
  std::filesystem::path temporary = outPath;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    if (!out) {
      std::cerr << outPath.string() << ": cannot be written\n";
      return 1;
    }
  }
  std::filesystem::rename(temporary, outPath, ec);
  if (ec) {
    std::cerr << outPath.string() << ": cannot be written: " << ec.message() << '\n';
    std::filesystem::remove(temporary, ec);
    return 1;
  }
  return 0;
}
