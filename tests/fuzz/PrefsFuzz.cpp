// The preference store: any bytes found in prefs.json at start. The game must start with
// what it can read (or nothing), and its next write must go through.
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "FuzzWorld.h"
#include "platform/prefs/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld fuzz;
  std::filesystem::create_directories(fuzz.dataDir());
  std::ofstream(fuzz.dataDir() / Engine::PreferenceStore::kFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  (void)Engine::PlayerPrefs::GetInt("vibrate", 1);
  (void)Engine::PlayerPrefs::GetString("playerName");
  (void)Engine::PlayerPrefs::HasKey("tutorial");
  Engine::PlayerPrefs::SetInt("mutedSFX", 1);
  Engine::PlayerPrefs::Reload();
  if (Engine::PlayerPrefs::GetInt("mutedSFX") != 1) __builtin_trap();  // a write that was lost
  return 0;
}
