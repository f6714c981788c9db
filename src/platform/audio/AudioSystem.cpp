/*
 * Resolves sound names to WAV files, caches what their headers say, and forwards playback to the
 * installed backend. Play and PlayOneShot first go through Ready, which uses Find to read the file
 * once and then opens it on the backend. The voices_ map remembers each voice's last request,
 * which lets SetBackend restart sounds on another library.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SilentAudio.h"
#include "platform/audio/WavHeader.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Engine {
namespace {
ENGINE_SUBSYSTEM("Audio");
}  // namespace

AudioSystem::AudioSystem(World& world)
    : folder_(world.definition().soundFolder), backend_(std::make_unique<SilentAudio>(world)) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  ENGINE_FAIL_IF(!backend, "SetBackend: no sound library given");
  // The old backend stays alive through the loop below, which still asks it what is sounding.
  std::unique_ptr<AudioBackend> old = std::move(backend_);
  backend_ = std::move(backend);
  // Both flags describe the replaced library; the file and length came from the header and stay
  // valid.
  for (auto& [name, clip] : clips_) clip.opened = clip.refused = false;
  for (auto it = voices_.begin(); it != voices_.end();) {
    const bool sounding = old->IsPlaying(it->first);
    old->Stop(it->first);
    const Voice& v = it->second;
    // Ready now opens the clip on the new backend. Voices that had finished, or whose clip it
    // refuses, are dropped.
    if (sounding && Ready(v.clip)) {
      backend_->Play(it->first, v.clip, v.volume, v.loop);
      ++it;
    } else {
      it = voices_.erase(it);
    }
  }
}

void AudioSystem::SetFolder(std::filesystem::path folder) {
  folder_ = std::move(folder);
  // Cached lengths and failures belong to the old folder; voices_ is untouched.
  clips_.clear();
}

std::optional<std::filesystem::path> AudioSystem::PathOf(std::string_view name) const {
  if (name.empty() || folder_.empty()) return std::nullopt;
  // Names come from content files and scripts: keep them inside the sound folder.
  const std::filesystem::path relative(name);
  if (relative.is_absolute()) return std::nullopt;
  for (const auto& part : relative)
    if (part == "..") return std::nullopt;
  std::filesystem::path file = folder_ / relative;
  // Appended rather than replacing an extension, so "ui.click" becomes "ui.click.wav".
  file += ".wav";
  std::error_code ec;
  // The error_code overload makes a failed lookup count as no file instead of throwing.
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  return file;
}

AudioSystem::Clip& AudioSystem::Find(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  Clip clip;
  const std::string quoted = "\"" + std::string(name) + "\"";
  if (const auto file = PathOf(name)) {
    std::string problem;
    if (const auto header = WavHeader::Read(*file, problem)) {
      clip.file = file;
      clip.seconds = header->seconds();
    } else {
      Log::WarnOnce("Sound " + quoted + " is silent: " + file->string() + ": " + problem);
    }
  } else {
    Log::WarnOnce("No sound " + quoted + " in " +
                  (folder_.empty() ? std::string("this world (it has no sound folder)") : folder_.string()));
  }
  // Failures are cached too, with no file and zero seconds, so a missing sound is not searched for
  // again until SetFolder.
  return clips_.emplace(std::string(name), std::move(clip)).first->second;
}

double AudioSystem::Length(std::string_view name) {
  if (name.empty()) return 0.0;
  return Find(name).seconds;
}

bool AudioSystem::Ready(std::string_view name) {
  if (name.empty()) return false;
  Clip& clip = Find(name);
  if (!clip.file || clip.refused) return false;
  if (!clip.opened) {
    clip.opened = backend_->Open(std::string(name), *clip.file, clip.seconds);
    // A refusal is remembered, so Open is not retried until the backend or folder changes.
    clip.refused = !clip.opened;
  }
  return clip.opened;
}

bool AudioSystem::Play(int voice, const std::string& clip, float volume, bool loop) {
  if (!Ready(clip)) {
    // A failed play still ends whatever the voice was playing.
    Stop(voice);
    return false;
  }
  voices_[voice] = Voice{clip, volume, loop};
  backend_->Play(voice, clip, volume, loop);
  return true;
}

bool AudioSystem::PlayOneShot(const std::string& clip, float volume) {
  if (!Ready(clip)) return false;
  backend_->PlayOneShot(clip, volume);
  return true;
}

void AudioSystem::Stop(int voice) {
  // The backend hears only about voices with an entry, so a repeated stop does nothing.
  if (voices_.erase(voice) > 0) backend_->Stop(voice);
}

void AudioSystem::SetVolume(int voice, float volume) {
  const auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.volume = volume;
  backend_->SetVolume(voice, volume);
}

// An entry outlives a sound that ran to its end, so the backend has the final word.
bool AudioSystem::IsPlaying(int voice) const { return voices_.count(voice) > 0 && backend_->IsPlaying(voice); }

}  // namespace Engine
