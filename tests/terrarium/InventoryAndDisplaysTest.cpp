// The inventory drawer and its items, the shop's pages, and the collection displays: the
// unlock banner, the after-game rows and an item's progress bar.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "critters/CritterData.h"
#include "gameflow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "terrarium/CritterUnlockPopUp.h"
#include "terrarium/OpenInventory.h"
#include "terrarium/StoreTabManager.h"
#include "terrarium/TerraCritterUnlockSlider.h"
#include "terrarium/TerrariumDecorationMenu.h"
#include "terrarium/TerrariumFixture.h"

namespace {

using Engine::Input;
using Engine::Json;
using Engine::LogCapture;
using Engine::LogLevel;
using TerrariumTest::TerrariumFixture;

// Adds to the terrarium fixture an item template, a scrolling drawer built from it, and helpers
// that read the items as text and play a finger's drag. Tests that use the drawer set up what is
// owned before they build it, because the list is made from the counts at that moment.
class InventoryAndDisplaysTest : public TerrariumFixture {
 protected:
  InventoryAndDisplaysTest() {
    // The template must be in the content before a drawer names it in `menuItemTemplate`. Icon and
    // Count are no raycast targets, so a press on them reaches the item itself. Bar starts
    // inactive, which lets a test tell whether something switched it on.
    content.LoadAssets({{"Item.json", Json::parse(R"({"type": "Template", "name": "Item",
        "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
                       {"type": "TerraMenuItem", "icon": "Icon", "countText": "Count"}],
        "children": [{"name": "Icon", "components": [{"type": "Image", "raycastTarget": false}]},
                     {"name": "Count", "components": [{"type": "Text", "raycastTarget": false}]},
                     {"name": "Bar", "active": false, "components": [{"type": "Slider", "interactable": false},
                                                                     {"type": "TerraCritterUnlockSlider"}]}]})")}});
  }
  /// The drawer: a 300 x 500 list in the middle of the screen (its top at y = 1210 pixels),
  /// items of 200 x 200 from the top: more than it shows, so it scrolls.
  TerrariumDecorationMenu& BuildInventory() {
    // On the 1080 x 1920 screen the drawer's middle is at x = 540 + 200 = 740 and its top at y =
    // 960 + 250 = 1210, so the first item's middle is 100 lower, at 1110. The order of `menuData`
    // is the order of the items: Bug comes first whenever it is listed.
    Build(Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Drawer", "components": [{"type": "RectTransform", "anchoredPosition": [200, 0], "sizeDelta": [300, 500]},
                                          {"type": "OpenInventory"}],
         "children": [{"name": "Viewport", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "Image"}, {"type": "ScrollRect", "content": "/Canvas/Drawer/Viewport/Items", "horizontal": false}],
           "children": [{"name": "Items", "components": [
             {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
             {"type": "LayoutGroup", "fitContent": true},
             {"type": "TerrariumDecorationMenu", "menuData": ["Bug", "Fern", "Stone", "Moss"], "menuItemTemplate": "Item"}]}]}]}]})"));
    Step();
    return *world.Find("/Canvas/Drawer/Viewport/Items")->GetComponent<TerrariumDecorationMenu>();
  }
  // Gives each item as its name and count label, such as "Fern 2", in the menu's order. Handles
  // whose object is gone are skipped.
  std::vector<std::string> Items(const TerrariumDecorationMenu& menu) {
    std::vector<std::string> out;
    for (const auto& h : menu.menuItems)
      if (const Engine::GameObject* item = h.Get())
        out.push_back(item->name() + " " + item->transform().Find("Count")->gameObject().GetComponent<Engine::Text>()->text);
    return out;
  }
  // Press, movement and release each get a frame of their own. The whole of `by` arrives as one
  // movement, so its direction alone decides between scrolling and taking a unit out.
  void Drag(Engine::Vector2 from, Engine::Vector2 by) {
    Input::script().Down(0, from);
    Step();
    Input::script().Move(0, from + by);
    Step();
    Input::script().Up(0, from + by);
    Step();
  }
};

TEST_F(InventoryAndDisplaysTest, ItemsListWhatIsOwnedAndShowWhatIsFree) {
  TerrariumManager& manager = BuildTerrarium();
  TerrariumDecorationMenu& menu = BuildInventory();
  EXPECT_EQ(Items(menu), (std::vector<std::string>{"Fern 2", "Stone 1"})) << "nothing owned, nothing listed";
  Place("Fern", {0, 0});
  EXPECT_EQ(Items(menu), (std::vector<std::string>{"Fern 1", "Stone 1"})) << "a placed unit shows at once";
  // Destroying the decoration gives its unit back to the catalogue, and the label goes from 1 to 2
  // without the menu being made again.
  manager.DestroyDecoration(manager.decorations.front().Get());
  EXPECT_EQ(Items(menu), (std::vector<std::string>{"Fern 2", "Stone 1"}));
  Asset("Moss")->Add(1);
  Asset("Fern")->Add(1);
  EXPECT_EQ(Items(menu), (std::vector<std::string>{"Fern 2", "Stone 1"})) << "a purchase alone changes no item";
  // Making the menu again is what picks up both purchases: Fern's count goes from 2 to 3, and
  // Moss, which had no item at all, gets one.
  menu.CreateMenu();
  Step();
  EXPECT_EQ(Items(menu), (std::vector<std::string>{"Fern 3", "Stone 1", "Moss 1"}));
  // With this set, entries that own nothing are listed too, so Bug, first in `menuData`, moves to
  // the front with a count of 0.
  menu.displayUnowned = true;
  menu.CreateMenu();
  EXPECT_EQ(Items(menu).front(), "Bug 0");
}

// The first item's middle is at (740, 1110) pixels. A drag that starts with a movement of
// (3, 4) (x = 0.6) takes a unit out under the finger; one of (1, 4) (x = 0.24) scrolls.
TEST_F(InventoryAndDisplaysTest, ADragSidewaysTakesAUnitOutAndOneUpOrDownScrollsTheList) {
  // Bug needs a unit before the drawer is built, or Fern would be the first item, under the finger
  // at (740, 1110).
  Bug()->Add(1);
  Asset("Moss")->Add(1);  // four items, 800 high in a view of 500
  TerrariumManager& manager = BuildTerrarium();
  TerrariumDecorationMenu& menu = BuildInventory();
  auto* items = world.Find("/Canvas/Drawer/Viewport/Items")->GetComponent<Engine::RectTransform>();
  LogCapture quiet;
  // The movement is about 41.2 pixels long, so its sideways share is 10 / 41.2 = 0.24 and the list
  // scrolls by the 40 pixels of its upward part.
  Drag({740, 1110}, {10, 40});
  EXPECT_EQ(manager.Count(), 0);
  EXPECT_NEAR(items->anchoredPosition.y, 40.0f, 0.01f) << "the list followed the finger";

  // Undoes the scroll, so that the first item's middle is at (740, 1110) again for the next press.
  items->anchoredPosition = {0, 0};
  Step();
  // Played step by step instead of with Drag, because the unit has to be looked at while the
  // finger is still down. The movement of (30, 40) is 50 long, a sideways share of 30 / 50 = 0.6.
  Input::script().Down(0, {740, 1110});
  Step();
  Input::script().Move(0, {770, 1150});
  Step();
  ASSERT_EQ(manager.Count(), 1);
  TerrariumDecoration* fern = manager.decorations.front().Get();
  EXPECT_EQ(fern->data, Bug());
  Input::script().Move(0, {300, 700});
  Step();
  // The screen's middle, (540, 960), is the world's origin here and 96 pixels make one world unit,
  // so the finger at x = 300 puts the decoration at -240 / 96 = -2.5.
  EXPECT_NEAR(fern->transform().position().x, (300.0f - 540.0f) / 96.0f, 1e-3f) << "it follows the finger";
  EXPECT_NEAR(fern->transform().position().y, (700.0f - 960.0f) / 96.0f, 1e-3f);
  Input::script().Up(0, {300, 700});
  Step();
  // Bug's only unit is now placed. Its item stays in the list with 0, since an item depends on
  // what is owned and not on what is free.
  EXPECT_EQ(Items(menu).front(), "Bug 0");
  EXPECT_NEAR(items->anchoredPosition.y, 0.0f, 0.01f) << "no scrolling";

  // With no unit free the drag places nothing.
  Asset("Fern")->Use();
  Asset("Fern")->Use();
  // Items are 200 high, so y = 1110 - 200 = 910 is the middle of the second one, Fern, whose two
  // units were just used up. The drag is wholly sideways and would otherwise take one out; the
  // count of 1 is the Bug placed before.
  Drag({740, 910}, {40, 0});
  EXPECT_EQ(manager.Count(), 1);
}

TEST_F(InventoryAndDisplaysTest, TheDrawerComesBackOnTheSecondPressAndTheShopShowsOnePageAtATime) {
  BuildInventory();
  auto* drawer = world.Find("/Canvas/Drawer")->GetComponent<Engine::RectTransform>();
  auto* open = drawer->gameObject().GetComponent<OpenInventory>();
  open->InventoryTween();
  Step(40);
  EXPECT_NEAR(drawer->anchoredPosition.x, -200.0f, 0.01f);
  open->InventoryTween();
  Step(10);
  // These two presses come with no frame between them and while the drawer is still moving. The
  // end at exactly 200 shows that a press aims at one of two fixed places, not at an offset from
  // wherever the drawer happens to be.
  open->InventoryTween();  // pressed again half way: back out to where it was going
  open->InventoryTween();
  Step(40);
  EXPECT_NEAR(drawer->anchoredPosition.x, 200.0f, 0.01f);

  Build(Json::parse(R"({"name": "Shop", "children": [{"name": "P0"}, {"name": "P1"}, {"name": "P2"},
      {"name": "T0", "components": [{"type": "Button"}]}, {"name": "T1", "components": [{"type": "Button"}]},
      {"name": "T2", "components": [{"type": "Button"}]}],
      "components": [{"type": "StoreTabManager", "pages": ["/Shop/P0", "/Shop/P1", "/Shop/P2"],
                      "tabs": ["/Shop/T0", "/Shop/T1", "/Shop/T2"]}]})"));
  // Sums up the shop in six characters: 1 or 0 for each page shown or hidden, then + or - for each
  // tab that can or cannot be pressed. "100-++" is the first page open with its own tab disabled.
  auto shown = [&] {
    std::string out;
    for (const char* p : {"/Shop/P0", "/Shop/P1", "/Shop/P2"}) out += world.Find(p)->activeSelf() ? "1" : "0";
    for (const char* t : {"/Shop/T0", "/Shop/T1", "/Shop/T2"})
      out += world.Find(t)->GetComponent<Engine::Button>()->interactable ? "+" : "-";
    return out;
  };
  EXPECT_EQ(shown(), "100-++");
  // Pages are counted from 0, so 2 opens the last one, closes the first and makes the first tab
  // pressable again.
  world.Find("/Shop")->GetComponent<StoreTabManager>()->ChangeTab(2);
  EXPECT_EQ(shown(), "001++-");
}

TEST_F(InventoryAndDisplaysTest, TheBannerCaptionsTheSpeciesAndTheRowsAndBarsShowTheProgress) {
  struct Case {
    const char* start;
    const char* end;
    const char* caption;
  };
  // The caption is start, space, species, space, end. The spaces stay when both texts are empty,
  // hence " Ladybug " in the second case.
  for (const Case& c : {Case{"A", "joins your terrarium!", "A Ladybug joins your terrarium!"}, Case{"", "", " Ladybug "}}) {
    SCOPED_TRACE(c.caption);
    Engine::GameObject* banner = Build(Json{{"name", "Banner"},
        {"components", Json::array({{{"type", "CritterUnlockPopUp"}, {"critters", {"Bug"}}, {"icon", "Banner/Icon"},
                                     {"text", "Banner/Caption"}, {"textToAddAtStart", c.start}, {"textToAddAtEnd", c.end},
                                     {"poppedPosition", "Banner/In"}, {"unpoppedPosition", "Banner/Out"}}})},
        {"children", Json::array({{{"name", "Mover"}, {"components", Json::array({{{"type", "TweenToPos"}, {"duration", 0.2}}})}},
                                  {{"name", "Icon"}, {"components", Json::array({{{"type", "Image"}}})}},
                                  {{"name", "Caption"}, {"components", Json::array({{{"type", "Text"}}})}},
                                  {{"name", "In"}, {"position", {0, 5}}}, {{"name", "Out"}, {"position", {0, 12}}}})}});
    // The banner gets a frame to start before the unit is added, since the addition is what brings
    // it in.
    Step();
    LogCapture log;
    Bug()->Add(1);
    EXPECT_EQ(world.Find("/Banner/Caption")->GetComponent<Engine::Text>()->text, c.caption);
    EXPECT_EQ(world.Find("/Banner/Icon")->GetComponent<Engine::Image>()->sprite, "bug");
    EXPECT_TRUE(log.Has(LogLevel::Info, "Pop up"));
    // The tween lasts 0.2 s, which is 12 frames, so 20 frames see it arrive. The 150 after them,
    // 2.5 s, cover the wait and the way back.
    Step(20);
    EXPECT_NEAR(world.Find("/Banner/Mover")->transform().position().y, 5.0f, 1e-3f) << "in, and staying";
    Step(150);
    EXPECT_NEAR(world.Find("/Banner/Mover")->transform().position().y, 12.0f, 1e-3f) << "back out after its wait";
    // The next case builds its banner under the same paths, so this one has to be gone before
    // then.
    Engine::Destroy(banner);
    Step();
  }

  // After a game of ladybugs only: the ladybug row alone, 17 caught at 10 a unit.
  content.LoadAssets({{"Snail.json", Json::parse(R"({"type": "CritterData", "name": "Snail", "objectName": "Snail"})")},
                      {"SnailUnit.json", Json::parse(R"({"type": "TerrariumCritterData", "name": "SnailUnit", "critter": "Snail",
                                                         "amountPerUnlock": 5})")}});
  // At 10 a unit, 17 catches complete one unit and leave 7 towards the next, the 7 that both the
  // row and the progress bar show below.
  Statistics::SetCritterStatistic("LadyBug", 17);
  Build(Json::parse(R"({"name": "Game", "components": [{"type": "GameManager"}]})"));
  Step();
  auto* game = GameManager::Instance();
  ASSERT_NE(game, nullptr);
  const auto ladybug = content.Find<CritterData>("LadyBug");
  // Stands in for a played game, and is filled before the rows are built because they are chosen
  // from it. Ladybug is listed twice, yet the row's "7/10" comes from the statistics and not from
  // this list. Snail is absent, so its row is hidden.
  game->lastCrittersCaughtList = {ladybug, ladybug};
  Build(Json::parse(R"({"name": "Caught", "components": [{"type": "CritterDecoUpdate", "displayObjects": [
      {"critter": "Bug", "parentObj": "/Caught/Bug"}, {"critter": "SnailUnit", "parentObj": "/Caught/Snail"}]}],
      "children": [{"name": "Bug", "children": [{"name": "Icon", "components": [{"type": "Image"}]},
                                                  {"name": "Text", "components": [{"type": "Text"}]}]},
                   {"name": "Snail", "children": [{"name": "Icon", "components": [{"type": "Image"}]},
                                                    {"name": "Text", "components": [{"type": "Text"}]}]}]})"));
  Step();
  EXPECT_TRUE(world.Find("/Caught/Bug")->activeSelf());
  EXPECT_FALSE(world.Find("/Caught/Snail")->activeSelf());
  EXPECT_EQ(world.Find("/Caught/Bug/Text")->GetComponent<Engine::Text>()->text, "7/10");
  EXPECT_EQ(world.Find("/Caught/Bug/Icon")->GetComponent<Engine::Image>()->sprite, "bug");

  // An item's progress bar: a critter's shows 7 of 10, a decoration's stays as it was.
  TerrariumDecorationMenu& menu = BuildInventory();
  // Looks the bar up through its item's transform, which finds it even while it is inactive, as
  // the last check needs.
  auto bar = [&](int i) { return menu.menuItems[static_cast<std::size_t>(i)].Get()->transform().Find("Bar"); };
  ASSERT_EQ(menu.menuItems.size(), 3u);  // Bug (owned now), Fern, Stone
  EXPECT_TRUE(bar(0)->gameObject().activeSelf());
  // The slider works in catches, not in a fraction: its value is 7 and its maximum 10.
  EXPECT_FLOAT_EQ(bar(0)->gameObject().GetComponent<Engine::Slider>()->value(), 7.0f);
  EXPECT_FLOAT_EQ(bar(0)->gameObject().GetComponent<Engine::Slider>()->maxValue, 10.0f);
  EXPECT_FALSE(bar(1)->gameObject().activeSelf());
}

}  // namespace
