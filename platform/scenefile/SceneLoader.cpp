/*
 * Builds scene objects from JSON in two passes and undoes everything if an error was recorded.
 * Load and LoadFile both lead to LoadDocument, which runs one LoadSession inside a creation batch.
 * The session first creates the objects and their components, queuing each component with its
 * JSON, and reads the settings only when the whole hierarchy stands. Errors from both passes
 * gather in one list, and checking goes on past most of them so that a single load reports as many
 * as it can. That list alone decides between keeping the roots and destroying them.
 */
#include "tovra/platform/scenefile/SceneLoader.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/JsonDocumentParser.h"
#include "tovra/platform/scenefile/JsonSettingsReader.h"
#include "tovra/platform/scenefile/JsonValues.h"
#include "tovra/platform/scenefile/NearestName.h"
#include "tovra/platform/scenefile/ObjectPathResolver.h"

namespace scenefile {

using nlohmann::json;
namespace jv = json_values;

namespace {

// A component already added to its object, whose settings are still to be read. data points into
// the document being loaded, so the document must outlive the session; pointer is kept for error
// messages.
struct PendingComponent {
    engine::Component* component;
    const json* data;
    std::string pointer;
};

// The state of a single load. It records errors and roots but undoes nothing itself; LoadDocument
// does that from Errors and Roots.
class LoadSession {
public:
    // values_ gets a null resolver because it reads only names, layers, flags and transforms, none
    // of which are references.
    LoadSession(const TypeRegistry& registry, engine::Scene& scene, std::string file)
        : registry_(registry),
          scene_(scene),
          file_(std::move(file)),
          values_(file_, registry, nullptr, errors_) {}

    void Run(const json& document, const std::string& pointer) {
        if (!document.is_object()) {
            Error(pointer, "expected an object with \"objects\", got " + jv::Describe(document));
            return;
        }
        // An unknown key is an error, and so fails the load, but the objects are still read to
        // find further mistakes.
        for (auto it = document.begin(); it != document.end(); ++it) {
            if (it.key() != "objects") {
                Error(Child(pointer, it.key()), "unknown key \"" + it.key() + "\" for a scene" +
                                                    NearestName::Suggestion(it.key(), {"objects"}));
            }
        }
        auto objects = document.find("objects");
        if (objects != document.end()) {
            LoadObjects(*objects, Child(pointer, "objects"), nullptr, 0);
        }
        // The resolver takes its own copy of roots_ and indexes it by name at once, so it can be
        // made only after every object exists.
        ObjectPathResolver resolver(registry_, &scene_, roots_);
        JsonSettingsReader reader(file_, registry_, &resolver, errors_);
        // Components are read in the order they were queued: those of a parent before those of its
        // children, and siblings in file order.
        for (const PendingComponent& pending : pending_) {
            reader.ReadObject(*pending.data, pending.pointer, *pending.component, true);
        }
    }

    void Error(const std::string& pointer, std::string message) {
        errors_.push_back(LoadError{file_, pointer, std::move(message)});
    }

    std::vector<LoadError>& Errors() { return errors_; }
    std::vector<engine::GameObject*>& Roots() { return roots_; }

private:
    // A key may itself contain a character that is special in a JSON pointer, so it is escaped
    // before being joined. An array index needs no escaping.
    static std::string Child(const std::string& pointer, std::string_view key) {
        return pointer + "/" + jv::EscapePointerToken(key);
    }
    static std::string Child(const std::string& pointer, std::size_t index) {
        return pointer + "/" + std::to_string(index);
    }

    // Calls itself through LoadObject, one level deeper for each "children" array. The root array
    // has depth 0, so depths 0 to 255 are read and an array at depth 256 is refused, which also
    // bounds the recursion on the stack.
    void LoadObjects(const json& objects, const std::string& pointer, engine::Transform* parent,
                     int depth) {
        if (!objects.is_array()) {
            Error(pointer, "expected an array of objects, got " + jv::Describe(objects));
            return;
        }
        if (depth >= SceneLoader::kMaxHierarchyDepth) {
            Error(pointer, "objects nested deeper than " +
                               std::to_string(SceneLoader::kMaxHierarchyDepth) + " levels");
            return;
        }
        for (std::size_t i = 0; i < objects.size(); ++i) {
            LoadObject(objects[i], Child(pointer, i), parent, depth);
        }
    }

    void LoadObject(const json& data, const std::string& pointer, engine::Transform* parent,
                    int depth) {
        if (!data.is_object()) {
            Error(pointer, "expected an object, got " + jv::Describe(data));
            return;
        }
        std::string name;
        auto nameField = data.find("name");
        if (nameField == data.end()) {
            Error(pointer, "expected a \"name\", got an object without one");
        } else {
            // If the name cannot be read, the error is recorded and the object is created all the
            // same.
            values_.ReadValue(*nameField, pointer, "name", name);
        }
        // Made even when something is wrong so that its components and children are checked
        // too; a failed load destroys it again.
        engine::GameObject& object = scene_.CreateObject(name, parent);
        // Only objects without a parent are kept: path lookup starts from them, and a failed load
        // is taken back through them.
        if (parent == nullptr) {
            roots_.push_back(&object);
        }
        // nlohmann::json sorts its keys, so this loop does not follow file order. Components and
        // children wait until after it, when the layer, active flag and transform have been
        // applied.
        for (auto it = data.begin(); it != data.end(); ++it) {
            const std::string& key = it.key();
            const json& value = it.value();
            if (key == "name") {
                continue;
            } else if (key == "layer") {
                int layer = 0;
                // The reader reports problems by adding to errors_, so a grown list is the sign of
                // failure. Skipping the range check then avoids a second message about the same
                // value.
                std::size_t before = errors_.size();
                values_.ReadValue(value, pointer, key, layer);
                if (errors_.size() != before) {
                    continue;
                }
                if (layer < 0 || layer > 31) {
                    Error(Child(pointer, key),
                          "expected a layer from 0 to 31, got " + std::to_string(layer));
                    continue;
                }
                object.SetLayer(layer);
            } else if (key == "active") {
                bool active = true;
                values_.ReadValue(value, pointer, key, active);
                object.SetActive(active);
            } else if (key == "transform") {
                LoadTransform(value, Child(pointer, key), object.GetTransform());
            } else if (key != "components" && key != "children") {
                Error(Child(pointer, key),
                      "unknown key \"" + key + "\" for an object" +
                          NearestName::Suggestion(key, {"name", "layer", "active", "transform",
                                                        "components", "children"}));
            }
        }
        auto components = data.find("components");
        if (components != data.end()) {
            LoadComponents(*components, Child(pointer, "components"), object);
        }
        auto children = data.find("children");
        if (children != data.end()) {
            LoadObjects(*children, Child(pointer, "children"), &object.GetTransform(), depth + 1);
        }
    }

    // Each value starts from what the transform already holds, so a key left out of the file
    // leaves that part as it was created.
    void LoadTransform(const json& data, const std::string& pointer, engine::Transform& transform) {
        if (!data.is_object()) {
            Error(pointer, "expected an object, got " + jv::Describe(data));
            return;
        }
        for (auto it = data.begin(); it != data.end(); ++it) {
            const std::string& key = it.key();
            if (key == "position") {
                engine::Vector3 position = transform.LocalPosition();
                if (ReadFinite(it.value(), pointer, key, position)) {
                    transform.SetLocalPosition(position);
                }
            } else if (key == "rotation") {
                engine::Quaternion rotation = transform.LocalRotation();
                values_.ReadValue(it.value(), pointer, key, rotation);
                transform.SetLocalRotation(rotation);
            } else if (key == "scale") {
                engine::Vector3 scale = transform.LocalScale();
                if (ReadFinite(it.value(), pointer, key, scale)) {
                    transform.SetLocalScale(scale);
                }
            } else {
                Error(Child(pointer, key),
                      "unknown key \"" + key + "\" for a transform" +
                          NearestName::Suggestion(key, {"position", "rotation", "scale"}));
            }
        }
    }

    // Poses feed every world-space computation after them; the reader refuses what is not a
    // finite number.
    bool ReadFinite(const json& data, const std::string& parentPointer, std::string_view key,
                    engine::Vector3& value) {
        std::size_t before = errors_.size();
        // Reading into a copy keeps a partly read vector, such as one with a bad third number,
        // from reaching the caller.
        engine::Vector3 read = value;
        values_.ReadValue(data, parentPointer, key, read);
        if (errors_.size() != before) {
            return false;
        }
        value = read;
        return true;
    }

    // Creates and attaches the components but leaves their settings to the second pass in Run. A
    // bad entry is reported and skipped, so the entries after it are still checked.
    void LoadComponents(const json& components, const std::string& pointer,
                        engine::GameObject& object) {
        if (!components.is_array()) {
            Error(pointer, "expected an array of components, got " + jv::Describe(components));
            return;
        }
        for (std::size_t i = 0; i < components.size(); ++i) {
            const json& data = components[i];
            std::string at = Child(pointer, i);
            if (!data.is_object()) {
                Error(at, "expected a component (an object with a \"type\"), got " +
                              jv::Describe(data));
                continue;
            }
            auto type = data.find("type");
            if (type == data.end()) {
                Error(at, "expected a component with a \"type\", got an object without one");
                continue;
            }
            std::string typeAt = Child(at, "type");
            if (!type->is_string()) {
                Error(typeAt, "expected a type name (a string), got " + jv::Describe(*type));
                continue;
            }
            const std::string& typeName = type->get_ref<const std::string&>();
            const TypeInfo* info = registry_.Find(typeName);
            if (info == nullptr) {
                Error(typeAt, "unknown type \"" + typeName + "\"" +
                                  NearestName::Suggestion(typeName, ComponentTypes()));
                continue;
            }
            // Catches component types that have no create function, so the call below is made only
            // with a usable one. Types that are not components pass through here and are refused
            // by the cast check.
            if (info->isComponent && !info->create) {
                Error(typeAt, "expected a component type that can be created, got " + typeName +
                                  ", which cannot be created on its own");
                continue;
            }
            std::unique_ptr<engine::Reflectable> created =
                info->isComponent ? info->create() : nullptr;
            // Casting a null pointer gives null, so this one check covers a type that is not a
            // component, a create that returned nothing and an object of another class.
            auto* component = dynamic_cast<engine::Component*>(created.get());
            if (component == nullptr) {
                Error(typeAt, "expected a component type, got " + typeName);
                continue;
            }
            // Ownership moves from a Reflectable pointer to a Component pointer for the same
            // object. Without the release, both would delete it. The raw pointer queued below does
            // not own anything.
            created.release();
            object.AddComponent(std::unique_ptr<engine::Component>(component));
            pending_.push_back(PendingComponent{component, &data, at});
        }
    }

    // Uses the same conditions as LoadComponents, so a suggested type is one that would be
    // accepted there.
    std::vector<std::string> ComponentTypes() const {
        std::vector<std::string> names;
        for (const TypeInfo& info : registry_.Types()) {
            if (info.isComponent && info.create) {
                names.push_back(info.name);
            }
        }
        return names;
    }

    const TypeRegistry& registry_;
    engine::Scene& scene_;
    std::string file_;
    std::vector<LoadError> errors_;
    // Must stay declared after file_ and errors_: members are initialised in declaration order,
    // and this one is constructed from both.
    JsonSettingsReader values_;
    std::vector<engine::GameObject*> roots_;
    std::vector<PendingComponent> pending_;
};

}  // namespace

SceneLoader::SceneLoader(const TypeRegistry& registry) : registry_(registry) {}

// The parsed document is a local that lives until LoadDocument returns, which the queued pointers
// into it depend on. Parse errors are returned before the scene is touched.
LoadResult SceneLoader::Load(engine::Scene& scene, std::string_view text,
                             std::string_view fileName) const {
    LoadResult result;
    std::optional<json> document = JsonDocumentParser::Parse(text, fileName, result.errors);
    if (!document) {
        return result;
    }
    return LoadDocument(scene, *document, fileName);
}

LoadResult SceneLoader::LoadFile(engine::Scene& scene, const std::string& path) const {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        LoadResult result;
        result.errors.push_back(LoadError{path, "", "cannot open the file"});
        return result;
    }
    // The file was opened in binary mode, so its bytes reach the parser without newline
    // translation. The path doubles as the file name in messages.
    std::ostringstream text;
    text << file.rdbuf();
    return Load(scene, text.str(), path);
}

LoadResult SceneLoader::LoadDocument(engine::Scene& scene, const json& document,
                                     std::string_view fileName, const std::string& pointer) const {
    LoadResult result;
    // Nothing is awoken until the batch ends, so a failed load can be taken back unseen.
    auto batch = scene.BatchCreation();
    LoadSession session(registry_, scene, std::string(fileName));
    try {
        session.Run(document, pointer);
    } catch (const std::exception& error) {
        session.Error(pointer, std::string("could not be loaded: ") + error.what());
    }
    result.errors = std::move(session.Errors());
    if (result.errors.empty()) {
        result.roots = session.Roots();
        return result;
    }
    // Roots are enough here, since every other object the session created hangs below one of them.
    for (engine::GameObject* root : session.Roots()) {
        scene.DestroyImmediate(*root);
    }
    return result;
}

}  // namespace scenefile
