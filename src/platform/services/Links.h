#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/WorldService.h"

namespace Engine {

class World;

/// What opens a web or store address on this machine: the system's link handler (the
/// window's, SdlLinkOpener), or nothing at all (--no-links, tests).
class LinkOpener : public WorldService {
 public:
  /// Hands the address on; false when the handler refused it or could not be reached.
  virtual bool Open(const std::string& url) = 0;
};

/// An opener that opens nothing and says what it would have opened: what --no-links puts in
/// place, so a run clicks through every link without a browser coming up.
class NoLinks final : public LinkOpener {
 public:
  bool Open(const std::string& url) override;
};

/// The game's way to open an address (the store page, the privacy policy, a promoted game).
/// Addresses come from content, so only web addresses (http: and https:, with a host) are
/// handed to the system's handler: a file:, javascript: or custom-scheme address could run
/// or open something on the player's machine, and is refused with a warning naming it.
class Links {
 public:
  /// Opens the address in the current world's opener; false when it was refused, when there
  /// is no opener (said once), or when the opener failed.
  static bool Open(std::string_view url);
  /// Whether the address is one the game opens: "http://HOST..." or "https://HOST...", the
  /// scheme in any case, no spaces or control characters.
  static bool IsWebAddress(std::string_view url);
};

/// Puts an opener in place in the world (nullptr: none).
LinkOpener* InstallLinkOpener(World& world, std::unique_ptr<LinkOpener> opener);

}  // namespace Engine
