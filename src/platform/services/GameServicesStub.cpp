// Placeholder until the desktop services land: a world without services.
#include "platform/services/GameServices.h"

namespace Engine {
GameServices* GameServicesOf(World&) { return nullptr; }
}  // namespace Engine
