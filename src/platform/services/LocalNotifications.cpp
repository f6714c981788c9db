/*
 * Keeps reminders in a schedule file and shows them when their time comes. Each change loads the
 * file, edits the list in memory and saves it whole, so no list is held between calls. DeliverDue,
 * run in each frame's answers phase, marks due entries as delivered and passes them to the
 * subclass's Show; the number Show returns is stored so that CancelAllDisplayed can give it to
 * Withdraw later. FolderNotifications is the subclass that writes to files instead of a screen.
 */
#include "platform/services/LocalNotifications.h"

#include <algorithm>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/files/AppFolders.h"
#include "platform/files/AtomicFile.h"

namespace Engine {

LocalNotifications* LocalNotifications::Current() {
  World* world = World::TryCurrent();
  return world ? world->FindService<LocalNotifications>() : nullptr;
}

// ---- the schedule file ---------------------------------------------------------------------

std::vector<NotificationSchedule::Entry> NotificationSchedule::Load() const {
  std::vector<Entry> entries;
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return entries;
  // At most 4 MiB is asked for. A failed read and a failed parse both end as a null Json, which
  // the check below turns into the same "does not read" case.
  const std::optional<std::string> text = AtomicFile::Read(file_, 4u << 20);
  std::string error;
  const std::optional<Json> parsed = text ? ParseJson(*text, error) : std::nullopt;
  const Json json = parsed ? *parsed : Json();
  bool ok = json.is_object() && json.contains("notifications") && json["notifications"].is_array();
  if (ok) {
    for (const Json& j : json["notifications"]) {
      Entry e;
      const auto fire = j.is_object() && j.contains("fireTime") && j["fireTime"].is_string()
                            ? Clock::ParseUtc(j["fireTime"].get<std::string>())
                            : std::nullopt;
      // The time and the identifier are required, and one entry without them fails the whole file
      // rather than being skipped. The other fields fall back to defaults when absent.
      if (!fire || !j.contains("id") || !j["id"].is_number_integer()) {
        ok = false;
        break;
      }
      e.notification.id = j["id"].get<int>();
      e.notification.title = j.value("title", "");
      e.notification.text = j.value("text", "");
      e.notification.channel = j.value("channel", "");
      e.notification.fireTime = *fire;
      e.delivered = j.value("delivered", false);
      e.shownId = j.value("shownId", 0u);
      entries.push_back(std::move(e));
    }
  }
  if (!ok) {
    // Kept for whoever wants to look; the reminders start again from nothing.
    const auto aside = AtomicFile::KeepAside(file_);
    Log::Warning("The notification schedule " + file_.string() + " does not read" +
                 (aside ? "; it is kept as " + aside->filename().string() : std::string()) + " and starts empty");
    // Entries read before the bad one are dropped too, so a caller never works on half a schedule.
    entries.clear();
  }
  return entries;
}

bool NotificationSchedule::Save(const std::vector<Entry>& entries) const {
  Json list = Json::array();
  for (const Entry& e : entries) {
    Json j = Json::object();
    j["id"] = e.notification.id;
    j["title"] = e.notification.title;
    j["text"] = e.notification.text;
    j["channel"] = e.notification.channel;
    j["fireTime"] = Clock::UtcText(e.notification.fireTime);
    j["delivered"] = e.delivered;
    j["shownId"] = e.shownId;
    list.push_back(std::move(j));
  }
  std::error_code ec;
  // The folder may not exist before the first save. An error here is not reported by itself; the
  // write below then decides the result.
  std::filesystem::create_directories(file_.parent_path(), ec);
  return AtomicFile::Write(file_, DumpJson(Json{{"notifications", list}}, 2) + "\n");
}

// Starts at 1 because 0 means "choose one for me". Shown entries count as well: with 2 waiting and
// 5 already shown, the answer is 6. An empty list gives 1.
int NotificationSchedule::NextId(const std::vector<Entry>& entries) {
  int next = 1;
  for (const Entry& e : entries) next = std::max(next, e.notification.id + 1);
  return next;
}

// ---- the shared part -------------------------------------------------------------------------

ScheduledNotifications::ScheduledNotifications(World& world, std::filesystem::path folder)
    : world_(&world), schedule_(std::move(folder) / NotificationSchedule::kFileName) {
  // The callback holds this object's address, so the destructor has to remove the system before
  // the object goes.
  system_ = world.AddFrameSystem(FramePhase::Answers, [this] { DeliverDue(Clock::UtcNow()); });
}

ScheduledNotifications::~ScheduledNotifications() {
  if (world_) world_->RemoveFrameSystem(system_);
}

void ScheduledNotifications::RegisterChannel(const NotificationChannel& channel) {
  // Registering the same id again replaces the channel in place, so Channel never has two to
  // choose from.
  for (NotificationChannel& c : channels_) {
    if (c.id == channel.id) {
      c = channel;
      return;
    }
  }
  channels_.push_back(channel);
}

const NotificationChannel* ScheduledNotifications::Channel(const std::string& id) const {
  for (const NotificationChannel& c : channels_)
    if (c.id == id) return &c;
  return nullptr;
}

// Splits the schedule in two: shown entries are taken off the screen and forgotten, waiting ones
// are kept. An entry shown without a number (shownId 0) cannot be withdrawn but still leaves the
// file.
void ScheduledNotifications::CancelAllDisplayed() {
  std::vector<NotificationSchedule::Entry> entries = schedule_.Load();
  std::vector<std::uint32_t> shown;
  std::vector<NotificationSchedule::Entry> kept;
  for (auto& e : entries) {
    if (e.delivered) {
      if (e.shownId != 0) shown.push_back(e.shownId);
    } else {
      kept.push_back(std::move(e));
    }
  }
  if (!shown.empty()) Withdraw(shown);
  // Moving entries out does not shrink the vector, so its size is still the count loaded. Equal
  // sizes mean nothing had been shown and the file can stay as it is.
  if (kept.size() != entries.size()) schedule_.Save(kept);
}

int ScheduledNotifications::SendNotification(const LocalNotification& notification) {
  std::vector<NotificationSchedule::Entry> entries = schedule_.Load();
  LocalNotification n = notification;
  // Chosen before the erase below, from all loaded entries, so the new identifier matches none of
  // them.
  if (n.id == 0) n.id = NotificationSchedule::NextId(entries);
  // One of the same identifier still to come is replaced; one already shown stays shown
  // and the new one is scheduled under the identifier beside it.
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&](const auto& e) { return !e.delivered && e.notification.id == n.id; }),
                entries.end());
  entries.push_back({n, false, 0});
  // Saved before HandOver, since whatever shows the reminder while the game is closed works from
  // this file.
  schedule_.Save(entries);
  HandOver(n);
  return n.id;
}

bool ScheduledNotifications::IsScheduled(int id) {
  for (const auto& e : schedule_.Load())
    if (!e.delivered && e.notification.id == id) return true;
  return false;
}

void ScheduledNotifications::UpdateScheduledNotification(const LocalNotification& notification) {
  std::vector<NotificationSchedule::Entry> entries = schedule_.Load();
  bool found = false;
  for (auto& e : entries) {
    if (!e.delivered && e.notification.id == notification.id) {
      e.notification = notification;
      found = true;
    }
  }
  // An unknown or already shown identifier changes nothing and hands nothing over; this method
  // never adds an entry.
  if (!found) return;
  schedule_.Save(entries);
  HandOver(notification);
}

// Removes a waiting entry only. One already shown stays on screen and in the file until
// CancelAllDisplayed.
void ScheduledNotifications::CancelNotification(int id) {
  std::vector<NotificationSchedule::Entry> entries = schedule_.Load();
  const auto before = entries.size();
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&](const auto& e) { return !e.delivered && e.notification.id == id; }),
                entries.end());
  if (entries.size() != before) schedule_.Save(entries);
}

int ScheduledNotifications::DeliverDue(ClockTime now) {
  std::error_code ec;
  // This runs every frame, so the usual case without a file ends before anything is read or
  // parsed.
  if (!std::filesystem::exists(schedule_.file(), ec)) return 0;  // nothing ever scheduled
  std::vector<NotificationSchedule::Entry> entries = schedule_.Load();
  int shown = 0;
  for (auto& e : entries) {
    // A fire time equal to now counts as due. Reminders missed while the game was closed are
    // earlier than now, so the first check shows them all.
    if (e.delivered || e.notification.fireTime > now) continue;
    e.delivered = true;
    // A result of 0 still leaves the entry delivered: a notification that could not be shown is
    // not tried again every frame.
    e.shownId = Show(e.notification);
    ++shown;
    OnDelivered.Raise(e.notification.id, e.notification.title, e.notification.text);
  }
  // One save covers the whole batch, and a frame with nothing due writes nothing.
  if (shown > 0) schedule_.Save(entries);
  return shown;
}

// ---- the folder's -----------------------------------------------------------------------------

FolderNotifications::FolderNotifications(World& world, std::filesystem::path folder)
    : ScheduledNotifications(world, folder), folder_(std::move(folder)) {}

// Appends one JSON line per notification, so lines from earlier runs stay and Delivered reads them
// in the order shown.
std::uint32_t FolderNotifications::Show(const LocalNotification& n) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  std::ofstream out(folder_ / "delivered.jsonl", std::ios::app | std::ios::binary);
  out << DumpJson(Json{{"id", n.id}, {"title", n.title}, {"text", n.text}, {"channel", n.channel},
                       {"fireTime", Clock::UtcText(n.fireTime)}, {"shownAt", Clock::UtcText(Clock::UtcNow())}})
      << '\n';
  // Incremented before it is returned: the first number is 1, as 0 stands for "no number".
  return ++shown_;
}

void FolderNotifications::Withdraw(const std::vector<std::uint32_t>& shownIds) {
  std::ofstream out(folder_ / "withdrawn.jsonl", std::ios::app | std::ios::binary);
  for (const std::uint32_t id : shownIds) out << DumpJson(Json{{"shownId", id}}) << '\n';
}

std::vector<Json> FolderNotifications::Delivered() const {
  std::vector<Json> out;
  std::ifstream in(folder_ / "delivered.jsonl");
  std::string line;
  std::string error;
  // A line that does not parse is skipped and the others are still returned; a missing file gives
  // an empty list.
  while (std::getline(in, line))
    if (auto j = ParseJson(line, error)) out.push_back(std::move(*j));
  return out;
}

std::filesystem::path NotificationsFolder(World& world) {
  const World::Scope current(world);
  return world.Service<AppFolders>().DataDir() / "notifications";
}

LocalNotifications* InstallLocalNotifications(World& world, std::unique_ptr<LocalNotifications> service) {
  return world.InstallService<LocalNotifications>(std::move(service));
}

}  // namespace Engine
