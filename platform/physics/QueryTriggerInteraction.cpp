/*
 * Pairs each trigger option's name with its integer value in one table, built on the first call.
 */
#include "tovra/platform/physics/QueryTriggerInteraction.h"

namespace physics {

const engine::EnumDescription& DescribeEnum(QueryTriggerInteraction) {
    static const engine::EnumDescription description(
        "QueryTriggerInteraction", {{"UseGlobal", 0}, {"Ignore", 1}, {"Collide", 2}});
    return description;
}

}  // namespace physics
