/*
 * Runs the critterloop-services binary from outside and checks its printed text, exit codes and
 * HTTP answers. Command-line cases go through RunServices, which waits for the program to end and
 * so suits arguments that make it print and quit. The last test instead starts a server that keeps
 * running, points it at a free port in place of Redis, asks it over loopback and stops it before
 * its folder is removed.
 */
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/LoopbackHttp.h"
#include "support/OnlineServers.h"

namespace {

/// Runs critterloop-services with the arguments; its exit code and everything it printed.
std::pair<int, std::string> RunServices(const std::string& args) {
  std::string out;
  // popen hands back standard output alone, so the shell joins the error output to it; a complaint
  // written there would otherwise be missed.
  FILE* pipe = ::popen((std::string(CRITTERLOOP_SERVICES_BINARY) + " " + args + " 2>&1").c_str(), "r");
  if (!pipe) return {-1, out};
  std::array<char, 4096> buffer;
  while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  // pclose waits for the end and gives a wait status, not an exit code: an exit with 2 has to be
  // unpacked by WEXITSTATUS.
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(ServicesProgramTest, HelpDocumentsEveryFlagAndABadArgumentIsNamed) {
  const auto [code, help] = RunServices("--help");
  EXPECT_EQ(code, 0);
  for (const char* flag : {"--redis HOST:PORT", "--listen HOST:PORT", "--threads N", "--session-days D", "--hash-cost",
                           "--redis-timeout-ms MS", "--help", "--version", "CRITTERLOOP_REDIS_PASSWORD", "appendonly"})
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  const struct {
    const char* args;
    const char* says;
  } bad[] = {
      {"--listen nowhere", "--listen takes HOST:PORT (port 0: any free one), not \"nowhere\""},
      {"--redis 127.0.0.1:0", "--redis takes HOST:PORT"},
      {"--threads 0", "--threads takes a number of threads"},
      {"--hash-cost cheap", "--hash-cost takes \"interactive\" or \"moderate\""},
      {"--password hunter2", "unknown argument \"--password\""},
      {"--redis", "--redis needs a value"},
  };
  for (const auto& b : bad) {
    const auto [badCode, said] = RunServices(b.args);
    EXPECT_EQ(badCode, 2) << b.args;
    EXPECT_NE(said.find(b.says), std::string::npos) << said;
  }
}

TEST(ServicesProgramTest, WithoutRedisItStillAnswersThatItsStoreIsOutOfReach) {
  // The process id in the name keeps test processes running side by side out of each other's
  // folder.
  const auto dir = std::filesystem::temp_directory_path() / ("critterloop-services-alone-" + std::to_string(::getpid()));
  TestSupport::ServicesServer services;
  std::string problem;
  ASSERT_TRUE(services.Start(dir, "127.0.0.1:" + std::to_string(TestSupport::FreeLoopbackPort()), problem)) << problem;
  const auto health = TestSupport::RawHttp(services.port(), "GET /v1/health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(health.status, 503);
  EXPECT_NE(health.body.find("cannot be reached"), std::string::npos) << health.body;
  const auto signIn = TestSupport::PostJson(services.port(), "/v1/signin", R"({"player":"ana","secret":"secret of ana"})");
  EXPECT_EQ(signIn.status, 503);
  services.Stop();
  std::filesystem::remove_all(dir);
}

}  // namespace
