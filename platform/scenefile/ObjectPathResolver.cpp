/*
 * Turns the text of a reference into an object or component and hands it to the reference, which
 * decides whether the target fits. Resolve tries the component reading when the text holds a '#',
 * then the whole text as an object path. Both go through FindObject, which searches the given
 * roots before the scene. When nothing fits, the error names what was missing and, through
 * NearestName, a similar path or type.
 */
#include "tovra/platform/scenefile/ObjectPathResolver.h"

#include <charconv>

#include <fmt/format.h>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/NearestName.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace scenefile {

namespace {

// Adds a parent before its children and joins names with the same '/' that FindObject splits at,
// so a suggested path can be used as it stands.
void CollectPaths(const engine::Transform& node, const std::string& prefix,
                  std::vector<std::string>& paths) {
    const std::string path = prefix + node.GetGameObject().Name();
    paths.push_back(path);
    for (const engine::Transform* child : node.Children()) {
        CollectPaths(*child, path + "/", paths);
    }
}

}  // namespace

// Walks every hierarchy to gather candidates, a cost paid only when a lookup has failed. An object
// reached through both roots_ and the scene is listed twice, which changes nothing because the
// first of equal candidates wins.
std::string ObjectPathResolver::NoObjectAt(std::string_view path) const {
    std::vector<std::string> paths;
    for (const engine::GameObject* root : roots_) {
        if (root != nullptr) {
            CollectPaths(root->GetTransform(), "", paths);
        }
    }
    if (scene_ != nullptr) {
        for (const engine::Transform* root : scene_->RootTransforms()) {
            CollectPaths(*root, "", paths);
        }
    }
    return "no object at \"" + std::string(path) + "\"" + NearestName::Suggestion(path, paths);
}

// The map's keys are views, not copies, so the names of the roots must stay in place for as long
// as the resolver is used.
ObjectPathResolver::ObjectPathResolver(const TypeRegistry& registry, const engine::Scene* scene,
                                       std::vector<engine::GameObject*> roots)
    : registry_(registry), scene_(scene), roots_(std::move(roots)) {
    for (engine::GameObject* root : roots_) {
        if (root != nullptr) {
            rootsByName_.emplace(root->Name(), root);  // keeps the first of a name
        }
    }
}

engine::GameObject* ObjectPathResolver::FindObject(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    auto root = rootsByName_.find(rootName);
    if (root != rootsByName_.end()) {
        engine::Transform* node = &root->second->GetTransform();
        // For "Player/Camera Offset", start is 6, so the name runs from 7 to the end and start
        // becomes npos, which ends the walk. A path without a slash skips the loop and yields the
        // root itself.
        std::size_t start = slash;
        while (node != nullptr && start != std::string_view::npos) {
            std::size_t end = path.find('/', start + 1);
            std::string_view name =
                path.substr(start + 1, end == std::string_view::npos ? std::string_view::npos
                                                                     : end - start - 1);
            node = node->FindChild(name);
            start = end;
        }
        if (node != nullptr) {
            return &node->GetGameObject();
        }
    }
    // Reached when no root has the name and also when a child further down is missing, so a scene
    // object with the same root name can still answer.
    return scene_ != nullptr ? scene_->Find(path) : nullptr;
}

bool ObjectPathResolver::ResolveComponent(std::string_view text, std::size_t hash,
                                          engine::ReferenceAccess& reference,
                                          std::string& error) const {
    std::string_view path = text.substr(0, hash);
    std::string_view type = text.substr(hash + 1);
    int index = 0;
    if (!type.empty() && type.back() == ']') {
        std::size_t open = type.rfind('[');
        if (open != std::string_view::npos) {
            // For "Collider[1]", open is 8 and the size 11, which leaves the single character "1"
            // between the brackets.
            std::string_view digits = type.substr(open + 1, type.size() - open - 2);
            auto [end, code] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            // The digits must be used up entirely, so "[]", "[1x]" and "[-1]" are all refused.
            if (code != std::errc() || end != digits.data() + digits.size() || index < 0) {
                error = "expected a component number after \"#" +
                        std::string(type.substr(0, open)) + "\", got \"" +
                        std::string(type.substr(open)) + "\"";
                return false;
            }
            type = type.substr(0, open);
        }
    }
    engine::GameObject* object = FindObject(path);
    if (object == nullptr) {
        error = NoObjectAt(path);
        return false;
    }
    const TypeInfo* info = registry_.Find(type);
    int seen = 0;
    for (const auto& component : object->Components()) {
        const engine::Component& held = *component;
        // Without a usable isInstance test, the registered name of the component's own type is
        // compared with the text instead.
        bool matches = info != nullptr && info->isInstance
                           ? info->isInstance(held)
                           : registry_.NameOf(std::type_index(typeid(held))) == type;
        if (held.IsDestroyed() || !matches) {
            continue;
        }
        // With index 1, the first match is skipped (0 < 1) and the second is taken (1 < 1 fails).
        // Destroyed components were passed over above and do not count.
        if (seen++ < index) {
            continue;
        }
        if (reference.Assign(component.get())) {
            return true;
        }
        error = "expected a " + registry_.NameOf(std::type_index(reference.TargetType())) +
                ", got " + std::string(type);
        return false;
    }
    error = index > 0 ? fmt::format("\"{}\" has no {} number {}", path, type, index)
                      : fmt::format("\"{}\" has no {}", path, type);
    // A match that was merely too few in number means the type name was right, so a spelling hint
    // is given only when nothing matched.
    if (seen == 0) {
        std::vector<std::string> held;
        for (const auto& component : object->Components()) {
            const engine::Component& heldComponent = *component;
            held.push_back(registry_.NameOf(std::type_index(typeid(heldComponent))));
        }
        error += NearestName::Suggestion(type, held);
    }
    return false;
}

bool ObjectPathResolver::Resolve(std::string_view text, engine::ReferenceAccess& reference,
                                 std::string& error) const {
    if (text.empty()) {
        error = "expected an object path, got an empty string";
        return false;
    }
    // "path#Type" first; an object whose own name holds a '#' is still found by its whole
    // path when that reading names no component.
    std::size_t hash = text.rfind('#');
    std::string componentError;
    if (hash != std::string_view::npos && ResolveComponent(text, hash, reference, componentError)) {
        return true;
    }
    if (engine::GameObject* object = FindObject(text)) {
        // Assign refuses a target of the wrong type, so the object, its transform and its live
        // components are offered in turn until one is accepted.
        if (reference.Assign(object) || reference.Assign(&object->GetTransform())) {
            return true;
        }
        for (const auto& component : object->Components()) {
            if (!component->IsDestroyed() && reference.Assign(component.get())) {
                return true;
            }
        }
        error = "expected a " + registry_.NameOf(std::type_index(reference.TargetType())) +
                ", but \"" + std::string(text) + "\" has none";
        return false;
    }
    // For "Player#Colider" the component reading's message is the more useful one, since it can
    // say that Player exists but lacks that type.
    error = hash != std::string_view::npos ? componentError : NoObjectAt(text);
    return false;
}

}  // namespace scenefile
