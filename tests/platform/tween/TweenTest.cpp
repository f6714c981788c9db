/*
 * Checks easing curves and running tweens by comparing them with values worked out by hand. The
 * curve tests evaluate functions directly; the others start a tween on an object in a test world,
 * advance it with Step, then read the object, the handle or a completion flag. Step counts and
 * durations are tied together at 60 frames to the second, so 15 steps are 0.25 s. A different step
 * length would shift the expected mid-way positions.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/tween/EaseCodecs.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "support/TestWorld.h"

namespace {

using Engine::EaseKind;
using Engine::Tween;
using Engine::TweenHandle;
using Engine::TweenSettings;
using Engine::Vector2;

// Linear is the default so that expected positions are plain proportions of the elapsed time: 18
// frames of a one-second move to x 10 give 3.
TweenSettings Over(float seconds, EaseKind ease = EaseKind::Linear) {
  TweenSettings s;
  s.duration = seconds;
  s.ease = ease;
  return s;
}

class TweenTest : public TestSupport::TestWorld {
 protected:
  Engine::Transform& Object(const char* name = "Mover") { return world.CreateObject(name).transform(); }
};

TEST(EaseTest, EveryKindStartsAtZeroEndsAtOneAndHasItsShapeHalfWay) {
  // The half-way values are rounded, so they are compared within 1e-3. In and Out mirror each
  // other: 0.25 against 1 - 0.25 = 0.75, and 0.0625 against 0.9375 for the strong pair.
  const struct {
    EaseKind kind;
    float half;
  } cases[] = {
      {EaseKind::Linear, 0.5f},     {EaseKind::In, 0.25f},          {EaseKind::InStrong, 0.0625f},
      {EaseKind::Out, 0.75f},       {EaseKind::OutStrong, 0.9375f}, {EaseKind::InOut, 0.5f},
      {EaseKind::InBack, -0.0877f}, {EaseKind::OutBack, 1.0877f},   {EaseKind::InOutBack, 0.5f},
      {EaseKind::Bounce, 0.7656f},  {EaseKind::Spring, 1.0f},       {EaseKind::Wobble, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_FLOAT_EQ(Engine::Evaluate(c.kind, 0.0f), 0.0f);
    EXPECT_NEAR(Engine::Evaluate(c.kind, 0.5f), c.half, 1e-3f);
    EXPECT_FLOAT_EQ(Engine::Evaluate(c.kind, 1.0f), 1.0f);
  }
  // The overshooting kinds go past the end on the way and come back; a spring settles.
  EXPECT_GT(Engine::Evaluate(EaseKind::Spring, 0.33f), 1.05f);
  EXPECT_NEAR(Engine::Evaluate(EaseKind::Spring, 0.95f), 1.0f, 0.01f);
  EXPECT_LT(Engine::Evaluate(EaseKind::InBack, 0.2f), 0.0f);
}

TEST(EaseTest, ACustomCurvePassesThroughItsKeysSmoothly) {
  Engine::LoadContext ctx;
  Engine::AnimationCurve curve;
  // Keys come in two forms, a [time, value] pair or an object with tangents, and one curve may mix
  // them.
  ASSERT_TRUE(Engine::FieldCodec<Engine::AnimationCurve>::Load(
      Engine::Json::parse(R"([[0, 0], [0.5, 1.2], {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}])"), curve,
      {ctx, "curve"}));
  const Engine::EaseCurve ease(std::make_shared<const Engine::AnimationCurve>(curve));
  EXPECT_FLOAT_EQ(ease(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(ease(0.5f), 1.2f);
  EXPECT_FLOAT_EQ(ease(1.0f), 1.0f);
  // A straight line between the first two keys would give 0.6 here, so the two bounds reject a
  // curve that holds the first key or jumps early to the second.
  EXPECT_GT(ease(0.25f), 0.4f) << "smooth, not a step";
  EXPECT_LT(ease(0.25f), 1.2f);

  const char* bad[] = {R"("up")", R"([[0]])", R"([{"time": 0}])"};
  for (const char* text : bad) {
    Engine::LoadContext c;
    EXPECT_FALSE(Engine::FieldCodec<Engine::AnimationCurve>::Load(Engine::Json::parse(text), curve, {c, "curve"})) << text;
    ASSERT_FALSE(c.errors.empty()) << text;
    // The closing quote is left out of the searched text, so a longer path that begins with curve
    // matches too.
    EXPECT_NE(c.errors.front().find("field \"curve"), std::string::npos) << c.errors.front();
  }
}

TEST_F(TweenTest, AMoveRunsOverItsDurationAfterItsDelayAndCompletesOnce) {
  Engine::Transform& t = Object();
  int completions = 0;
  TweenSettings s = Over(0.5f);
  s.delay = 0.25f;
  s.onComplete = [&] { ++completions; };
  const TweenHandle h = Tween::Move(t, {10, 0}, s);
  Step(15);  // the delay
  EXPECT_TRUE(h.running());
  EXPECT_NEAR(t.position().x, 0.0f, 1e-3f) << "nothing moves while the tween waits";
  // Frames 16 to 30 are half of the 0.5 s move, hence x 5; frame 45 ends it.
  Step(15);
  EXPECT_NEAR(t.position().x, 5.0f, 0.01f);
  Step(15);
  EXPECT_EQ(t.position(), (Vector2{10, 0}));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(h.running());
  Step(5);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, StopCancelAndFinishEachLeaveTheValueTheirOwnWay) {
  const struct {
    const char* what;
    void (*act)(TweenHandle&);
    float x;          // where the object is two frames after the act
    int completions;
  } cases[] = {
      {"stop halts where it is", [](TweenHandle& h) { h.Stop(); }, 3.0f, 0},
      {"cancel puts the start value back", [](TweenHandle& h) { h.Cancel(); }, 0.0f, 0},
      {"finish jumps to the end and completes", [](TweenHandle& h) { h.Finish(); }, 10.0f, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one world, so each gets an object of its own that starts at the origin.
    Engine::Transform& t = Object(c.what);
    int completions = 0;
    TweenSettings s = Over(1.0f);
    // The callback refers to a local of this pass, so the tween has to be over before the loop
    // body ends.
    s.onComplete = [&] { ++completions; };
    TweenHandle h = Tween::Move(t, {10, 0}, s);
    Step(18);
    ASSERT_NEAR(t.position().x, 3.0f, 0.01f);
    c.act(h);
    // A tween still running would reach about 3.33 in these two frames, outside the tolerance of
    // the stop row.
    Step(2);
    EXPECT_NEAR(t.position().x, c.x, 0.01f);
    EXPECT_EQ(completions, c.completions);
    EXPECT_FALSE(h.running());
    // The stop row is the telling one: a late Cancel that still restored the start would pull x
    // from 3 back to 0.
    h.Cancel();  // on an ended tween nothing happens
    EXPECT_NEAR(t.position().x, c.x, 0.01f);
  }
}

TEST_F(TweenTest, ANewerTweenOfTheSamePropertyStopsTheOlderWhenItStarts) {
  Engine::Transform& t = Object();
  bool oldCompleted = false;
  TweenSettings older = Over(1.0f);
  older.onComplete = [&] { oldCompleted = true; };
  const TweenHandle a = Tween::Move(t, {10, 0}, older);
  const TweenHandle scale = Tween::Scale(t, {2, 2}, Over(1.0f));
  Step(30);
  TweenSettings newer = Over(0.5f);
  // 0.1 s is six frames, so the check after three falls within the delay and the one after nine
  // falls past it.
  newer.delay = 0.1f;
  const TweenHandle b = Tween::Move(t, {0, 5}, newer);
  Step(3);
  EXPECT_TRUE(a.running()) << "the newer one has not started yet";
  Step(6);
  EXPECT_FALSE(a.running());
  EXPECT_TRUE(b.running());
  EXPECT_TRUE(scale.running()) << "another property of the same object is left alone";
  // Runs to frame 79, beyond frame 60 where the older move would have completed, so a flag that is
  // still false shows that being replaced does not count as completing.
  Step(40);
  EXPECT_EQ(t.position(), (Vector2{0, 5}));
  EXPECT_FALSE(oldCompleted);
}

TEST_F(TweenTest, ATweenWhoseObjectIsDestroyedEndsQuietly) {
  Engine::Transform& t = Object();
  bool completed = false;
  TweenSettings s = Over(0.5f);
  s.onComplete = [&] { completed = true; };
  const TweenHandle h = Tween::Move(t, {10, 0}, s);
  Step(5);
  Engine::Destroy(&t.gameObject());
  // Outlasts the 30 frames of the tween, so a completion would have had time to fire. From here on
  // t is not read, as it refers into the destroyed object.
  Step(60);
  EXPECT_FALSE(h.running());
  EXPECT_FALSE(completed);
  EXPECT_EQ(Tween::runningCount(), 0);
}

TEST_F(TweenTest, GameTimeStopsUnderATimeScaleOfZeroAndRealTimeRunsOn) {
  float game = 0.0f, real = 0.0f;
  Engine::Transform& t = Object();
  Tween::Value(t, "game", 0.0f, 1.0f, [&](float v) { game = v; }, Over(1.0f));
  TweenSettings realTime = Over(1.0f);
  realTime.time = Engine::TweenTime::Real;
  Tween::Value(t, "real", 0.0f, 1.0f, [&](float v) { real = v; }, realTime);
  Step(6);
  Engine::Time::SetTimeScale(0.0f);
  // Both tweens stand at 0.1 after the first six frames; these 24 count for the real-time one
  // alone, which gets to 30 / 60 = 0.5.
  Step(24);
  EXPECT_NEAR(game, 0.1f, 0.01f) << "paused with the game";
  EXPECT_NEAR(real, 0.5f, 0.01f);
}

TEST_F(TweenTest, LoopsRestartFromTheStartAndACompletionMayStartTheNextTween) {
  Engine::Transform& t = Object();
  std::vector<float> seen;
  TweenSettings s = Over(0.5f);
  // The number counts repeats after the first pass: 2 gives three passes of 30 frames, so the
  // completion comes at frame 90.
  s.loops = 2;
  s.onComplete = [&] { Tween::Move(t, {0, 0}, Over(0.5f)); };
  Tween::Move(t, {6, 0}, s);
  for (int frame = 1; frame <= 120; ++frame) {
    Step();
    // Samples fall on frames 15, 45, 75, 90, 105 and 120. Frames 30 and 60 are skipped because the
    // value there depends on which side of the restart is read.
    if (frame % 30 == 15 || (frame >= 90 && frame % 15 == 0)) seen.push_back(t.position().x);
  }
  // Half-way through each of the three passes, the end of the last, half-way back, at rest.
  const std::vector<float> expected{3, 3, 3, 6, 3, 0};
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 0.01f) << "sample " << i;
}

TEST_F(TweenTest, AShakeWandersWithinItsStrengthAndComesBackToRest) {
  Engine::Transform& t = Object();
  // Starting away from the origin tells a return to rest from a reset to zero.
  t.SetLocalPosition({2, 3});
  const TweenHandle h = Tween::Shake(t, {0.5f, 0.25f}, 0.5f);
  bool moved = false;
  // 29 frames stay just inside the 30 of the shake. The slack on the bounds allows for rounding
  // when the offset is added to the rest position and subtracted again.
  for (int i = 0; i < 29; ++i) {
    Step();
    const Vector2 off = t.localPosition() - Vector2{2, 3};
    EXPECT_LE(std::fabs(off.x), 0.5f + 1e-5f);
    EXPECT_LE(std::fabs(off.y), 0.25f + 1e-5f);
    moved = moved || off != Vector2{};
  }
  EXPECT_TRUE(moved);
  Step(2);
  EXPECT_FALSE(h.running());
  EXPECT_EQ(t.localPosition(), (Vector2{2, 3}));
}

}  // namespace
