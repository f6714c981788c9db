/*
 * Builds one fixed scene of a hundred wandering critters and a moving line, and advances it a
 * frame at a time while counting hits and crossings. The constructor sets up the world and makes
 * all its random draws in a set order; from then on Step is the one driver, and through it each
 * critter's Update and then the line's LateUpdate run. The critters share a single generator, so
 * the order in which they are created and updated is part of the result. The line depends on its
 * frame number alone, and its counts are read back through a pointer to the component in the
 * world.
 */
#include "BusyFrame.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "foundations/utilities/ShapeUtilities.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/box2d/Box2DPhysics.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

using Engine::Vector2;

namespace Wl2 {
namespace {

constexpr int kCritters = 100;
// Placement and look-ahead.
constexpr float kFieldHalfWidth = 5.2f, kFieldHalfHeight = 9.6f;
// A critter's centre stays inside these.
constexpr float kWalkHalfWidth = 4.8f, kWalkHalfHeight = 9.2f;
constexpr float kSpeed = 1.5f;            // units a second
constexpr float kReheadingPeriod = 3.0f;  // seconds
constexpr float kLookAhead = 5.0f;        // units
constexpr float kCritterRadius = 0.4f;    // units
// 128 / 96 = 1.333 units, the width of the picture on the screen.
constexpr float kCritterSize = 4.0f / 3.0f;  // units: 128 pixels
constexpr int kLinePoints = 51;
constexpr float kLineWidth = 0.24f;  // units
constexpr float kPixelsPerUnit = 96.0f;
// Bit 8, the layer each critter is put on, so the line's casts test critters and nothing else.
constexpr std::uint32_t kCritterMask = 1u << kCritterLayer;
// Pictures are 100 art pixels a unit; the screen shows 96 pixels a unit, so this draws the
// workload's pictures pixel for pixel.
constexpr float kOneToOne = 100.0f / kPixelsPerUnit;

constexpr BenchWorkloads::Field kField{kFieldHalfWidth, kFieldHalfHeight, kWalkHalfWidth, kWalkHalfHeight,
                                       kSpeed, kReheadingPeriod, kLookAhead};

/// The finger at frame f: round a tall ellipse, 0.55 units a frame.
Vector2 Finger(int f) {
  // Dividing by 7.5 turns the step into an angle: 0.55 / 7.5 = 0.0733 radians a frame, about 86
  // frames a lap. The line's 50 segments span 3.67 radians, a little over half a lap. Negative
  // frames work as well, and the first line needs them.
  const float a = 0.55f * static_cast<float>(f) / 7.5f;
  return {4.3f * std::cos(a), 8.2f * std::sin(a)};
}

// `k` dims the three colour channels and leaves alpha at 1. 0xffe066 gives 1.0, 0.878 and 0.4.
Engine::Color Hex(std::uint32_t rgb, float k = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f * k, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f * k,
          static_cast<float>(rgb & 0xFF) / 255.0f * k, 1.0f};
}

}  // namespace

Vector2 PickHeading(Lcg& rng, Vector2 p) { return BenchWorkloads::PickHeading(rng, p, kField); }

// The rotation comes after the move, from the heading as Wander leaves it. Heading (0, 1) gives 0
// degrees, the picture as drawn; (1, 0) gives -90, a quarter turn clockwise.
void Critter::Update() {
  transform().SetPosition(
      BenchWorkloads::Wander(rng_, transform().position(), timer_, heading_, Engine::Time::deltaTime(), kField));
  // The picture's top along the heading, counter-clockwise on the y-up screen.
  transform().SetLocalRotation(std::atan2(-heading_.x, heading_.y) * 180.0f / std::numbers::pi_v<float>);
}

// Works out the whole line anew from the frame number instead of adding a point to the old one, so
// nothing carries over but the frame number and the counts.
void FingerLine::LateUpdate() {
  // The first call sees 0, so its points are those of frames -50 to 0: the line has its full
  // length from the start. The newest point is always the last, at index 50.
  const int f = frame_++;
  points_.resize(kLinePoints);
  for (int k = 0; k < kLinePoints; ++k) points_[static_cast<std::size_t>(k)] = Finger(f - 50 + k);
  // Only the drawing depends on the renderer; if the handle finds none, the casts and counts below
  // go on from points_.
  if (Engine::LineRenderer* line = line_.Get()) {
    line->SetPositionCount(kLinePoints);
    for (int k = 0; k < kLinePoints; ++k) line->SetPosition(k, points_[static_cast<std::size_t>(k)]);
  }
  // Every segment is cast, every frame; the line is never cut.
  for (int k = 0; k + 1 < kLinePoints; ++k) {
    // A segment counts once however many critters it touches, so a frame adds 50 at most.
    if (Engine::Physics2D::Linecast(points_[static_cast<std::size_t>(k)], points_[static_cast<std::size_t>(k) + 1],
                                    kCritterMask))
      ++counts_.segHits;
  }
  // The newest segment is 49 to 50. The loop ends with segment 47 to 48, because the next one
  // shares point 49 with the newest and would meet it there without a real crossing.
  const Vector2 a = points_[49], b = points_[50];
  for (int k = 0; k < 48; ++k) {
    if (ShapeUtilities::Poly::LineSegmentIntersection(a, b, points_[static_cast<std::size_t>(k)],
                                                      points_[static_cast<std::size_t>(k) + 1]))
      ++counts_.crossings;
  }
}

// Physics is installed before any collider is made, and the generator is seeded before the
// critters draw from it. Changing the order of the draws changes every later position and count
// for the same seed.
BusyFrame::BusyFrame(const std::filesystem::path& artFolder, bool night, std::uint32_t seed) : rng_(seed) {
  Engine::WorldDef def;
  def.artFolder = artFolder;
  def.screen = {kWidth, kHeight};
  world_ = std::make_unique<Engine::World>(def);
  Engine::InstallBox2DPhysics(*world_);
  // The workload's line misses a critter it starts inside; it enters the ones it hits.
  world_->Service<Engine::PhysicsScene>().queriesStartInColliders = false;
  Engine::World& w = *world_;

  auto& camera = w.CreateObject("Camera").AddComponent<Engine::Camera>();
  camera.orthographicSize = 10.0f;  // 20 units high: 96 pixels a unit at 1920
  camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};

  auto& ground = w.CreateObject("Ground");
  // The ground is 1080 by 1920 art pixels, 10.8 by 19.2 units unscaled; times 100/96 it is 11.25
  // by 20, exactly the camera's view. The border below is sized the same way.
  ground.transform().SetLocalScale({kOneToOne, kOneToOne});
  auto& groundPicture = ground.AddComponent<Engine::SpriteRenderer>();
  groundPicture.sprite = "ground";
  groundPicture.sortingOrder = -1;

  // Created in index order, so their Updates run in index order and 99 is drawn on top.
  const float critterScale = kCritterSize / 1.28f;  // the picture is 128 art pixels
  // Each critter draws x, y, timer and then its heading, in separate statements so that the order
  // of the draws is fixed. A draw of 0 puts x at -5.2, one of 0.5 at 0. The placement field is
  // wider than the walk bounds, so a critter may start outside them.
  for (int i = 0; i < kCritters; ++i) {
    Engine::GameObject& o = w.CreateObject("Critter " + std::to_string(i));
    o.SetLayer(kCritterLayer);
    const float x = -kFieldHalfWidth + 2.0f * kFieldHalfWidth * rng_.Next();
    const float y = -kFieldHalfHeight + 2.0f * kFieldHalfHeight * rng_.Next();
    const float timer = kReheadingPeriod * rng_.Next();
    o.transform().SetPosition({x, y});
    // The scale is 1.3333 / 1.28 = 1.0417, so the collider gets a radius of 0.4 / 1.0417 = 0.384
    // in its own units and measures 0.4 in the world.
    o.transform().SetLocalScale({critterScale, critterScale});
    const Vector2 heading = PickHeading(rng_, {x, y});
    o.transform().SetLocalRotation(std::atan2(-heading.x, heading.y) * 180.0f / std::numbers::pi_v<float>);
    // The collider's radius is in the object's own units, which the scale stretches.
    o.AddComponent<Engine::CircleCollider2D>().SetRadius(kCritterRadius / critterScale);
    o.AddComponent<Engine::SpriteRenderer>().sprite = "critter";
    o.AddComponent<Critter>(rng_, timer, heading);
    critters_.push_back(o.transform().handle());
  }

  auto& lineObject = w.CreateObject("Line");
  auto& line = lineObject.AddComponent<Engine::LineRenderer>();
  line.width = kLineWidth;
  line.startColor = Hex(0xffe066);
  line.endColor = Hex(0xff6a3d);
  line.sortingOrder = 1;
  // A plain pointer to a component that the world owns: counts() may be used only while the line
  // object exists.
  finger_ = &lineObject.AddComponent<FingerLine>(line.handleAs<Engine::LineRenderer>());

  auto& border = w.CreateObject("Border");
  border.transform().SetLocalScale({kOneToOne, kOneToOne});
  auto& borderPicture = border.AddComponent<Engine::SpriteRenderer>();
  borderPicture.sprite = "border";
  borderPicture.sortingOrder = 2;

  // Lights draw nothing from the generator, so day and night start with the same critters. By day
  // the world has no light at all.
  if (night) {
    auto& ambient = w.CreateObject("Moonlight").AddComponent<Engine::Light2D>();
    ambient.lightType = Engine::Light2D::Type::Global;
    ambient.color = Hex(0x3a4a7a);
    struct PointLight {
      const char* name;
      Vector2 at;
      float radius, falloff;
      std::uint32_t color;
      float intensity;
    };
    // Positions and radii are in world units: the glow's 6.5 reaches 624 pixels. The falloffs, 1.0
    // and 0.8, are the two that MakePictures makes light pictures for.
    for (const PointLight& p : {PointLight{"Glow", {0.0f, 1.5f}, 6.5f, 1.0f, 0x8fb8ff, 0.5f},
                                PointLight{"Firefly A", {-3.2f, 5.5f}, 1.4f, 0.8f, 0xe6ff7a, 0.8f},
                                PointLight{"Firefly B", {3.4f, -4.8f}, 1.2f, 0.8f, 0xe6ff7a, 0.8f}}) {
      Engine::GameObject& o = w.CreateObject(p.name);
      o.transform().SetPosition(p.at);
      auto& light = o.AddComponent<Engine::Light2D>();
      light.lightType = Engine::Light2D::Type::Point;
      light.color = Hex(p.color);
      light.intensity = p.intensity;
      light.radius = p.radius;
      light.falloff = p.falloff;
    }
  }
}

// The body runs while all members still exist, so the world is emptied before the generator its
// critters refer to goes away.
BusyFrame::~BusyFrame() { world_->Clear(); }

// The step is a fixed 1/60 second whatever the real time, so a slow machine does the same work as
// a fast one.
void BusyFrame::Step() { world_->Step(kFrameTime); }

// Gives (0, 0) when there is no critter or its handle no longer finds one.
Vector2 BusyFrame::critter0() const {
  const Engine::Transform* t = critters_.empty() ? nullptr : critters_.front().Get();
  return t ? t->position() : Vector2{};
}

}  // namespace Wl2
