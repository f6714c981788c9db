/*
 * Builds a horizontal strip of advert buttons from a template and moves it a step each frame.
 * Awake finds the scroll view and its content, then Start runs Setup, which places the items side
 * by side and adds a copy of the first. Move shifts the content left and brings it back by one
 * full span when that has passed. In stopAtEach mode, Move and the WaitToChangeAdvert routine hand
 * control to each other through the waiting flag.
 */
#include "services/AutoScrollAdButtons.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"
#include "platform/services/Links.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

// ---- AdButton ------------------------------------------------------------------------------

void AdButton::Describe(Engine::Fields& fields) {
  fields("image", image)("URL", URL);
  fields.Operation("GotoURL", &AdButton::GotoURL);
}

void AdButton::SetSprite(const std::string& picture) {
  if (Engine::Image* i = image.Get()) i->sprite = picture;
}

void AdButton::GotoURL() { Engine::Links::Open(URL); }

// ---- the strip -----------------------------------------------------------------------------

void AutoScrollAdButtons::Describe(Engine::Fields& fields) {
  fields("scrollSpeed", scrollSpeed)("loopOrBounce", loopOrBounce)("scroll", scroll)("ads", ads)(
      "itemTemplate", itemTemplate)("holdOnAdvertTime", holdOnAdvertTime, Engine::Range<float>{0.0f, 3600.0f});
  fields.State("items", ItemCount());
  fields.State("waiting", waiting);
  fields.State("contentX", contentRectTransform ? contentRectTransform->anchoredPosition.x : 0.0f);
}

void AutoScrollAdButtons::Awake() {
  // Without a ScrollRect on this object no content is found, and Setup and Move return early.
  if (auto* view = gameObject().GetComponent<Engine::ScrollRect>()) {
    scrollRect = view->handleAs<Engine::ScrollRect>();
    contentRectTransform = view->content;
  }
}

void AutoScrollAdButtons::Start() { Setup(); }

int AutoScrollAdButtons::ItemCount() const {
  const Engine::RectTransform* content = contentRectTransform.Get();
  return content ? content->transform().childCount() : 0;
}

float AutoScrollAdButtons::ItemWidth() const {
  const Engine::GameObject* item = itemTemplate.Get();
  const Engine::RectTransform* rect = item ? item->GetComponent<Engine::RectTransform>() : nullptr;
  // Zero makes the span in Move zero as well, which leaves the strip standing still.
  return rect ? rect->sizeDelta.x : 0.0f;
}

void AutoScrollAdButtons::Setup() {
  Engine::RectTransform* content = contentRectTransform.Get();
  Engine::GameObject* item = itemTemplate.Get();
  if (ads.empty() || !content || !item) return;
  const Engine::RectTransform* itemRect = item->GetComponent<Engine::RectTransform>();
  const Engine::Vector2 itemSize = itemRect ? itemRect->sizeDelta : Engine::Vector2{100.0f, 100.0f};
  if (auto* own = gameObject().GetComponent<Engine::RectTransform>()) own->sizeDelta = itemSize + Engine::Vector2{200.0f, 200.0f};
  for (const AdImage& ad : ads) CreateButton(ad);
  // The first item again at the end: the wrap back to the start cannot be seen.
  if (content->transform().childCount() > 0) {
    Engine::GameObject& first = content->transform().GetChild(0)->gameObject();
    if (Engine::GameObject* copy = gameObject().world().Instantiate(first, &content->transform()))
      if (auto* rect = copy->GetComponent<Engine::RectTransform>())
        rect->anchoredPosition = {itemSize.x * static_cast<float>(ads.size()), 0.0f};
  }
  // With the anchors and pivot at the left edge, an x of 0 shows the first item and negative
  // values scroll towards the later ones, as Move expects.
  content->anchorMin = content->anchorMax = content->pivot = {0.0f, 0.5f};
  // One width more than the adverts need, for the repeated item. Three adverts 100 wide give 400,
  // and Move wraps at 300, where the copy stands in the first item's place.
  content->sizeDelta = {itemSize.x * static_cast<float>(ads.size() + 1), itemSize.y};
  content->anchoredPosition = {0.0f, 0.0f};
  if (Engine::ScrollRect* view = scrollRect.Get())
    if (Engine::RectTransform* viewport = view->viewport.Get()) viewport->sizeDelta = itemSize;
  item->SetActive(false);
  if (scroll == scrollType::stopAtEach) {
    advertWidth = itemSize.x;
    // The strip begins by holding on the first item. Without this, Move would run before the
    // routine has set nextAdPosition and stop against its starting value.
    waiting = true;
    StartRoutine(WaitToChangeAdvert());
  }
}

void AutoScrollAdButtons::CreateButton(const AdImage& adImage) {
  Engine::RectTransform* content = contentRectTransform.Get();
  Engine::GameObject* item = itemTemplate.Get();
  if (!content || !item) return;
  Engine::GameObject* copy = gameObject().world().Instantiate(*item, &content->transform());
  if (!copy) return;
  // Turned on explicitly, so that copies show even when the template itself is inactive.
  copy->SetActive(true);
  // Taken only once the copy exists, so a failed copy leaves no gap in the row.
  const std::size_t index = made_++;
  if (auto* rect = copy->GetComponent<Engine::RectTransform>()) {
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 0.5f};
    rect->anchoredPosition = {ItemWidth() * static_cast<float>(index), 0.0f};
  }
  // With two pictures, the third item (index 2) takes picture 0; with three it takes picture 2. An
  // empty list leaves the template's picture.
  if (auto* button = copy->GetComponent<AdButton>()) {
    // Items take their pictures in turn: the same run always shows the same strip.
    if (!adImage.image.empty()) button->SetSprite(adImage.image[index % adImage.image.size()]);
    button->URL = adImage.androidURL;
  }
}

void AutoScrollAdButtons::Update() { Move(); }

void AutoScrollAdButtons::Move() {
  Engine::RectTransform* content = contentRectTransform.Get();
  if (!content || ads.empty()) return;
  // The position must stay put during a hold, because the routine measures the next stop from it.
  if (scroll == scrollType::stopAtEach && waiting) return;
  const float span = ItemWidth() * static_cast<float>(ads.size());  // normalised position 1
  if (span <= 0.0f) return;
  content->anchoredPosition.x -= scrollSpeed;
  bool wrapped = false;
  if (-content->anchoredPosition.x >= span) {
    // Adding the span keeps the overshoot: with a span of 300, -300.2 becomes -0.2, so steady
    // movement does not jump.
    content->anchoredPosition.x += span;
    wrapped = true;
  }
  if (scroll == scrollType::stopAtEach && (wrapped || content->anchoredPosition.x <= nextAdPosition.x)) {
    // A hold after the wrap starts exactly on the first item, so the overshoot of earlier stops is
    // not carried into the next round.
    if (wrapped) content->anchoredPosition.x = 0.0f;
    waiting = true;
    StartRoutine(WaitToChangeAdvert());
  }
}

Engine::Routine AutoScrollAdButtons::WaitToChangeAdvert() {
  auto hold = Engine::WaitSeconds(holdOnAdvertTime);
  co_await hold;
  // Fetched again after the wait, as the content may have gone meanwhile. The next stop is one
  // item further left: from -100.2 with items 100 wide it is -200.2.
  if (Engine::RectTransform* content = contentRectTransform.Get())
    nextAdPosition = {content->anchoredPosition.x - advertWidth, content->anchoredPosition.y};
  // Movement resumes only with the new target in place; against the old one, Move would stop again
  // at once.
  waiting = false;
}

// ---- LinkToDownload ------------------------------------------------------------------------

void LinkToDownload::Describe(Engine::Fields& fields) {
  fields("playStoreAddress", playStoreAddress)("IOSStoreAddress", IOSStoreAddress);
  fields.Operation("LinkPressed", &LinkToDownload::LinkPressed);
}

void LinkToDownload::LinkPressed() { Engine::Links::Open(playStoreAddress); }
