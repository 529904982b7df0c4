/*
 * Works out which node of a glTF model plays each humanoid bone. Build() clears the map and fills
 * it from one source: the VRM 1.0 extension, else the VRM 0.x one, else the node names. A bone map
 * file may then override single bones, and Check() judges the final result. Beside each bone's
 * node the map keeps a pointer to where the choice was made, so that Check() can blame the right
 * place, and source_ gathers a description of the sources for its message. Eyes and viewpoint are
 * kept apart from the bones.
 */
#include "tovra/platform/animation/HumanoidBoneMap.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <tiny_gltf.h>
#include <nlohmann/json.hpp>

#include "tovra/platform/animation/GltfNodeTree.h"
#include "tovra/platform/animation/RiggingConventions.h"
#include "tovra/platform/scenefile/JsonDocumentParser.h"
#include "tovra/platform/scenefile/JsonValues.h"

namespace animation {

namespace {

using B = HumanBodyBones;
namespace jv = scenefile::json_values;

// The humanoid bone each bone hangs from, for the hierarchy check; LastBone for the hips.
B HumanParent(B bone) {
    // Only the bones whose parent is not simply the previous enumerator, or a hand, need a case.
    // Parents are named as if the whole skeleton were present; Check() skips those the model
    // lacks.
    switch (bone) {
        case B::Hips:
            return B::LastBone;
        case B::Spine:
            return B::Hips;
        case B::Chest:
            return B::Spine;
        case B::UpperChest:
            return B::Chest;
        case B::Neck:
            return B::UpperChest;
        case B::Head:
            return B::Neck;
        case B::LeftShoulder:
        case B::RightShoulder:
            return B::UpperChest;
        case B::LeftUpperArm:
            return B::LeftShoulder;
        case B::RightUpperArm:
            return B::RightShoulder;
        case B::LeftUpperLeg:
        case B::RightUpperLeg:
            return B::Hips;
        default:
            break;
    }
    // This arithmetic depends on the order of HumanBodyBones: left fingers directly before right
    // ones, 15 each, every finger's three joints together. Reordering the enumeration breaks it
    // without a compile error.
    const int index = static_cast<int>(bone);
    const int firstFinger = static_cast<int>(B::LeftThumbProximal);
    const int rightFinger = static_cast<int>(B::RightThumbProximal);
    if (index >= firstFinger) {
        // RightIndexProximal is 40 and the first finger 22: 18 % 15 = 3, a multiple of 3, so it
        // starts a finger, and being at least 37 it hangs from the right hand.
        // LeftIndexIntermediate, 26, gives 4 and falls through to 25, its proximal joint.
        const int offset = (index - firstFinger) % 15;  // 5 fingers of 3 joints a hand
        if (offset % 3 == 0) {
            return index >= rightFinger ? B::RightHand : B::LeftHand;
        }
    }
    // Every other bone hangs from the one before it in the enumeration.
    return static_cast<B>(index - 1);
}

// VRM's name of a bone: the bone's own name in lower camel case, except that VRM 1.0 counts a
// thumb's joints from the metacarpal.
std::string VrmName(B bone, bool vrm1) {
    std::string name(engine::EnumName(bone));
    if (vrm1) {
        // Both sides use the word Proximal for different joints, so a name is changed once at
        // most: LeftThumbProximal becomes leftThumbMetacarpal, and LeftThumbIntermediate becomes
        // leftThumbProximal. The distal joint keeps its name.
        const std::pair<const char*, const char*> thumbs[] = {
            {"ThumbProximal", "ThumbMetacarpal"}, {"ThumbIntermediate", "ThumbProximal"}};
        for (auto [from, to] : thumbs) {
            if (std::size_t at = name.find(from); at != std::string::npos) {
                name.replace(at, std::string_view(from).size(), to);
                break;
            }
        }
    }
    name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return name;
}

// Used for the keys of a bone map file, which people write by hand; VRM keys are compared exactly.
// The casts matter because tolower is undefined for negative char values.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Words for error messages. Whatever none of the tests recognises is called null.
const char* Kind(const tinygltf::Value& value) {
    if (value.IsObject())
        return "an object";
    if (value.IsArray())
        return "an array";
    if (value.IsString())
        return "a string";
    if (value.IsBool())
        return "a boolean";
    if (value.IsNumber())
        return "a number";
    return "null";
}

// Gives nullptr both for a missing key and for a value that is no object, so callers can step down
// through nested objects with one test a level. The pointer leads into the model and lasts only as
// long as it does.
const tinygltf::Value* Member(const tinygltf::Value& object, const char* key) {
    if (!object.IsObject() || !object.Has(key)) {
        return nullptr;
    }
    return &object.Get(key);
}

// Takes {x, y, z} or an array of exactly three numbers, as `asObject` says. `out` is written only
// once all three have passed, so a refused value leaves it as it was.
bool ReadVector(const tinygltf::Value& value, bool asObject, engine::Vector3& out) {
    double parts[3];
    for (int i = 0; i < 3; ++i) {
        const char* keys[3] = {"x", "y", "z"};
        const tinygltf::Value* part = nullptr;
        if (asObject) {
            part = Member(value, keys[i]);
        } else if (value.IsArray() && value.ArrayLen() == 3) {
            part = &value.Get(i);
        }
        if (part == nullptr || !part->IsNumber() || !std::isfinite(part->GetNumberAsDouble()) ||
            std::abs(part->GetNumberAsDouble()) > 1e6) {
            return false;
        }
        parts[i] = part->GetNumberAsDouble();
    }
    out = engine::Vector3(static_cast<float>(parts[0]), static_cast<float>(parts[1]),
                          static_cast<float>(parts[2]));
    return true;
}

}  // namespace

// What the steps of Build() share. It holds references only, so it must not outlive the arguments
// of the Build() call that made it.
struct HumanoidBoneMap::Reader {
    const tinygltf::Model& model;
    const GltfNodeTree& tree;
    const std::string& file;

    // Indexes the nodes without a check, so the number must already be known to be in range.
    std::string Describe(int node) const {
        const std::string& name = model.nodes[static_cast<std::size_t>(node)].name;
        return name.empty() ? fmt::format("node {}", node)
                            : fmt::format("node {} ('{}')", node, name);
    }

    // A node index read from a JSON value: an integer naming a node of the scene.
    bool NodeIndex(const tinygltf::Value& value, const std::string& pointer, int& node,
                   scenefile::LoadError& error) const {
        // The number is tested as a double before it is cast, because casting an out-of-range
        // double to int is undefined. With 10 nodes 9 passes, while 10, -1 and 2.5 are refused.
        const double number = value.IsNumber() ? value.GetNumberAsDouble() : -1.0;
        const std::size_t count = model.nodes.size();
        if (!value.IsNumber() || !(number >= 0.0) || number != std::floor(number) ||
            number >= static_cast<double>(count)) {
            error = {file, pointer,
                     value.IsNumber() ? fmt::format("expected a node index from 0 to {}, got {}",
                                                    static_cast<long long>(count) - 1, number)
                                      : fmt::format("expected a node index, got {}", Kind(value))};
            return false;
        }
        node = static_cast<int>(number);
        // A node the scene leaves out has no place in the tree's order and no world matrix worked
        // out, so no bone may use it.
        if (!tree.InScene(node)) {
            error = {file, pointer,
                     fmt::format("{} is not part of the model's scene", Describe(node))};
            return false;
        }
        return true;
    }

    // The first node of the scene (in its order) with this exact name, or -1.
    int NodeNamed(std::string_view name) const {
        // Several nodes may share a name; the scene's order decides between them, so the choice is
        // the same on every load.
        for (int node : tree.Order()) {
            if (model.nodes[static_cast<std::size_t>(node)].name == name) {
                return node;
            }
        }
        return -1;
    }
};

const std::vector<HumanBodyBones>& HumanoidBoneMap::RequiredBones() {
    // Fifteen bones. Chest, upper chest, neck, shoulders, toes and fingers may be absent, and
    // Check() copes with gaps where they would be. Error messages list missing bones in this
    // order.
    static const std::vector<B> bones = {
        B::Hips,         B::Spine,         B::Head,          B::LeftUpperArm,  B::LeftLowerArm,
        B::LeftHand,     B::RightUpperArm, B::RightLowerArm, B::RightHand,     B::LeftUpperLeg,
        B::LeftLowerLeg, B::LeftFoot,      B::RightUpperLeg, B::RightLowerLeg, B::RightFoot};
    return bones;
}

bool HumanoidBoneMap::Build(const tinygltf::Model& model, const GltfNodeTree& tree,
                            const std::string& file, const std::string& boneMapFile,
                            scenefile::LoadError& error) {
    // Clears bones, pointers and eyes left by an earlier call; -1 means that no node plays the
    // bone.
    nodes_.fill(-1);
    pointers_.fill({});
    leftEye_ = rightEye_ = eyeBase_ = -1;
    const Reader reader{model, tree, file};
    // A file carrying both extensions is read as VRM 1.0. A faulty extension fails the load and
    // does not fall back to node names, which could quietly give a different skeleton.
    if (model.extensions.count("VRMC_vrm") != 0) {
        if (!FromVrm1(reader, error)) {
            return false;
        }
    } else if (model.extensions.count("VRM") != 0) {
        if (!FromVrm0(reader, error)) {
            return false;
        }
    } else {
        FromNames(reader);
    }
    // Comes after the model's own data because its entries replace what was found there.
    if (!boneMapFile.empty() && !ApplyBoneMapFile(reader, boneMapFile, error)) {
        return false;
    }
    // Left to the end, so that a bone map file can supply a required bone the model does not name,
    // or undo a wrong one.
    return Check(reader, error);
}

bool HumanoidBoneMap::FromVrm1(const Reader& reader, scenefile::LoadError& error) {
    source_ = "the VRM 1.0 humanoid";
    const tinygltf::Value& vrm = reader.model.extensions.at("VRMC_vrm");
    const std::string base = "/extensions/VRMC_vrm/humanoid/humanBones";
    const tinygltf::Value* humanoid = Member(vrm, "humanoid");
    const tinygltf::Value* bones = humanoid != nullptr ? Member(*humanoid, "humanBones") : nullptr;
    if (bones == nullptr || !bones->IsObject()) {
        error = {reader.file, base,
                 fmt::format("expected an object naming each bone's node, got {}",
                             bones != nullptr ? Kind(*bones) : "nothing")};
        return false;
    }
    // VRM 1.0 keys its bones by name, so each bone occurs once at most.
    for (const std::string& key : bones->Keys()) {
        const tinygltf::Value& entry = bones->Get(key);
        const std::string pointer = base + "/" + jv::EscapePointerToken(key) + "/node";
        const tinygltf::Value* nodeValue = Member(entry, "node");
        if (nodeValue == nullptr) {
            error = {reader.file, base + "/" + jv::EscapePointerToken(key),
                     fmt::format("expected an object with \"node\", got {}", Kind(entry))};
            return false;
        }
        int node = -1;
        if (!reader.NodeIndex(*nodeValue, pointer, node, error)) {
            return false;
        }
        // Eyes are no members of HumanBodyBones, so they are stored apart and never reach the bone
        // search or the checks in Check().
        if (key == "leftEye" || key == "rightEye") {
            (key == "leftEye" ? leftEye_ : rightEye_) = node;
            continue;
        }
        // A key that matches no humanoid bone, such as "jaw", is passed over without an error,
        // though its node has already had to be valid.
        for (int bone = 0; bone < kHumanBoneCount; ++bone) {
            if (VrmName(static_cast<B>(bone), true) == key) {
                nodes_[static_cast<std::size_t>(bone)] = node;
                pointers_[static_cast<std::size_t>(bone)] = pointer;
            }
        }
    }
    // The viewpoint, relative to the head.
    const tinygltf::Value* lookAt = Member(vrm, "lookAt");
    const tinygltf::Value* offset =
        lookAt != nullptr ? Member(*lookAt, "offsetFromHeadBone") : nullptr;
    if (offset != nullptr) {
        if (!ReadVector(*offset, false, eyeOffset_)) {
            error = {reader.file, "/extensions/VRMC_vrm/lookAt/offsetFromHeadBone",
                     fmt::format("expected three finite numbers, got {}", Kind(*offset))};
            return false;
        }
        // Set after the loop above, since that is where the head's node is found.
        eyeBase_ = Node(B::Head);
    }
    return true;
}

bool HumanoidBoneMap::FromVrm0(const Reader& reader, scenefile::LoadError& error) {
    source_ = "the VRM 0.x humanoid";
    const tinygltf::Value& vrm = reader.model.extensions.at("VRM");
    const std::string base = "/extensions/VRM/humanoid/humanBones";
    const tinygltf::Value* humanoid = Member(vrm, "humanoid");
    const tinygltf::Value* bones = humanoid != nullptr ? Member(*humanoid, "humanBones") : nullptr;
    if (bones == nullptr || !bones->IsArray()) {
        error = {reader.file, base,
                 fmt::format("expected an array of bones with their nodes, got {}",
                             bones != nullptr ? Kind(*bones) : "nothing")};
        return false;
    }
    // VRM 0.x lists its bones in an array with the name inside each entry, so a bone can occur
    // twice; the later entry then replaces the earlier one.
    for (std::size_t i = 0; i < bones->ArrayLen(); ++i) {
        const tinygltf::Value& entry = bones->Get(static_cast<int>(i));
        const std::string at = fmt::format("{}/{}", base, i);
        const tinygltf::Value* name = Member(entry, "bone");
        const tinygltf::Value* nodeValue = Member(entry, "node");
        if (name == nullptr || !name->IsString() || nodeValue == nullptr) {
            error = {reader.file, at,
                     fmt::format("expected an object with \"bone\" (a name) and \"node\", got {}",
                                 Kind(entry))};
            return false;
        }
        int node = -1;
        if (!reader.NodeIndex(*nodeValue, at + "/node", node, error)) {
            return false;
        }
        const std::string& key = name->Get<std::string>();
        if (key == "leftEye" || key == "rightEye") {
            (key == "leftEye" ? leftEye_ : rightEye_) = node;
            continue;
        }
        for (int bone = 0; bone < kHumanBoneCount; ++bone) {
            if (VrmName(static_cast<B>(bone), false) == key) {
                nodes_[static_cast<std::size_t>(bone)] = node;
                pointers_[static_cast<std::size_t>(bone)] = at + "/node";
            }
        }
    }
    // The viewpoint relative to the first-person bone, written in the axes of the program that
    // made 0.x files, whose forward is glTF's -z.
    const tinygltf::Value* firstPerson = Member(vrm, "firstPerson");
    const tinygltf::Value* offset =
        firstPerson != nullptr ? Member(*firstPerson, "firstPersonBoneOffset") : nullptr;
    if (offset != nullptr) {
        if (!ReadVector(*offset, true, eyeOffset_)) {
            error = {reader.file, "/extensions/VRM/firstPerson/firstPersonBoneOffset",
                     "expected an object with three finite numbers x, y and z"};
            return false;
        }
        // Turns the offset into glTF's axes: a point 0.1 ahead is written as z = 0.1 and becomes
        // -0.1.
        eyeOffset_.z = -eyeOffset_.z;
        eyeBase_ = Node(B::Head);
        // The offset counts from the head unless the file names another bone. A negative index
        // means none was chosen and keeps the head; an index of 0 or more must name a node of the
        // scene.
        if (const tinygltf::Value* bone = Member(*firstPerson, "firstPersonBone");
            bone != nullptr && bone->IsNumber() && bone->GetNumberAsDouble() >= 0) {
            int node = -1;
            if (!reader.NodeIndex(*bone, "/extensions/VRM/firstPerson/firstPersonBone", node,
                                  error)) {
                return false;
            }
            eyeBase_ = node;
        }
    }
    return true;
}

// Tries every rigging convention on the whole scene and keeps the one that explains it best, so
// bones from two conventions are never mixed. It cannot fail by itself: a poor match shows up as
// missing bones in Check().
void HumanoidBoneMap::FromNames(const Reader& reader) {
    // Names are normalised once here, not once per convention. Nodes outside the scene keep an
    // empty entry.
    std::vector<std::string> names(reader.model.nodes.size());
    for (int node : reader.tree.Order()) {
        names[static_cast<std::size_t>(node)] =
            RiggingConventions::Normalise(reader.model.nodes[static_cast<std::size_t>(node)].name);
    }
    // Starting below zero lets the first convention win even with no match at all, so `best` is
    // set whenever there is any convention.
    int bestRequired = -1;
    int bestAll = -1;
    const RiggingConvention* best = nullptr;
    for (const RiggingConvention& convention : RiggingConventions::All()) {
        std::array<int, kHumanBoneCount> found;
        found.fill(-1);
        for (int node : reader.tree.Order()) {
            std::optional<B> bone =
                RiggingConventions::BoneOf(convention, names[static_cast<std::size_t>(node)]);
            // The first node in the scene's order keeps the bone; later nodes with a matching name
            // are ignored.
            if (bone && found[static_cast<std::size_t>(*bone)] < 0) {
                found[static_cast<std::size_t>(*bone)] = node;
            }
        }
        int required = 0;
        for (B bone : RequiredBones()) {
            required += found[static_cast<std::size_t>(bone)] >= 0 ? 1 : 0;
        }
        int all = 0;
        for (int node : found) {
            all += node >= 0 ? 1 : 0;
        }
        // Required bones count first and the total only breaks ties: 15 required of 15 found beats
        // 14 of 50, and 15 of 40 beats 15 of 20. On a full tie the earlier convention stays.
        if (required > bestRequired || (required == bestRequired && all > bestAll)) {
            bestRequired = required;
            bestAll = all;
            nodes_ = found;
            best = &convention;
            source_ = "the node names of the " + convention.name + " convention";
        }
    }
    for (int node : reader.tree.Order()) {
        const std::string& name = names[static_cast<std::size_t>(node)];
        // Skipping empty names keeps a nameless node from being taken for an eye if the
        // convention's own eye name is empty.
        if (best == nullptr || name.empty()) {
            continue;
        }
        if (leftEye_ < 0 && name == best->leftEye) {
            leftEye_ = node;
        }
        if (rightEye_ < 0 && name == best->rightEye) {
            rightEye_ = node;
        }
    }
    for (int bone = 0; bone < kHumanBoneCount; ++bone) {
        // Names made the choice, so a later complaint about this bone should point at the node's
        // name.
        if (int node = nodes_[static_cast<std::size_t>(bone)]; node >= 0) {
            pointers_[static_cast<std::size_t>(bone)] = fmt::format("/nodes/{}/name", node);
        }
    }
    // No node matched at all, so naming the winning convention in the error would mislead.
    if (bestAll <= 0) {
        source_ = "the node names (no rigging convention matched)";
    }
}

// Overrides only the bones and eyes the file mentions; the others keep the node they had. Errors
// here name the bone map file, not the model.
bool HumanoidBoneMap::ApplyBoneMapFile(const Reader& reader, const std::string& boneMapFile,
                                       scenefile::LoadError& error) {
    std::ifstream stream(boneMapFile, std::ios::binary);
    if (!stream) {
        error = {boneMapFile, "", "cannot open the bone map file"};
        return false;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    std::vector<scenefile::LoadError> errors;
    std::optional<nlohmann::json> parsed =
        scenefile::JsonDocumentParser::Parse(text.str(), boneMapFile, errors);
    if (!parsed) {
        // Only the first parse error is passed on, since the caller takes a single one.
        error = errors.empty() ? scenefile::LoadError{boneMapFile, "", "is not JSON"}
                               : errors.front();
        return false;
    }
    const nlohmann::json& document = *parsed;
    if (!document.is_object()) {
        error = {boneMapFile, "",
                 "expected an object with \"humanBones\", got " + jv::Describe(document)};
        return false;
    }
    // Unknown keys are refused, so a misspelt "humanBones" is reported by its own name and not
    // silently ignored.
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (it.key() != "humanBones") {
            error = {boneMapFile, "/" + jv::EscapePointerToken(it.key()),
                     "unknown key; a bone map file has \"humanBones\" only"};
            return false;
        }
    }
    if (!document.contains("humanBones")) {
        error = {boneMapFile, "", "expected an object with \"humanBones\", got one without"};
        return false;
    }
    const nlohmann::json& bones = document.at("humanBones");
    if (!bones.is_object()) {
        error = {boneMapFile, "/humanBones",
                 "expected an object naming each bone's node, got " + jv::Describe(bones)};
        return false;
    }
    for (auto it = bones.begin(); it != bones.end(); ++it) {
        const std::string pointer = "/humanBones/" + jv::EscapePointerToken(it.key());
        int bone = -1;
        for (int candidate = 0; candidate < kHumanBoneCount; ++candidate) {
            if (EqualNoCase(engine::EnumName(static_cast<B>(candidate)), it.key())) {
                bone = candidate;
            }
        }
        // The eyes are accepted beside the humanoid bones, although the enumeration does not hold
        // them.
        const bool eye = EqualNoCase(it.key(), "LeftEye") || EqualNoCase(it.key(), "RightEye");
        if (bone < 0 && !eye) {
            error = {boneMapFile, pointer,
                     "unknown bone; bones are named as the humanoid bones are (Hips, Spine, "
                     "LeftUpperArm, ..., LeftEye, RightEye)"};
            return false;
        }
        // Stays -1 when the value is null, which takes the bone away: "UpperChest": null frees a
        // node that was wrongly given that part. For a required bone, Check() then reports it
        // missing.
        int node = -1;
        const nlohmann::json& value = it.value();
        if (value.is_string()) {
            node = reader.NodeNamed(value.get<std::string>());
            if (node < 0) {
                error = {boneMapFile, pointer,
                         fmt::format("{} has no node named '{}' in its scene", reader.file,
                                     value.get<std::string>())};
                return false;
            }
        } else if (value.is_number_integer()) {
            // Read as a wide integer and compared with the node count before the cast to int, so a
            // huge number cannot wrap round to a valid node. A number written as 3.0 is not an
            // integer to the JSON library and is refused further down.
            const auto index = value.get<long long>();
            if (index < 0 || static_cast<std::size_t>(index) >= reader.model.nodes.size() ||
                !reader.tree.InScene(static_cast<int>(index))) {
                error = {boneMapFile, pointer,
                         fmt::format("{} has no node {} in its scene", reader.file, index)};
                return false;
            }
            node = static_cast<int>(index);
        } else if (!value.is_null()) {
            error = {boneMapFile, pointer,
                     "expected a node name, a node index or null, got " + jv::Describe(value)};
            return false;
        }
        if (eye) {
            (EqualNoCase(it.key(), "LeftEye") ? leftEye_ : rightEye_) = node;
        } else {
            nodes_[static_cast<std::size_t>(bone)] = node;
            // The file's name goes in front because Check() reports its errors under the model's
            // file, where the pointer alone would seem to lie inside the model.
            pointers_[static_cast<std::size_t>(bone)] = boneMapFile + ": " + pointer;
        }
    }
    source_ += ", then the bone map file " + boneMapFile;
    return true;
}

bool HumanoidBoneMap::Check(const Reader& reader, scenefile::LoadError& error) const {
    // All missing bones are gathered before failing, so one error tells the whole list.
    std::string missing;
    for (B bone : RequiredBones()) {
        if (Node(bone) < 0) {
            missing += missing.empty() ? "" : ", ";
            missing += engine::EnumName(bone);
        }
    }
    if (!missing.empty()) {
        error = {reader.file, "",
                 fmt::format("is not a humanoid this player can wear: going by {}, no node plays "
                             "{} (every humanoid needs {}); a bone map file can name them",
                             source_, missing, [] {
                                 // Built inside the call so that the full list is only put
                                 // together when the error is really reported.
                                 std::string all;
                                 for (B bone : RequiredBones()) {
                                     all += all.empty() ? "" : ", ";
                                     all += engine::EnumName(bone);
                                 }
                                 return all;
                             }())};
        return false;
    }
    for (int bone = 0; bone < kHumanBoneCount; ++bone) {
        const int node = nodes_[static_cast<std::size_t>(bone)];
        if (node < 0) {
            continue;
        }
        // Looks only at bones earlier in the enumeration, so each pair is compared once. Unmapped
        // ones hold -1 and cannot equal a real node.
        for (int other = 0; other < bone; ++other) {
            if (nodes_[static_cast<std::size_t>(other)] == node) {
                error = {reader.file, pointers_[static_cast<std::size_t>(bone)],
                         fmt::format("{} plays both {} and {}; a node plays one bone",
                                     reader.Describe(node), engine::EnumName(static_cast<B>(other)),
                                     engine::EnumName(static_cast<B>(bone)))};
                return false;
            }
        }
        // The nearest humanoid bone above this one must be an ancestor of its node.
        B parent = HumanParent(static_cast<B>(bone));
        // Climbs past bones the model lacks: for a left upper arm without shoulder, upper chest or
        // chest, the parent becomes the spine. The climb stops at the hips at the latest, because
        // they are required and were found above.
        while (parent != B::LastBone && Node(parent) < 0) {
            parent = HumanParent(parent);
        }
        // IsAtOrBelow() would also accept the parent's own node, but a parent always has a lower
        // number than its bone, so the duplicate test has already ruled that out. Other nodes may
        // lie between the two.
        if (parent != B::LastBone && !reader.tree.IsAtOrBelow(node, Node(parent))) {
            error = {reader.file, pointers_[static_cast<std::size_t>(bone)],
                     fmt::format("{} plays {} but does not hang below {} of {}",
                                 reader.Describe(node), engine::EnumName(static_cast<B>(bone)),
                                 reader.Describe(Node(parent)), engine::EnumName(parent))};
            return false;
        }
    }
    return true;
}

}  // namespace animation
