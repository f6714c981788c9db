#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/AnimTestWorld.h"

namespace {

using Lines = std::vector<std::string>;

/// Writes its object's Update and LateUpdate to the journal, to place the animators' step.
class FrameProbe : public Engine::Component {
  ENGINE_TYPE_NAME(FrameProbe)

 protected:
  void Update() override { TestSupport::Journal().push_back("Update"); }
  void LateUpdate() override { TestSupport::Journal().push_back("LateUpdate"); }
};

class AnimatorSystemTest : public TestSupport::AnimTestWorld {
 protected:
  AnimatorSystemTest() { content.types().AddComponent<FrameProbe>(); }
};

TEST_F(AnimatorSystemTest, AnimatorsStepBetweenUpdateAndLateUpdateInCreationOrder) {
  ASSERT_TRUE(LoadController("Still.json", R"({"type": "AnimatorController", "name": "Still",
    "layers": [{"name": "Base", "states": [
      {"name": "Stand", "behaviours": [{"type": "JournalBehaviour", "label": "stand", "withObject": true}]}]}]})"));
  Build({{"name", "Probe"}, {"components", {{{"type", "FrameProbe"}}}}});
  // First is made before Second but switched on (and so woken) after it.
  Build({{"name", "First"}, {"active", false}, {"components", {{{"type", "Animator"}, {"controller", "Still"}}}}});
  Build({{"name", "Second"}, {"components", {{{"type", "Animator"}, {"controller", "Still"}}}}});
  world.Find("/First")->SetActive(true);

  Step();
  EXPECT_EQ(TakeJournal(), (Lines{"Update", "First: stand enter Stand", "First: stand update Stand",
                                  "First: stand move Stand", "Second: stand enter Stand", "Second: stand update Stand",
                                  "Second: stand move Stand", "LateUpdate"}));
  // One made by a behaviour or a script mid-game joins at the end, from the next frame.
  Build({{"name", "Third"}, {"components", {{{"type", "Animator"}, {"controller", "Still"}}}}});
  Step();
  EXPECT_EQ(TakeJournal(), (Lines{"Update", "First: stand update Stand", "First: stand move Stand",
                                  "Second: stand update Stand", "Second: stand move Stand", "Third: stand enter Stand",
                                  "Third: stand update Stand", "Third: stand move Stand", "LateUpdate"}));
  // One destroyed is gone from the next frame.
  Engine::Destroy(world.Find("/First"));
  Step();
  TakeJournal();
  Step();
  EXPECT_EQ(TakeJournal(), (Lines{"Update", "Second: stand update Stand", "Second: stand move Stand",
                                  "Third: stand update Stand", "Third: stand move Stand", "LateUpdate"}));
}

}  // namespace
