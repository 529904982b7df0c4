/*
 * Pairs each hand and interactor enumerator with its text name and number; the numbers follow the
 * declaration order in the header, so both must change together.
 */
#include "tovra/embodiment/InteractionSource.h"

namespace tovra {

const engine::EnumDescription& DescribeEnum(InteractionHand) {
    static const engine::EnumDescription description("InteractionHand",
                                                     {{"None", 0}, {"Left", 1}, {"Right", 2}});
    return description;
}

const engine::EnumDescription& DescribeEnum(InteractorKind) {
    static const engine::EnumDescription description(
        "InteractorKind", {{"None", 0}, {"Direct", 1}, {"Ray", 2}, {"UI", 3}});
    return description;
}

}  // namespace tovra
