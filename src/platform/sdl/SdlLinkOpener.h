#pragma once

#include "platform/services/Links.h"

namespace Engine {

/// The system's link handler through SDL (xdg-open on the desktop, started without a shell).
class SdlLinkOpener final : public LinkOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace Engine
