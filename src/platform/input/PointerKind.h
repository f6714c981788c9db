#pragma once

namespace Engine {

/// Which of the window's two pointer streams becomes touches. A window can send both for
/// one stroke (SDL's mouse-touch hint makes the mouse also send touch events, and touch
/// screens also send mouse events), so exactly one is read and the other dropped, or every
/// stroke would count twice.
enum class PointerKind {
  Mouse,  // desktop players: the left button is finger 0 (the default)
  Touch,  // touch screens: every finger, the mouse ignored
};

}  // namespace Engine
