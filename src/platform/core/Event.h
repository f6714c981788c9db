#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

namespace detail {
/// The part of an event its subscriptions reach: it lives as long as the event, and a
/// subscription holds it weakly, so that an event that goes first leaves nothing dangling.
class EventCore {
 public:
  virtual ~EventCore() = default;
  virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

/// One handler's place on an event, handed back by subscribing. The handler stays on the
/// event exactly as long as its subscription does: destroying or resetting it takes the
/// handler off, so nobody pairs an add with a remove by hand. Move it into the member or the
/// container whose life the handler should have; a subscription the caller drops is taken
/// off at once, which is why it must not be discarded. An event that is destroyed first
/// leaves its subscriptions empty.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&& other) noexcept : core_(std::move(other.core_)), id_(std::exchange(other.id_, 0)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      core_ = std::move(other.core_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  /// Takes the handler off its event now; nothing when it is off already.
  void Reset() {
    if (const auto core = core_.lock()) core->Remove(id_);
    core_.reset();
    id_ = 0;
  }
  /// True while the handler is on a live event.
  bool active() const { return id_ != 0 && !core_.expired(); }

 private:
  template <class... Args>
  friend class Event;
  Subscription(std::weak_ptr<detail::EventCore> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}

  std::weak_ptr<detail::EventCore> core_;
  std::uint64_t id_ = 0;
};

/// A multicast handler list. Raising calls the handlers present when the raise began, in the
/// order they were subscribed: a handler added while raising is first called on the next
/// raise. Subscribing and unsubscribing swap in a changed copy of the whole list with a
/// compare-and-swap loop, so they are safe against each other without a lock; handlers run
/// on the caller's thread, and a handler may subscribe or unsubscribe handlers of the event
/// that is calling it.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : core_(std::make_shared<Core>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  /// Adds a handler after the ones already there; it stays while the subscription lives.
  [[nodiscard]] Subscription Subscribe(Handler handler) {
    const std::uint64_t id = core_->nextId.fetch_add(1, std::memory_order_relaxed);
    core_->Update([&](List& list) { list.push_back({id, handler}); });
    return Subscription(core_, id);
  }
  /// The same for one of an object's methods; the object must outlive the subscription.
  template <class C>
  [[nodiscard]] Subscription Subscribe(C* object, void (C::*method)(Args...)) {
    return Subscribe([object, method](Args... args) { (object->*method)(args...); });
  }
  /// Takes every handler off (their subscriptions end with nothing left to remove).
  void Clear() { core_->handlers.store(nullptr); }

  bool Empty() const { return Count() == 0; }
  std::size_t Count() const {
    const auto list = core_->handlers.load();
    return list ? list->size() : 0;
  }

  /// Calls every handler present now; raising with no handlers does nothing.
  void Raise(Args... args) const {
    const auto list = core_->handlers.load();
    if (!list) return;
    for (const auto& entry : *list) entry.handler(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  struct Entry {
    std::uint64_t id;
    Handler handler;
  };
  using List = std::vector<Entry>;

  struct Core final : detail::EventCore {
    void Remove(std::uint64_t id) override {
      Update([&](List& list) { std::erase_if(list, [&](const Entry& e) { return e.id == id; }); });
    }
    // A change may run more than once when another thread swapped the list first, so it must
    // copy what it adds rather than move it.
    template <class Change>
    void Update(Change&& change) {
      auto current = handlers.load();
      for (;;) {
        auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
        change(*next);
        std::shared_ptr<const List> replacement = std::move(next);
        if (handlers.compare_exchange_weak(current, replacement)) return;
      }
    }

    std::atomic<std::shared_ptr<const List>> handlers;
    std::atomic<std::uint64_t> nextId{1};
  };

  std::shared_ptr<Core> core_;
};

}  // namespace Engine
