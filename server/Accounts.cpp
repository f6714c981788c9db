/*
 * Hashes sign-in secrets and makes the session tokens and their digests, all through libsodium.
 * HashSecret and SecretMatches each hold a Slot while libsodium computes, so callers on many
 * threads share one process-wide count and wait their turn when it is full. Start has to succeed
 * before the rest is used. NewToken, LooksLikeToken and TokenDigest take no slot and keep no
 * state.
 */
#include "Accounts.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>

namespace Accounts {
namespace {

constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kTokenChars = 43;  // base64 of 32 bytes, without padding

/// At most so many hashes at once: each holds its memory limit until it is done.
class HashSlots {
 public:
  void SetLimit(int limit) {
    const std::lock_guard lock(mutex_);
    // A limit of 0 would leave Acquire waiting for ever, so 1 is the least.
    limit_ = std::max(1, limit);
    freed_.notify_all();
  }
  void Acquire() {
    std::unique_lock lock(mutex_);
    // After the limit drops from 4 to 2 with four hashes running, a newcomer waits until three of
    // them are done.
    freed_.wait(lock, [&] { return used_ < limit_; });
    ++used_;
  }
  void Release() {
    const std::lock_guard lock(mutex_);
    --used_;
    freed_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable freed_;
  int limit_ = 4;
  int used_ = 0;
};

HashSlots& Slots() {
  static HashSlots slots;
  return slots;
}

struct Slot {
  Slot() { Slots().Acquire(); }
  ~Slot() { Slots().Release(); }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;
};

}  // namespace

bool Start() { return sodium_init() >= 0; }

void SetConcurrentHashes(int concurrent) { Slots().SetLimit(concurrent); }

std::optional<std::string> HashSecret(std::string_view secret, HashCost cost) {
  const unsigned long long ops =
      cost == HashCost::Moderate ? crypto_pwhash_OPSLIMIT_MODERATE : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const std::size_t mem = cost == HashCost::Moderate ? crypto_pwhash_MEMLIMIT_MODERATE : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  std::array<char, crypto_pwhash_STRBYTES> out{};
  // Named, so that it lives until the function returns, on failure too; an unnamed temporary would
  // give its slot back before the hash began.
  const Slot slot;
  if (crypto_pwhash_str(out.data(), secret.data(), secret.size(), ops, mem) != 0) return std::nullopt;
  return std::string(out.data());
}

bool SecretMatches(std::string_view secret, const std::string& hash) {
  // crypto_pwhash_STRBYTES counts the terminating zero, so a real hash is always shorter.
  if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  const Slot slot;
  return crypto_pwhash_str_verify(hash.c_str(), secret.data(), secret.size()) == 0;
}

std::string NewToken() {
  std::array<unsigned char, kTokenBytes> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  std::array<char, kTokenChars + 1> text{};
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  sodium_memzero(bytes.data(), bytes.size());
  return std::string(text.data(), kTokenChars);
}

bool LooksLikeToken(std::string_view text) {
  return text.size() == kTokenChars && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
         });
}

// Unkeyed and unsalted, so the same token always gives the same digest and a session can be found
// by it.
std::string TokenDigest(std::string_view token) {
  std::array<unsigned char, crypto_generichash_BYTES> digest{};
  crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                     nullptr, 0);
  std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  return std::string(hex.data(), crypto_generichash_BYTES * 2);
}

}  // namespace Accounts
