#pragma once
// Whether a query sees trigger colliders: the world's default (which sees them), never, or
// always.

#include "tovra/platform/engine/EnumDescription.h"

namespace physics {

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };
const engine::EnumDescription& DescribeEnum(QueryTriggerInteraction);

}  // namespace physics
