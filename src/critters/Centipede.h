#pragma once

#include "platform/core/Component.h"

/// A centipede scene component, kept for the species to come: it does nothing yet.
class Centipede : public Engine::Component {
  ENGINE_TYPE_NAME(Centipede)
};

/// A marker on critters whose look is swapped by their animations; it carries no behaviour.
class SwapAnimation : public Engine::Component {
  ENGINE_TYPE_NAME(SwapAnimation)
};
