#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "support/TestWorld.h"

namespace {

using EffectsTest = TestSupport::TestWorld;

TEST_F(EffectsTest, TrailRecordsWhereItsObjectWentAndLetsOldPointsGo) {
  Engine::GameObject* snail = Build({{"name", "Snail"},
                                     {"components", {{{"type", "TrailRenderer"}, {"time", 0.5}, {"minVertexDistance", 0.1}}}}});
  auto* trail = snail->GetComponent<Engine::TrailRenderer>();
  Step();
  ASSERT_EQ(trail->positionCount(), 1);
  // Moves shorter than the spacing add nothing; longer ones add a point each frame.
  snail->transform().SetPosition({0.05f, 0});
  Step();
  EXPECT_EQ(trail->positionCount(), 1);
  for (int i = 1; i <= 10; ++i) {
    snail->transform().SetPosition({0.2f * static_cast<float>(i), 0});
    Step();
  }
  EXPECT_EQ(trail->positionCount(), 11);
  EXPECT_EQ(trail->GetPosition(0), Engine::Vector2(0, 0));  // oldest first
  EXPECT_FLOAT_EQ(trail->GetPosition(10).x, 2.0f);
  // Standing still for longer than a point lives leaves only the point it stands on.
  Step(40);
  ASSERT_EQ(trail->positionCount(), 1);
  EXPECT_FLOAT_EQ(trail->GetPosition(0).x, 2.0f);
  // Not emitting records nothing, and what was there still ages out.
  trail->emitting = false;
  snail->transform().SetPosition({5, 5});
  Step(40);
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(EffectsTest, ParticleBurstsFlyOutFadeAndAreGoneAfterTheirLifetime) {
  Engine::GameObject* bug = Build({{"name", "Bug"},
                                   {"position", {1, 2}},
                                   {"components",
                                    {{{"type", "ParticleSystem"}, {"startLifetime", 0.5}, {"startSpeed", 3},
                                      {"maxParticles", 20}}}}});
  auto* sparks = bug->GetComponent<Engine::ParticleSystem>();
  sparks->Emit(14);
  sparks->Emit(14);  // the cap holds
  EXPECT_EQ(sparks->particleCount(), 20);

  Step(6);
  Engine::DrawList list;
  Engine::WorldView view;
  view.pixelsPerUnit = 10.0f;
  sparks->Draw(list, view);
  ASSERT_EQ(list.commands().size(), 20u);
  int away = 0;
  for (const auto& c : list.commands()) {
    const auto& mesh = std::get<Engine::DrawList::Mesh>(c);
    const Engine::DrawVertex& centre = mesh.vertices.front();
    EXPECT_LT(centre.color.a, 1.0f);  // fading
    if (Engine::Vector2::Distance(centre.position, {10, 20}) > 1.0f) ++away;
  }
  EXPECT_EQ(away, 20);  // every one left the bug

  Step(30);  // half a second: every particle's lifetime is over
  EXPECT_EQ(sparks->particleCount(), 0);
}

}  // namespace
