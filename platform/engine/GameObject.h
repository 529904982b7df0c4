#pragma once
// A scene object: name, layer, own active flag, a transform and components. The scene owns its
// objects; an object owns its components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/Object.h"
#include "tovra/platform/engine/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

    bool ActiveSelf() const { return activeSelf_; }
    // Active itself and every ancestor active; kept up to date as flags and parents change,
    // since every pass of every frame asks it of every component.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene& GetScene() const { return scene_; }
    bool IsDestroying() const { return destroying_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        Component::TakePassesOfClass<T>(*component);
        return static_cast<T&>(AddComponent(std::move(component)));
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (component->IsDestroyed()) {
                continue;
            }
            if (T* typed = dynamic_cast<T*>(component.get())) {
                return typed;
            }
        }
        return nullptr;
    }

    template <class T>
    void GetComponents(std::vector<T*>& found) const {
        for (const auto& component : components_) {
            if (T* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroyed()) {
                found.push_back(typed);
            }
        }
    }

    // Depth-first from this object, parents before children.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (Transform* child : transform_.Children()) {
            if (T* found =
                    child->GetGameObject().template GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* node = &transform_; node != nullptr; node = node->Parent()) {
            if (T* found = node->GetGameObject().template GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Changes whenever a component is added to this object or destroyed: lookups kept from an
    // earlier frame are still right while it stays the same.
    std::uint64_t ComponentsVersion() const { return componentsVersion_; }

private:
    friend class Scene;
    friend class Transform;

    // Takes up a change of this object's own flag or of its parent into it and its descendants.
    void RefreshActiveInHierarchy();

    // What components ask every frame (their scene, whether the object is active) shares the
    // object's first cache line.
    Scene& scene_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    std::size_t objectSlot_ = 0;  // where the scene holds this object
    std::uint64_t componentsVersion_ = 0;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
