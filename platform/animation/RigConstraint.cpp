#include "platform/animation/RigConstraint.h"

#include <fmt/format.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace animation {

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
