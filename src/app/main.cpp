#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/WindowedGame.h"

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
  return RunWindowed(*options);
}
