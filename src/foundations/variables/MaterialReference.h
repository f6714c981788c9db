#pragma once

#include "foundations/variables/GenericReference.h"
#include "foundations/variables/MaterialVariable.h"

/// A component setting holding either its own material or a MaterialVariable asset.
class MaterialReference : public GenericReference<std::shared_ptr<Engine::Material>, MaterialVariable> {};
