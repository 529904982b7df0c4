#pragma once
// Reading and writing one Reflectable's settings as JSON, for anything that keeps settings in
// files of its own (recordings, unit presets) rather than in a scene.
//
//     std::vector<scenefile::LoadError> errors;
//     scenefile::ReadSettings(document["unit"], unit, "/unit", errors, {.file = "tour.json"});
//     nlohmann::ordered_json stored = scenefile::WriteSettings(unit);

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tovra/platform/engine/Reflectable.h"
#include "tovra/platform/scenefile/LoadError.h"

namespace engine {
class Scene;
}

namespace scenefile {

class ReferenceResolver;
class TypeRegistry;

struct ReadOptions {
    // Named in every error.
    std::string file;
    // Polymorphic settings are created from it; null: TypeRegistry::Global().
    const TypeRegistry* registry = nullptr;
    // References are resolved by path in this scene; without one (and without a resolver)
    // any reference text is an error.
    const engine::Scene* scene = nullptr;
    // Takes precedence over scene.
    const ReferenceResolver* resolver = nullptr;
};

// Fills target's settings from object; every problem is appended to errors with its pointer
// (pointer is the JSON pointer of object itself, "" for a document's root). A "type" key is
// accepted when it names target's own registered type. Returns whether no error was added.
bool ReadSettings(const nlohmann::json& object, engine::Reflectable& target,
                  const std::string& pointer, std::vector<LoadError>& errors,
                  const ReadOptions& options = {});

// A new instance of the registered type that object's "type" names, with its settings read
// from object; null (and errors added) when the type is unknown, cannot be created, or any
// setting is wrong. A caller that needs a particular base checks with dynamic_cast.
std::unique_ptr<engine::Reflectable> ReadNewObject(const nlohmann::json& object,
                                                   const std::string& pointer,
                                                   std::vector<LoadError>& errors,
                                                   const ReadOptions& options = {});

// Every declared setting of source, in declaration order; withType puts its registered "type"
// first (as a polymorphic setting is stored). Converts to nlohmann::json where key order does
// not matter. registry null: TypeRegistry::Global().
nlohmann::ordered_json WriteSettings(engine::Reflectable& source, bool withType = false,
                                     const TypeRegistry* registry = nullptr);

}  // namespace scenefile
