/*
 * Tells the registry how each foundation type is used: the variables are assets, which components
 * can share by reference, while the object pool is a component that sits on a scene object and
 * wakes with it.
 */
#include "foundations/FoundationTypes.h"

#include "foundations/pool/ObjectPool.h"
#include "foundations/variables/BoolVariable.h"
#include "foundations/variables/FloatVariable.h"
#include "foundations/variables/IntegerVariable.h"
#include "foundations/variables/MaterialVariable.h"
#include "foundations/variables/StringVariable.h"
#include "foundations/variables/TransformVariable.h"
#include "platform/core/reflection/TypeRegistry.h"

void RegisterFoundationTypes(Engine::TypeRegistry& types) {
  types.AddAsset<BoolVariable>();
  types.AddAsset<FloatVariable>();
  types.AddAsset<IntegerVariable>();
  types.AddAsset<StringVariable>();
  types.AddAsset<MaterialVariable>();
  types.AddAsset<TransformVariable>();
  types.AddComponent<ObjectPool>();
}
