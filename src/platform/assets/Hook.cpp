/*
 * Runs a hook's calls in order by name on their target objects; a missing target or failed call is
 * logged and the rest still run.
 */
#include "platform/assets/Hook.h"

#include "platform/assets/Operations.h"
#include "platform/core/Log.h"

namespace Engine {

void Hook::Invoke() const {
  // A call may change the hook's owner; call a copy.
  const auto snapshot = calls;
  for (const auto& call : snapshot) {
    GameObject* target = call.target.Get();
    if (!target) {
      Log::Warning("A hooked call to " + call.call + " has no target object");
      continue;
    }
    // A list stays one argument: [1, 2] is passed as [[1, 2]].
    const Json args = call.arg.is_null() ? Json::array() : Json::array({call.arg});
    const CallOutcome outcome = CallOperation(*target, call.call, args);
    if (!outcome.error.empty()) Log::Error("A hooked call failed: " + outcome.error);
  }
}

}  // namespace Engine
