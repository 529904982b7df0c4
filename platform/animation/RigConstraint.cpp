/*
 * Holds a constraint to one skip warning per bind: WarnSkipped() logs the first reason, then stays
 * silent until Bind() clears the flag.
 */
#include "tovra/platform/animation/RigConstraint.h"

#include <fmt/format.h>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"

namespace animation {

// An override must call this too, or later skips stay silent.
void RigConstraint::Bind() {
    warned_ = false;
}

void RigConstraint::WarnSkipped(std::string_view reason) {
    if (warned_) {
        return;
    }
    warned_ = true;
    engine::Log::Warning(fmt::format("Rig constraint on '{0}' skipped: {1}",
                                     GetScene().PathOf(GetGameObject()), reason));
}

}  // namespace animation
