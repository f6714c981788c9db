/*
 * Checks how sound settings, effects and music behave in a world built from JSON. The fixture
 * listens to the class-wide one-shot signal and keeps each clip name in order, so tests judge
 * effects by what was played. Stored preferences are read as the manager starts, so a test that
 * wants sound on writes them before calling BuildAudio. The stored values run opposite to the key
 * names: 1 means the sound is on, 0 means muted.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gameflow/AudioManager.h"
#include "gameflow/MusicManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TestWorld.h"

namespace {

using Engine::PlayerPrefs;

// The test worlds have the build's own sounds, so the game's clip names are real ones.
class AudioManagerTest : public TestSupport::TestWorld {
 protected:
  AudioManagerTest() {
    oneShotKey_ = Engine::AudioSource::OnPlayOneShot.Subscribe([this](std::string clip) { oneShots.push_back(clip); });
  }
  // The signal belongs to the class, not to this world, and the handler writes into this fixture,
  // so it is released before the world is taken down.
  void TearDown() override {
    oneShotKey_.Reset();
    TestWorld::TearDown();
  }
  // Builds the two mute icons and then the manager that names them by path, and steps once so that
  // its start-up has run before a test looks at it.
  AudioManager& BuildAudio() {
    Build(Engine::Json::parse(R"({"name": "SfxOff"})"));
    Build(Engine::Json::parse(R"({"name": "MusicOff"})"));
    Build(Engine::Json::parse(R"({"name": "Audio", "components": [{"type": "AudioSource"},
        {"type": "AudioManager", "buttonClick": "button_click", "successNoise": "success",
         "bugDamageSounds": ["bug_damage_1", "bug_damage_2", "bug_damage_3", "bug_damage_4"],
         "muteIconSfx": "/SfxOff", "muteIconMusic": "/MusicOff",
         "backgroundMusic": "/Audio/Music", "backgroundAudio": "/Audio/Ambient"}],
      "children": [{"name": "Music", "components": [{"type": "AudioSource"}]},
                   {"name": "Ambient", "components": [{"type": "AudioSource"}]}]})"));
    Step();
    return *AudioManager::Instance();
  }
  float Volume(const char* path) { return world.Find(path)->GetComponent<Engine::AudioSource>()->volume(); }

  std::vector<std::string> oneShots;

 private:
  Engine::Subscription oneShotKey_;
};

TEST_F(AudioManagerTest, AFreshInstallStartsMutedAndOneTapOnEachToggleTurnsTheSoundOnAndStoresOne) {
  AudioManager& audio = BuildAudio();
  EXPECT_TRUE(audio.mutedSfx);
  EXPECT_TRUE(audio.mutedMusic);
  EXPECT_TRUE(world.Find("/SfxOff")->activeSelf());
  EXPECT_TRUE(world.Find("/MusicOff")->activeSelf());
  EXPECT_EQ(Volume("/Audio/Music"), 0.0f);
  EXPECT_EQ(Volume("/Audio/Ambient"), 0.0f);
  // The default of -1 tells a stored 0 from a key that was never written: start-up itself must
  // have stored the muted state.
  EXPECT_EQ(PlayerPrefs::GetInt("mutedSFX", -1), 0);
  audio.PlayButtonClick();
  EXPECT_TRUE(oneShots.empty()) << "no effects while muted";

  audio.ToggleMuteSFX();
  audio.ToggleMuteMusic();
  EXPECT_FALSE(world.Find("/SfxOff")->activeSelf());
  EXPECT_FALSE(world.Find("/MusicOff")->activeSelf());
  EXPECT_FLOAT_EQ(Volume("/Audio/Music"), 0.7f);
  EXPECT_FLOAT_EQ(Volume("/Audio/Ambient"), 0.68f);
  EXPECT_EQ(PlayerPrefs::GetInt("mutedSFX"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("mutedMusic"), 1);
  audio.PlayButtonClick();
  audio.PlaySuccessNoise();
  EXPECT_EQ(oneShots, (std::vector<std::string>{"button_click", "success"}));
}

TEST_F(AudioManagerTest, AStoredOneLeavesTheSoundOnAtTheNextStart) {
  PlayerPrefs::SetInt("mutedSFX", 1);
  PlayerPrefs::SetInt("mutedMusic", 0);
  AudioManager& audio = BuildAudio();
  EXPECT_FALSE(audio.mutedSfx);
  EXPECT_TRUE(audio.mutedMusic);
  EXPECT_FALSE(world.Find("/SfxOff")->activeSelf());
  // Music is muted here and effects are not, yet the ambient source is audible: it follows the
  // effects setting.
  EXPECT_FLOAT_EQ(Volume("/Audio/Ambient"), 0.68f);
  EXPECT_EQ(PlayerPrefs::GetInt("mutedSFX"), 1) << "the start-up's own toggles store what they found";
}

TEST_F(AudioManagerTest, EachOfFourBugHitSoundsComesUpAQuarterOfTheTime) {
  PlayerPrefs::SetInt("mutedSFX", 1);
  AudioManager& audio = BuildAudio();
  // With an even draw each of the four clips is expected 4000 / 4 = 1000 times; the margin of 100
  // is over three and a half standard deviations (about 27), so chance rarely fails it.
  for (int i = 0; i < 4000; ++i) audio.PlayBugDamageSounds();
  std::map<std::string, int> counts;
  for (const auto& clip : oneShots) ++counts[clip];
  ASSERT_EQ(counts.size(), 4u);
  for (const auto& [clip, n] : counts) EXPECT_NEAR(n, 1000, 100) << clip;
}

TEST_F(AudioManagerTest, MusicShufflesClipToClipAndNoClipsMeansNoMusicAndNoError) {
  int plays = 0;
  auto key = Engine::AudioSource::OnPlay.Subscribe([&](std::string, bool) { ++plays; });
  Engine::LogCapture log;
  Build(Engine::Json::parse(R"({"name": "Quiet", "components": [{"type": "AudioSource"}, {"type": "MusicManager"}]})"));
  Build(Engine::Json::parse(R"({"name": "Radio", "components": [{"type": "AudioSource"},
      {"type": "MusicManager", "musicClips": ["button_click", "back_click"]}]})"));
  Step(60);  // one second: both clips are a tenth of a second long
  key.Reset();
  // A tenth of a second is six frames; even if each change of clip cost one more, 60 / 7 still
  // gives eight full turns.
  EXPECT_GE(plays, 8);
  EXPECT_FALSE(world.Find("/Quiet")->GetComponent<MusicManager>()->player.running());
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

}  // namespace
