#pragma once

#include <string_view>

#include "foundations/variables/GenericVariable.h"

/// A shared number with a fraction (32-bit).
class FloatVariable : public GenericVariable<float> {
  ENGINE_TYPE_NAME(FloatVariable)

 public:
  /// Where designers find it when creating a variable asset, and the start of a new one's name.
  static constexpr std::string_view MenuEntry = "Variables/FloatVariable";
  static constexpr std::string_view DefaultNamePrefix = "float_";
};
