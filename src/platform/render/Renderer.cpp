/*
 * Names the two sorting settings once, so subclasses describe them alike.
 */
#include "platform/render/Renderer.h"

#include "platform/core/reflection/Fields.h"

namespace Engine {

void Renderer::DescribeSorting(Fields& fields) { fields("sortingLayer", sortingLayer)("sortingOrder", sortingOrder); }

}  // namespace Engine
