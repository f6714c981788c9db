/*
 * Checks how Camera maps between screen, viewport and world, how the main camera is chosen, and
 * how Screen guards its size. The mapping takes the screen's size, the camera's transform and
 * orthographicSize, which is half the view's height in world units. Screen is reached statically,
 * so a test that needs another shape sets it before converting points.
 */
#include <gtest/gtest.h>

#include "platform/core/reflection/Operations.h"
#include "platform/render/Camera.h"
#include "platform/core/Screen.h"
#include "support/TestWorld.h"

namespace {

using Engine::Camera;
using Engine::Screen;
using Engine::Vector2;

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class CameraTest : public TestSupport::TestWorld {
 protected:
  // The object stays untagged, so it becomes main only when no live camera carries the tag.
  Camera& MakeCamera(Vector2 position, const char* name = "Camera") {
    auto& o = world.CreateObject(name);
    o.transform().SetPosition(position);
    return o.AddComponent<Camera>();
  }
};

TEST_F(CameraTest, APortraitScreenSpansTheGameView) {
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
  const Camera& cam = MakeCamera({3, -2});
  EXPECT_FLOAT_EQ(cam.aspect(), 0.5625f);

  // The view reaches 10 units up and down from the camera, and 10 * 0.5625 = 5.625 to each side.
  // Around (3, -2) that makes y run from -12 to 8, with screen y growing upwards.
  const struct {
    Vector2 screen;
    Vector2 world;
  } cases[] = {
      {{0, 0}, {3 - 5.625f, -12}},       {{1080, 0}, {3 + 5.625f, -12}}, {{0, 1920}, {3 - 5.625f, 8}},
      {{1080, 1920}, {3 + 5.625f, 8}},   {{540, 960}, {3, -2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "screen (" << c.screen.x << ", " << c.screen.y << ")");
    ExpectNear(cam.ScreenToWorldPoint(c.screen), c.world);
    ExpectNear(cam.WorldToScreenPoint(c.world), c.screen);
  }
  ExpectNear(cam.ScreenToViewportPoint({270, 1920}), {0.25f, 1});
}

TEST_F(CameraTest, ScreenAndWorldRoundTripOnAnyScreenAndView) {
  Screen::SetSize(800, 600);
  Camera& cam = MakeCamera({-4, 7});
  cam.orthographicSize = 3.5f;
  cam.transform().SetRotation(30);
  // The last point lies off the screen: conversion does not clamp.
  for (Vector2 p : {Vector2{0, 0}, Vector2{800, 600}, Vector2{123.5f, 456.25f}, Vector2{-50, 900}}) {
    ExpectNear(cam.WorldToScreenPoint(cam.ScreenToWorldPoint(p)), p);
  }
  // The screen's centre stays on the camera's position whatever the rotation or size.
  ExpectNear(cam.ScreenToWorldPoint({400, 300}), {-4, 7});
  // The view's top edge is 3.5 units along the camera's turned y axis.
  ExpectNear(cam.ScreenToWorldPoint({400, 600}), Vector2{-4, 7} + Vector2{0, 3.5f}.Rotated(30));
}

TEST_F(CameraTest, MainIsTheFirstLiveMainCameraElseTheFirstLiveCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = MakeCamera({}, "First");
  Camera& tagged = MakeCamera({}, "Tagged");
  EXPECT_EQ(Camera::main(), &first);

  tagged.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), &tagged);
  tagged.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &first);
  // The tagged camera is inactive and this one disabled, so neither counts as live.
  first.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);

  // Made live again first, so that only the pending destruction can rule it out; the other camera
  // is still disabled.
  tagged.gameObject().SetActive(true);
  Engine::Destroy(&tagged.gameObject());
  EXPECT_EQ(Camera::main(), nullptr) << "a camera being destroyed is no longer the view";
  Step();
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ContentSetsTheSizeAndADumpShowsTheView) {
  Engine::LogCapture log;
  Build(Engine::Json::parse(R"({"name": "View", "position": [1, 2],
                                "components": [{"type": "Camera", "orthographicSize": 5}]})"));
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning) + log.Count(Engine::LogLevel::Error), 0);
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 5);
  // The top right corner is half a view away: 5 * 0.5625 = 2.8125 across and 5 up from (1, 2).
  ExpectNear(cam->ScreenToWorldPoint({1080, 1920}), {1 + 2.8125f, 7});
  const Engine::Json dump = Engine::DumpObject(cam->gameObject());
  // The content never gave an aspect, so the dump must include values worked out from the screen.
  EXPECT_NE(dump.dump().find("\"aspect\":0.5625"), std::string::npos) << dump.dump();
}

TEST_F(CameraTest, ScreenKeepsItsSizeWhenGivenAnEmptyOne) {
  Engine::LogCapture log;
  Screen::SetSize(1280, 720);
  // One bad side rejects the whole call, so the good side is not taken either, and each refusal
  // logs a warning.
  Screen::SetSize(0, 720);
  Screen::SetSize(1280, -1);
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "ignored"), 2);
}

}  // namespace
