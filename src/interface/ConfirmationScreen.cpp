#include "interface/ConfirmationScreen.h"

#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void ConfirmationScreen::Describe(Engine::Fields& fields) {
  fields("headerText", headerText)("messageText", messageText)("iconImage", iconImage)("onAccept", onAccept)(
      "onDecline", onDecline);
  fields.State("OnAcceptEvent", static_cast<bool>(OnAcceptEvent));
  fields.State("OnDeclineEvent", static_cast<bool>(OnDeclineEvent));
  fields.Operation("Accept", &ConfirmationScreen::Accept);
  fields.Operation("Decline", &ConfirmationScreen::Decline);
  // A question without actions, for a scene or a script that only informs the player.
  fields.Operation("SetupConfirmation", [this](std::string header, std::string body, std::string icon) {
    SetupConfirmation(std::move(header), std::move(body), std::move(icon), nullptr, nullptr);
  });
}

void ConfirmationScreen::SetupConfirmation(std::string headerString, std::string bodyString, std::string icon,
                                           ConfirmationEvent acceptEvent, ConfirmationEvent declineEvent) {
  ++questions_;
  gameObject().SetActive(true);
  OnAcceptEvent = std::move(acceptEvent);
  OnDeclineEvent = std::move(declineEvent);
  if (Engine::Text* header = headerText.Get()) header->text = std::move(headerString);
  if (Engine::Text* message = messageText.Get()) message->text = std::move(bodyString);
  if (Engine::Image* image = iconImage.Get()) image->sprite = std::move(icon);
}

void ConfirmationScreen::Accept() { Answer(OnAcceptEvent, onAccept); }

void ConfirmationScreen::Decline() { Answer(OnDeclineEvent, onDecline); }

void ConfirmationScreen::Answer(const ConfirmationEvent& callerAction, const Engine::Hook& wired) {
  const std::uint64_t asked = questions_;
  // Run from a copy: the action may ask this same dialog a follow-up question ("Not enough
  // gems"), which replaces the stored action while it is still running.
  if (ConfirmationEvent action = callerAction) action();
  wired.Invoke();
  // A follow-up question asked during the answer keeps the dialog open for the player to
  // read and answer it.
  if (questions_ == asked) gameObject().SetActive(false);
}
