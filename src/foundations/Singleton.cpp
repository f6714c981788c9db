#include "foundations/Singleton.h"

#include <atomic>

std::size_t SingleInstances::NextSlot() {
  // Slots are handed out as types are first asked for; the same type has the same slot in
  // every world.
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}
