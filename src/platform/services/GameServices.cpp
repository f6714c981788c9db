/*
 * Gives a status its word for log lines and finds a world's services; the lookup without a world
 * argument gives nullptr when no world is current.
 */
#include "platform/services/GameServices.h"

#include "platform/core/World.h"

namespace Engine {

std::string_view ServiceStatusName(ServiceStatus status) {
  switch (status) {
    case ServiceStatus::Success: return "Success";
    case ServiceStatus::Failed: return "Failed";
    case ServiceStatus::NotAuthenticated: return "NotAuthenticated";
    case ServiceStatus::NotFound: return "NotFound";
  }
  // Reached only by a value that is none of the four enumerators.
  return "Failed";
}

GameServices* GameServicesOf(World& world) { return world.FindService<GameServices>(); }

GameServices* GameServices::Current() {
  World* world = World::TryCurrent();
  return world ? GameServicesOf(*world) : nullptr;
}

}  // namespace Engine
