#pragma once

#include <memory>
#include <vector>

#include "platform/core/WorldService.h"
#include "platform/tween/TweenHandle.h"

namespace Engine {

class World;
struct TweenRecord;

/// One world's running tweens, updated once a frame in its tween phase (after the
/// after-frame callbacks), in the order they were started. A tween started during the
/// update (a completion starting the next) first moves in the next frame.
class TweenSystem final : public WorldService {
 public:
  explicit TweenSystem(World& world);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  TweenHandle Add(std::shared_ptr<TweenRecord> record);
  void Update();
  int runningCount() const;

 private:
  void Advance(TweenRecord& tween);
  void Start(TweenRecord& tween);
  void Complete(TweenRecord& tween);

  World& world_;
  int system_ = 0;
  std::vector<std::shared_ptr<TweenRecord>> tweens_;
};

}  // namespace Engine
