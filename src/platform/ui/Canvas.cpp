/*
 * Draws a hierarchy of graphics and answers which of them lie under a screen point. Both walks
 * visit an object's own graphics first and then its children in order, so the last drawn is the
 * first hit; a change to one walk needs the same change in the other. Enabled canvases sit in a
 * per-world list in UiState, which OnEnable and OnDisable maintain and RootCanvasesFrontFirst
 * filters and sorts. A canvas below another is covered by the outermost one's walk.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiState.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {
namespace {

std::vector<Canvas*>& LiveCanvases(World& world) { return world.Service<UiState>().liveCanvases; }

// Shrinks or grows drawn commands about a screen point: a pressed control's look, applied to
// the drawing only, so the control's touch area stays where the finger is.
void ScaleAbout(DrawList::Command& command, Vector2 c, float k) {
  // The point c stays put and distances from it are multiplied by k: with c at (100, 100) and k
  // 0.9, (200, 100) moves to (190, 100).
  auto point = [&](Vector2 p) { return c + (p - c) * k; };
  auto rect = [&](Rect r) {
    const Vector2 lo = point(r.min());
    return Rect{lo.x, lo.y, r.width * k, r.height * k};
  };
  std::visit(
      [&](auto& cmd) {
        using T = std::decay_t<decltype(cmd)>;
        if constexpr (std::is_same_v<T, DrawList::Sprite>) {
          cmd.center = point(cmd.center);
          cmd.size = cmd.size * k;
        } else if constexpr (std::is_same_v<T, DrawList::Mesh>) {
          for (auto& v : cmd.vertices) v.position = point(v.position);
        } else if constexpr (std::is_same_v<T, DrawList::Text>) {
          cmd.box = rect(cmd.box);
          cmd.pixelSize *= k;
        } else if constexpr (std::is_same_v<T, DrawList::PushClip>) {
          cmd.rect = rect(cmd.rect);
        }
      },
      command);
}

}  // namespace

Canvas::Canvas() = default;

Canvas::~Canvas() = default;

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root != this) return root->scaleFactor();
  const Vector2 fallback{static_cast<float>(Screen::kDefaultWidth), static_cast<float>(Screen::kDefaultHeight)};
  // Checked here as well as in Awake, since the field is public and can be set later; a zero would
  // end up as a divisor below.
  const Vector2 ref = referenceResolution.x > 0.0f && referenceResolution.y > 0.0f ? referenceResolution : fallback;
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float byWidth = std::log2(static_cast<float>(Screen::width()) / ref.x);
  const float byHeight = std::log2(static_cast<float>(Screen::height()) / ref.y);
  // With a reference of 1080 x 1920, a 2160 x 1920 screen gives byWidth 1 and byHeight 0; a match
  // of 0.5 then yields 2 to the power 0.5, about 1.41.
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

Rect Canvas::rect() const {
  const float s = scaleFactor();
  return {0.0f, 0.0f, static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

const Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  // The walk goes on past the first canvas it finds, so the outermost wins. It does not ask
  // whether that canvas is enabled: one below a disabled canvas is still not a root.
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    if (const auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  }
  return root;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

void Canvas::DrawOverlay(DrawList& list) {
  // The root's walk already reaches a nested canvas's object, so drawing it here too would double
  // its graphics.
  if (!isRootCanvas()) return;
  DrawObject(gameObject(), list, scaleFactor());
}

void Canvas::DrawObject(GameObject& object, DrawList& list, float scale) const {
  if (!object.activeInHierarchy()) return;
  const Selectable* control = object.GetComponent<Selectable>();
  const float press = control && control->isActiveAndEnabled() ? control->drawScale() : 1.0f;
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (press == 1.0f || !rt) {
    DrawContents(object, list, scale);
    return;
  }
  // The subtree is collected in a list of its own so that its graphics, texts and clips shrink or
  // grow together about the rect's local origin. Scales of pressed controls inside one another
  // multiply, since the inner one's commands arrive already scaled.
  DrawList inner;
  DrawContents(object, inner, scale);
  const Vector2 about = rt->LocalToScreenPoint({});
  for (DrawList::Command command : inner.commands()) {
    ScaleAbout(command, about, press);
    list.Add(std::move(command));
  }
}

void Canvas::DrawContents(GameObject& object, DrawList& list, float scale) const {
  for (const auto& c : object.components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) g->Draw(list, scale);
  }
  const auto* mask = object.GetComponent<RectMask2D>();
  const bool clips = mask && mask->isActiveAndEnabled();
  if (clips) list.Add(DrawList::PushClip{mask->screenRect()});
  const Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) DrawObject(t.GetChild(i)->gameObject(), list, scale);
  // Needs the same condition as the PushClip above, or the clips would no longer pair up and later
  // siblings would draw under the wrong one.
  if (clips) list.Add(DrawList::PopClip{});
}

void Canvas::Raycast(Vector2 screenPixels, std::vector<Graphic*>& topFirst) const {
  if (!isRootCanvas()) return;
  std::vector<Graphic*> drawOrder;
  RaycastObject(gameObject(), screenPixels, drawOrder);
  // Appends without clearing, so a caller going through the canvases front first gets one list
  // ordered across them all.
  topFirst.insert(topFirst.end(), drawOrder.rbegin(), drawOrder.rend());
}

void Canvas::RaycastObject(GameObject& object, Vector2 point, std::vector<Graphic*>& drawOrder) const {
  if (!object.activeInHierarchy()) return;
  for (const auto& c : object.components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (g && g->isActiveAndEnabled() && g->raycastTarget && g->Raycast(point)) drawOrder.push_back(g);
  }
  // A point outside the mask rules out the children, matching what the clip hides in drawing; the
  // object's own graphics were tested above and are not masked.
  if (const auto* mask = object.GetComponent<RectMask2D>();
      mask && mask->isActiveAndEnabled() && !mask->screenRect().Contains(point))
    return;
  const Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) RaycastObject(t.GetChild(i)->gameObject(), point, drawOrder);
}

std::vector<Canvas*> Canvas::RootCanvasesFrontFirst() {
  std::vector<Canvas*> roots;
  World* world = World::TryCurrent();
  if (!world) return roots;
  for (Canvas* c : LiveCanvases(*world)) {
    if (c->isRootCanvas()) roots.push_back(c);
  }
  std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->overlayOrder != b->overlayOrder) return a->overlayOrder > b->overlayOrder;
    return a->creation_ > b->creation_;
  });
  return roots;
}

void Canvas::Describe(Fields& fields) {
  fields("referenceResolution", referenceResolution)("matchWidthOrHeight", matchWidthOrHeight);
  fields("sortingOrder", overlayOrder);
  if (fields.mode() == Fields::Mode::Dump) fields.State("scaleFactor", scaleFactor());
}

void Canvas::Awake() {
  creation_ = gameObject().world().Service<UiState>().nextCanvasNumber++;
  const std::string where = "Canvas on \"" + gameObject().Path() + "\": ";
  // Written as a negated comparison so that NaN fails it too.
  if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f)) {
    Log::Error(where + "field \"referenceResolution\": expected a positive width and height, got [" +
               std::to_string(referenceResolution.x) + ", " + std::to_string(referenceResolution.y) +
               "]; using 1080 x 1920");
    referenceResolution = {static_cast<float>(Screen::kDefaultWidth), static_cast<float>(Screen::kDefaultHeight)};
  }
  if (!(matchWidthOrHeight >= 0.0f && matchWidthOrHeight <= 1.0f)) {
    Log::Warning(where + "field \"matchWidthOrHeight\": expected 0 to 1, got " +
                 std::to_string(matchWidthOrHeight) + "; clamped");
    // std::clamp would hand a NaN back, since comparisons with NaN are false, so that case gets
    // the midpoint instead.
    matchWidthOrHeight = std::isnan(matchWidthOrHeight) ? 0.5f : std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  }
}

void Canvas::OnEnable() {
  LiveCanvases(gameObject().world()).push_back(this);
  EventSystem::Ensure(gameObject().world());
}

void Canvas::OnDisable() { std::erase(LiveCanvases(gameObject().world()), this); }

}  // namespace Engine
