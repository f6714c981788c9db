#pragma once

namespace Engine {

class World;

/// Makes Box2D the world's collision library: its dynamic tree and exact shapes answer the
/// world's line casts, ray casts and point queries. Call once, before any collider of the
/// world goes live (the program's start-up and the test fixture do). Nothing outside this
/// folder sees Box2D.
void InstallBox2DPhysics(World& world);

}  // namespace Engine
