// The command line: any arguments, one per line of the input.
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "FuzzWorld.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  std::string arg;
  for (const char c : Fuzz::Text(data, size)) {
    if (c == '\n') {
      args.push_back(std::move(arg));
      arg.clear();
    } else {
      arg += c;
    }
  }
  if (!arg.empty()) args.push_back(std::move(arg));
  std::string error;
  const auto options = CommandLine::Parse(args, error);
  if (!options && error.empty()) __builtin_trap();  // every refusal says why
  return 0;
}
