#pragma once

#include "foundations/variables/GenericReference.h"
#include "foundations/variables/TransformVariable.h"

/// A component setting holding either its own transform (an object path in the component's
/// scene) or a TransformVariable asset.
class TransformReference : public GenericReference<Engine::Handle<Engine::Transform>, TransformVariable> {};
