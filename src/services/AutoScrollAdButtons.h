#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector2.h"
#include "platform/core/reflection/FieldCodec.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
}  // namespace Engine

/// One promoted item of the cross-promotion strip: its picture and the address it opens.
class AdButton : public Engine::Component {
  ENGINE_TYPE_NAME(AdButton)

 public:
  Engine::Handle<Engine::Image> image;  // setting: shows the item's picture
  std::string URL;                      // setting: opened when the button is pressed

  void SetSprite(const std::string& picture);
  /// Opens URL with the system's link handler (web addresses only).
  void GotoURL();
  void Describe(Engine::Fields& fields) override;
};

/// A promoted item as the strip's settings give it.
struct AdImage {
  std::vector<std::string> image;  // pictures; the item shows one of them
  std::string androidURL;          // the address it opens
  std::string iosURL;              // not consulted
  void Describe(Engine::Fields& fields) { fields("image", image)("androidURL", androidURL)("iosURL", iosURL); }
};

/// The cross-promotion strip: a horizontal scroll view whose items, made from a template
/// item, move left by themselves and wrap round seamlessly (the first item is repeated at
/// the end), either steadily or pausing on each item.
class AutoScrollAdButtons : public Engine::Component {
  ENGINE_TYPE_NAME(AutoScrollAdButtons)

 public:
  enum class loopFormat { bounce = 0, loop = 1 };
  enum class scrollType { continuous = 0, stopAtEach = 1 };

  float scrollSpeed = 0.3f;             // setting: canvas units the strip moves left a frame
  loopFormat loopOrBounce = loopFormat::loop;  // setting, not consulted: it always wraps
  scrollType scroll = scrollType::continuous;  // setting
  std::vector<AdImage> ads;             // setting: the promoted items
  Engine::Handle<Engine::GameObject> itemTemplate;  // setting: an AdButton object copied per item
  float holdOnAdvertTime = 5.0f;        // setting: seconds each item holds in stopAtEach
  Engine::Handle<Engine::ScrollRect> scrollRect;
  Engine::Handle<Engine::RectTransform> contentRectTransform;
  bool waiting = false;
  Engine::Vector2 nextAdPosition;
  float advertWidth = 0.0f;

  void Setup();
  void CreateButton(const AdImage& adImage);
  void Move();
  /// The items in the strip's content, the repeated first one included.
  int ItemCount() const;

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  Engine::Routine WaitToChangeAdvert();
  float ItemWidth() const;
  std::size_t made_ = 0;  // items made so far: each takes the next of its pictures
};

namespace Engine {
template <>
struct FieldCodec<AutoScrollAdButtons::loopFormat> : EnumCodecBase<AutoScrollAdButtons::loopFormat, FieldCodec<AutoScrollAdButtons::loopFormat>> {
  static constexpr std::pair<AutoScrollAdButtons::loopFormat, std::string_view> names[] = {
      {AutoScrollAdButtons::loopFormat::bounce, "bounce"}, {AutoScrollAdButtons::loopFormat::loop, "loop"}};
};
template <>
struct FieldCodec<AutoScrollAdButtons::scrollType> : EnumCodecBase<AutoScrollAdButtons::scrollType, FieldCodec<AutoScrollAdButtons::scrollType>> {
  static constexpr std::pair<AutoScrollAdButtons::scrollType, std::string_view> names[] = {
      {AutoScrollAdButtons::scrollType::continuous, "continuous"}, {AutoScrollAdButtons::scrollType::stopAtEach, "stopAtEach"}};
};
}  // namespace Engine

/// A button that opens the game's store page.
class LinkToDownload : public Engine::Component {
  ENGINE_TYPE_NAME(LinkToDownload)

 public:
  std::string playStoreAddress;  // setting
  std::string IOSStoreAddress;   // setting, not consulted

  void LinkPressed();
  void Describe(Engine::Fields& fields) override;
};
