#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/MainScene.h"

namespace {

using TestSupport::MainScene;

class MenuSoundSwitchesTest : public MainScene {
 protected:
  Engine::AudioSource& Music() { return *world().Find("/Audio/Music")->GetComponent<Engine::AudioSource>(); }
  int Pref(const char* key) {
    const Engine::World::Scope current(world());
    return Engine::PlayerPrefs::GetInt(key);
  }
};

TEST_F(MenuSoundSwitchesTest, AFreshInstallIsMutedAndTheFirstTapOfEitherSwitchIsHeardAtOnce) {
  const std::string menu = "/Canvas/Panels/Menu/";
  // Muted from the start, as the audio rules say, and the menu says so in sight.
  EXPECT_TRUE(Showing(menu + "Sound/Off"));
  EXPECT_TRUE(Showing(menu + "Music/Off"));
  EXPECT_EQ(Music().volume(), 0.0f);

  std::vector<std::string> oneShots;
  auto heard = Engine::AudioSource::OnPlayOneShot.Subscribe([&](std::string clip) { oneShots.push_back(clip); });
  Click(menu + "Sound");
  EXPECT_EQ(oneShots, std::vector<std::string>{"button_click"}) << "the tap itself is heard";
  EXPECT_FALSE(Showing(menu + "Sound/Off"));
  EXPECT_EQ(Pref("mutedSFX"), 1);
  EXPECT_FALSE(Showing("/Canvas/Panels/Settings/Card/Sound/Toggle/Off")) << "the settings' switch follows";

  // The music, stopped between two pieces: the switch brings it in at once all the same.
  Music().Stop();
  Click(menu + "Music");
  EXPECT_TRUE(Music().isPlaying()) << "music is heard at once";
  EXPECT_GT(Music().volume(), 0.0f);
  EXPECT_FALSE(Showing(menu + "Music/Off"));
  EXPECT_EQ(Pref("mutedMusic"), 1);

  // Off again, each crossed again.
  Click(menu + "Sound");
  Click(menu + "Music");
  EXPECT_TRUE(Showing(menu + "Sound/Off"));
  EXPECT_TRUE(Showing(menu + "Music/Off"));
  EXPECT_EQ(Music().volume(), 0.0f);
  EXPECT_EQ(Pref("mutedSFX"), 0);
  heard.Reset();
}

}  // namespace
