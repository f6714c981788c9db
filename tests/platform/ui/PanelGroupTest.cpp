/*
 * Asks a group of sibling panels to show one of them, by operation, through a button's JSON hook
 * and by a direct call, and checks which one is left shown.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/core/reflection/Operations.h"
#include "platform/ui/PanelGroup.h"
#include "UiTestWorld.h"

namespace {

class PanelGroupTest : public TestSupport::UiTestWorld {
 protected:
  void BuildMenus() {
    BuildUi(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Menus", "components": [{"type": "RectTransform"}, {"type": "PanelGroup"}], "children": [
        {"name": "Main"}, {"name": "Settings", "active": false}, {"name": "Shop", "active": false}]},
      {"name": "Open Shop", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button",
        "onClick": [{"target": "/Canvas/Menus", "call": "PanelGroup.ShowAlone", "arg": "Shop"}]}]}]})");
  }
  std::string Shown() { return Get<Engine::PanelGroup>("/Canvas/Menus").shown(); }
};

// The cases share one build and depend on their order, because a refused argument has to leave the
// previous panel up. Main stays after "Nowhere", after 3 (the indexes run from 0 to 2) and after
// true, which must not pass for index 1. The refusal shows only in the log, as the operation
// returns no error.
TEST_F(PanelGroupTest, APanelIsShownAloneByNameOrIndex) {
  struct Case {
    Engine::Json arg;
    const char* shown;
    bool logged;
  } cases[] = {
      {"Settings", "Settings", false},
      {2, "Shop", false},
      {"Main", "Main", false},
      {"Nowhere", "Main", true},
      {3, "Main", true},
      {true, "Main", true},
  };
  BuildMenus();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg.dump());
    Engine::LogCapture log;
    const auto outcome = Engine::CallOperation(Object("/Canvas/Menus"), "PanelGroup.ShowAlone", Engine::Json::array({c.arg}));
    EXPECT_TRUE(outcome.error.empty()) << outcome.error;
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(log.Has(Engine::LogLevel::Error, "has no panel"), c.logged);
  }
}

TEST_F(PanelGroupTest, AButtonWiredToItShowsItsPanel) {
  BuildMenus();
  Tap(CenterOf("/Canvas/Open Shop"));
  EXPECT_EQ(Shown(), "Shop");
  EXPECT_FALSE(Object("/Canvas/Menus/Main").activeSelf());

  Engine::LogCapture log;
  // Counter has no parent, so its neighbours are the other scene roots, the whole canvas among
  // them.
  Engine::PanelGroup::ShowAlone(Object("/Counter"));
  EXPECT_TRUE(Object("/Counter").activeSelf());
  EXPECT_TRUE(Object("/Canvas").activeSelf()) << "a root object's neighbours are not switched off";
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "scene root"));
}

}  // namespace
