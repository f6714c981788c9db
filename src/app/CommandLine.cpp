/*
 * Reads the game's command line into a CommandLine, driven by one table of flags that also
 * supplies the help text. Parse looks each argument up in Flags, takes the next argument as its
 * value when the entry names one, and calls the entry's setter. A setter returns nothing when it
 * took the value, or a description of what it wanted, which Parse turns into the error. Rules that
 * tie two flags together are checked after the loop, so the order of the flags does not matter to
 * them. Usage prints the same table through OptionsHelp.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/services/FolderGameServices.h"
#include "platform/services/OnlineGameServices.h"

namespace {

/// A whole number from lo to hi, or nothing: the one reader of every number flag.
std::optional<long long> WholeNumber(std::string_view text, long long lo, long long hi) {
  // The text has to be a number from end to end: "60" is read, while "60 ", "+60" and "6o" are
  // refused, as are an empty text and a number past long long. from_chars works on a pair of
  // pointers and needs no closing zero, so a piece of a longer text, such as one side of
  // "540x960", can be read in place.
  long long out = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  if (ec != std::errc() || ptr != end || out < lo || out > hi) return std::nullopt;
  return out;
}

/// One flag of the command line: how it is written, what its help says, and how its value
/// (none for a switch) sets the options. `set` returns what the value should have been when
/// it is not one, or nothing when it was taken.
struct Flag {
  // Compared whole with the argument, dashes included, so "--seed=5" does not match "--seed".
  std::string_view name;
  // This is more than help text: Parse takes the next argument as a value exactly when this is not
  // empty.
  std::string_view value;  // the value's name in the help, "" for a switch
  // Lines are parted by '\n' without any indent; OptionsHelp adds the indent to each.
  std::string_view help;   // lines already wrapped to the help's width
  // For a switch the string passed in is empty. A returned text is put after "takes" in the error,
  // so it has to read as a noun phrase, like "a frame number".
  std::function<std::optional<std::string>(CommandLine&, const std::string&)> set;
};

using Setter = std::function<std::optional<std::string>(CommandLine&, const std::string&)>;

// Makes a setter for a text member that accepts any value, the empty one included. A flag that
// must refuse an empty value needs a setter of its own, as --data-dir has.
Setter Text(std::string CommandLine::*field) {
  return [field](CommandLine& cl, const std::string& v) -> std::optional<std::string> {
    cl.*field = v;
    return std::nullopt;
  };
}

// A switch can only be turned on, so giving it twice changes nothing and no later argument can
// take it back.
Setter Switch(bool CommandLine::*field) {
  return [field](CommandLine& cl, const std::string&) -> std::optional<std::string> {
    cl.*field = true;
    return std::nullopt;
  };
}

// Makes a setter for a number member, whose type T is deduced from the pointer. The cast to T is
// unchecked, so lo and hi must lie within what T can hold; for --seed that means 0 to 4294967295.
template <class T>
Setter Number(T CommandLine::*field, long long lo, long long hi, std::string takes) {
  // Everything is captured by value because the setter is kept in the table long after this call
  // has returned.
  return [=](CommandLine& cl, const std::string& v) -> std::optional<std::string> {
    const auto n = WholeNumber(v, lo, hi);
    if (!n) return takes;
    cl.*field = static_cast<T>(*n);
    return std::nullopt;
  };
}

// The table is built at the first call and kept until the program ends, so pointers to its entries
// stay good and the views in them point at string literals. Its order is the order of the help. A
// new entry is enough for Parse and the options list, but the summary at the top of Usage is
// written by hand.
const std::vector<Flag>& Flags() {
  static const std::vector<Flag> flags = {
      {"--help", "", "Show this text and exit.", Switch(&CommandLine::help)},
      {"--version", "", "Show the version and exit.", Switch(&CommandLine::version)},
      {"--headless", "",
       "Run without a window: step a scene with a fixed frame time, feed it a\n"
       "script and write a trace.",
       Switch(&CommandLine::headless)},
      {"--scene", "NAME",
       "The scene to run, from content/scenes/NAME.json (default: Loading,\n"
       "which signs in, loads the saves and opens Main, in the window;\n"
       "Sandbox headless).",
       Text(&CommandLine::scene)},
      {"--frames", "N", "How many frames to step (default: 60).",
       Number(&CommandLine::frames, 0, 100000000, "a whole number of frames")},
      {"--frame-time", "S", "Seconds per frame, the same for game and real time (default: 1/60).",
       [](CommandLine& cl, const std::string& v) -> std::optional<std::string> {
         char* end = nullptr;
         // strtof stops at the first character it cannot use, and end tells where. "1/60" stops at
         // the slash and is refused, so a sixtieth of a second has to be written as a decimal,
         // like 0.016667.
         const float t = std::strtof(v.c_str(), &end);
         // Written as !(t > 0.0f) rather than t <= 0.0f so that NaN is refused too, as every
         // comparison with it is false. An empty value reads as 0 and fails the same test; "inf"
         // and "1e99" are caught by isfinite.
         if (end != v.c_str() + v.size() || !(t > 0.0f) || !std::isfinite(t)) return "seconds above zero";
         cl.frameTime = t;
         return std::nullopt;
       }},
      {"--seed", "S",
       "Seeds the game's random generator, 0 to 4294967295 (default: 0\n"
       "headless; in the window each run plays differently unless it is given).",
       [](CommandLine& cl, const std::string& v) -> std::optional<std::string> {
         // Borrows the setter that Number makes and calls it at once, to add one step after it.
         auto error = Number(&CommandLine::seed, 0, 0xFFFFFFFFll, "a whole number from 0 to 4294967295")(cl, v);
         // The mark is set only when the number was taken. It tells "--seed 0" from no seed at
         // all, which the seed's value alone could not.
         if (!error) cl.seedGiven = true;
         return error;
       }},
      {"--data-dir", "DIR",
       "Keep saves and preferences in DIR (cache in DIR/cache) instead of the\n"
       "XDG data and cache folders.",
       [](CommandLine& cl, const std::string& v) -> std::optional<std::string> {
         // An empty value is easily passed by a shell, as in --data-dir "$DIR" with DIR unset, and
         // is refused here rather than kept as a folder name.
         if (v.empty()) return "a folder";
         cl.dataDir = v;
         return std::nullopt;
       }},
      {"--content", "DIR", "Read the content from DIR instead of the content folder built in.",
       Text(&CommandLine::contentDir)},
      {"--script", "FILE", "A JSON script of timed actions to apply while running (see below).",
       Text(&CommandLine::script)},
      {"--trace", "FILE",
       "Write the trace to FILE, or to standard output for \"-\". Without it,\n"
       "log lines go to standard error.",
       Text(&CommandLine::trace)},
      {"--trace-frame-times", "",
       "Headless: add each frame's real step time to the trace\n"
       "({\"frame\": F, \"t\": T, \"frameMs\": MS}).",
       Switch(&CommandLine::traceFrameTimes)},
      {"--screenshot", "FILE",
       "Headless: draw the picture offscreen after frame --at (default: the\n"
       "last frame) and write it to FILE as a PNG.",
       Text(&CommandLine::screenshot)},
      {"--at", "FRAME", "The frame the screenshot shows (0: the scene as loaded).",
       Number(&CommandLine::at, 0, 100000000, "a frame number")},
      {"--size", "WxH",
       "The screenshot's size in pixels (default 1080x1920), or the window's\n"
       "size in points (default: fits the display).",
       [](CommandLine& cl, const std::string& v) -> std::optional<std::string> {
         // Only the first small "x" divides the sizes: "540x960" gives "540" and "960", while
         // "540x960x2" leaves "960x2" as the height, which is no number.
         const auto x = v.find('x');
         const std::string_view text(v);
         // The test for npos is needed because npos + 1 wraps to 0. Without it both pieces of
         // "540" would be the whole text, and it would pass as 540x540.
         const auto w = x == std::string::npos ? std::nullopt : WholeNumber(text.substr(0, x), 1, 8192);
         const auto h = x == std::string::npos ? std::nullopt : WholeNumber(text.substr(x + 1), 1, 8192);
         if (!w || !h) return "WIDTHxHEIGHT in pixels from 1 to 8192, like 540x960";
         // Both sides are known to be good by now, so width and height are set together or not at
         // all.
         cl.width = static_cast<int>(*w);
         cl.height = static_cast<int>(*h);
         return std::nullopt;
       }},
      {"--now", "TIME",
       "Start the wall clock at TIME, in UTC as ISO 8601 (2026-12-24T10:00:00Z,\n"
       "or with an offset: 2026-12-24T11:00:00+01:00); it then moves on with\n"
       "the frames, so a headless run reads the same times every time.",
       [](CommandLine& cl, const std::string& v) -> std::optional<std::string> {
         // The result is stored before it is tested. That does no harm on a refusal, because Parse
         // then throws the whole CommandLine away.
         cl.now = Engine::Clock::ParseUtc(v);
         if (!cl.now) return "a date and time with its zone, like 2026-12-24T10:00:00Z";
         return std::nullopt;
       }},
      {"--services", "KIND",
       "The game services (sign-in, saved games, leaderboards): \"folder\" keeps\n"
       "them in a folder (the default), \"none\" runs without them, signed out,\n"
       "and https://HOST:PORT (http:// on a trusted network) plays against a\n"
       "critterloop-services server, signed in with --services-user and the\n"
       "password in $CRITTERLOOP_SERVICES_PASSWORD or --services-password-file;\n"
       "without either, a secret made at the first sign-in is kept in the data\n"
       "folder (online/SERVER/PLAYER/secret, readable by you only).",
       [](CommandLine& cl, const std::string& v) -> std::optional<std::string> {
         // The two fixed words are tried before the address. The URL is stored only for Online and
         // is not cleared by a later "--services folder", so services decides which kind is used,
         // not whether servicesUrl is filled.
         if (v == "folder") {
           cl.services = CommandLine::Services::Folder;
         } else if (v == "none") {
           cl.services = CommandLine::Services::None;
         } else if (Engine::OnlineGameServices::IsServerUrl(v)) {
           cl.services = CommandLine::Services::Online;
           cl.servicesUrl = v;
         } else {
           return "\"folder\", \"none\" or a server's http(s)://HOST:PORT";
         }
         return std::nullopt;
       }},
      {"--services-password-file", "FILE",
       "Sign in to the online services with the password in FILE (its first\n"
       "line) rather than $CRITTERLOOP_SERVICES_PASSWORD. A password is never\n"
       "taken from the command line.",
       [](CommandLine& cl, const std::string& v) -> std::optional<std::string> {
         // Only the path is kept here; the file is not opened while the arguments are read, so a
         // missing file is no error at this point.
         if (v.empty()) return "a file";
         cl.servicesPasswordFile = v;
         return std::nullopt;
       }},
      {"--no-analytics", "",
       "Send no analytics events (otherwise each is added to analytics/events.jsonl\n"
       "in the data folder, and to the trace).",
       Switch(&CommandLine::noAnalytics)},
      {"--no-links", "",
       "Open no web or store address (each is an info line instead); the\n"
       "headless runner never opens any.",
       Switch(&CommandLine::noLinks)},
      {"--no-adverts", "",
       "Run without an advert service: no banner, interstitial or rewarded\n"
       "video (otherwise the game's own house adverts, once the terms are\n"
       "accepted).",
       Switch(&CommandLine::noAdverts)},
      {"--notifications", "KIND",
       "Where reminders go: \"desktop\" (the desktop's notification service over\n"
       "D-Bus, and a systemd user timer for while the game is closed; the\n"
       "window's default), \"folder\" (notifications/delivered.jsonl in the data\n"
       "folder; the headless default) or \"none\".",
       [](CommandLine& cl, const std::string& v) -> std::optional<std::string> {
         // The words have to match exactly, small letters included: "Desktop" is refused. Without
         // the flag the member keeps its initial value.
         if (v == "desktop") cl.notifications = CommandLine::Notifications::Desktop;
         else if (v == "folder") cl.notifications = CommandLine::Notifications::Folder;
         else if (v == "none") cl.notifications = CommandLine::Notifications::None;
         else return "\"desktop\", \"folder\" or \"none\"";
         return std::nullopt;
       }},
      {"--pictures-dir", "DIR",
       "Put shared pictures in DIR instead of the XDG pictures folder.",
       [](CommandLine& cl, const std::string& v) -> std::optional<std::string> {
         if (v.empty()) return "a folder";
         cl.picturesDir = v;
         return std::nullopt;
       }},
      {"--deliver-notifications", "",
       "Show on the desktop every reminder of the data folder that is due (at\n"
       "--now, or now), then exit: what a reminder's timer runs.",
       Switch(&CommandLine::deliverNotifications)},
      {"--services-dir", "DIR",
       "Keep the game services' saved games and leaderboards in DIR (default:\n"
       "services/ in the data folder); a synced folder carries them to the\n"
       "player's other machines.",
       [](CommandLine& cl, const std::string& v) -> std::optional<std::string> {
         if (v.empty()) return "a folder";
         cl.servicesDir = v;
         return std::nullopt;
       }},
      {"--services-user", "NAME",
       "The player name the game services sign in with (default: the login\n"
       "name).",
       [](CommandLine& cl, const std::string& v) -> std::optional<std::string> {
         // The length is tested apart from the folder rule, and a name has to pass both. By the
         // count in the message, 100 capital letters come to 300 and are refused although they are
         // only 100 bytes, while 73 of them come to 219 and fit.
         if (v.empty() || v.size() > 100 || !Engine::FolderGameServices::NameFitsAFolder(v))
           return "a name of 1 to 100 bytes that fits a file name (each byte but a lower-case letter, a digit, \"-\" or "
                  "\"_\" counts three, 220 at most)";
         cl.servicesUser = v;
         return std::nullopt;
       }},
      {"--device-id", "ID",
       "Report ID as this device's identifier (the saves are scrambled with\n"
       "it) instead of the one derived from the machine.",
       [](CommandLine& cl, const std::string& v) -> std::optional<std::string> {
         // all_of is true for an empty text, so emptiness needs its own test.
         const bool ok = !v.empty() && v.size() <= 128 && std::all_of(v.begin(), v.end(), [](char c) {
           // The cast matters: a plain char may be negative for bytes outside ASCII, and isalnum
           // is undefined for such values.
           return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
         });
         if (!ok) return "1 to 128 letters, digits, \"-\", \"_\" or \".\"";
         cl.deviceId = v;
         return std::nullopt;
       }},
      {"--stats", "",
       "When the run ends, print the frame times (median, 95th percentile,\n"
       "worst) and the frames per second; in the window also the time from\n"
       "launch to the first frame shown.",
       Switch(&CommandLine::stats)},
      {"--unpaced", "",
       "Window: draw frames as fast as the machine can, without waiting for the\n"
       "display or keeping to 60 a second (to measure with --stats or F3).",
       Switch(&CommandLine::unpaced)},
      {"--bands", "N",
       "Draw each software frame (offscreen, and the window without a graphics\n"
       "card) in N horizontal bands at once, one a thread; 1 draws it all on the\n"
       "game's thread. Default: CRITTERLOOP_BANDS, else half the cores, up to 4.",
       [](CommandLine& cl, const std::string& v) -> std::optional<std::string> {
         int n = 0;
         const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), n);
         // Comparing end with the end of the text refuses leftovers such as "4x", and error covers
         // an empty text and a number too big for an int. bands is written only after all the
         // tests pass.
         if (error != std::errc{} || end != v.data() + v.size() || n < 1 || n > 64) return "a band count from 1 to 64";
         cl.bands = n;
         return std::nullopt;
       }},
      {"--time-server", "HOST[:PORT]",
       "Ask the time of day from this time server (port 123 unless given), or\n"
       "\"none\" for the device clock alone (default: the project's server in\n"
       "the window, none headless).",
       [](CommandLine& cl, const std::string& v) -> std::optional<std::string> {
         // This comes first because "none" also has the form of a bare HOST. It leaves timeServer
         // alone, so timeServerChoice has to be looked at before that member is used.
         if (v == "none") {
           cl.timeServerChoice = CommandLine::TimeServerChoice::None;
           return std::nullopt;
         }
         const auto server = Engine::TimeServer::Parse(v);
         if (!server) return "HOST, HOST:PORT (a port from 1 to 65535) or \"none\"";
         cl.timeServerChoice = CommandLine::TimeServerChoice::Given;
         cl.timeServer = *server;
         return std::nullopt;
       }},
  };
  return flags;
}

/// The options part of the help, one flag a line (more for a long help), help aligned.
std::string OptionsHelp() {
  // The width of the left part, flag and value name together, in characters.
  constexpr std::size_t kHelpColumn = 21;
  std::string out;
  for (const Flag& flag : Flags()) {
    std::string left = "  " + std::string(flag.name);
    if (!flag.value.empty()) left += " " + std::string(flag.value);
    // A flag too long for the column has its help start on the next line, in the column.
    if (left.size() + 2 > kHelpColumn) {
      out += left + "\n";
      left.clear();
    }
    // Pads the flag out to the column, or makes a column of blanks when the flag has already been
    // written.
    left.resize(kHelpColumn, ' ');
    std::string_view help = flag.help;
    // Cuts one line off the help at each turn: the first follows the flag, the others follow
    // blanks. An entry with an empty help would skip the loop, and a short flag would then be
    // missing from the list.
    for (bool first = true; !help.empty(); first = false) {
      const auto newline = help.find('\n');
      // On the last line newline is npos, and substr then takes all that is left.
      out += (first ? left : std::string(kHelpColumn, ' ')) + std::string(help.substr(0, newline)) + "\n";
      help = newline == std::string_view::npos ? std::string_view{} : help.substr(newline + 1);
    }
  }
  return out;
}

}  // namespace

// Fills a CommandLine from its defaults, one argument after another, and stops at the first one
// that is wrong, with error set and nothing returned. On success error is left untouched. A flag
// given twice is set twice, so the last value stands.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "-h" is looked up under its long name and has no entry of its own. The messages below use
    // arg, so the player sees what was typed.
    const std::string& name = arg == "-h" ? std::string("--help") : arg;
    const Flag* flag = nullptr;
    for (const Flag& f : Flags()) {
      // The pointer stays good after the loop because the table is static. The search does not
      // stop at a match, so of two entries with one name the later would win.
      if (f.name == name) flag = &f;
    }
    if (!flag) {
      error = "unknown argument \"" + arg + "\"";
      return std::nullopt;
    }
    std::string value;
    // Whatever follows is taken as the value, dashes and all. That lets "--trace -" through, and
    // it also means that "--scene --headless" asks for a scene named "--headless".
    if (!flag->value.empty()) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return std::nullopt;
      }
      // Moves the loop past the value so that it is not looked up as a flag.
      value = args[++i];
    }
    // A filled result means refusal: "--at x" gives the error "--at takes a frame number, not
    // "x"".
    if (const auto takes = flag->set(cl, value)) {
      error = arg + " takes " + *takes + ", not \"" + value + "\"";
      return std::nullopt;
    }
  }
  // A negative at stands for "not given": the flag itself accepts only 0 and up, so a value of 0
  // or more came from the command line.
  if (cl.at >= 0 && cl.screenshot.empty()) {
    error = "--at needs --screenshot FILE.png";
    return std::nullopt;
  }
  // Compared only now, when both numbers are final, so "--at 90 --frames 120" works in either
  // order. The last frame itself is allowed: with 60 frames, --at 60 passes and --at 61 does not.
  // An at that was not given is negative and never exceeds frames, which cannot be set below 0.
  if (cl.at > cl.frames) {
    error = "--at " + std::to_string(cl.at) + " is after the last frame (--frames " + std::to_string(cl.frames) + ")";
    return std::nullopt;
  }
  return cl;
}

std::string CommandLine::Usage() {
  // The text is in two raw literals with the table's help between them. A closing bracket followed
  // directly by a double quote would end a literal early, so the text must not contain that pair.
  return R"(Usage: critterloop [--scene NAME] [--size WxH] [--data-dir DIR] [--seed S]
       critterloop --headless [--scene NAME] [--frames N] [--frame-time SECONDS]
                   [--seed S] [--data-dir DIR] [--content DIR] [--script FILE] [--trace FILE]
                   [--screenshot FILE.png [--at FRAME] [--size WxH]]
Either also takes [--now TIME] [--services folder|none|URL] [--services-dir DIR]
                  [--services-user NAME] [--services-password-file FILE]
                  [--device-id ID] [--time-server HOST[:PORT]|none] [--stats]
                  [--bands N];
                  the window [--unpaced]. In the window, F3 shows and hides a frame counter.

Catch the critters by drawing loops around them.

Options:
)" + OptionsHelp() + R"(
The trace has one JSON object per line:
  {"frame": F, "t": T, "level": "info"|"warning"|"error", "text": "..."}   a log line
  {"frame": F, "t": T, "dump": "/Path", "state": {...}}                    a state dump
  {"frame": F, "t": T, "event": "Name", "args": [...]}                     a game event
  {"frame": F, "t": T, "files": {"NAME": ..., ...}}                         the data folder
  {"frame": F, "t": T, "frameMs": MS}                                      a frame's step time
F is the frame number (0 while the scene loads, then 1, 2, ...), T the game time in seconds.

The script is a JSON list of actions (or {"actions": [...]}), done in order. Actions run
between frames; a wait lets frames pass. When the script ends the run goes on until
--frames frames have been stepped; frames never go beyond --frames.
  {"waitFrames": N}                                 step N frames
  {"waitSeconds": S}                                step frames until S more seconds of game
                                                    time have passed
  {"call": "Type.Operation", "target": "/Path",     call a component's operation by name,
   "args": [ ... ]}                                 with its arguments ("Operation" alone
                                                    takes the first component that has it)
  {"dump": "/Path"}                                 write the object's state to the trace
  {"files": true}                                   list the data folder's files in the
                                                    trace, each save file as its envelope
                                                    unscrambled (JSON), others as JSON or text
  {"touch": "down"|"move"|"up", "at": [x, y],       one finger event at screen pixels
   "finger": 0, "world": false}                     (bottom-left origin), or at a world
                                                    point with "world": true
  {"stroke": [[x, y], ...], "world": false,        a finger down on the first point, one
   "brisk": false}                                  point a frame, up a frame after the last
                                                    (brisk: up in the frame of the last
                                                    point, a quick flick released at once)
  {"strokes": [[[x, y], ...], [[x, y], ...]],       several fingers at once (a twist, a
   "fingers": [0, 1], "world": false}               pinch): all down together on their
                                                    first points, each on to its next point
                                                    every frame (a finger whose points are
                                                    done holds still), all up a frame after
                                                    the longest path; "fingers" names them
                                                    (0, 1, ... when left out)
  {"wheel": N}                                      the mouse wheel turns N notches (away
                                                    from the player when positive)
  {"key": "Escape"}                                 a key pressed in the next frame: Space,
                                                    Escape or P
  {"focus": false}                                  the window loses (false) or gets back
                                                    (true) the player's attention
  {"spawn": {...object...}}                         build an object as a scene file would
  {"services": {"signIn": true|false}}              the player signs in (answered in a
                                                    later frame, as always) or out now
  {"services": {"fail": OPERATIONS, "times": N}}    the game services' OPERATIONS fail on
                                                    the next N calls (without "times": on
                                                    every call; "times": 0 mends them)
  {"services": {"delayFrames": N,                   answers to OPERATIONS (every one
   "operation": OPERATIONS}}                        without "operation") come N frames
                                                    after the call (1 or more; 1 at first)
OPERATIONS is one of Authenticate, OpenSavedGame, ReadSavedGame, CommitSavedGame,
DeleteSavedGame, ReportScore, LoadScores, a list of them, or "all".
A bad action, an unknown object or an unknown operation is an error line in the trace, and
the run goes on.
)";
}
