#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/reflection/Hook.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

/// A yes/no dialog: a header, a message and an icon, and the caller's action run when the
/// player accepts or declines (the decoration shop asks before it spends gems). The dialog's
/// buttons call Accept and Decline.
class ConfirmationScreen : public Engine::Component {
  ENGINE_TYPE_NAME(ConfirmationScreen)

 public:
  /// What a caller wants done once the player has answered.
  using ConfirmationEvent = std::function<void()>;

  // Settings: the dialog's elements; any may be left out, and is then not filled in.
  Engine::Handle<Engine::Text> headerText;
  Engine::Handle<Engine::Text> messageText;
  Engine::Handle<Engine::Image> iconImage;
  // State: the last caller's actions, kept until the next SetupConfirmation.
  ConfirmationEvent OnAcceptEvent;
  ConfirmationEvent OnDeclineEvent;
  // Settings: what the scene does on every acceptance and every refusal, after the caller's
  // action (a click sound, a panel tween).
  Engine::Hook onAccept;
  Engine::Hook onDecline;

  /// Opens the dialog with this question: the texts and the icon (an art name) go into the
  /// elements that are set, and the actions (either may be empty) replace the last caller's.
  void SetupConfirmation(std::string headerString, std::string bodyString, std::string icon,
                         ConfirmationEvent acceptEvent, ConfirmationEvent declineEvent);
  /// Runs the caller's accept action if there is one, then onAccept, then closes the dialog.
  void Accept();
  /// The same with the decline action and onDecline.
  void Decline();

  void Describe(Engine::Fields& fields) override;

 private:
  void Answer(const ConfirmationEvent& callerAction, const Engine::Hook& wired);

  std::uint64_t questions_ = 0;  // counts SetupConfirmation calls
};
