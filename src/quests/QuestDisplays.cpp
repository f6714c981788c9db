/*
 * Shows quests on screen and passes claims on. QuestListDisplay matches its cards to the quests it
 * should show, then hands each card's quest to the displays found on that card through SetQuest.
 * QuestDisplay and QuestRewardDisplay subscribe to their quest's change event only while enabled,
 * and redraw from the quest's current state, keeping no copy of it. QuestIndicator works apart
 * from the cards and only asks its list for a count. Widgets are reached through handles that may
 * be empty, and an empty one is skipped.
 */
#include "quests/QuestDisplays.h"

#include "gameflow/PowerupManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Vesprin::Quests {
namespace {

void SetText(const Engine::Handle<Engine::Text>& label, const std::string& text) {
  if (Engine::Text* t = label.Get()) t->text = text;
}

void SetActive(const Engine::Handle<Engine::GameObject>& object, bool on) {
  // Compares the object's own switch first, so a redraw that changes nothing does not call
  // SetActive again.
  if (Engine::GameObject* o = object.Get(); o && o->activeSelf() != on) o->SetActive(on);
}

/// Every quest display on the object and below it, switched on or off.
void CollectDisplays(Engine::GameObject& object, std::vector<IQuestDataDisplay*>& out) {
  // IQuestDataDisplay is not a Component, so only a dynamic_cast can tell which components also
  // implement it. One object may contribute several displays.
  for (const auto& c : object.components())
    if (auto* d = dynamic_cast<IQuestDataDisplay*>(c.get())) out.push_back(d);
  for (int i = 0; i < object.transform().childCount(); ++i)
    if (Engine::Transform* child = object.transform().GetChild(i)) CollectDisplays(child->gameObject(), out);
}

}  // namespace

// ---- QuestDisplay ------------------------------------------------------------------------

void QuestDisplay::Describe(Engine::Fields& fields) {
  fields("quest", quest)("descriptionText", descriptionText)("progressText", progressText)(
      "progressTotalText", progressTotalText)("concatenatedProgressText", concatenatedProgressText)("icon", icon)(
      "progressSlider", progressSlider)("rewardCountText", rewardCountText)("completedMarker", completedMarker)(
      "claimedMarker", claimedMarker)("claimableMarker", claimableMarker)("onClaimEvent", onClaimEvent);
  // ClaimQuest is overloaded, so a plain member pointer would be ambiguous; the lambdas choose one
  // overload each, without and with a multiplier.
  fields.Operation("ClaimQuest", [this] { ClaimQuest(); });
  fields.Operation("ClaimQuest", [this](float multiplier) { ClaimQuest(multiplier); });
  fields.Operation("UpdateDisplay", &QuestDisplay::UpdateDisplay);
}

void QuestDisplay::OnEnable() {
  Follow();
  // UpdateDisplay returns early without a quest, so the bar's range is set here as well for a card
  // that has none yet.
  if (Engine::Slider* slider = progressSlider.Get()) {
    slider->minValue = 0.0f;
    slider->maxValue = 1.0f;
  }
  UpdateDisplay();
}

void QuestDisplay::Follow() {
  follow_.Reset();
  if (quest) follow_ = quest->OnChangeEvent.Subscribe([this] { UpdateDisplay(); });
}

void QuestDisplay::SetQuest(std::shared_ptr<Quest> next) {
  quest = std::move(next);
  // A disabled card takes the quest without subscribing; OnEnable subscribes later. The redraw
  // below happens either way, so the card's contents are already right when it is switched on.
  if (isActiveAndEnabled()) Follow();
  else follow_.Reset();
  UpdateDisplay();
}

void QuestDisplay::UpdateDisplay() {
  // Without a quest the widgets keep what they last showed; they are not blanked.
  if (!quest) return;
  SetText(descriptionText, quest->GetDescription());
  SetText(progressText, quest->GetProgress());
  SetText(progressTotalText, quest->GetProgressTotal());
  SetText(concatenatedProgressText, quest->GetProgress() + "/" + quest->GetProgressTotal());
  // A quest without an icon name leaves the sprite the card already has.
  if (Engine::Image* image = icon.Get(); image && !quest->icon.empty()) image->sprite = quest->icon;
  if (Engine::Slider* slider = progressSlider.Get()) {
    slider->minValue = 0.0f;
    slider->maxValue = 1.0f;
    // A goal of 0 has no fraction; its bar shows full once complete.
    const float fraction = quest->requiredAmount > 0 ? quest->GetProgressPercent() : (quest->Completed() ? 1.0f : 0.0f);
    // For 3 of 10 the bar stands at 0.3. Setting it without notifying keeps a redraw from reaching
    // the slider's listeners as if the player had moved it.
    slider->SetValueWithoutNotify(fraction);
  }
  SetText(rewardCountText, std::to_string(quest->rewardQuantity));
  SetActive(completedMarker, quest->Completed());
  SetActive(claimedMarker, quest->Claimed());
  SetActive(claimableMarker, quest->Completed() && !quest->Claimed());
}

void QuestDisplay::ClaimQuest() { ClaimQuest(1.0f); }

void QuestDisplay::ClaimQuest(float multiplier) {
  // The qualifier is needed: inside this class a plain ClaimQuest would find the member functions
  // and not the namespace's function. A refused claim ends here, with no label refreshed and no
  // hook called.
  if (!quest || !Quests::ClaimQuest(*quest, multiplier)) return;
  if (PowerupManager* powerups = PowerupManager::Instance()) powerups->UpdateConsumablesText();
  onClaimEvent.Invoke();
}

// ---- QuestRewardDisplay ------------------------------------------------------------------

void QuestRewardDisplay::Describe(Engine::Fields& fields) {
  fields("quest", quest)("rewardCountDisplay", rewardCountDisplay);
}

void QuestRewardDisplay::OnEnable() {
  if (quest) follow_ = quest->OnChangeEvent.Subscribe([this] { UpdateDisplay(); });
}

void QuestRewardDisplay::SetQuest(std::shared_ptr<Quest> next) {
  // Ends the old quest's callback first, so the label never follows two quests, and none at all
  // when the new one is null.
  follow_.Reset();
  quest = std::move(next);
  if (quest && isActiveAndEnabled()) follow_ = quest->OnChangeEvent.Subscribe([this] { UpdateDisplay(); });
  UpdateDisplay();
}

void QuestRewardDisplay::UpdateDisplay() {
  if (quest) SetText(rewardCountDisplay, std::to_string(quest->rewardQuantity));
}

// ---- QuestListDisplay --------------------------------------------------------------------

void QuestListDisplay::Describe(Engine::Fields& fields) {
  fields("questList", questList)("cardTemplate", cardTemplate)("displayClaimedQuests", displayClaimedQuests)(
      "cardSpacing", cardSpacing);
  fields.State("cards", static_cast<int>(instancedDisplays.size()));
  fields.Operation("CreateDisplays", &QuestListDisplay::CreateDisplays);
}

void QuestListDisplay::OnEnable() {
  // List changes go unheard while this object is disabled, so the cards are brought up to date on
  // every enable before listening again.
  CreateDisplays();
  if (questList) ListenWhileEnabled(questList->OnChange, &QuestListDisplay::QuestList_OnChange);
}

void QuestListDisplay::CreateDisplays() {
  // Cards destroyed elsewhere leave dead handles; dropping them first makes the size below a count
  // of living cards.
  std::erase_if(instancedDisplays, [](const auto& card) { return !card.Get(); });
  std::vector<std::shared_ptr<Quest>> shown;
  if (questList)
    for (const auto& quest : *questList)
      if (quest && (displayClaimedQuests || !quest->Claimed())) shown.push_back(quest);
  Engine::World& world = gameObject().world();
  while (instancedDisplays.size() < shown.size()) {
    Engine::GameObject* card = world.Instantiate(cardTemplate, &transform());
    // Stopping early leaves fewer cards than quests. The last loop runs over the cards, so
    // shown[k] stays in range, and the next call tries again for the rest.
    if (!card) break;  // said by the world: no such template
    card->SetName("Card " + std::to_string(instancedDisplays.size()));
    instancedDisplays.push_back(card->handle());
  }
  // Surplus cards go from the end and the others are reused: with 5 cards and 3 quests, cards 3
  // and 4 are destroyed, and 0 to 2 are given their quests anew below.
  while (instancedDisplays.size() > shown.size()) {
    Engine::Destroy(instancedDisplays.back().Get());
    instancedDisplays.pop_back();
  }
  for (std::size_t k = 0; k < instancedDisplays.size(); ++k) {
    Engine::GameObject* card = instancedDisplays[k].Get();
    if (!card) continue;
    if (auto* rect = card->GetComponent<Engine::RectTransform>()) {
      rect->anchorMin = {0.5f, 1.0f};
      rect->anchorMax = {0.5f, 1.0f};
      rect->pivot = {0.5f, 1.0f};
      // Anchors and pivot all sit at the top centre, so the offset is measured from top edge to
      // top edge: at a spacing of 300, card 2 lies at y = -600.
      rect->anchoredPosition = {0.0f, -cardSpacing * static_cast<float>(k)};
    }
    std::vector<IQuestDataDisplay*> displays;
    CollectDisplays(*card, displays);
    // The displays were gathered before any is given its quest, so nothing SetQuest switches on or
    // off can disturb the walk over the card.
    for (IQuestDataDisplay* display : displays) display->SetQuest(shown[k]);
  }
}

// ---- QuestIndicator ----------------------------------------------------------------------

void QuestIndicator::Describe(Engine::Fields& fields) { fields("currentQuests", currentQuests)("indicator", indicator); }

void QuestIndicator::OnEnable() {
  // Serves both the first look and the list's change event. Without a list the badge is switched
  // off, whatever state the scene gave it.
  const auto refresh = [this] {
    SetActive(indicator, currentQuests && currentQuests->GetUnclaimedCompletedQuestCount() > 0);
  };
  refresh();
  // Quests restored or drawn while the menu shows (the daily draw may wait for the time
  // server) light the badge too; a quest completing meanwhile shows next time it opens.
  if (currentQuests) ListenWhileEnabled(currentQuests->OnChange, refresh);
}

}  // namespace Vesprin::Quests
