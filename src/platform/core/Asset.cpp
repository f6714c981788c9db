/*
 * Gives Asset's two hooks empty bodies, so overriding them is optional.
 */
#include "platform/core/Asset.h"

namespace Engine {

void Asset::Describe(Fields&) {}

void Asset::OnLoaded(LoadContext&) {}

}  // namespace Engine
