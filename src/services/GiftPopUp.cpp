#include "services/GiftPopUp.h"

#include <algorithm>

#include "persistence/DataSaveLoad.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/WorldService.h"
#include "services/RecieveDateTime.h"
#include "services/SocialIntegration.h"
#include "services/Wallet.h"

namespace {

/// The run's gift record, shared by the world's gift popups.
struct GiftRecord final : Engine::WorldService {
  explicit GiftRecord(Engine::World&) {}
  std::optional<GiftsGiven> gifts;
  bool reading = false;
  std::vector<Engine::Handle<GiftPopUp>> waiting;  // popups that asked while it was read
};

GiftRecord& Record() { return Engine::World::Current().Service<GiftRecord>(); }

}  // namespace

bool GiftsGiven::IsGiftAlreadyRecieved(const std::string& gift) const {
  return std::find(acquiredGifts.begin(), acquiredGifts.end(), gift) != acquiredGifts.end();
}

std::optional<GiftsGiven>& GiftPopUp::savedGifts() { return Record().gifts; }

void GiftPopUp::Describe(Engine::Fields& fields) {
  fields("dateStarting", dateStarting)("dateEnding", dateEnding)("giftID", giftID)("activationEvent", activationEvent)(
      "OnGift", OnGift);
  fields.State("inWindow", InWindow());
  fields.State("taken", Engine::World::TryCurrent() && savedGifts() && savedGifts()->IsGiftAlreadyRecieved(giftID));
  fields.Operation("TryLoad", &GiftPopUp::TryLoad);
  fields.Operation("GiftAccepted", &GiftPopUp::GiftAccepted);
}

void GiftPopUp::OnEnable() {
  ListenWhileEnabled(SocialIntegration::OnSignInAttempt, &GiftPopUp::OnSignInAttempt);
  // Once the sign-in has settled the record is read from where it lives (the cloud when
  // signed in); before that, the attempt's end brings the read.
  if (SocialIntegration::AttemptFinished()) TryLoad();
}

bool GiftPopUp::InWindow() const {
  if (!dateStarting.date || !dateEnding.date) return false;
  const Engine::LocalTime now = Vesprin::LiveOps::RecieveDateTime::GetLocalNetworkTime();
  const CalendarDate today{now.year, now.month, now.day};
  return *dateStarting.date <= today && today <= *dateEnding.date;
}

void GiftPopUp::TryLoad() {
  if (!InWindow()) return;
  GiftRecord& record = Record();
  if (record.gifts) {
    TryRedeem();
    return;
  }
  record.waiting.push_back(handleAs<GiftPopUp>());
  if (record.reading) return;  // one read for every popup
  record.reading = true;
  DataSaveLoad::ReadSavedObject<GiftsGiven>(
      FILENAME,
      [](GiftsGiven gg) {
        GiftRecord& r = Record();
        r.reading = false;
        for (auto& popup : std::exchange(r.waiting, {}))
          if (GiftPopUp* p = popup.Get()) p->SuccessfulLoad(gg);
        if (!r.gifts) r.gifts = std::move(gg);
      },
      [] {
        GiftRecord& r = Record();
        r.reading = false;
        for (auto& popup : std::exchange(r.waiting, {}))
          if (GiftPopUp* p = popup.Get()) p->UnSuccessfulLoad();
      });
}

void GiftPopUp::SuccessfulLoad(GiftsGiven gg) {
  if (!savedGifts()) savedGifts() = std::move(gg);
  TryRedeem();
}

void GiftPopUp::UnSuccessfulLoad() {
  // No gift file yet: the gift is offered, and taking it makes the file. A file that is
  // there but could not be read (or reached) may well hold this gift: offered now, it could
  // be taken again every run, so it waits for a run that reads it.
  if (DataSaveLoad::LastReadFailure(FILENAME) != DataSaveLoad::ReadFailure::Missing) return;
  activationEvent.Invoke();
}

void GiftPopUp::TryRedeem() {
  if (savedGifts() && !savedGifts()->IsGiftAlreadyRecieved(giftID)) activationEvent.Invoke();
}

void GiftPopUp::GiftAccepted() {
  if (savedGifts() && savedGifts()->IsGiftAlreadyRecieved(giftID)) return;  // a second tap gives nothing
  IAPPurchaser* wallet = IAPPurchaser::Instance();
  if (DataSaveLoad::IsHeld(FILENAME) || (wallet && (!wallet->Loaded() || DataSaveLoad::IsHeld(wallet->saveFileName)))) {
    Engine::Log::Warning("The gift waits: the saves it goes into could not be loaded yet");
    return;
  }
  // The gift (gems) and its record are kept as one: killed in between, the next start finds
  // both or neither, so the gift is never given twice or lost.
  DataSaveLoad::SaveTogether together;
  OnGift.Invoke();
  if (!savedGifts()) savedGifts() = GiftsGiven{};
  savedGifts()->AddGift(giftID);
  DataSaveLoad::SaveObject(FILENAME, *savedGifts());
  if (wallet && wallet->saveOnChange) {
    wallet->SavePurchases();
    wallet->doSave = false;
  }
}
