#include "gameflow/MusicManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"
#include "platform/random/Random.h"

namespace {
// A clip that cannot be read has no length; the shuffle still moves on at this pace rather
// than trying again every frame.
constexpr float kShortestWait = 1.0f;
}  // namespace

void MusicManager::Describe(Engine::Fields& fields) {
  fields("musicClips", musicClips);
  fields.State("playing", player.running());
}

void MusicManager::Awake() {
  if (auto* source = gameObject().GetComponent<Engine::AudioSource>()) aSource = source->handleAs<Engine::AudioSource>();
}

void MusicManager::Start() {
  if (!musicClips.empty() && aSource) player = StartRoutine(PlayMusic());
}

void MusicManager::PlayNow() {
  Engine::AudioSource* source = aSource.Get();
  if (!source || musicClips.empty() || source->isPlaying()) return;
  StopRoutine(player);
  player = StartRoutine(PlayMusic());
}

Engine::Routine MusicManager::PlayMusic() {
  for (;;) {
    const auto& clip = musicClips[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(musicClips.size())))];
    Engine::AudioSource* source = aSource.Get();
    if (!source) co_return;
    source->clip = clip;
    source->loop = false;
    source->Play();
    const float length = clip.length();
    // The clip plays in real time, paused game or not: the next follows when it has ended.
    auto wait = Engine::WaitRealSeconds(length > 0.0f ? length : kShortestWait);
    co_await wait;
  }
}
