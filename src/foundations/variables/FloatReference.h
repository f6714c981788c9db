#pragma once

#include "foundations/variables/FloatVariable.h"
#include "foundations/variables/GenericReference.h"

/// A component setting holding either its own number or a FloatVariable asset.
class FloatReference : public GenericReference<float, FloatVariable> {};
