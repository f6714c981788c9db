#pragma once

#include <string>

#include "platform/anim/AnimatorParameterType.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {

/// One named value of an animator controller that transitions test and scripts set:
///   {"name": "hp", "type": "Int", "default": 3}
/// "default" is read as the type says (true/false for bools and triggers); without it a
/// parameter starts at false or zero.
struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool defaultBool = false;  // bools and triggers: a trigger set by default fires once
  int defaultInt = 0;
  float defaultFloat = 0.0f;

  void Describe(Fields& fields) {
    fields.Required("name", name).Required("type", type);
    switch (type) {
      case AnimatorParameterType::Float: fields("default", defaultFloat); break;
      case AnimatorParameterType::Int: fields("default", defaultInt); break;
      case AnimatorParameterType::Bool:
      case AnimatorParameterType::Trigger: fields("default", defaultBool); break;
    }
  }
};

}  // namespace Engine
