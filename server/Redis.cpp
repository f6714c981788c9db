/*
 * Sends commands to Redis over one hiredis connection and gives the replies back as plain values.
 * Command connects when context_ is null and passes the arguments to Once, which drops the
 * connection when no reply comes, so that the next attempt starts afresh. Run builds on Command,
 * naming a script by its digest first. Failures come back as replies of kind Error or Unreachable,
 * not as exceptions of this code.
 */
#include "Redis.h"

#include <hiredis.h>
#include <openssl/evp.h>

#include <array>

namespace {

// Arrays are copied by recursion, so nothing in the result points into hiredis's memory and the
// caller can free the reply at once. Texts are copied by length, which keeps zero bytes inside
// them.
RedisReply Copy(const redisReply* r) {
  RedisReply out;
  switch (r->type) {
    case REDIS_REPLY_NIL: out.kind = RedisReply::Kind::Nil; break;
    case REDIS_REPLY_INTEGER:
      out.kind = RedisReply::Kind::Integer;
      out.integer = r->integer;
      break;
    case REDIS_REPLY_STRING:
      out.kind = RedisReply::Kind::String;
      out.text.assign(r->str, r->len);
      break;
    case REDIS_REPLY_STATUS:
      out.kind = RedisReply::Kind::Status;
      out.text.assign(r->str, r->len);
      break;
    case REDIS_REPLY_ERROR:
      out.kind = RedisReply::Kind::Error;
      out.text.assign(r->str, r->len);
      break;
    case REDIS_REPLY_ARRAY:
      out.kind = RedisReply::Kind::Array;
      for (std::size_t i = 0; i < r->elements; ++i) out.elements.push_back(Copy(r->element[i]));
      break;
    default:
      out.kind = RedisReply::Kind::Error;
      out.text = "a reply of a kind the services do not read";
  }
  return out;
}

RedisReply Unreachable(std::string why) {
  RedisReply out;
  out.kind = RedisReply::Kind::Unreachable;
  out.text = std::move(why);
  return out;
}

timeval ToTimeval(std::chrono::milliseconds ms) {
  timeval tv{};
  tv.tv_sec = static_cast<long>(ms.count() / 1000);
  // Microseconds hold only the part below a second: 1500 ms becomes 1 s and 500000 µs.
  tv.tv_usec = static_cast<long>((ms.count() % 1000) * 1000);
  return tv;
}

}  // namespace

RedisScript::RedisScript(std::string text) : source(std::move(text)) {
  // Redis names a script by the SHA-1 of its text.
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  // size comes back as 20 for SHA-1, so the loop below writes 40 lower-case hex digits; the rest
  // of the array stays unused.
  EVP_Digest(source.data(), source.size(), digest.data(), &size, EVP_sha1(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  for (unsigned int i = 0; i < size; ++i) {
    sha1 += kHex[digest[i] >> 4];
    sha1 += kHex[digest[i] & 15];
  }
}

Redis::Redis(RedisSettings settings) : settings_(std::move(settings)) {}

Redis::~Redis() { Drop(); }

void Redis::Drop() {
  if (context_) redisFree(context_);
  context_ = nullptr;
}

bool Redis::Connect(std::string& problem) {
  const timeval tv = ToTimeval(settings_.timeout);
  context_ = redisConnectWithTimeout(settings_.host.c_str(), settings_.port, tv);
  if (!context_ || context_->err) {
    problem = context_ ? context_->errstr : "out of memory";
    Drop();
    return false;
  }
  // The time-out given at connecting covers only that step; this one covers the reads and writes
  // after it.
  redisSetTimeout(context_, tv);
  if (!settings_.password.empty()) {
    // This calls Once, not Command, which would come back into Connect. If Once fails it has
    // already dropped the connection, and the second Drop finds null and does nothing.
    const RedisReply auth = Once({"AUTH", settings_.password});
    if (!auth.ok()) {
      problem = "Redis refused the password (" + auth.text + ")";
      Drop();
      return false;
    }
  }
  return true;
}

RedisReply Redis::Once(const std::vector<std::string_view>& args) {
  std::vector<const char*> argv;
  std::vector<std::size_t> lengths;
  for (const std::string_view a : args) {
    argv.push_back(a.data());
    lengths.push_back(a.size());
  }
  auto* reply = static_cast<redisReply*>(
      redisCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data()));
  if (!reply) {
    // The text is copied before Drop because errstr lives inside the context that Drop frees.
    std::string why = context_->errstr[0] ? context_->errstr : "the connection broke";
    Drop();  // a context that failed once is of no further use
    return Unreachable(std::move(why));
  }
  RedisReply out = Copy(reply);
  freeReplyObject(reply);
  return out;
}

RedisReply Redis::Command(const std::vector<std::string_view>& args) {
  std::string problem;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // A failed connection uses up one of the two attempts. An Error reply is an answer, so it is
    // returned below without a second try.
    if (!context_ && !Connect(problem)) continue;
    RedisReply reply = Once(args);
    if (reply.kind != RedisReply::Kind::Unreachable) return reply;
    problem = reply.text;
  }
  return Unreachable(problem);
}

RedisReply Redis::Run(const RedisScript& script, const std::vector<std::string_view>& keys,
                      const std::vector<std::string_view>& args) {
  // The commands built below hold only views, so this string has to outlive both calls.
  const std::string count = std::to_string(keys.size());
  auto call = [&](std::string_view verb, std::string_view what) {
    std::vector<std::string_view> command = {verb, what, count};
    command.insert(command.end(), keys.begin(), keys.end());
    command.insert(command.end(), args.begin(), args.end());
    return Command(command);
  };
  RedisReply reply = call("EVALSHA", script.sha1);
  if (reply.kind != RedisReply::Kind::Error || reply.text.rfind("NOSCRIPT", 0) != 0) return reply;
  // Unknown to this Redis (new, or restarted): EVAL sends the text, and Redis keeps it under
  // the digest EVALSHA uses from then on.
  return call("EVAL", script.source);
}
