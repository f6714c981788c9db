#pragma once

#include <cstdint>
#include <string_view>

#include "foundations/variables/GenericVariable.h"

/// A shared whole number (32-bit, signed).
class IntegerVariable : public GenericVariable<std::int32_t> {
  ENGINE_TYPE_NAME(IntegerVariable)

 public:
  /// Where designers find it when creating a variable asset, and the start of a new one's name.
  static constexpr std::string_view MenuEntry = "Variables/IntegerVariable";
  static constexpr std::string_view DefaultNamePrefix = "integer_";
};
