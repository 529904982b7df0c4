/*
 * Names the referenced object for display and describes the reference as a setting.
 */
#include "tovra/platform/characters/GetGameObjectInstance.h"

#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

std::string GetGameObjectInstance::Text() const {
    // Read on each call, so the text follows the object's current name.
    engine::GameObject* object = m_GameObject.Get();
    return object != nullptr ? object->Name() : "(none)";
}

void GetGameObjectInstance::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_GameObject", m_GameObject, "The object given.");
}

}  // namespace characters
