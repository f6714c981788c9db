#include "services/ServicesTypes.h"

#include "platform/core/reflection/TypeRegistry.h"
#include "services/LoginLoadScreen.h"

void RegisterServicesTypes(Engine::TypeRegistry& types) {
  types.AddComponent<LoginLoadScreen>();
  types.AddComponent<HighScoreManager>();
  types.AddComponent<GoogleLeaderboard>();
  types.AddComponent<PlayGamesScript>();
}
