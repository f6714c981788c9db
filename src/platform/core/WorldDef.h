#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/Screen.h"

namespace Engine {

class ContentLibrary;

/// How a world is made. Every field has a working default: `World world;` is a world built in
/// code alone, with the XDG data folder, seed 0 and a portrait phone screen.
struct WorldDef {
  /// The authored content the world loads scenes, templates and assets from, and takes its
  /// project settings from. Not owned; it must outlive the world. nullptr: none.
  ContentLibrary* content = nullptr;
  /// Where saves and preferences are kept (the cache folder is its "cache" subfolder).
  /// Empty: $XDG_DATA_HOME/critterloop and $XDG_CACHE_HOME/critterloop.
  std::filesystem::path dataDir;
  /// The device identifier the app folders report (--device-id): a test or a replay plays
  /// as a chosen device, so saves scrambled on one machine read the same on another. Empty:
  /// this machine's own.
  std::string deviceId;
  /// Where the pictures are (content/art). Empty: the world has no pictures, and each one
  /// asked for is warned about once.
  std::filesystem::path artFolder;
  /// Where the sounds are (the build's NAME.wav files). Empty: the world has no sounds, and
  /// each one asked for is warned about once.
  std::filesystem::path soundFolder;
  /// Seeds the world's random generator, so a run replays from its seed and its input.
  std::uint32_t seed = 0;
  /// Whether the game may seed the generator itself as its scene starts (the window: every
  /// run plays differently). Off, the seed above holds for the whole run, so a headless run
  /// or a test replays the same.
  bool seedFromGame = false;
  /// The screen in pixels until a window says otherwise.
  ScreenSize screen;
};

}  // namespace Engine
