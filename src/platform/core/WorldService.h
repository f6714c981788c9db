#pragma once

#include <atomic>
#include <cstddef>

namespace Engine {

/// Something a world keeps on behalf of a layer above the core: its collision scene, its
/// touch input, its pictures, its preferences. Made on first use by World::Service<T>() with
/// the world as its one argument, kept for the world's whole life, and destroyed with it,
/// after every object and in the reverse order of making. The core knows none of them, so
/// each layer adds its own without the core including anything above it.
class WorldService {
 public:
  virtual ~WorldService() = default;
};

namespace detail {
std::size_t NextServiceId();
/// A small number of its own for each service type, the same in every world.
template <class T>
std::size_t ServiceId() {
  static const std::size_t id = NextServiceId();
  return id;
}
}  // namespace detail

}  // namespace Engine
