/*
 * Keeps a quest's progress, completion and claim, and fills in its description. Count and
 * ProgressQuest both go through SetProgress, which caps the number and hands over to Complete at
 * the goal; only then can Claim pay. State is written before the events that announce it, so a
 * listener such as a quest card reads the new values. Changes made in play mark the quest dirty
 * for saving, while restoring a record does not.
 */
#include "quests/Quest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"
#include "services/Wallet.h"

namespace Vesprin::Quests {
namespace {

/// A field's value as a description shows it; nothing for a value that shows nothing.
std::optional<std::string> ValueText(const Engine::Json& value) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text.empty()) return std::nullopt;
    return text;
  }
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  if (value.is_number_float()) {
    // Up to seven significant digits, as a single-precision number reads.
    char text[32];
    // A float 0.1 widened to double is about 0.10000000149; seven digits bring it back to "0.1".
    std::snprintf(text, sizeof text, "%.7g", value.get<double>());
    return std::string(text);
  }
  return std::nullopt;
}

/// The names between "<" and the next ">" on the same line, in order: each the shortest
/// non-empty run after a "<" that a ">" follows; the search goes on after that ">".
std::vector<std::string> Placeholders(const std::string& text) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('<', at);
    if (open == std::string::npos || open + 1 >= text.size()) break;
    const std::size_t start = open + 1;
    std::size_t close = std::string::npos;
    // Starting one past the first character of the name keeps a name from being empty: "<>" alone
    // gives nothing, and "<>x>" gives ">x". The newline test looks at the character before j,
    // which would already be part of the name.
    for (std::size_t j = start + 1; j < text.size(); ++j) {
      if (text[j - 1] == '\n' || text[j - 1] == '\r') break;
      if (text[j] == '>') {
        close = j;
        break;
      }
    }
    if (close == std::string::npos) {
      at = start;  // no name closes here; a later "<" may open one
      continue;
    }
    names.push_back(text.substr(start, close - start));
    at = close;
  }
  return names;
}

// The search resumes after the inserted text, so a value that itself contains the searched text
// cannot make the loop endless. An empty search text would never run out of matches; the caller's
// always has its two brackets.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

void Quest::Describe(Engine::Fields& fields) {
  PublicFields(fields);
  fields.State("progress", progress_);
  fields.State("Completed", completed_);
  fields.State("Claimed", claimed_);
  fields.State("IsDirty", isDirty_);
  fields.State("Initialised", initialised_);
  if (fields.mode() == Engine::Fields::Mode::Dump) fields.State("Description", GetDescription());
}

void Quest::PublicFields(Engine::Fields& fields) {
  fields("icon", icon)("description", description)("requiredAmount", requiredAmount, Engine::Range<int>{0, 1000000})(
      "reward", reward)("rewardQuantity", rewardQuantity, Engine::Range<int>{0, 1000000});
}

void Quest::Enable() {
  if (enabledCount_++ == 0) OnEnableQuest();
}

void Quest::Disable() {
  // An unmatched Disable is ignored: a count of -1 would make the next Enable step to 0 without
  // calling OnEnableQuest.
  if (enabledCount_ <= 0) return;
  if (--enabledCount_ == 0) OnDisableQuest();
}

std::string Quest::GetProgress() const { return std::to_string(progress_); }
std::string Quest::GetProgressTotal() const { return std::to_string(requiredAmount); }
float Quest::GetProgressPercent() const { return static_cast<float>(progress_) / static_cast<float>(requiredAmount); }

void Quest::CallChangeEvent() {
  OnChangeEvent.Raise();
  OnAnyChange.Raise(this);
}

void Quest::SetProgress(int value) {
  progress_ = std::min(value, requiredAmount);
  MarkDirty();
  CallChangeEvent();
  // The change has already been raised, so reaching the goal raises it twice: with a goal of 10,
  // going from 9 to 10 announces 10 as not yet complete, then Complete announces it as complete.
  // Writing a lower number later does not clear completed_.
  if (!completed_ && !claimed_ && progress_ >= requiredAmount) Complete();
}

void Quest::Count() {
  if (completed_) return;
  SetProgress(progress_ + 1);
}

void Quest::ProgressQuest(int amount) { SetProgress(progress_ + amount); }

void Quest::Complete() {
  if (completed_ || claimed_) return;
  completed_ = true;
  MarkDirty();
  // Called directly, Complete may find progress short of the goal. The save record has no
  // completion flag and LoadSavedQuest works it out from progress, so the number must be filled up
  // here for the completion to survive a save.
  progress_ = requiredAmount;
  CallChangeEvent();
  OnCompleteEvent.Raise();
  OnAnyComplete.Raise(this);
}

bool Quest::Claim(float multiplier) {
  if (claimed_ || !completed_) return false;
  MarkDirty();
  // Set before the payout and its events, so a listener that calls Claim again is refused and the
  // reward is paid once.
  claimed_ = true;
  if (reward) {
    // Single precision, truncated toward zero: 5 x 1.5 pays 7.
    const float amount = static_cast<float>(rewardQuantity) * multiplier;
    reward->Add(static_cast<int>(std::trunc(amount)));
  }
  onReward_.Raise(this);
  CallChangeEvent();
  OnClaimEvent.Raise();
  OnAnyClaim.Raise(this);
  return true;
}

// The enable count and initialised_ are left alone: a quest that is counting goes on counting,
// from 0.
void Quest::Reset() {
  claimed_ = false;
  completed_ = false;
  progress_ = 0;
  MarkDirty();
  OnReset();
  CallChangeEvent();
}

void Quest::Initialise() {
  OnSelectQuest();
  initialised_ = true;
}

std::string Quest::GetDescription() const {
  std::string text = description;
  const std::vector<std::string> names = Placeholders(description);
  if (names.empty()) return text;
  Engine::Json values = Engine::Json::object();
  Engine::Fields fields = Engine::Fields::Dumper(values);
  // Dumps PublicFields rather than Describe, because Describe asks for this description in dump
  // mode and could recurse. With requiredAmount 10, the dumped value becomes the text "10", which
  // replaces the placeholder of that name.
  const_cast<Quest*>(this)->PublicFields(fields);
  for (const std::string& name : names) {
    const auto it = values.find(name);
    const std::optional<std::string> value = it == values.end() ? std::nullopt : ValueText(*it);
    if (!value) {
      Engine::Log::WarnOnce("(Vesprin/Quest): The description of \"" + this->name() + "\" names \"<" + name +
                            ">\", which is no public field with a value; it is shown as written");
      continue;
    }
    ReplaceAll(text, "<" + name + ">", *value);
  }
  return text;
}

Quest::SavedQuestData Quest::GetSavedQuest() const { return {name(), progress_, claimed_, GetSaveData()}; }

bool Quest::LoadSavedQuest(const SavedQuestData& questData) {
  progress_ = questData.progress;  // as saved, not capped
  // Completion follows from the saved number alone, and only a change event is raised below: a
  // restored quest is not announced as newly completed.
  completed_ = progress_ >= requiredAmount;
  claimed_ = questData.claimed;
  const bool read = LoadSaveData(questData.data);
  initialised_ = true;
  CallChangeEvent();
  return read;
}

}  // namespace Vesprin::Quests
