#pragma once
// A fixed scene object, named in the scene file by its path.

#include "tovra/platform/characters/PropertyTypeGetGameObject.h"
#include "tovra/platform/engine/Object.h"

namespace characters {

class GetGameObjectInstance : public PropertyTypeGetGameObject {
public:
    engine::GameObject* Get(const Args&) const override { return m_GameObject.Get(); }
    std::string Text() const override;
    void DescribeSettings(engine::SettingsVisitor& settings) override;

    engine::Ref<engine::GameObject> m_GameObject;
};

}  // namespace characters
