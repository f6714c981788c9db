#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace Engine {
class AudioSource;
}

/// Plays the background music as an endless shuffle: a clip picked at random, played once to
/// its end, then the next (a clip may come twice in a row).
class MusicManager : public Engine::Component {
  ENGINE_TYPE_NAME(MusicManager)

 public:
  /// The source on the same object, found at creation.
  Engine::Handle<Engine::AudioSource> aSource;
  std::vector<Engine::AudioClip> musicClips;
  Engine::RoutineHandle player;

  /// Makes sure music is heard now: a piece already playing goes on, otherwise the shuffle
  /// starts over with a new piece.
  void PlayNow();

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  Engine::Routine PlayMusic();
};
