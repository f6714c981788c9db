#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/net/Sntp.h"

/// What the program was asked to do, from its command line.
struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string scene;               // empty: Main in the window, Sandbox headless
  int frames = 60;                 // frames to step in a headless run
  float frameTime = 1.0f / 60.0f;  // seconds per frame in a headless run
  std::uint32_t seed = 0;
  bool seedGiven = false;          // --seed was given: the window keeps it too
  std::string dataDir;             // empty: the XDG data folder
  std::string contentDir;          // empty: the content folder the program was built with
  std::string script;              // headless input script (JSON), or empty
  std::string trace;               // trace file, "-" for standard output, or empty
  bool traceFrameTimes = false;    // --trace-frame-times: each frame's real step time in the trace
  std::string screenshot;          // headless: a PNG of the picture after frame `at`
  int at = -1;                     // the frame the screenshot shows; -1 the last one
  int width = 0;                   // picture (headless) or window (windowed) size; 0 default
  int height = 0;
  std::optional<Engine::ClockTime> now;  // the wall clock's fixed start, or the system's clock
  enum class Services { Folder, None, Online };
  Services services = Services::Folder;  // the game services the world gets
  std::string servicesUrl;               // Online: the server, http(s)://HOST:PORT
  std::string servicesPasswordFile;      // Online: a file holding the player's secret
  bool noAnalytics = false;              // --no-analytics: events go nowhere
  bool noLinks = false;                  // --no-links: web and store addresses are not opened
  bool noAdverts = false;                // --no-adverts: the game runs without an advert service
  enum class Notifications { Default, Desktop, Folder, None };
  Notifications notifications = Notifications::Default;  // desktop in the window, folder headless
  std::string picturesDir;         // empty: the XDG pictures folder, where shared pictures go
  bool deliverNotifications = false;     // --deliver-notifications: show what is due, then exit
  std::string servicesDir;         // empty: "services" in the data folder
  std::string servicesUser;        // empty: the login name
  std::string deviceId;            // empty: this machine's device identifier
  bool stats = false;              // --stats: frame times and frames per second at the end
  bool unpaced = false;            // --unpaced: the window draws as fast as it can
  /// Where the time of day is asked: the project's time server in the window and the device
  /// clock in a headless run (which replays from --now), unless --time-server says.
  enum class TimeServerChoice { Default, None, Given };
  TimeServerChoice timeServerChoice = TimeServerChoice::Default;
  Engine::TimeServer timeServer;   // when Given

  /// Reads the arguments (without the program name). On a bad argument, returns nothing and
  /// sets error to a line naming it.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  /// The text of --help: every flag and the script format.
  static std::string Usage();
};
