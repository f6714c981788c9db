#include "platform/assets/Asset.h"

namespace Engine {

void Asset::Describe(Fields&) {}

}  // namespace Engine
