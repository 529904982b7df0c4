#pragma once
// Where a focus, blur or interact on the XR character's interaction part came from: which hand,
// and which of that hand's interactors (the touching one, the pointing ray, or the ray on a UI
// element). The hand's interactor bridge fills it in; listeners of the part's events read it.

#include "tovra/platform/engine/EnumDescription.h"

namespace tovra {

enum class InteractionHand { None, Left, Right };
enum class InteractorKind { None, Direct, Ray, UI };

const engine::EnumDescription& DescribeEnum(InteractionHand);
const engine::EnumDescription& DescribeEnum(InteractorKind);

struct InteractionSource {
    InteractionHand hand = InteractionHand::None;
    InteractorKind interactor = InteractorKind::None;

    bool operator==(const InteractionSource&) const = default;
};

}  // namespace tovra
