// Placing by touch: picking up, dragging, the two-finger twist, the mouse wheel, the layer
// moves, the options overlay and the layer drop-down, driven by scripted touches.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Dropdown.h"
#include "terrarium/DecorationOptions.h"
#include "terrarium/TerrariumFixture.h"

namespace {

using Engine::Input;
using Engine::Json;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Vector2;
using TerrariumTest::TerrariumFixture;

// Each test starts from a terrarium restored out of a saved file and plays scripted fingers and
// wheel against it. Positions are written in world units and turned into screen pixels, and a Step
// lets the game react before anything is checked. Results are read from the decorations, the
// mover's selection, the overlay and the drop-down, which all act on the same manager and mover.
class PlacementTest : public TerrariumFixture {
 protected:
  PlacementTest() {
    // Restored from the file: two ferns on B and the stone on C.
    SavedTerrarium saved;
    saved.layers.resize(3);
    // Entries are asset, position and rotation; index 1 is B because the manager's layers are A,
    // B, C. The two ferns and one stone use up exactly the units the fixture's assets own.
    saved.layers[1].decos = {{*Asset("Fern"), {-2, 0}, 0}, {*Asset("Fern"), {2, 0}, 0}};
    saved.layers[2].decos = {{*Asset("Stone"), {0, -4}, 0}};
    Engine::LogCapture quiet;
    // The file has to exist before BuildTerrarium, which builds the manager and steps a frame;
    // otherwise there would be nothing to restore.
    DataSaveLoad::SaveObject("terrarium.sav", saved);
    manager = &BuildTerrarium();
    // Interface offsets are pixels from the screen's middle at 96 a unit, so the button at 576
    // covers world point (0, 6).
    Build(Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Options", "components": [{"type": "RectTransform"},
            {"type": "DecorationOptions", "mover": "/Terrarium", "display": "/Canvas/Options/Display"}],
         "children": [{"name": "Display", "active": false}]},
        {"name": "Button", "components": [{"type": "RectTransform", "anchoredPosition": [0, 576], "sizeDelta": [200, 200]},
            {"type": "Image"}]},
        {"name": "Layers", "components": [{"type": "RectTransform", "anchoredPosition": [0, 800], "sizeDelta": [300, 100]},
            {"type": "Dropdown", "options": ["A", "B", "C"], "value": 1},
            {"type": "TerraLayerDropdown", "terrariumManager": "/Terrarium", "decorationMover": "/Terrarium"}]}]})"));
    Step();
    mover = manager->gameObject().GetComponent<DecorationMover>();
    options = world.Find("/Canvas/Options")->GetComponent<DecorationOptions>();
  }

  // The tests count on the restored order: 0 and 1 are the ferns at (-2, 0) and (2, 0), 2 is the
  // stone.
  TerrariumDecoration* At(int i) { return manager->decorations[static_cast<std::size_t>(i)].Get(); }
  // Any phase other than "down" or "move" lifts the finger. Nothing reacts until the next Step.
  void Touch(const char* phase, Vector2 world, int finger = 0) {
    const Vector2 p = Screen(world);
    if (std::string(phase) == "down") Input::script().Down(finger, p);
    else if (std::string(phase) == "move") Input::script().Move(finger, p);
    else Input::script().Up(finger, p);
  }
  // The frame between down and up lets the press be handled before the release arrives.
  void Tap(Vector2 world) {
    Touch("down", world);
    Step();
    Touch("up", world);
    Step();
  }
  bool OverlayShown() { return world.Find("/Canvas/Options/Display")->activeSelf(); }

  TerrariumManager* manager = nullptr;
  DecorationMover* mover = nullptr;
  DecorationOptions* options = nullptr;
};

TEST_F(PlacementTest, ATouchPicksUpBringsToFrontAndSelectsAndBareGroundDropsTheSelection) {
  // Asserted because At() indexes the list without checking its size.
  ASSERT_EQ(manager->Count(), 3);
  std::vector<std::string> selections;
  auto s = mover->OnSelectedDecorationChange.Subscribe(
      [&](TerrariumDecoration* d) { selections.push_back(d ? d->data->name() : "none"); });
  Tap({0, -4});
  EXPECT_EQ(At(2)->SortingOrder(), 4) << "after a restore of 3 objects the first pick-up gives 4";
  EXPECT_EQ(mover->SelectedDecoration(), At(2));
  EXPECT_TRUE(OverlayShown());
  // 0.2 from the stone's centre is still inside its 0.5 radius, so this is a second touch on the
  // same object.
  Tap({0.2f, -4});
  EXPECT_EQ(At(2)->SortingOrder(), 4) << "touching the selected object again keeps its order";
  Tap({-2, 0});
  EXPECT_EQ(At(0)->SortingOrder(), 5);
  Tap({3, -6});  // bare ground
  EXPECT_EQ(mover->SelectedDecoration(), nullptr);
  EXPECT_FALSE(OverlayShown());
  // Touching the stone again changes no order but is still reported, hence "Stone" twice.
  EXPECT_EQ(selections, (std::vector<std::string>{"Stone", "Stone", "Fern", "none"}));

  // Dragging keeps the touched point of the object under the finger.
  Touch("down", {2.3f, 0.1f});
  Step();
  Touch("move", {3.3f, 2.1f});
  Step();
  // The finger went down (0.3, 0.1) off the fern's centre and that offset is kept: 3.3 - 0.3 = 3.0
  // across and 2.1 - 0.1 = 2.0 up.
  EXPECT_NEAR(At(1)->transform().position().x, 3.0f, 1e-3f);
  EXPECT_NEAR(At(1)->transform().position().y, 2.0f, 1e-3f);
  Touch("up", {3.3f, 2.1f});
  Step();
  EXPECT_EQ(mover->ActiveDecoration(), nullptr);
  EXPECT_TRUE(manager->isSaveTimerRunning) << "the touch that ended asks for a save";
}

TEST_F(PlacementTest, ASecondFingerTurningAQuarterRoundTurnsTheObjectAQuarterAndPuttingItDownAgainTurnsNothing) {
  const Vector2 centre{-2, 0};
  Touch("down", centre);
  // The second finger lands on bare ground two units to the right, so only the first one holds the
  // fern.
  Touch("down", centre + Vector2{2, 0}, 1);
  Step();
  // Six steps of 15 degrees, a frame each, carry the second finger round a circle of radius 2 from
  // 0 to 90 degrees.
  for (int k = 1; k <= 6; ++k) {
    const float a = static_cast<float>(k) * 15.0f * 3.14159265f / 180.0f;
    Touch("move", centre + Vector2{2 * std::cos(a), 2 * std::sin(a)}, 1);
    Step();
  }
  EXPECT_NEAR(At(0)->transform().rotation(), 90.0f, 0.1f);
  // Lifted and down again at once on the far side (no frame between with one finger): the
  // new contact turns nothing.
  Touch("up", centre + Vector2{0, 2}, 1);
  Step();
  // The finger left at 90 degrees and returns at 180. Were the old angle still remembered, the
  // fern would jump by another 90.
  Touch("down", centre + Vector2{-2, 0}, 1);
  Step();
  Step();
  EXPECT_NEAR(At(0)->transform().rotation(), 90.0f, 0.1f);
  Touch("up", centre, 0);
  Touch("up", centre + Vector2{-2, 0}, 1);
  Step();

  // The desktop's twist: the wheel turns the selected object 15 degrees a notch.
  Input::script().Wheel(-2);
  Step();
  // Two notches back are -30 degrees, and 90 - 30 = 60. The fern is still selected although both
  // fingers are up.
  EXPECT_NEAR(At(0)->transform().rotation(), 60.0f, 0.1f);
}

TEST_F(PlacementTest, ATouchThatStartsOverTheInterfaceNeverPicksUpButStillAsksForASave) {
  Tap({2, 0});
  ASSERT_EQ(mover->SelectedDecoration(), At(1));
  At(2)->OnDrag({0, 6});  // the stone under the interface's button
  // The first tap already asked for a save, so its routine and flag are cleared here; the check at
  // the end then proves that the tap on the button asked for one itself.
  manager->StopAllRoutines();
  manager->isSaveTimerRunning = false;
  Tap({0, 6});
  EXPECT_EQ(mover->SelectedDecoration(), At(1)) << "neither picked up nor dropped";
  EXPECT_NEAR(At(2)->transform().position().y, 6.0f, 1e-4f);
  EXPECT_TRUE(manager->isSaveTimerRunning);
}

TEST_F(PlacementTest, LayerMovesStopAtTheEndsAndTheDropDownFollowsAndSetsTheLayer) {
  Tap({-2, 0});  // a fern, on B
  TerrariumDecoration* fern = At(0);
  auto* dropdown = world.Find("/Canvas/Layers")->GetComponent<Engine::Dropdown>();
  EXPECT_EQ(dropdown->value(), 1);
  LogCapture log;
  options->MoveUpLayer();
  EXPECT_EQ(SortingLayerMask::NameOf(fern->LayerId()), "C");
  options->MoveUpLayer();
  EXPECT_EQ(SortingLayerMask::NameOf(fern->LayerId()), "C");
  // The second call is logged too, although the fern was already on C, the last allowed layer.
  EXPECT_EQ(log.Count(LogLevel::Info, "Going up layer"), 2);
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(fern->SortingOrder(), 4) << "layer moves keep the order";
  // Choosing in the drop-down moves the selected fern and also changes the layer for new objects.
  dropdown->SetValue(0);
  EXPECT_EQ(SortingLayerMask::NameOf(fern->LayerId()), "A");
  EXPECT_EQ(manager->defaultLayerIndex, 0) << "new objects go on A now";
  options->MoveDownLayer();
  EXPECT_EQ(SortingLayerMask::NameOf(fern->LayerId()), "A");
  EXPECT_EQ(log.Count(LogLevel::Info, "Going down layer"), 1);
  // An object on no allowed layer cannot go down; up, it goes to the back-most.
  fern->SetLayer(SortingLayerMask::IdOf("UI"));
  // UI is a sorting layer of the project but not among the manager's A, B and C.
  options->MoveDownLayer();
  EXPECT_EQ(SortingLayerMask::NameOf(fern->LayerId()), "UI");
  options->MoveUpLayer();
  EXPECT_EQ(SortingLayerMask::NameOf(fern->LayerId()), "A");
}

TEST_F(PlacementTest, HoldToTurnTurnsAtItsSpeedOneRoutineAtATimeAndRemovingHidesTheOverlay) {
  Tap({2, 0});
  TerrariumDecoration* fern = At(1);
  options->StartRotate(1);
  // Sixty frames make one second here.
  Step(60);
  EXPECT_NEAR(fern->transform().rotation(), 1.0f, 0.05f) << "about a degree a second";
  options->StartRotate(-1);
  options->StartRotate(-1);  // still one routine
  Step(120);
  // Two seconds at -1 take the angle from 1 to -1; a second -1 routine running alongside would
  // have brought it to -3.
  EXPECT_NEAR(fern->transform().rotation(), -1.0f, 0.05f);
  options->StopRotate();
  Step(30);
  EXPECT_NEAR(fern->transform().rotation(), -1.0f, 0.05f);

  // Read before the removal, which gives the fern's unit back.
  const int available = Asset("Fern")->AmountAvailable();
  options->DestroyDecoration();
  EXPECT_EQ(mover->SelectedDecoration(), nullptr);
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(Asset("Fern")->AmountAvailable(), available + 1);
  options->StartRotate(1);  // nothing selected: nothing happens
  options->MoveUpLayer();
  Step();
  EXPECT_EQ(manager->Count(), 2);
}

}  // namespace
