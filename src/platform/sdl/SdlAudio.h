#pragma once

namespace Engine {

class World;

/// Makes SDL_mixer the world's sound (see AudioSystem): opens the sound device at 44100 Hz
/// (SDL's silent "dummy" driver, said in one info line, when no device opens), loads each
/// sound once, and plays the sources and one-shots on mixer channels. What the world's
/// sources were already playing carries over. The device is the process's: one world at a
/// time may hold it, and it closes when that world goes. False, with a warning, when not even
/// the dummy driver opens; the world then stays silent. Nothing outside this folder sees
/// SDL_mixer.
bool InstallSdlAudio(World& world);

}  // namespace Engine
