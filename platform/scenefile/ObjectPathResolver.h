#pragma once
// Resolves references by object path and "#Type": the scene loader's resolver, also usable by
// anything that reads settings against an existing scene.
//
// Forms: "Player/Camera Offset" names an object (a reference to a transform or a component
// takes the object's transform or its first component of the reference's type);
// "Player#XRCharacter" names the object's first component registered as XRCharacter, and
// "Player#Collider[1]" its second. At each level of a path the first child of that name is
// taken, as in Scene::Find.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tovra/platform/scenefile/ReferenceResolver.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace scenefile {

class TypeRegistry;

// Paths are looked up among `roots` first (the objects of the file being read), then in the
// scene; either may be empty/null.
class ObjectPathResolver : public ReferenceResolver {
public:
    ObjectPathResolver(const TypeRegistry& registry, const engine::Scene* scene,
                       std::vector<engine::GameObject*> roots = {});

    bool Resolve(std::string_view text, engine::ReferenceAccess& reference,
                 std::string& error) const override;

    engine::GameObject* FindObject(std::string_view path) const;

private:
    bool ResolveComponent(std::string_view text, std::size_t hash,
                          engine::ReferenceAccess& reference, std::string& error) const;
    // "no object at ..." with the nearest known path, when one is near.
    std::string NoObjectAt(std::string_view path) const;

    const TypeRegistry& registry_;
    const engine::Scene* scene_;
    std::vector<engine::GameObject*> roots_;
    // The first of roots_ by each name.
    std::unordered_map<std::string_view, engine::GameObject*> rootsByName_;
};

}  // namespace scenefile
