#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/reflection/FieldCodec.h"

namespace Engine {

/// How one argument of a game event is written in a trace line: values by their settings
/// codec, scene objects and components by their object's name and path. Specialise it for
/// an argument type that says more (a critter with its species).
template <class T, class Enable = void>
struct EventArgumentWriter {
  static Json Write(const T& v) { return FieldCodec<T>::Dump(v); }
};

template <class T>
struct EventArgumentWriter<T*, std::enable_if_t<std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject>>> {
  static Json Write(const T* v) {
    if (!v) return nullptr;
    const GameObject* o = nullptr;
    if constexpr (std::is_same_v<T, GameObject>) o = v;
    else o = &v->gameObject();
    return Json{{"name", o->name()}, {"path", o->Path()}};
  }
};

/// The types content files may name in "type" (components and data assets), and the game
/// events a trace shows. Each layer of the game registers its own at start-up, explicitly,
/// in one list per layer: no static self-registration to lose.
class TypeRegistry {
 public:
  template <class T>
  void AddComponent() {
    components_[std::string(T::StaticTypeName)] = [] { return std::make_unique<T>(); };
  }
  template <class T>
  void AddAsset() {
    assets_[std::string(T::StaticTypeName)] = [] { return std::make_shared<T>(); };
  }

  /// Where a registered event's raises go: its name and its arguments as a JSON list.
  using EventSink = std::function<void(std::string_view name, const Json& args)>;
  /// A game event that the headless runner writes to its trace every time it is raised.
  struct GameEvent {
    std::string name;
    /// Sends every raise of the event to the sink for as long as the subscription lives.
    std::function<Subscription(EventSink)> listen;
  };

  /// Registers an event raised by the layer's types under the name the trace shows. The
  /// event must outlive the registry (events are static members or live in data assets).
  template <class... Args>
  void AddEvent(std::string name, Event<Args...>& event) {
    auto listen = [&event, name](EventSink sink) -> Subscription {
      return event.Subscribe([sink = std::move(sink), name](Args... args) {
        sink(name, Json::array({EventArgumentWriter<std::decay_t<Args>>::Write(args)...}));
      });
    };
    events_.push_back({std::move(name), std::move(listen)});
  }

  /// A new component of the named type, or nullptr when no such type is registered.
  std::unique_ptr<Component> CreateComponent(std::string_view type) const;
  std::shared_ptr<Asset> CreateAsset(std::string_view type) const;
  bool HasComponent(std::string_view type) const;
  bool HasAsset(std::string_view type) const;
  /// Every registered game event, in registration order.
  const std::vector<GameEvent>& events() const { return events_; }

 private:
  std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>> components_;
  std::map<std::string, std::function<std::shared_ptr<Asset>()>, std::less<>> assets_;
  std::vector<GameEvent> events_;
};

}  // namespace Engine
