#include "platform/core/Asset.h"

namespace Engine {

void Asset::Describe(Fields&) {}

}  // namespace Engine
