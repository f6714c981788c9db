/*
 * Queues scripted finger events until Drain hands them over, and tracks separately which fingers
 * are down so CancelAll can end them.
 */
#include "platform/input/ScriptedTouchSource.h"

#include <algorithm>

namespace Engine {

void ScriptedTouchSource::Add(TouchEvent::Kind kind, int fingerId, Vector2 p) {
  pending_.push_back({kind, fingerId, p});
  // A repeated Down is queued again but its id is stored once, giving one Cancel per finger.
  const bool held = std::find(down_.begin(), down_.end(), fingerId) != down_.end();
  if (kind == TouchEvent::Kind::Down && !held) down_.push_back(fingerId);
  if (kind == TouchEvent::Kind::Up || kind == TouchEvent::Kind::Cancel) std::erase(down_, fingerId);
}

void ScriptedTouchSource::Drain(std::vector<TouchEvent>& out) {
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

void ScriptedTouchSource::CancelAll() {
  // Cancels queue behind pending events, so a Down not yet drained still comes first.
  for (int id : down_) pending_.push_back({TouchEvent::Kind::Cancel, id, {}});
  down_.clear();
}

void ScriptedTouchSource::Reset() {
  pending_.clear();
  down_.clear();
  wheel_ = 0.0f;
}

}  // namespace Engine
