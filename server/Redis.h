#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct redisContext;

/// One Redis reply, owned: what hiredis handed back, copied out of its buffers.
struct RedisReply {
  enum class Kind { Nil, Integer, String, Status, Array, Error, Unreachable };
  Kind kind = Kind::Unreachable;
  std::int64_t integer = 0;
  std::string text;  // String, Status, Error; Unreachable: what went wrong
  std::vector<RedisReply> elements;

  bool ok() const { return kind != Kind::Error && kind != Kind::Unreachable; }
  bool nil() const { return kind == Kind::Nil; }
};

/// A Lua script run by its digest, sent whole only when Redis does not know it (after a
/// restart, say): one round trip in the usual case.
struct RedisScript {
  explicit RedisScript(std::string source);
  std::string source;
  std::string sha1;
};

/// Where Redis is and how long an answer may take.
struct RedisSettings {
  std::string host = "127.0.0.1";
  int port = 6379;
  std::string password;  // empty: none (CRITTERLOOP_REDIS_PASSWORD)
  std::chrono::milliseconds timeout{3000};
};

/// One connection to Redis, for one thread. A connection that broke (Redis restarted, a
/// time-out) is made again at the next command, and a command that found it broken is sent
/// once more on the new one: every command the services send may be sent twice without
/// harm (their scripts recognise a change already made).
class Redis {
 public:
  explicit Redis(RedisSettings settings);
  ~Redis();
  Redis(const Redis&) = delete;
  Redis& operator=(const Redis&) = delete;

  RedisReply Command(const std::vector<std::string_view>& args);
  RedisReply Run(const RedisScript& script, const std::vector<std::string_view>& keys,
                 const std::vector<std::string_view>& args);

 private:
  RedisReply Once(const std::vector<std::string_view>& args);
  bool Connect(std::string& problem);
  void Drop();

  RedisSettings settings_;
  redisContext* context_ = nullptr;  // owned; hiredis's own type, freed by Drop
};
