/*
 * Names the light's settings for reflection and offers SetIntensity as an operation that
 * overwrites the intensity field.
 */
#include "platform/render/Light2D.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {

void Light2D::Describe(Fields& fields) {
  fields("lightType", lightType)("color", color)("intensity", intensity)("radius", radius)("falloff", falloff)("sprite", sprite);
  fields.Operation("SetIntensity", [this](float value) { intensity = value; });
}

}  // namespace Engine
