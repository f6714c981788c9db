/*
 * Builds a quest screen from scene JSON and reads back what its cards, marks and menu badge show.
 * The fixture loads the quests, their list and a card template as assets, then builds the canvas
 * that names them and runs one frame. Tests change the quests or the list and look at the displays
 * afterwards, which shows whether a display follows at once, after a frame, after a rebuild or
 * when its menu reopens. The list and the cards share the same quest objects, so what a test does
 * to a quest carries on into its later lines.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "quests/QuestDisplays.h"
#include "quests/QuestKinds.h"
#include "quests/QuestList.h"
#include "services/Wallet.h"
#include "support/TestWorld.h"

namespace {

using Engine::Json;
using Vesprin::Quests::Quest;
using Vesprin::Quests::QuestDisplay;
using Vesprin::Quests::QuestList;
using Vesprin::Quests::QuestListDisplay;

/// Three catch quests (10 catches, 5 gems each) in a list, a screen with the list's cards
/// (a card: its label, a bar, the reward, the three marks) and the menu's badge.
class QuestDisplayTest : public TestSupport::TestWorld {
 protected:
  QuestDisplayTest() {
    // Assets come before the scene, because the canvas below refers to List and Card by name.
    content.LoadAssets({
        {"Gems.json", Json::parse(R"({"type": "CurrencyPurchaseObject", "name": "Gems", "payoutSubtype": "gems", "count": 0})")},
        {"A.json", Json::parse(R"({"type": "CatchBugsQuest", "name": "A", "requiredAmount": 10, "reward": "Gems", "rewardQuantity": 5, "description": "Catch <requiredAmount>"})")},
        {"B.json", Json::parse(R"({"type": "CatchBugsQuest", "name": "B", "requiredAmount": 10, "reward": "Gems", "rewardQuantity": 5})")},
        {"C.json", Json::parse(R"({"type": "CatchBugsQuest", "name": "C", "requiredAmount": 10, "reward": "Gems", "rewardQuantity": 5})")},
        {"List.json", Json::parse(R"({"type": "QuestList", "name": "List", "quests": ["A", "B", "C"]})")},
        {"Card.json", Json::parse(R"({"type": "Template", "name": "Card", "components": [
            {"type": "RectTransform"},
            {"type": "QuestDisplay", "descriptionText": "Label", "concatenatedProgressText": "Count", "progressSlider": "Bar",
             "completedMarker": "Done", "claimedMarker": "Claimed", "claimableMarker": "Claim",
             "onClaimEvent": [{"target": "/Paid", "call": "GameObject.SetActive", "arg": true}]}],
           "children": [
            {"name": "Label", "components": [{"type": "Text"}]},
            {"name": "Count", "components": [{"type": "Text"}]},
            {"name": "Bar", "components": [{"type": "Slider", "interactable": false}]},
            {"name": "Reward", "active": false, "components": [{"type": "Text"}, {"type": "QuestRewardDisplay", "rewardCountDisplay": "Reward"}]},
            {"name": "Done", "active": false}, {"name": "Claimed", "active": false}, {"name": "Claim", "active": false}]})")},
    });
    // The card's claim hook switches this object on, so its active flag tells whether the hook has
    // run.
    Build(Json::parse(R"({"name": "Paid", "active": false})"));
    Build(Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Quests", "components": [{"type": "RectTransform"},
          {"type": "QuestListDisplay", "questList": "List", "cardTemplate": "Card", "displayClaimedQuests": false}]},
        {"name": "Menu", "components": [{"type": "RectTransform"}, {"type": "QuestIndicator", "currentQuests": "List", "indicator": "/Canvas/Menu/Badge"}],
         "children": [{"name": "Badge", "active": false}]}]})"));
    // Gives the new components a frame, since the tests expect the three cards from their first
    // line on.
    Step();
    list = content.Find<QuestList>("List");
    screen = world.Find("/Canvas/Quests")->GetComponent<QuestListDisplay>();
  }
  std::shared_ptr<Quest> Q(const char* name) { return content.Find<Quest>(name); }
  // Counts the cards shown, not the list's quests: once B is left out, Card(1) shows C. The
  // instance is looked up on each call, and an index past the end throws.
  QuestDisplay& Card(int k) { return *screen->instancedDisplays.at(static_cast<std::size_t>(k)).Get()->GetComponent<QuestDisplay>(); }
  // Reads the child's own flag, whatever its parents' state. The child must exist.
  bool On(QuestDisplay& card, const char* child) { return card.transform().Find(child)->gameObject().activeSelf(); }
  std::string Text(QuestDisplay& card, const char* child) {
    return card.transform().Find(child)->gameObject().GetComponent<Engine::Text>()->text;
  }

  std::shared_ptr<QuestList> list;
  QuestListDisplay* screen = nullptr;
};

TEST_F(QuestDisplayTest, CardsFollowTheListClaimedOnesLeftOut) {
  ASSERT_EQ(screen->instancedDisplays.size(), 3u);
  Q("B")->Complete();
  Q("B")->Claim();
  // The rebuild is asked for here; the test does not count on the claim alone removing B's card.
  screen->CreateDisplays();
  ASSERT_EQ(screen->instancedDisplays.size(), 2u);
  EXPECT_EQ(Card(0).shownQuest(), Q("A"));
  EXPECT_EQ(Card(1).shownQuest(), Q("C"));
  // The inactive reward label is handed its quest too.
  EXPECT_EQ(Text(Card(1), "Reward"), "5");

  const auto first = screen->instancedDisplays[0].Get();
  // Index 2 is C in the list, where the claimed B still holds index 1, although C's card is the
  // second one shown.
  list->RemoveAt(2);
  Step();
  ASSERT_EQ(screen->instancedDisplays.size(), 1u) << "the last card went";
  // The same object as before the removal: A's card was kept, not made anew.
  EXPECT_EQ(screen->instancedDisplays[0].Get(), first);
  list->Add(Q("C"));
  // An added quest has its card at once, while the removal above is checked after a frame.
  ASSERT_EQ(screen->instancedDisplays.size(), 2u);
  EXPECT_EQ(Card(1).shownQuest(), Q("C"));
}

TEST_F(QuestDisplayTest, ACardShowsProgressMarksAndPaysItsClaim) {
  QuestDisplay& card = Card(0);
  Q("A")->ProgressQuest(3);
  EXPECT_EQ(Text(card, "Count"), "3/10");
  EXPECT_EQ(Text(card, "Label"), "Catch 10");
  EXPECT_FLOAT_EQ(card.transform().Find("Bar")->gameObject().GetComponent<Engine::Slider>()->value(), 0.3f);
  // At 3 of 10 the claim is refused, so the hook must stay silent as well.
  card.ClaimQuest();
  EXPECT_FALSE(world.Find("/Paid")->activeSelf()) << "an incomplete quest pays nothing and calls nothing";
  EXPECT_FALSE(On(card, "Done"));

  // 3 + 7 reaches the goal of 10, which makes the quest complete and claimable.
  Q("A")->ProgressQuest(7);
  EXPECT_TRUE(On(card, "Done"));
  EXPECT_TRUE(On(card, "Claim"));
  card.ClaimQuest();
  EXPECT_TRUE(On(card, "Claimed"));
  EXPECT_FALSE(On(card, "Claim"));
  EXPECT_EQ(content.Find<CurrencyPurchaseObject>("Gems")->Count(), 5);
  EXPECT_TRUE(world.Find("/Paid")->activeSelf());

  // Moved to another quest, the card no longer follows the first.
  card.SetQuest(Q("C"));
  Q("A")->Reset();
  EXPECT_EQ(Text(card, "Count"), "0/10");
  // After the reset A and C both read 0/10, so this step is the one that tells them apart: a card
  // still following A would show 4/10.
  Q("A")->ProgressQuest(4);
  EXPECT_EQ(Text(card, "Count"), "0/10");
}

TEST_F(QuestDisplayTest, TheBadgeShowsAWaitingClaimWhenItsScreenOpensAgain) {
  Engine::GameObject& menu = *world.Find("/Canvas/Menu");
  Engine::GameObject& badge = *world.Find("/Canvas/Menu/Badge");
  Q("C")->Complete();
  EXPECT_FALSE(badge.activeSelf()) << "not while the menu stays open";
  // Closing and reopening the menu makes the badge look at the quests again.
  menu.SetActive(false);
  menu.SetActive(true);
  EXPECT_TRUE(badge.activeSelf());
  // With C claimed and A and B at zero, no claim is left waiting when the removal below updates
  // the badge.
  Q("C")->Claim();
  list->RemoveAt(2);  // quests leaving or joining the list (a load, a draw) update it at once
  EXPECT_FALSE(badge.activeSelf());
}

}  // namespace
