#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/core/Event.h"
#include "platform/core/Json.h"
#include "platform/core/WorldService.h"

namespace Engine {

class World;

/// A channel notifications are sent on, as a phone groups them.
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // the service's default
};

/// One notification: shown at `fireTime` (UTC) under its identifier.
struct LocalNotification {
  int id = 0;  // 0 when sending: the service chooses one
  std::string title;
  std::string text;
  std::string channel;
  ClockTime fireTime{};
};

/// The phone's local-notification service, as the game asks it: notifications scheduled for
/// a time, shown then whether the game runs or not, each under an identifier.
class LocalNotifications : public WorldService {
 public:
  /// Each notification as it is shown, for the trace: its identifier, title and text.
  static inline Event<int, std::string, std::string> OnDelivered;

  ~LocalNotifications() override = default;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  /// Takes every notification of the game that is on show off the screen.
  virtual void CancelAllDisplayed() = 0;
  /// Schedules the notification and answers its identifier (the service's choice when its id
  /// is 0). One of an identifier already scheduled replaces it.
  virtual int SendNotification(const LocalNotification& notification) = 0;
  /// Whether a notification of that identifier is scheduled and not yet shown.
  virtual bool IsScheduled(int id) = 0;
  /// Gives a scheduled notification new words and a new time.
  virtual void UpdateScheduledNotification(const LocalNotification& notification) = 0;
  virtual void CancelNotification(int id) = 0;

  /// The current world's service, or nullptr.
  static LocalNotifications* Current();
};

/// The schedule kept in a file, so that a reminder outlives the game: every notification
/// scheduled and not yet shown, and those shown (with the number the desktop gave them, to
/// take them off again). Each operation reads the file afresh and writes it whole.
class NotificationSchedule {
 public:
  struct Entry {
    LocalNotification notification;
    bool delivered = false;
    std::uint32_t shownId = 0;  // the desktop's number for it once shown; 0 when none
  };

  explicit NotificationSchedule(std::filesystem::path file) : file_(std::move(file)) {}
  const std::filesystem::path& file() const { return file_; }

  /// The entries on file; none when there is no file. A file that does not read is set
  /// aside (never written over) with a warning, and the schedule starts empty.
  std::vector<Entry> Load() const;
  bool Save(const std::vector<Entry>& entries) const;
  /// The next identifier the service gives, above every one in use.
  static int NextId(const std::vector<Entry>& entries);

  /// The file's name in its folder.
  static constexpr const char* kFileName = "schedule.json";

 private:
  std::filesystem::path file_;
};

/// What both the desktop's and the folder's notifications do: the schedule in
/// `folder`/schedule.json, and each notification shown once its time has come, checked
/// every frame in the answers phase while the game runs. How a notification is shown, taken
/// off and handed to something that shows it while the game is closed is theirs.
class ScheduledNotifications : public LocalNotifications {
 public:
  ScheduledNotifications(World& world, std::filesystem::path folder);
  ~ScheduledNotifications() override;

  void RegisterChannel(const NotificationChannel& channel) override;
  void CancelAllDisplayed() override;
  int SendNotification(const LocalNotification& notification) override;
  bool IsScheduled(int id) override;
  void UpdateScheduledNotification(const LocalNotification& notification) override;
  void CancelNotification(int id) override;

  /// Shows what is due at `now`; how many were shown.
  int DeliverDue(ClockTime now);
  const NotificationSchedule& schedule() const { return schedule_; }

 protected:
  /// Shows one notification; the desktop's number for it (0 when it has none or failed).
  virtual std::uint32_t Show(const LocalNotification& notification) = 0;
  /// Takes shown notifications off the screen.
  virtual void Withdraw(const std::vector<std::uint32_t>& shownIds) = 0;
  /// Hands a scheduled notification to whatever shows it while the game is closed.
  virtual void HandOver(const LocalNotification& /*notification*/) {}
  const NotificationChannel* Channel(const std::string& id) const;

 private:
  World* world_ = nullptr;
  NotificationSchedule schedule_;
  std::vector<NotificationChannel> channels_;
  int system_ = 0;
};

/// For tests: shown notifications are lines of `folder`/delivered.jsonl, taken-off ones lines
/// of withdrawn.jsonl.
class FolderNotifications final : public ScheduledNotifications {
 public:
  FolderNotifications(World& world, std::filesystem::path folder);
  /// Every notification shown so far, oldest first.
  std::vector<Json> Delivered() const;

 protected:
  std::uint32_t Show(const LocalNotification& notification) override;
  void Withdraw(const std::vector<std::uint32_t>& shownIds) override;

 private:
  std::filesystem::path folder_;
  std::uint32_t shown_ = 0;
};

/// On the desktop: notifications shown through the freedesktop notification service over
/// D-Bus (libnotify). Each one scheduled is also handed, where a user session manager runs
/// (systemd --user), to a timer of its own that starts `critterloop --deliver-notifications`
/// at its time, so it is shown while the game is closed; a timer whose notification was
/// moved later finds nothing due and shows nothing. Without a session bus or a notification
/// service the game runs on and says so once.
class DesktopNotifications final : public ScheduledNotifications {
 public:
  struct Options {
    /// Hand each reminder to the session manager (off in tests and headless runs).
    bool handToSessionManager = true;
    /// The program a timer starts, and the data folder it is started on.
    std::filesystem::path program;
    std::filesystem::path dataDir;
  };
  DesktopNotifications(World& world, std::filesystem::path folder, Options options);
  ~DesktopNotifications() override;

  /// Whether a session bus is there to reach a notification service on.
  static bool SessionBusAvailable();
  /// Whether a user session manager is there to run timers.
  static bool SessionManagerAvailable();
  /// What a timer runs: shows every notification due now from the schedule in `folder`,
  /// without a game; how many were shown.
  static int DeliverDueNow(const std::filesystem::path& folder, ClockTime now);

 protected:
  std::uint32_t Show(const LocalNotification& notification) override;
  void Withdraw(const std::vector<std::uint32_t>& shownIds) override;
  void HandOver(const LocalNotification& notification) override;

 private:
  bool Connect();
  void ReapChildren();

  Options options_;
  bool triedConnect_ = false;
  bool connected_ = false;
  std::vector<int> children_;  // process ids of the session manager's clients still running
};

/// The folder the notifications keep their schedule in: "notifications" in the data folder.
std::filesystem::path NotificationsFolder(World& world);
/// Installs notifications in the world (nullptr: none).
LocalNotifications* InstallLocalNotifications(World& world, std::unique_ptr<LocalNotifications> service);

}  // namespace Engine
