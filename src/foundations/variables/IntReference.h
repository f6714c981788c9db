#pragma once

#include "foundations/variables/GenericReference.h"
#include "foundations/variables/IntegerVariable.h"

/// A component setting holding either its own whole number or an IntegerVariable asset.
class IntReference : public GenericReference<std::int32_t, IntegerVariable> {};
