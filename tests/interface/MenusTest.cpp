// The small menu pieces: the yes/no dialog, a pop-up window and the level counter.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/ConfirmationScreen.h"
#include "interface/LevelSelectTouch.h"
#include "interface/PopupManager.h"
#include "platform/core/reflection/Operations.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestWorld.h"

namespace {

using Engine::Json;

// The base fixture supplies the world, the object lookups and `counter`, which goes up by one each
// time a hook made by CountHook() runs.
class MenusTest : public TestSupport::UiTestWorld {
 protected:
  /// A closed dialog with a message and an icon but no header; both answers click the counter.
  ConfirmationScreen& BuildDialog() {
    Json dialog = Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Dialog", "active": false,
         "components": [{"type": "ConfirmationScreen", "messageText": "/Canvas/Dialog/Message", "iconImage": "/Canvas/Dialog/Icon"}],
         "children": [{"name": "Message", "components": [{"type": "Text", "text": "?"}]},
                      {"name": "Icon", "components": [{"type": "Image"}]}]}]})");
    // The hooks are added after parsing because CountHook() makes them at run time. The path
    // children[0], components[0] is the ConfirmationScreen of "Dialog", so reordering the scene
    // text above would wire the wrong component.
    dialog["children"][0]["components"][0]["onAccept"] = CountHook();
    dialog["children"][0]["components"][0]["onDecline"] = CountHook();
    BuildUi(dialog.dump());
    return Get<ConfirmationScreen>("/Canvas/Dialog");
  }
  bool DialogOpen() { return Object("/Canvas/Dialog").activeSelf(); }

  // Filled only by the callers' own actions, while `counter` sees only the scene's hooks;
  // comparing the two tells which ran, how often and in what order.
  std::vector<std::string> journal;
};

TEST_F(MenusTest, AnAcceptedQuestionRunsTheCallersActionOnceThenTheSceneThenCloses) {
  ConfirmationScreen& dialog = BuildDialog();
  // The accept action writes down the counter as it stands when the action runs. An entry ending
  // in 0, with the counter at 1 afterwards, shows that the caller's action comes before the
  // scene's hooks.
  dialog.SetupConfirmation("Buy?", "A mossy log for 30 gems", "ui/panel",
                           [this] { journal.push_back("bought, wired calls so far: " + std::to_string(counter->calls)); },
                           [this] { journal.push_back("kept the gems"); });
  EXPECT_TRUE(DialogOpen());
  EXPECT_EQ(Get<Engine::Text>("/Canvas/Dialog/Message").text, "A mossy log for 30 gems");
  EXPECT_EQ(Get<Engine::Image>("/Canvas/Dialog/Icon").sprite, "ui/panel");

  // The dialog's button calls Accept by name, as a hook does.
  EXPECT_TRUE(Engine::CallOperation(Object("/Canvas/Dialog"), "ConfirmationScreen.Accept", Json::array()).called);
  EXPECT_EQ(journal, std::vector<std::string>{"bought, wired calls so far: 0"});
  EXPECT_EQ(counter->calls, 1);
  EXPECT_FALSE(DialogOpen());

  // The next question has no decline action: declining only runs the scene's calls.
  dialog.SetupConfirmation("Sell?", "The log", "", [this] { journal.push_back("sold"); }, nullptr);
  dialog.Decline();
  // Still only the "bought" entry: neither the first question's decline action nor the second's
  // accept action ran. The empty decline action must be skipped, not called.
  EXPECT_EQ(journal.size(), 1u) << "the last question's actions are gone";
  EXPECT_EQ(counter->calls, 2);
  EXPECT_FALSE(DialogOpen());
}

TEST_F(MenusTest, AFollowUpQuestionAskedWhileAnsweringKeepsTheDialogOpen) {
  ConfirmationScreen& dialog = BuildDialog();
  // The action sets up a new question on the same dialog while Accept is still on the stack, so
  // Accept must not close the dialog, or drop the new actions, once the action returns.
  dialog.SetupConfirmation("Buy?", "A pebble for 999 gems", "", [&] {
    dialog.SetupConfirmation("Sorry", "Not enough gems", "", [this] { journal.push_back("understood"); }, nullptr);
  }, nullptr);
  dialog.Accept();
  EXPECT_TRUE(DialogOpen()) << "the follow-up is for the player to read";
  EXPECT_EQ(Get<Engine::Text>("/Canvas/Dialog/Message").text, "Not enough gems");
  // This answers the follow-up. Had the first question's action survived, it would ask "Sorry"
  // again, leaving the journal empty and the dialog open.
  dialog.Accept();
  EXPECT_EQ(journal, std::vector<std::string>{"understood"});
  EXPECT_FALSE(DialogOpen());
}

TEST_F(MenusTest, APopupOpensAndClosesItsWindow) {
  BuildUi(R"({"name": "Menu", "components": [{"type": "PopupManager", "popupWindow": "/Menu/Card"}],
              "children": [{"name": "Card", "active": false}]})");
  auto& popup = Get<PopupManager>("/Menu");
  popup.ShowPopup();
  EXPECT_TRUE(Object("/Menu/Card").activeSelf());
  popup.ClosePopup();
  EXPECT_FALSE(Object("/Menu/Card").activeSelf());

  Engine::LogCapture log;
  // With no window set, ShowPopup has to log a warning naming its own object's path and return,
  // without touching the null reference.
  popup.popupWindow = nullptr;
  popup.ShowPopup();
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "/Menu has no pop-up window to show"));
}

TEST_F(MenusTest, TheLevelCounterStaysBetweenOneAndItsLimit) {
  // A maxLevel of 0 means no limit. A row gives the scene's starting values, the presses in order
  // and the caption expected at the end; {3, 3} with - + - goes 3, 2, 3, 2.
  struct Case {
    int start, maxLevel;
    std::vector<const char*> presses;  // "+" or "-"
    const char* caption;
  } cases[] = {
      {1, 0, {}, "Level 1"},
      {1, 0, {"-", "-"}, "Level 1"},                  // never below 1
      {1, 3, {"+", "+", "+", "+"}, "Level 3"},        // stops at the limit, no wrap round
      {3, 3, {"-", "+", "-"}, "Level 2"},
      {5, 3, {}, "Level 3"},                          // a start past the limit opens at it
      {2147483647, 0, {"+"}, "Level 2147483647"},     // no limit: the largest number it holds
  };
  for (const Case& c : cases) {
    // The rows build objects at the same paths, so the previous row's scene has to go first, or
    // the lookups could find the old counter.
    ClearWorld();
    BuildUi(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Levels", "components": [{"type": "Text"},
          {"type": "LevelSelectTouch", "text": "/Canvas/Levels", "level": )" + std::to_string(c.start) +
            R"(, "maxLevel": )" + std::to_string(c.maxLevel) + "}]}]}");
    // A frame runs before the presses, so the rows without presses check the caption the counter
    // shows by itself.
    Step();
    auto& counter = Get<LevelSelectTouch>("/Canvas/Levels");
    // The press is turned into a std::string because comparing two const char* values would
    // compare addresses, not text.
    for (const char* p : c.presses) std::string(p) == "+" ? counter.IncrementLevel() : counter.DecrementLevel();
    EXPECT_EQ(Get<Engine::Text>("/Canvas/Levels").text, c.caption) << c.start << " up to " << c.maxLevel;
  }

  // A start below 1 in a scene file is brought up to 1, with a warning naming the field.
  Engine::LogCapture log;
  ClearWorld();
  // The builder is used directly so that the scene has a file name, which the expected warning
  // quotes in front of the field's path.
  Engine::ObjectBuilder builder(world, &content, "scenes/Levels.json");
  builder.Build(Json::parse(R"({"name": "Levels", "components": [{"type": "LevelSelectTouch", "level": 0}]})"));
  builder.Finish();
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "scenes/Levels.json: field \"Levels/LevelSelectTouch.level\""));
  EXPECT_EQ(Get<LevelSelectTouch>("/Levels").level, 1);
}

}  // namespace
