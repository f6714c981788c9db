/*
 * Adds the capture components to the registry, then lists two of GameCursor's events under text
 * names; the events are static, so no cursor has to exist yet.
 */
#include "capture/CaptureTypes.h"

#include "capture/CaptureNet.h"
#include "capture/CursorColorManager.h"
#include "capture/GameCursor.h"
#include "capture/SwipControlls.h"
#include "platform/core/reflection/TypeRegistry.h"

void RegisterCaptureTypes(Engine::TypeRegistry& types) {
  types.AddComponent<GameCursor>();
  types.AddComponent<CaptureNet>();
  types.AddComponent<CursorColorManager>();
  types.AddComponent<SwipControlls>();
  types.AddEvent("OnObjectCapture", GameCursor::OnObjectCapture);
  types.AddEvent("OnLoopNearlyClosed", GameCursor::OnLoopNearlyClosed);
}
