#include "tovra/platform/engine/GameObject.h"

#include "tovra/platform/engine/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* node = &transform_; node != nullptr; node = node->Parent()) {
        if (!node->GetGameObject().activeSelf_) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    if (wasActive != ActiveInHierarchy()) {
        scene_.PropagateActivation(*this, !wasActive);
    }
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.gameObject_ = this;
    components_.push_back(std::move(component));
    scene_.RegisterComponent(added);
    return added;
}

}  // namespace engine
