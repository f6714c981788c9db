/*
 * Decides whether an address may leave the game and passes it on if so. Links::Open checks the
 * text with IsWebAddress first, then looks up the LinkOpener in the current world, so an address
 * that fails the check never reaches an opener this way.
 */
#include "platform/services/Links.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Engine {

bool NoLinks::Open(const std::string& url) {
  Log::Info("Not opening " + url + ": links are switched off");
  // True although nothing opened, so the caller carries on as after a real link.
  return true;
}

bool Links::IsWebAddress(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "http" && scheme != "https") return false;
  const std::string_view rest = url.substr(colon + 1);
  if (rest.size() < 3 || rest.substr(0, 2) != "//") return false;
  const std::string_view host = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  if (host.empty()) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

bool Links::Open(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Warning("Not opening \"" + std::string(url) + "\": only http: and https: addresses are opened");
    return false;
  }
  World* world = World::TryCurrent();
  LinkOpener* opener = world ? world->FindService<LinkOpener>() : nullptr;
  if (!opener) {
    Log::WarnOnce("No link handler on this machine: web and store addresses are not opened");
    return false;
  }
  return opener->Open(std::string(url));
}

LinkOpener* InstallLinkOpener(World& world, std::unique_ptr<LinkOpener> opener) {
  return world.InstallService<LinkOpener>(std::move(opener));
}

}  // namespace Engine
