#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/render/Art.h"

namespace {

namespace fs = std::filesystem;

// The game draws SVG pictures with a small rasteriser that skips what it does not know without
// a word: a picture using these comes out with holes or not at all.
TEST(ArtFilesTest, EveryPictureIsOneTheRasteriserDrawsWhole) {
  const fs::path folder = fs::path(CRITTERLOOP_CONTENT_DIR) / "art";
  Engine::ArtLibrary art(folder);
  const std::regex unsupported(R"(<(text|filter|mask|clipPath|pattern|use|style|image|symbol|foreignObject)\b|\sclass=)");
  const std::regex gradient(R"(<(linear|radial)Gradient\b[^>]*>)");
  const std::regex id(R"re(\sid="([^"]+)")re");
  const std::regex url(R"(url\(#([^)]+)\))");

  int pictures = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".svg") continue;
    ++pictures;
    const std::string name = fs::relative(entry.path(), folder).replace_extension().generic_string();
    std::ostringstream text;
    text << std::ifstream(entry.path()).rdbuf();
    const std::string svg = text.str();

    EXPECT_TRUE(art.NaturalSize(name)) << name << ": no readable size";
    std::smatch m;
    EXPECT_FALSE(std::regex_search(svg, m, unsupported)) << name << ": uses " << m.str();
    // Gradients measured on the shape's own box come out as one flat colour (or nothing).
    for (std::sregex_iterator it(svg.begin(), svg.end(), gradient), end; it != end; ++it)
      EXPECT_TRUE(it->str().find("gradientUnits=\"userSpaceOnUse\"") != std::string::npos)
          << name << ": " << it->str() << " is not in user space";
    std::set<std::string> ids;
    for (std::sregex_iterator it(svg.begin(), svg.end(), id), end; it != end; ++it) ids.insert((*it)[1]);
    for (std::sregex_iterator it(svg.begin(), svg.end(), url), end; it != end; ++it)
      EXPECT_TRUE(ids.count((*it)[1])) << name << ": paints with #" << (*it)[1] << ", which is not defined";
  }
  EXPECT_GT(pictures, 0);
}

}  // namespace
