#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Engine {
namespace {
ENGINE_SUBSYSTEM("Audio");

constexpr int kRate = 44100;
// A source keeps one channel while it sounds; one-shots share the rest. A busy field of
// critters has a handful of looping sources and bursts of clicks and cuts.
constexpr int kSourceChannels = 16;
constexpr int kOneShotChannels = 16;
constexpr int kOneShotGroup = 1;
// Small enough that a click follows the finger without a lag one can hear (23 ms).
constexpr int kBufferFrames = 1024;

int MixVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

struct ChunkFree {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

bool deviceHeld = false;  // one world at a time holds the process's sound device

bool OpenDevice(std::string& problem) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    problem = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
    problem = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

class SdlAudioBackend final : public AudioBackend {
 public:
  SdlAudioBackend() {
    deviceHeld = true;
    Mix_AllocateChannels(kSourceChannels + kOneShotChannels);
    Mix_GroupChannels(kSourceChannels, kSourceChannels + kOneShotChannels - 1, kOneShotGroup);
  }
  ~SdlAudioBackend() override {
    Mix_HaltChannel(-1);
    chunks_.clear();  // freed only once no channel plays them
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceHeld = false;
  }

  bool Open(const std::string& clip, const std::filesystem::path& file, double) override {
    if (chunks_.count(clip)) return true;
    std::unique_ptr<Mix_Chunk, ChunkFree> chunk(Mix_LoadWAV(file.string().c_str()));
    if (!chunk) {
      Log::WarnOnce("Sound \"" + clip + "\" is silent: " + file.string() + " could not be loaded: " + Mix_GetError());
      return false;
    }
    chunks_.emplace(clip, std::move(chunk));
    return true;
  }

  void Play(int voice, const std::string& clip, float volume, bool loop) override {
    Stop(voice);
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    const int channel = FreeSourceChannel();
    if (channel < 0) {
      Log::WarnOnce("More than " + std::to_string(kSourceChannels) + " sources sound at once; \"" + clip +
                    "\" is not heard");
      return;
    }
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return;
    owner_[static_cast<std::size_t>(channel)] = voice;
    channelOf_[voice] = channel;
  }

  void PlayOneShot(const std::string& clip, float volume) override {
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    // With every one-shot channel busy, the oldest one-shot gives way to the newest.
    int channel = Mix_GroupAvailable(kOneShotGroup);
    if (channel < 0) channel = Mix_GroupOldest(kOneShotGroup);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixVolume(volume));
    Mix_PlayChannel(channel, chunk, 0);
  }

  void Stop(int voice) override {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    owner_[static_cast<std::size_t>(channel)] = 0;
    channelOf_.erase(voice);
  }

  void SetVolume(int voice, float volume) override {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
  }

  bool IsPlaying(int voice) const override {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
  }

 private:
  Mix_Chunk* Chunk(const std::string& clip) const {
    const auto it = chunks_.find(clip);
    return it == chunks_.end() ? nullptr : it->second.get();
  }
  /// The channel the voice holds, or -1 (it never played, was stopped, or its channel went to
  /// another source after its sound ended).
  int ChannelOf(int voice) const {
    const auto it = channelOf_.find(voice);
    if (it == channelOf_.end() || owner_[static_cast<std::size_t>(it->second)] != voice) return -1;
    return it->second;
  }
  /// A source channel that plays nothing now, or -1.
  int FreeSourceChannel() {
    for (int channel = 0; channel < kSourceChannels; ++channel) {
      if (owner_[static_cast<std::size_t>(channel)] == 0 || !Mix_Playing(channel)) return channel;
    }
    return -1;
  }

  std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>, std::less<>> chunks_;
  std::array<int, kSourceChannels> owner_{};  // the voice each source channel plays for; 0 none
  std::map<int, int> channelOf_;              // voice -> the channel it was last given
};

}  // namespace

bool InstallSdlAudio(World& world) {
  ENGINE_FAIL_IF_V(deviceHeld, "InstallSdlAudio: the sound device already belongs to another world", false);
  std::string problem;
  if (OpenDevice(problem)) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    Log::Info(std::string("Sound open: SDL's \"") + SDL_GetCurrentAudioDriver() + "\" driver, " +
              std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels");
  } else {
    // No device (a machine without sound, a container): the game still runs its mixer on
    // SDL's silent driver, so it plays just as it would with speakers.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string dummyProblem;
    if (!OpenDevice(dummyProblem)) {
      Log::Warning("No sound: no device could be opened (" + problem + "), nor SDL's dummy driver (" + dummyProblem +
                   "); the game plays silent");
      return false;
    }
    Log::Info("No sound device could be opened (" + problem + "); sound goes to SDL's silent dummy driver");
  }
  world.Service<AudioSystem>().SetBackend(std::make_unique<SdlAudioBackend>());
  return true;
}

}  // namespace Engine
