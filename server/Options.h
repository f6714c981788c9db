#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Api.h"

/// What critterloop-services was asked to do, from its command line.
struct ServerOptions {
  bool help = false;
  bool version = false;
  std::string listenHost = "127.0.0.1";
  int listenPort = 8470;  // 0: any free port, said on standard output
  int threads = 0;        // 0: one for each core, at least 4
  ApiSettings api;

  /// Reads the arguments (without the program's name); nothing, with `error` naming the bad
  /// argument, when one is wrong.
  static std::optional<ServerOptions> Parse(const std::vector<std::string>& args, std::string& error);
  static std::string Usage();
};

/// HOST:PORT into its parts ([::1]:PORT for an IPv6 address); false when it is not one.
bool SplitHostPort(const std::string& text, std::string& host, int& port, bool portZeroAllowed);
