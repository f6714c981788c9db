/*
 * Registers the Animator component and both controller assets in the registry it is given, as one
 * step of the platform's registration.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorOverrideController.h"
#include "platform/core/reflection/TypeRegistry.h"

namespace Engine {

void RegisterAnimTypes(TypeRegistry& types) {
  types.AddComponent<Animator>();
  types.AddAsset<AnimatorController>();
  types.AddAsset<AnimatorOverrideController>();
}

}  // namespace Engine
