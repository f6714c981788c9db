/*
 * Turns the easeType setting into a curve the tween library can run: the named types map to the
 * library's own kinds, and Custom builds a curve from the points in customCurve.
 */
#include "interface/TweenCurve.h"

#include <memory>

#include "platform/core/reflection/Fields.h"
#include "platform/tween/EaseCodecs.h"

using Engine::EaseKind;

Engine::EaseCurve TweenCurve::Curve() const {
  switch (easeType) {
    case EaseType::Linear: return EaseKind::Linear;
    case EaseType::In: return EaseKind::In;
    case EaseType::InBack: return EaseKind::InBack;
    case EaseType::InStrong: return EaseKind::InStrong;
    case EaseType::Out: return EaseKind::Out;
    case EaseType::OutBack: return EaseKind::OutBack;
    case EaseType::OutStrong: return EaseKind::OutStrong;
    case EaseType::InOut: return EaseKind::InOut;
    case EaseType::InOutBack: return EaseKind::InOutBack;
    case EaseType::InOutStrong: return EaseKind::InStrong;  // it has always eased like InStrong
    case EaseType::Bounce: return EaseKind::Bounce;
    case EaseType::Spring: return EaseKind::Spring;
    case EaseType::Wobble: return EaseKind::Wobble;
    // Each call makes a new shared object from customCurve, so the returned ease does not point
    // back into this struct and may outlive it.
    case EaseType::Custom: return Engine::EaseCurve(std::make_shared<const Engine::AnimationCurve>(customCurve));
  }
  // Reached only when easeType holds a number outside the enum, such as a cast 14.
  return EaseKind::Linear;
}

void TweenCurve::Describe(Engine::Fields& fields) { fields("easeType", easeType)("customCurve", customCurve); }
