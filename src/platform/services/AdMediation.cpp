/*
 * Passes ad events on to listeners and to one handler per kind of ad, and turns the enums into the
 * names the listeners receive. SetHandler fills the slot that Deliver later reads, replacing any
 * handler already there.
 */
#include "platform/services/AdMediation.h"

#include "platform/core/World.h"

namespace Engine {

std::string_view AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::RewardedVideo: return "rewardedVideo";
  }
  // Reached only by a value outside the enum.
  return "banner";
}

std::string_view AdEventName(AdEvent event) {
  switch (event) {
    case AdEvent::Closed: return "Closed";
    case AdEvent::Finished: return "Finished";
    case AdEvent::Clicked: return "Clicked";
    case AdEvent::Loaded: return "Loaded";
    case AdEvent::Shown: return "Shown";
    case AdEvent::FailedToShow: return "FailedToShow";
    case AdEvent::FailedToLoad: return "FailedToLoad";
    case AdEvent::Purchase: return "Purchase";
  }
  return "Closed";
}

void AdMediation::SetHandler(AdKind kind, Handler handler) { handlers_[static_cast<std::size_t>(kind)] = std::move(handler); }

AdMediation* AdMediation::Current() {
  World* world = World::TryCurrent();
  // Null when there is no current world, so callers must check.
  return world ? world->FindService<AdMediation>() : nullptr;
}

void AdMediation::Deliver(AdKind kind, AdEvent event, const std::string& error) {
  // Listeners hear of the event first, even when the kind has no handler; a handler they set
  // during this call is the one that runs below.
  OnAnyEvent.Raise(std::string(AdKindName(kind)), std::string(AdEventName(event)), error);
  // A copy: the handler may register another one in its place while it runs.
  const Handler handler = handlers_[static_cast<std::size_t>(kind)];
  if (handler) handler(event, error);
}

}  // namespace Engine
