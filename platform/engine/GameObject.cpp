/*
 * Keeps each object's cached active flag, and the copy in its components, in step with the
 * hierarchy, and hands new components to the scene.
 */
#include "tovra/platform/engine/GameObject.h"

#include "tovra/platform/engine/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.Parent();
    // The parent's cached flag already sums up all its ancestors, so a parent must be refreshed
    // before its children.
    bool active = activeSelf_ && (parent == nullptr || parent->GetGameObject().activeInHierarchy_);
    if (active == activeInHierarchy_) {
        return;  // descendants follow this object's flag, which did not change
    }
    activeInHierarchy_ = active;
    for (const auto& component : components_) {
        component->objectActive_ = active;
    }
    for (Transform* child : transform_.Children()) {
        child->GetGameObject().RefreshActiveInHierarchy();
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    ++scene_.activeFlagVersion_;
    RefreshActiveInHierarchy();
    // Under an inactive parent the switch changes only the object's own flag, so there is nothing
    // to propagate.
    if (wasActive != ActiveInHierarchy()) {
        scene_.PropagateActivation(*this, !wasActive);
    }
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.gameObject_ = this;
    added.scene_ = &scene_;
    added.transform_ = &transform_;
    added.objectActive_ = activeInHierarchy_;
    components_.push_back(std::move(component));
    ++componentsVersion_;
    // Comes last, so that the scene receives a component that is already owned, linked and
    // carrying its object's active flag.
    scene_.RegisterComponent(added);
    return added;
}

}  // namespace engine
