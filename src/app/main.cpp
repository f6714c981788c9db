#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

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
  if (options->headless) return RunHeadless(*options);

  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!display || !*display) && (!wayland || !*wayland)) {
    std::fprintf(stderr,
                 "critterloop: no display found (DISPLAY is not set), so there is no window to play in.\n"
                 "Run a scene without a window instead: critterloop --headless --scene Sandbox --trace -\n");
    return 1;
  }
  std::fprintf(stderr,
               "critterloop: this build has no window yet; the drawing backend comes next.\n"
               "Run a scene without a window instead: critterloop --headless --scene Sandbox --trace -\n");
  return 1;
}
