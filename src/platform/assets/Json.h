#pragma once

#include <nlohmann/json.hpp>

namespace Engine {

/// JSON as the game reads and writes it: keys keep their declaration order.
using Json = nlohmann::ordered_json;

/// A short description of a JSON value for error lines ("a string \"three\"", "nothing").
std::string DescribeJson(const Json& value);

}  // namespace Engine
