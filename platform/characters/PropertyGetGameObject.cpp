/*
 * Yields a scene object by forwarding the call arguments to an owned getter, with fallbacks for a
 * missing one.
 */
#include "tovra/platform/characters/PropertyGetGameObject.h"

#include "tovra/platform/characters/GetGameObjectNone.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

// Starts with a real getter that yields none, not with a null pointer.
PropertyGetGameObject::PropertyGetGameObject()
    : m_Property(std::make_unique<GetGameObjectNone>()) {}

engine::GameObject* PropertyGetGameObject::Get(const Args& args) const {
    return m_Property ? m_Property->Get(args) : nullptr;
}

engine::Transform* PropertyGetGameObject::GetTransform(const Args& args) const {
    engine::GameObject* object = Get(args);
    // Get gives null without a getter, so the object is checked before its transform is taken.
    return object != nullptr ? &object->GetTransform() : nullptr;
}

std::string PropertyGetGameObject::Text() const {
    return m_Property ? m_Property->Text() : "(none)";
}

void PropertyGetGameObject::DescribeSettings(engine::SettingsVisitor& settings) {
    settings(nullptr, m_Property);
}

}  // namespace characters
