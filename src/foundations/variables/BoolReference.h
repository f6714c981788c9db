#pragma once

#include "foundations/variables/BoolVariable.h"
#include "foundations/variables/GenericReference.h"

/// A component setting holding either its own switch or a BoolVariable asset.
class BoolReference : public GenericReference<bool, BoolVariable> {};
