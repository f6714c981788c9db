/*
 * Parses the command line and picks one way to run: print the usage or version, deliver due
 * reminders, or play the game headless or in a window. The checks run in that order and the first
 * match decides. The exit code is 2 for a bad command line, and otherwise 0 or what the chosen
 * runner returns.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/WindowedGame.h"
#include "platform/clock/Clock.h"
#include "platform/files/AppFolders.h"
#include "platform/services/LocalNotifications.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = CommandLine::Parse(args, error);
  if (!options) {
    std::fprintf(stderr, "critterloop: %s\n\n%s", error.c_str(), CommandLine::Usage().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(CommandLine::Usage().c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::printf("critterloop %s\n", CRITTERLOOP_VERSION);
    return 0;
  }
  if (options->deliverNotifications) {
    // What a reminder's timer runs while the game is closed: no scene, no window.
    const Engine::AppFolders folders(options->dataDir, options->deviceId);
    // A time given in the options replaces the system clock, so which reminders are due can be
    // tried for a chosen moment.
    const Engine::ClockTime now = options->now ? *options->now : Engine::Clock::At(std::chrono::system_clock::now());
    const int shown = Engine::DesktopNotifications::DeliverDueNow(folders.DataDir() / "notifications", now);
    std::printf("%d reminder%s shown\n", shown, shown == 1 ? "" : "s");
    return 0;
  }
  if (options->headless) return RunHeadless(*options);
  return RunWindowed(*options);
}
