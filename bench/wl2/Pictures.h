#pragma once

#include <filesystem>

// WL2's pictures, made here with the same per-pixel rules as the workload's own generator so
// that every engine draws the same pixels: the ground, the frame round the screen, the bug,
// and two point lights' reach. Written as PNG files into a folder of their own.
namespace Wl2 {

/// Writes ground.png, border.png, critter.png, light_f10.png and light_f08.png into `folder`
/// (made if needed) unless they are already there. False, with a line on standard error,
/// when a file cannot be written.
bool MakePictures(const std::filesystem::path& folder);

}  // namespace Wl2
