// The one file that sees libnotify (and the GLib under it).
#include <libnotify/notify.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/LocalNotifications.h"

extern char** environ;

namespace Engine {
namespace {

constexpr const char* kAppName = "critterloop";

std::string RuntimeDir() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  return dir && *dir ? dir : "";
}

/// A program from PATH, started without a shell (its arguments go to it as they are);
/// its process id, or -1.
int Spawn(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", 0, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", 0, 0);
  const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? static_cast<int>(pid) : -1;
}

/// The timer's name: the same for one identifier in one data folder, so a later reminder
/// takes the place of the earlier one.
std::string UnitName(const std::filesystem::path& dataDir, int id) {
  const std::size_t hash = std::hash<std::string>{}(dataDir.string());
  char name[96];
  std::snprintf(name, sizeof name, "critterloop-reminder-%016zx-%d", hash, id);
  return name;
}

/// "2026-12-24 10:00:00 UTC", as the session manager's calendar takes a moment.
std::string CalendarTime(ClockTime t) {
  std::string text = Clock::UtcText(t);  // 2026-12-24T10:00:00Z
  if (text.size() >= 20) text = text.substr(0, 10) + " " + text.substr(11, 8) + " UTC";
  return text;
}

}  // namespace

DesktopNotifications::DesktopNotifications(World& world, std::filesystem::path folder, Options options)
    : ScheduledNotifications(world, std::move(folder)), options_(std::move(options)) {}

DesktopNotifications::~DesktopNotifications() {
  ReapChildren();
  if (connected_) notify_uninit();
}

bool DesktopNotifications::SessionBusAvailable() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const std::string runtime = RuntimeDir();
  std::error_code ec;
  return !runtime.empty() && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

bool DesktopNotifications::SessionManagerAvailable() {
  const std::string runtime = RuntimeDir();
  std::error_code ec;
  return !runtime.empty() && std::filesystem::exists(std::filesystem::path(runtime) / "systemd" / "private", ec);
}

bool DesktopNotifications::Connect() {
  if (triedConnect_) return connected_;
  triedConnect_ = true;
  // Without a session bus libnotify would try to start one of its own for the display.
  if (!SessionBusAvailable()) {
    Log::Info("(Engine/Notifications): no session bus, so no desktop notifications; reminders are kept but not shown");
    return false;
  }
  connected_ = notify_init(kAppName);
  if (!connected_) Log::Info("(Engine/Notifications): no desktop notification service; reminders are kept but not shown");
  return connected_;
}

std::uint32_t DesktopNotifications::Show(const LocalNotification& n) {
  if (!Connect()) return 0;
  NotifyNotification* shown = notify_notification_new(n.title.c_str(), n.text.c_str(), nullptr);
  if (const NotificationChannel* channel = Channel(n.channel))
    notify_notification_set_category(shown, channel->id.c_str());
  notify_notification_set_app_name(shown, kAppName);
  GError* error = nullptr;
  std::uint32_t id = 0;
  if (notify_notification_show(shown, &error)) {
    gint given = 0;
    g_object_get(shown, "id", &given, nullptr);
    id = static_cast<std::uint32_t>(given);
  } else {
    Log::WarnOnce(std::string("(Engine/Notifications): the desktop did not show a notification: ") +
                  (error && error->message ? error->message : "no answer"));
  }
  if (error) g_error_free(error);
  g_object_unref(shown);
  return id;
}

void DesktopNotifications::Withdraw(const std::vector<std::uint32_t>& shownIds) {
  if (!Connect()) return;
  for (const std::uint32_t id : shownIds) {
    NotifyNotification* shown = notify_notification_new("", nullptr, nullptr);
    g_object_set(shown, "id", static_cast<gint>(id), nullptr);
    GError* error = nullptr;
    notify_notification_close(shown, &error);
    if (error) g_error_free(error);
    g_object_unref(shown);
  }
}

void DesktopNotifications::HandOver(const LocalNotification& n) {
  ReapChildren();
  if (!options_.handToSessionManager || options_.program.empty() || !SessionManagerAvailable()) return;
  const std::string unit = UnitName(options_.dataDir, n.id);
  // The earlier timer of this identifier goes; had it stayed, it would find nothing due.
  const int stop = Spawn({"systemctl", "--user", "stop", unit + ".timer"});
  if (stop > 0) {
    int status = 0;
    ::waitpid(stop, &status, 0);  // the new timer cannot take the name while the old one has it
  }
  const int run = Spawn({"systemd-run", "--user", "--quiet", "--collect", "--unit=" + unit,
                         "--on-calendar=" + CalendarTime(n.fireTime), "--timer-property=AccuracySec=1s",
                         options_.program.string(), "--deliver-notifications", "--data-dir", options_.dataDir.string()});
  if (run > 0) children_.push_back(run);
  else Log::WarnOnce("(Engine/Notifications): systemd-run could not be started; reminders show only while the game runs");
}

void DesktopNotifications::ReapChildren() {
  std::erase_if(children_, [](int pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) != 0;
  });
}

int DesktopNotifications::DeliverDueNow(const std::filesystem::path& folder, ClockTime now) {
  World world;
  DesktopNotifications notifications(world, folder, Options{false, {}, {}});
  return notifications.DeliverDue(now);
}

}  // namespace Engine
