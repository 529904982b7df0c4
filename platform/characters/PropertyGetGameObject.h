#pragma once
// A visual-scripting setting that yields a scene object when evaluated with call arguments; a
// new one yields none. In a scene file its getter stands in its place:
// "pivot": {"type": "GetGameObjectInstance", "m_GameObject": "Player/Camera Offset"}.

#include <memory>
#include <string>

#include "tovra/platform/characters/PropertyTypeGetGameObject.h"

namespace characters {

class PropertyGetGameObject {
public:
    PropertyGetGameObject();
    explicit PropertyGetGameObject(std::unique_ptr<PropertyTypeGetGameObject> getter)
        : m_Property(std::move(getter)) {}

    engine::GameObject* Get(const Args& args) const;
    // The object's transform; none when no object is yielded.
    engine::Transform* GetTransform(const Args& args) const;
    std::string Text() const;

    PropertyTypeGetGameObject* Getter() const { return m_Property.get(); }
    void SetGetter(std::unique_ptr<PropertyTypeGetGameObject> getter) {
        m_Property = std::move(getter);
    }

    void DescribeSettings(engine::SettingsVisitor& settings);

private:
    std::unique_ptr<PropertyTypeGetGameObject> m_Property;
};

}  // namespace characters
