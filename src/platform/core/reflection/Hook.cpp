#include "platform/core/reflection/Hook.h"

#include "platform/core/reflection/Operations.h"
#include "platform/core/Log.h"

namespace Engine {

void Hook::Invoke() const {
  if (invoking_) {
    Log::Error("A hooked call to " + (calls.empty() ? std::string("nothing") : calls.front().call) +
               " came back round to its own hook while it ran; the repeat is refused");
    return;
  }
  // Objects are destroyed only at the end of a frame, so the hook outlives its own calls;
  // a call may still change the list, so a copy is called.
  invoking_ = true;
  struct Done {
    const Hook& hook;
    ~Done() { hook.invoking_ = false; }
  } done{*this};
  const auto snapshot = calls;
  for (const auto& call : snapshot) {
    GameObject* target = call.target.Get();
    if (!target) {
      Log::Warning("A hooked call to " + call.call + " has no target object");
      continue;
    }
    const Json args = call.arg.is_null() ? Json::array() : Json::array({call.arg});
    const CallOutcome outcome = CallOperation(*target, call.call, args);
    if (!outcome.error.empty()) Log::Error("A hooked call failed: " + outcome.error);
  }
}

}  // namespace Engine
