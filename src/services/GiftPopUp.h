#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/reflection/Fields.h"
#include "platform/core/reflection/Hook.h"
#include "services/InvariantDate.h"

/// The gifts a player has taken, by identifier, in the order taken: the record of
/// "gifts.sav".
struct GiftsGiven {
  std::vector<std::string> acquiredGifts;

  /// Exact, case-sensitive.
  bool IsGiftAlreadyRecieved(const std::string& gift) const;
  void AddGift(const std::string& gift) { acquiredGifts.push_back(gift); }
  void Describe(Engine::Fields& fields) { fields("acquiredGifts", acquiredGifts); }
};

/// A dated gift: offered once, inside its window of days (both ends included, on the
/// network time's date in the player's zone, so a moved machine clock neither opens a
/// window nor offers a taken gift again), to a player who has not taken it. The record of
/// taken gifts is loaded once a run, shared by every gift popup, when the first one inside
/// its window asks.
class GiftPopUp : public Engine::Component {
  ENGINE_TYPE_NAME(GiftPopUp)

 public:
  static constexpr const char* FILENAME = "gifts.sav";

  InvariantDate dateStarting{"15/02/2021"};  // setting: first day of the window
  InvariantDate dateEnding{"15/03/2021"};    // setting: last day
  std::string giftID;                        // setting
  Engine::Hook activationEvent;              // setting: shows the popup
  Engine::Hook OnGift;                       // setting: gives the gift

  void TryLoad();
  void SuccessfulLoad(GiftsGiven gg);
  void UnSuccessfulLoad();
  void TryRedeem();
  /// The popup's accept button: gives the gift and records it, both kept as one (the gift's
  /// gems and the record go into the save journal together), once per identifier.
  void GiftAccepted();
  /// Whether today (the network time's date) is inside the window; false when a date does
  /// not read.
  bool InWindow() const;

  /// This run's record of taken gifts, once loaded or made (shared by every popup).
  static std::optional<GiftsGiven>& savedGifts();

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;

 private:
  void OnSignInAttempt(bool) { TryLoad(); }
};
