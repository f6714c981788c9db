/*
 * Drives audio sources through their public operations and checks three results: whether a source
 * counts as playing, which trace events were raised, and what was logged. The fixture writes the
 * sound files first, then each test builds its sources from JSON settings and moves time on by
 * stepping the world. The events list grows over a whole test, so comparisons with it cover
 * everything raised since the start or the last clear. The final test installs a recording backend
 * while a sound is playing and compares the calls that reach it.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/Operations.h"
#include "AudioTestWorld.h"

namespace {

using Engine::AudioClip;
using Engine::AudioSource;
using Engine::LogLevel;
using Strings = std::vector<std::string>;

/// Sounds of 0.1 s ("tone") and 0.5 s ("blip"); frames are 1/60 s.
class AudioSourceTest : public TestSupport::AudioTestWorld {
 protected:
  void SetUp() override {
    WriteSound("tone", 0.1);
    WriteSound("blip", 0.5);
  }
};

TEST_F(AudioSourceTest, PlaysStopsOneShotsAndVolumesRaiseTheirTraceEvents) {
  AudioSource& source = Source({{"clip", "tone"}});
  source.PlayOneShot(AudioClip{"blip"});
  source.Play();
  source.SetVolume(0.3f);
  source.SetVolume(0.3f);  // no change, no event
  source.Stop();
  source.Stop();  // nothing sounds any more: nothing to tell
  source.loop = true;
  source.Play();
  source.SetVolume(1.0f);
  // The order is that of the calls. Play and Stop events carry the clip's name, while volume
  // events carry the source's path. The loop flag is read at Play, so the second Play reports
  // true.
  EXPECT_EQ(events, (Strings{
                        R"(Audio.PlayOneShot ["blip"])",
                        R"(Audio.Play ["tone",false])",
                        R"(Audio.SetVolume ["/Speaker",0.3])",
                        R"(Audio.Stop ["tone"])",
                        R"(Audio.Play ["tone",true])",
                        R"(Audio.SetVolume ["/Speaker",1.0])",
                    }));
}

TEST_F(AudioSourceTest, AClipSoundsForItsLengthInRealTimeAndALoopUntilStopped) {
  AudioSource& source = Source({{"clip", "tone"}});
  EXPECT_FALSE(source.isPlaying());
  // The game's clock may stop; a sound plays on in real time.
  world.SetTimeScale(0.0f);
  // The time scale stays at zero for the rest of this test, so all the endings below are measured
  // in unscaled time.
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  Step(5);  // 0.083 s
  EXPECT_TRUE(source.isPlaying());
  Step(2);  // 0.117 s
  EXPECT_FALSE(source.isPlaying());
  // One-shots do not count.
  source.PlayOneShot(AudioClip{"blip"});
  EXPECT_FALSE(source.isPlaying());

  source.loop = true;
  source.Play();
  // 90 frames are 1.5 s, fifteen times the length of the tone, so only looping can keep it
  // playing.
  Step(90);
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  // Playing again starts from the start: the whole length is heard again.
  source.loop = false;
  source.Play();
  Step(5);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceGoesLiveAndSwitchingOffSilencesIt) {
  AudioSource& looping = Source({{"clip", "tone"}, {"loop", true}, {"playOnAwake", true}}, "Hum");
  AudioSource& quiet = Source({{"clip", "tone"}}, "Quiet");
  EXPECT_TRUE(looping.isPlaying());
  EXPECT_FALSE(quiet.isPlaying());
  looping.gameObject().SetActive(false);
  EXPECT_FALSE(looping.isPlaying());
  looping.gameObject().SetActive(true);
  EXPECT_TRUE(looping.isPlaying());
  looping.SetEnabled(false);
  EXPECT_FALSE(looping.isPlaying());
  // One Play from being built and one from being switched on again. Neither way of switching off
  // raised an Audio.Stop, although both silenced the source.
  EXPECT_EQ(events, (Strings{R"(Audio.Play ["tone",true])", R"(Audio.Play ["tone",true])"}));

  // A switched-off source plays nothing, and says so once.
  Engine::LogCapture log;
  looping.Play();
  looping.PlayOneShot(AudioClip{"blip"});
  looping.Play();
  EXPECT_FALSE(looping.isPlaying());
  // Play was called twice and PlayOneShot once. Each operation has its own single warning, so
  // using up one does not hide the other.
  EXPECT_EQ(log.Count(LogLevel::Warning, "AudioSource on \"/Hum\" is switched off; Play plays nothing"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "AudioSource on \"/Hum\" is switched off; PlayOneShot plays nothing"), 1);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(AudioSourceTest, AMissingClipIsWarnedOnceByNameAndTheGameGoesOnSilentForIt) {
  AudioSource& source = Source({{"clip", "tone"}, {"loop", true}});
  source.Play();
  // Drops the Play event of the tone, so that the check for no events below covers only the
  // missing clip.
  events.clear();
  Engine::LogCapture log;
  source.clip = AudioClip{"nosuch"};
  for (int i = 0; i < 3; ++i) {
    source.Play();
    source.PlayOneShot(AudioClip{"nosuch"});
    Step();
  }
  EXPECT_FALSE(source.isPlaying());  // what it played before is stopped all the same
  // Six requests were made, three by each operation, yet the missing name is warned about once for
  // all of them.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "No sound \"nosuch\" in " + soundDir.string()));
  EXPECT_TRUE(events.empty());
  // The sounds that are there still play.
  source.PlayOneShot(AudioClip{"blip"});
  EXPECT_EQ(events, Strings{R"(Audio.PlayOneShot ["blip"])"});
}

TEST_F(AudioSourceTest, SettingsLoadFromContentWithTheVolumeClampedAndOperationsGoByName) {
  Engine::LogCapture log;
  AudioSource& loud = Source({{"clip", "tone"}, {"volume", 1.5}, {"loop", true}}, "Loud");
  AudioSource& soft = Source({{"clip", nullptr}, {"volume", 0.8}}, "Soft");
  EXPECT_EQ(loud.volume(), 1.0f);
  // The warning names the object, component and field, and the load goes on with the clamped value
  // instead of failing.
  EXPECT_TRUE(log.Has(LogLevel::Warning, "field \"Loud/AudioSource.volume\": got 1.5, outside 0.0 to 1.0; clamped to 1.0"));
  EXPECT_FLOAT_EQ(soft.volume(), 0.8f);
  EXPECT_FALSE(soft.clip);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);

  // Scripts and hooks call the same operations by name.
  EXPECT_EQ(Engine::CallOperation(loud.gameObject(), "AudioSource.Play", Engine::Json::array()).error, "");
  EXPECT_EQ(Engine::CallOperation(loud.gameObject(), "AudioSource.SetVolume", Engine::Json::array({0.25})).error, "");
  // This source has no clip of its own; a one-shot needs only the name it is given.
  EXPECT_EQ(Engine::CallOperation(soft.gameObject(), "AudioSource.PlayOneShot", Engine::Json::array({"blip"})).error, "");
  EXPECT_TRUE(loud.isPlaying());
  const Engine::Json dump = Engine::DumpComponent(loud);
  EXPECT_EQ(dump["clip"], "tone");
  EXPECT_EQ(dump["volume"], 0.25);
  EXPECT_EQ(dump["isPlaying"], true);
  EXPECT_EQ(Engine::CallOperation(loud.gameObject(), "AudioSource.Stop", Engine::Json::array()).error, "");
  // Clamping the volume while loading raised no event: the only SetVolume here is the one asked
  // for by name.
  EXPECT_EQ(events, (Strings{R"(Audio.Play ["tone",true])", R"(Audio.SetVolume ["/Loud",0.25])",
                             R"(Audio.PlayOneShot ["blip"])", R"(Audio.Stop ["tone"])"}));

  // Asked from code, a volume outside 0..1 is clamped too.
  soft.SetVolume(-2.0f);
  EXPECT_EQ(soft.volume(), 0.0f);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "AudioSource on \"/Soft\": volume -2.0 is outside 0 to 1; clamped to 0.0"));
}

/// A sound library that writes down what it is asked.
class RecordingBackend final : public Engine::AudioBackend {
 public:
  // Keeps a reference because the audio system takes ownership of the backend, while the test
  // still has to read the calls. The vector must be alive whenever the backend is called.
  explicit RecordingBackend(Strings& calls) : calls_(calls) {}
  bool Open(const std::string& clip, const std::filesystem::path& file, double seconds) override {
    // Only the file name is written down, since the folder differs with the process and the test.
    // std::to_string prints six decimals, hence texts such as 0.200000.
    calls_.push_back("Open " + clip + " " + file.filename().string() + " " + std::to_string(seconds));
    return clip != "blip";  // as if the library could not load this one
  }
  void Play(int, const std::string& clip, float volume, bool loop) override {
    calls_.push_back("Play " + clip + " " + std::to_string(volume) + (loop ? " loop" : ""));
    // One flag serves for all sources, which is enough while a single source plays through this
    // backend. PlayOneShot leaves it alone, as one-shots do not count as playing.
    playing_ = true;
  }
  void PlayOneShot(const std::string& clip, float volume) override {
    calls_.push_back("PlayOneShot " + clip + " " + std::to_string(volume));
  }
  void Stop(int) override {
    calls_.push_back("Stop");
    playing_ = false;
  }
  void SetVolume(int, float volume) override { calls_.push_back("SetVolume " + std::to_string(volume)); }
  bool IsPlaying(int) const override { return playing_; }

 private:
  Strings& calls_;
  bool playing_ = false;
};

TEST_F(AudioSourceTest, AnInstalledLibraryTakesOverWhatIsSoundingAndHearsEveryRequest) {
  WriteSound("hum", 0.2);
  AudioSource& hum = Source({{"clip", "hum"}, {"loop", true}, {"volume", 0.5}, {"playOnAwake", true}}, "Hum");
  AudioSource& ended = Source({{"clip", "tone"}}, "Ended");
  ended.Play();
  // Ten frames are 0.167 s, longer than the 0.1 s tone.
  Step(10);  // the tone is over, the hum goes on
  Strings calls;
  world.Service<Engine::AudioSystem>().SetBackend(std::make_unique<RecordingBackend>(calls));
  // Only the source still sounding is handed over, with its current volume and loop flag. Its file
  // is opened before it is played.
  EXPECT_EQ(calls, (Strings{"Open hum hum.wav 0.200000", "Play hum 0.500000 loop"}));
  EXPECT_TRUE(hum.isPlaying());
  EXPECT_FALSE(ended.isPlaying());

  calls.clear();
  hum.SetVolume(0.25f);
  // The scale multiplies the source's volume: 0.25 * 0.5 = 0.125. In the next call 0.25 * 8 = 2,
  // and the product is limited to 1. The tone is opened only for the first of the two.
  hum.PlayOneShot(AudioClip{"tone"}, 0.5f);
  hum.PlayOneShot(AudioClip{"tone"}, 8.0f);
  Engine::LogCapture log;
  hum.PlayOneShot(AudioClip{"blip"});  // the library refuses it, then it is not asked again
  hum.PlayOneShot(AudioClip{"blip"});
  hum.Stop();
  EXPECT_EQ(calls, (Strings{"SetVolume 0.250000", "Open tone tone.wav 0.100000", "PlayOneShot tone 0.125000",
                            "PlayOneShot tone 1.000000", "Open blip blip.wav 0.500000", "Stop"}));
  EXPECT_EQ(events.back(), R"(Audio.Stop ["hum"])");
}

}  // namespace
