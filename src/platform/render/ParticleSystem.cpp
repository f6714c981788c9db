/*
 * Throws, moves and draws short-lived particles held in one vector. Emit fills it up to the cap,
 * Update ages and moves them and then drops the expired, and Draw reads what is left. Randomness
 * is drawn only in Emit, so drawing never alters later bursts.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {
namespace {
// Emitters seeded in creation order give a replay the same bursts.
std::uint32_t nextSeed = 0x9E3779B9u;
}  // namespace

float ParticleSystem::NextFloat() {
  // The seed is taken at the first draw, and the shared one then steps on, so each emitter's
  // sequence depends on the order in which emitters first throw.
  if (!seeded_) {
    rng_ = nextSeed;
    nextSeed = nextSeed * 747796405u + 2891336453u;
    seeded_ = true;
  }
  // xorshift32: plenty for where sparks fly.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits over 2^24 fit a float exactly, so the result stays below 1.
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleSystem::Emit(int count) {
  const Vector2 origin = transform().position();
  // Code may set the cap too: it never goes past the most an emitter holds.
  const int cap = std::clamp(maxParticles, 0, kMostParticles);
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < cap; ++i) {
    const float angle = NextFloat() * 2.0f * std::numbers::pi_v<float>;
    // A startSpeed of 3 gives speeds from 1.05 to 3.
    const float speed = startSpeed * (0.35f + 0.65f * NextFloat());
    Particle p;
    p.position = origin;
    p.velocity = Vector2{std::cos(angle), std::sin(angle)} * speed;
    p.color = startColor;
    // The floor keeps Draw from dividing by a zero lifetime.
    p.lifetime = std::max(0.01f, startLifetime * (0.7f + 0.3f * NextFloat()));
    p.size = startSize * (0.6f + 0.4f * NextFloat());
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() {
  const float dt = Time::deltaTime();
  // With drag 2, a 0.6 second frame would give -0.2 and throw particles backwards; the floor stops
  // them instead.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity * keep + Vector2{0.0f, -gravity * dt};
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Draw(DrawList& list, const WorldView& view) {
  for (const Particle& p : particles_) {
    const float life = std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f);
    Color c = p.color;
    if (fadeOut) c.a *= life;
    // Shrinking ends at 30% of the size: 20 pixels at birth, 6 at the end.
    const float size = (shrink ? p.size * (0.3f + 0.7f * life) : p.size) * view.pixelsPerUnit;
    const Vector2 at = view.ToScreen(p.position);
    if (sprite.empty()) {
      list.AddDisc(at, size * 0.5f, c, 12).additive = additive;
    } else {
      DrawList::Sprite s;
      s.art = sprite;
      s.center = at;
      s.size = {size, size};
      s.tint = c;
      s.additive = additive;
      list.Add(std::move(s));
    }
  }
}

void ParticleSystem::Describe(Fields& fields) {
  fields("startColor", startColor)("startSpeed", startSpeed)("startLifetime", startLifetime)("startSize", startSize)(
      "gravity", gravity)("drag", drag)("fadeOut", fadeOut)("shrink", shrink)("additive", additive)("sprite", sprite)(
      "maxParticles", maxParticles, Clamp<int>{0, kMostParticles});
  DescribeSorting(fields);
  fields.State("particleCount", particleCount());
  fields.Operation("Emit", &ParticleSystem::Emit);
}

}  // namespace Engine
