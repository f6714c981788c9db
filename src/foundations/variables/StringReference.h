#pragma once

#include "foundations/variables/GenericReference.h"
#include "foundations/variables/StringVariable.h"

/// A component setting holding either its own text or a StringVariable asset.
class StringReference : public GenericReference<std::string, StringVariable> {};
