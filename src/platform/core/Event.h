#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

/// Who a handler is, so that it can be removed the way it was added: an object and one of
/// its member functions, a free function, or a key handed out for a lambda.
struct HandlerKey {
  const void* object = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> method{};
  bool operator==(const HandlerKey&) const = default;

  template <class C, class M>
  static HandlerKey Of(const C* object, M method) {
    static_assert(sizeof(M) <= sizeof(HandlerKey::method), "member pointer too large");
    HandlerKey key;
    key.object = object;
    std::memcpy(key.method.data(), &method, sizeof(M));
    return key;
  }
  /// A key no other handler has: what subscribing a lambda hands back.
  static HandlerKey Unique() {
    // Handlers are added from more than one thread: two lambdas must never share a key.
    static std::atomic<std::uintptr_t> counter{0};
    HandlerKey key;
    const std::uintptr_t id = counter.fetch_add(1, std::memory_order_relaxed) + 1;
    std::memcpy(key.method.data(), &id, sizeof(id));
    return key;
  }
};

/// A multicast handler list. Raising calls the handlers present when the raise began, in the
/// order they were added: a handler added while raising is first called on the next raise.
/// Adding and removing swap in a changed copy of the whole list with a compare-and-swap loop,
/// so they are safe against each other without a lock; handlers run on the caller's thread,
/// and a handler may add or remove handlers of the event that is calling it.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  /// Adds a handler under a key of its own and returns that key for removal.
  HandlerKey Add(Handler handler) {
    const HandlerKey key = HandlerKey::Unique();
    Add(key, std::move(handler));
    return key;
  }
  void Add(const HandlerKey& key, Handler handler) {
    Update([&](List& list) { list.push_back({key, handler}); });
  }
  template <class C>
  void Add(C* object, void (C::*method)(Args...)) {
    Add(HandlerKey::Of(object, method),
        [object, method](Args... args) { (object->*method)(args...); });
  }
  /// Removes the most recently added handler with this key; does nothing if there is none.
  void Remove(const HandlerKey& key) {
    Update([&](List& list) {
      for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->key == key) {
          list.erase(std::next(it).base());
          return;
        }
      }
    });
  }
  template <class C>
  void Remove(C* object, void (C::*method)(Args...)) {
    Remove(HandlerKey::Of(object, method));
  }
  void Clear() { handlers_.store(nullptr); }

  bool Empty() const {
    const auto list = Snapshot();
    return !list || list->empty();
  }
  std::size_t Count() const {
    const auto list = Snapshot();
    return list ? list->size() : 0;
  }

  /// Calls every handler present now; raising with no handlers does nothing.
  void Raise(Args... args) const {
    const auto list = Snapshot();
    if (!list) return;
    for (const auto& entry : *list) entry.handler(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  struct Entry {
    HandlerKey key;
    Handler handler;
  };
  using List = std::vector<Entry>;

  std::shared_ptr<const List> Snapshot() const { return handlers_.load(); }

  // A change may run more than once when another thread swapped the list first, so it must
  // copy what it adds rather than move it.
  template <class Change>
  void Update(Change&& change) {
    auto current = handlers_.load();
    for (;;) {
      auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
      change(*next);
      std::shared_ptr<const List> replacement = std::move(next);
      if (handlers_.compare_exchange_weak(current, replacement)) return;
    }
  }

  std::atomic<std::shared_ptr<const List>> handlers_;
};

}  // namespace Engine
