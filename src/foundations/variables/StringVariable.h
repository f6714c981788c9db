#pragma once

#include <string>
#include <string_view>

#include "foundations/variables/GenericVariable.h"

/// A shared text.
class StringVariable : public GenericVariable<std::string> {
  ENGINE_TYPE_NAME(StringVariable)

 public:
  /// Where designers find it when creating a variable asset, and the start of a new one's name.
  static constexpr std::string_view MenuEntry = "Variables/StringVariable";
  static constexpr std::string_view DefaultNamePrefix = "string_";
};
