#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The secrets and tokens of sign-in, on libsodium: secrets kept only as salted Argon2id
/// hashes, session tokens drawn from the system's random source and kept only as digests.
namespace Accounts {

/// The shortest and longest secret a player signs in with, in bytes.
inline constexpr std::size_t kMinSecretBytes = 8;
inline constexpr std::size_t kMaxSecretBytes = 256;

/// Starts libsodium; false when the system gives it no random source.
bool Start();

/// How hard a secret's hash is to compute: libsodium's interactive limits (about 64 MiB and
/// a tenth of a second a hash), or its moderate ones (256 MiB).
enum class HashCost { Interactive, Moderate };
/// The secret's salted hash in libsodium's string form (it carries its salt and limits), or
/// nothing when there was not the memory for it. At most `concurrent` hashes are computed at
/// once, whatever the number of requests: each takes its limit's memory.
std::optional<std::string> HashSecret(std::string_view secret, HashCost cost);
bool SecretMatches(std::string_view secret, const std::string& hash);
void SetConcurrentHashes(int concurrent);

/// A new session token: 32 random bytes as 43 characters of URL-safe base64.
std::string NewToken();
/// Whether text has a token's form (checked before any look-up).
bool LooksLikeToken(std::string_view text);
/// The token's BLAKE2b digest in hex: what Redis keeps, so a copy of the database signs no
/// one in.
std::string TokenDigest(std::string_view token);

}  // namespace Accounts
