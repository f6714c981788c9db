#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

namespace Engine {

/// Bursts of short-lived particles from its object's position: each flies off in a random
/// direction at up to startSpeed, slows with drag, falls with gravity, and fades out over its
/// lifetime. Particles live in the world, so they stay where they were thrown when the
/// object moves on. The burst pattern comes from the emitter's own generator, so throwing
/// particles never changes what the game's random draws give.
class ParticleSystem : public Renderer {
  ENGINE_TYPE_NAME(ParticleSystem)

 public:
  Color startColor = Color::white();
  float startSpeed = 3.0f;     // world units per second, the fastest particle
  float startLifetime = 0.6f;  // seconds
  float startSize = 0.25f;     // world units across
  float gravity = 0.0f;        // world units per second squared, downwards
  float drag = 2.0f;           // fraction of speed lost per second
  bool fadeOut = true;         // alpha runs to 0 over the lifetime
  bool shrink = true;          // size runs to 0 over the lifetime
  bool additive = false;       // glow: adds light instead of covering
  std::string sprite;          // art of one particle; empty draws a disc
  int maxParticles = 500;
  /// The most particles an emitter holds, whatever maxParticles says: a screenful of sparks
  /// is a few hundred.
  static constexpr int kMostParticles = 10000;

  /// Throws `count` particles at once (what a capture does, 7 per loop of the combo).
  void Emit(int count);
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Removes every live particle.
  void Clear() { particles_.clear(); }

  void Draw(DrawList& list, const WorldView& view) override;
  void Describe(Fields& fields) override;

 protected:
  void Update() override;

 private:
  struct Particle {
    Vector2 position;
    Vector2 velocity;
    Color color;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
  };
  float NextFloat();  // 0..1 from the emitter's own generator

  std::vector<Particle> particles_;
  std::uint32_t rng_ = 0;
  bool seeded_ = false;
};

}  // namespace Engine
