/*
 * Turns a live object tree into scene file text. Both Write overloads pick the roots and hand them
 * to WriteRoots, which runs WriteObject recursively over each root with one shared
 * JsonSettingsWriter. While the JSON grows, ObjectPointers turns object paths into JSON pointers
 * for the comments, and the formatter gets document and comments together at the end. WriteFile
 * puts the same text into a file.
 */
#include "tovra/platform/scenefile/SceneWriter.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/JsonSettingsWriter.h"
#include "tovra/platform/scenefile/JsonValues.h"

namespace scenefile {

using nlohmann::ordered_json;
namespace jv = json_values;

namespace {

ordered_json Numbers(engine::Vector3 value) {
    return ordered_json::array(
        {jv::FromFloat(value.x), jv::FromFloat(value.y), jv::FromFloat(value.z)});
}

// Where each object landed, by path, so comments can be put before it.
struct ObjectPointers {
    // Both pointers are borrowed from WriteRoots and have to stay valid for the whole recursion. A
    // null comments switches placing off.
    const SceneComments* comments = nullptr;
    jv::Comments* placed = nullptr;

    // Siblings that share a name also share a path, so each of them gets the comment stored for
    // it.
    void Place(const std::string& path, const std::string& pointer) const {
        if (comments == nullptr) {
            return;
        }
        auto found = comments->objects.find(path);
        if (found != comments->objects.end()) {
            (*placed)[pointer] = found->second;
        }
    }
};

// path and pointer grow together on the way down: path is built from names, to look comments up,
// and pointer from array positions in the output, to place them.
ordered_json WriteObject(const engine::GameObject& object, JsonSettingsWriter& settings,
                         const std::string& path, const std::string& pointer,
                         const ObjectPointers& pointers) {
    pointers.Place(path, pointer);
    ordered_json data = ordered_json::object();
    data["name"] = object.Name();
    data["layer"] = object.Layer();
    data["active"] = object.ActiveSelf();
    const engine::Transform& transform = object.GetTransform();
    ordered_json pose = ordered_json::object();
    pose["position"] = Numbers(transform.LocalPosition());
    pose["rotation"] = Numbers(jv::StableEulerDegrees(transform.LocalRotation()));
    pose["scale"] = Numbers(transform.LocalScale());
    data["transform"] = std::move(pose);

    ordered_json components = ordered_json::array();
    for (const auto& component : object.Components()) {
        if (!component->IsDestroyed()) {
            components.push_back(settings.WriteObject(*component, true));
        }
    }
    // An object with nothing to list gets no key at all instead of an empty array; the same goes
    // for children below.
    if (!components.empty()) {
        data["components"] = std::move(components);
    }
    ordered_json children = ordered_json::array();
    for (const engine::Transform* child : transform.Children()) {
        if (!child->GetGameObject().IsDestroying()) {
            const engine::GameObject& childObject = child->GetGameObject();
            // children.size() counts only what was written so far, so skipped objects leave no
            // gap. With A being destroyed and B after it under the first root, B gets
            // /objects/0/children/0, its real place in the output.
            children.push_back(WriteObject(childObject, settings, path + "/" + childObject.Name(),
                                           pointer + "/children/" + std::to_string(children.size()),
                                           pointers));
        }
    }
    if (!children.empty()) {
        data["children"] = std::move(children);
    }
    return data;
}

std::string WriteRoots(const std::vector<const engine::GameObject*>& roots,
                       const TypeRegistry& registry, const SceneComments& comments,
                       bool writesState) {
    JsonSettingsWriter settings(registry, roots);
    settings.SetWritesState(writesState);
    jv::Comments placed;
    if (!comments.header.empty()) {
        // The empty JSON pointer stands for the whole document.
        placed[""] = comments.header;
    }
    const ObjectPointers pointers{&comments, &placed};
    ordered_json objects = ordered_json::array();
    for (const engine::GameObject* root : roots) {
        objects.push_back(WriteObject(*root, settings, root->Name(),
                                      "/objects/" + std::to_string(objects.size()), pointers));
    }
    ordered_json document = ordered_json::object();
    document["objects"] = std::move(objects);
    // Has to come after the loop, since the recursion is what fills placed.
    return jv::Format(document, placed);
}

}  // namespace

SceneWriter::SceneWriter(const TypeRegistry& registry) : registry_(registry) {}

std::string SceneWriter::Write(const engine::Scene& scene, const SceneComments& comments) const {
    // Filtered here so that the settings writer and the /objects indices work from the same list
    // of roots.
    std::vector<const engine::GameObject*> roots;
    for (const engine::Transform* root : scene.RootTransforms()) {
        if (!root->GetGameObject().IsDestroying()) {
            roots.push_back(&root->GetGameObject());
        }
    }
    return WriteRoots(roots, registry_, comments, writesState_);
}

std::string SceneWriter::Write(const engine::GameObject& object) const {
    return WriteRoots({&object}, registry_, {}, writesState_);
}

bool SceneWriter::WriteFile(const engine::Scene& scene, const std::string& path) const {
    // Opening truncates, so the old contents are gone before the scene is written. Binary mode
    // keeps line ends from being translated.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) {
        file << Write(scene);
    }
    // One test covers a failed open, where nothing was written, and a stream that failed during
    // the write.
    if (!file) {
        engine::Log::Error("Scene file: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace scenefile
