/*
 * Adds the interface's component classes to the type registry it is given, with one AddComponent
 * call per class and no state kept here.
 */
#include "interface/InterfaceTypes.h"

#include "interface/BackKey.h"
#include "interface/ConfirmAction.h"
#include "interface/ConfirmationScreen.h"
#include "interface/FullScreenBackground.h"
#include "interface/LeaderboardScreen.h"
#include "interface/LevelScreenTween.h"
#include "interface/LevelStatus.h"
#include "interface/TutorialHandler.h"
#include "interface/LevelSelectTouch.h"
#include "interface/PopupManager.h"
#include "interface/SavesHeldNotice.h"
#include "interface/ScreenBackground.h"
#include "interface/ScrollingBackground.h"
#include "interface/TweenToPos.h"
#include "interface/UIController.h"
#include "interface/UIMenuTweenManager.h"
#include "interface/UIPanelTween.h"
#include "interface/UITweenToggle.h"
#include "interface/ViewSelectedLevel.h"
#include "platform/core/reflection/TypeRegistry.h"

// A new interface component needs its header included above and its own line here.
void RegisterInterfaceTypes(Engine::TypeRegistry& types) {
  types.AddComponent<UIPanelTween>();
  types.AddComponent<UIMenuTweenManager>();
  types.AddComponent<UIController>();
  types.AddComponent<UITweenToggle>();
  types.AddComponent<TweenToPos>();
  types.AddComponent<LevelScreenTween>();
  // This class and the next both come from LevelStatus.h, so the list has more entries than there
  // are interface headers.
  types.AddComponent<LevelStatusText>();
  types.AddComponent<LevelResultDisplay>();
  types.AddComponent<ViewSelectedLevel>();
  types.AddComponent<LeaderboardScreen>();
  types.AddComponent<TutorialHandler>();
  types.AddComponent<ConfirmationScreen>();
  // ConfirmAction.h likewise supplies two components, this one and QuitGame.
  types.AddComponent<ConfirmAction>();
  types.AddComponent<QuitGame>();
  // BackKeyFrame from the same header is left out because it is a world service, not a component:
  // BackKey::Update gets it through the world's Service call.
  types.AddComponent<BackKey>();
  types.AddComponent<PopupManager>();
  types.AddComponent<SavesHeldNotice>();
  types.AddComponent<FullScreenBackground>();
  types.AddComponent<ScrollingBackground>();
  types.AddComponent<ScreenBackground>();
  types.AddComponent<LevelSelectTouch>();
}
