#pragma once

#include <string_view>

#include "foundations/variables/GenericVariable.h"

/// A shared switch, such as the double-damage and reinforced-net powerups.
class BoolVariable : public GenericVariable<bool> {
  ENGINE_TYPE_NAME(BoolVariable)

 public:
  /// Where designers find it when creating a variable asset, and the start of a new one's name.
  static constexpr std::string_view MenuEntry = "Variables/BoolVariable";
  static constexpr std::string_view DefaultNamePrefix = "bool_";
};
