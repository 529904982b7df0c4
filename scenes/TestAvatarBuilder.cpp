/*
 * Generates small humanoid avatar files in several forms from one built-in figure: a joint list, a
 * set of boxes for the body and three flat patches for the face. ModelBuilder filters the joints,
 * poses them, and turns them into nodes, a skin, two meshes and, for VRM, an extension that names
 * the bones and expressions. All geometry stays in the engine's axes and metres until FileAxes or
 * FileMatrix converts it on the way into the model. The steps refer to each other by index, so
 * their order matters. Write saves the result; the lookup functions let callers ask what a file
 * should contain.
 */
#include "scenes/TestAvatarBuilder.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>

#include <fmt/format.h>
#include <tiny_gltf.h>
#include <glm/gtc/matrix_transform.hpp>

#include "tovra/platform/animation/TwoBoneIKSolver.h"

namespace avatars {

namespace {

using animation::HumanBodyBones;
using B = HumanBodyBones;
using engine::Matrix4;
using engine::Quaternion;
using engine::Vector3;

// The eyes are kept outside the HumanBodyBones values as negative codes, so `bone >= 0` tells a
// humanoid bone from an eye. They start at -2 because -1 already means "none" elsewhere.
constexpr int kLeftEye = -2;
constexpr int kRightEye = -3;

// One joint of the figure: a humanoid bone (or an eye), its parent joint and where it stands in
// the T-pose, in metres, facing +z with its left at -x.
struct Joint {
    int bone;    // a HumanBodyBones value, kLeftEye or kRightEye
    int parent;  // index into the joints, -1 for the hips
    Vector3 position;
};

// The first joint of a finger. Skeleton derives the two further joints from it, so one entry
// describes a whole finger.
struct FingerBase {
    B proximal;
    Vector3 base;  // left hand; the right mirrors x
};

// Lists 54 joints: six of the trunk, two eyes and 23 on each side. A parent is always added before
// its children, which Kept and AddNodes rely on to work in one pass. The order among siblings
// matters too, since Pose points a bone at its first listed child: the hips at the spine and the
// upper chest at the neck.
std::vector<Joint> Skeleton() {
    std::vector<Joint> joints;
    // Returns the new joint's index, which the next joints take as their parent.
    auto add = [&joints](int bone, int parent, Vector3 position) {
        joints.push_back({bone, parent, position});
        return static_cast<int>(joints.size() - 1);
    };
    auto bone = [](B value) { return static_cast<int>(value); };
    const int hips = add(bone(B::Hips), -1, {0, 0.95f, 0});
    const int spine = add(bone(B::Spine), hips, {0, 1.05f, 0});
    const int chest = add(bone(B::Chest), spine, {0, 1.17f, 0});
    const int upperChest = add(bone(B::UpperChest), chest, {0, 1.29f, 0});
    const int neck = add(bone(B::Neck), upperChest, {0, 1.44f, 0});
    const int head = add(bone(B::Head), neck, {0, 1.52f, 0});
    add(kLeftEye, head, {-0.032f, 1.60f, 0.075f});
    add(kRightEye, head, {0.032f, 1.60f, 0.075f});
    for (int side = 0; side < 2; ++side) {
        // A sign factor, not a coordinate: positions below are written for the left side and
        // multiplied by it. The upper arm's -0.17 stays -0.17 on the left and becomes 0.17 on the
        // right.
        const float x = side == 0 ? 1.0f : -1.0f;  // left is -x
        const bool left = side == 0;
        const int shoulder = add(bone(left ? B::LeftShoulder : B::RightShoulder), upperChest,
                                 {-0.03f * x, 1.40f, 0});
        const int upperArm =
            add(bone(left ? B::LeftUpperArm : B::RightUpperArm), shoulder, {-0.17f * x, 1.40f, 0});
        const int lowerArm =
            add(bone(left ? B::LeftLowerArm : B::RightLowerArm), upperArm, {-0.45f * x, 1.40f, 0});
        const int hand =
            add(bone(left ? B::LeftHand : B::RightHand), lowerArm, {-0.70f * x, 1.40f, 0});
        const FingerBase fingers[5] = {
            {left ? B::LeftThumbProximal : B::RightThumbProximal, {-0.72f, 1.39f, 0.035f}},
            {left ? B::LeftIndexProximal : B::RightIndexProximal, {-0.79f, 1.40f, 0.02f}},
            {left ? B::LeftMiddleProximal : B::RightMiddleProximal, {-0.80f, 1.40f, 0.0f}},
            {left ? B::LeftRingProximal : B::RightRingProximal, {-0.79f, 1.40f, -0.02f}},
            {left ? B::LeftLittleProximal : B::RightLittleProximal, {-0.77f, 1.40f, -0.04f}}};
        for (const FingerBase& finger : fingers) {
            int parent = hand;
            Vector3 at(finger.base.x * x, finger.base.y, finger.base.z);
            for (int segment = 0; segment < 3; ++segment) {
                // Each segment becomes the parent of the next. Adding `segment` to the proximal
                // bone's value needs the three bones of a finger to be consecutive in
                // HumanBodyBones.
                parent = add(bone(finger.proximal) + segment, parent, at);
                // Segments lie 2.5 cm apart, going outwards: the left index finger's joints are at
                // x = -0.79, -0.815 and -0.84.
                at.x -= 0.025f * x;
            }
        }
        const int upperLeg =
            add(bone(left ? B::LeftUpperLeg : B::RightUpperLeg), hips, {-0.09f * x, 0.92f, 0});
        const int lowerLeg =
            add(bone(left ? B::LeftLowerLeg : B::RightLowerLeg), upperLeg, {-0.09f * x, 0.50f, 0});
        const int foot =
            add(bone(left ? B::LeftFoot : B::RightFoot), lowerLeg, {-0.09f * x, 0.08f, 0});
        add(bone(left ? B::LeftToes : B::RightToes), foot, {-0.09f * x, 0.02f, 0.13f});
    }
    return joints;
}

// A box of the body's mesh: its corners in the T-pose (the left side; mirrored for the right),
// the bone it follows and, for limbs, the bone its far end shares with it.
struct Box {
    B bone;
    Vector3 min, max;
    int farBone = -1;  // a HumanBodyBones value, or -1
    int farAxis = 0;   // which axis the far end lies along
    // True when the far end is at the lower bound of farAxis, as with the left upper arm, whose
    // elbow is at its smallest x.
    bool farAtMin = false;
};

// Neighbouring boxes meet at the same coordinate, and a limb's far end lies at the next joint: the
// left upper arm ends at x = -0.45, where the lower arm's joint stands. The right-hand boxes are
// not stored; AddBody mirrors the left ones, making 22 boxes out of these 14.
const std::vector<Box>& LeftAndMiddleBoxes() {
    static const std::vector<Box> boxes = {
        {B::Hips, {-0.15f, 0.88f, -0.10f}, {0.15f, 1.02f, 0.10f}},
        {B::Spine, {-0.14f, 1.02f, -0.09f}, {0.14f, 1.15f, 0.09f}},
        {B::Chest, {-0.16f, 1.15f, -0.10f}, {0.16f, 1.28f, 0.10f}},
        {B::UpperChest, {-0.17f, 1.28f, -0.10f}, {0.17f, 1.42f, 0.10f}},
        {B::Neck, {-0.05f, 1.42f, -0.05f}, {0.05f, 1.50f, 0.05f}},
        {B::Head, {-0.09f, 1.50f, -0.10f}, {0.09f, 1.72f, 0.10f}},
        {B::LeftShoulder, {-0.17f, 1.35f, -0.05f}, {-0.03f, 1.45f, 0.05f}},
        {B::LeftUpperArm,
         {-0.45f, 1.355f, -0.045f},
         {-0.17f, 1.445f, 0.045f},
         static_cast<int>(B::LeftLowerArm),
         0,
         true},
        {B::LeftLowerArm,
         {-0.70f, 1.36f, -0.04f},
         {-0.45f, 1.44f, 0.04f},
         static_cast<int>(B::LeftHand),
         0,
         true},
        {B::LeftHand, {-0.80f, 1.37f, -0.05f}, {-0.70f, 1.43f, 0.05f}},
        {B::LeftUpperLeg,
         {-0.16f, 0.50f, -0.07f},
         {-0.02f, 0.92f, 0.07f},
         static_cast<int>(B::LeftLowerLeg),
         1,
         true},
        {B::LeftLowerLeg,
         {-0.145f, 0.08f, -0.055f},
         {-0.035f, 0.50f, 0.055f},
         static_cast<int>(B::LeftFoot),
         1,
         true},
        {B::LeftFoot, {-0.14f, 0.0f, -0.05f}, {-0.04f, 0.10f, 0.13f}},
        {B::LeftToes, {-0.14f, 0.0f, 0.13f}, {-0.04f, 0.05f, 0.22f}},
    };
    return boxes;
}

// Maps a left bone to its right counterpart by a fixed step in the enum: 4 within the arm and leg
// groups, 15 for the five fingers of three bones. The groups must keep the same order on both
// sides. Other bones, the right ones included, come back unchanged, and IsLeft depends on that.
B RightOf(B bone) {
    const int index = static_cast<int>(bone);
    if (index >= static_cast<int>(B::LeftShoulder) && index <= static_cast<int>(B::LeftHand)) {
        return static_cast<B>(index + 4);
    }
    if (index >= static_cast<int>(B::LeftUpperLeg) && index <= static_cast<int>(B::LeftToes)) {
        return static_cast<B>(index + 4);
    }
    if (index >= static_cast<int>(B::LeftThumbProximal) &&
        index <= static_cast<int>(B::LeftLittleDistal)) {
        return static_cast<B>(index + 15);
    }
    return bone;
}

bool IsLeft(B bone) {
    return RightOf(bone) != bone;
}

// The face: an eye patch on each side and a mouth, in front of the head. Four corners each:
// bottom-left, bottom-right, top-right, top-left as seen from the front.
struct Patch {
    Vector3 centre;
    float width, height;
};
// The patches lie at z = 0.101, 1 mm in front of the head box's face at 0.10, so the surfaces do
// not coincide. Their order fixes the vertex numbers used by ShapeOffsets: 0 to 3 for the left
// eye, 4 to 7 for the right eye and 8 to 11 for the mouth.
constexpr Patch kPatches[3] = {{{-0.032f, 1.60f, 0.101f}, 0.030f, 0.015f},
                               {{0.032f, 1.60f, 0.101f}, 0.030f, 0.015f},
                               {{0.0f, 1.545f, 0.101f}, 0.050f, 0.012f}};

// Vertices are in the engine's axes, in metres, for the T-pose. AddFace and BlendShapeVertices
// both take them from here, so the written mesh and the reported positions agree.
std::vector<Vector3> FaceVertices() {
    std::vector<Vector3> vertices;
    for (const Patch& patch : kPatches) {
        const float w = patch.width * 0.5f;
        const float h = patch.height * 0.5f;
        // Seen from the front (from +z), the figure's left (-x) is on the viewer's right.
        vertices.push_back(patch.centre + Vector3(w, -h, 0));
        vertices.push_back(patch.centre + Vector3(-w, -h, 0));
        vertices.push_back(patch.centre + Vector3(-w, h, 0));
        vertices.push_back(patch.centre + Vector3(w, h, 0));
    }
    return vertices;
}

// Each shape's moved vertices (indices into FaceVertices) and offsets.
void ShapeOffsets(std::string_view shape, std::vector<std::uint16_t>& indices,
                  std::vector<Vector3>& offsets) {
    // Clearing first means that an unknown shape name gives two empty lists and not the values of
    // an earlier call.
    indices.clear();
    offsets.clear();
    if (shape == "Blink") {
        // The eyes' top corners come down over them.
        for (std::uint16_t vertex : {2, 3, 6, 7}) {
            // An eye patch is 0.015 high, so lowering its top by 0.013 leaves a slit of 0.002: the
            // top goes from 1.6075 to 1.5945, just above the bottom at 1.5925.
            indices.push_back(vertex);
            offsets.push_back({0, -0.013f, 0});
        }
    } else if (shape == "Smile") {
        // The mouth's corners rise and widen.
        indices = {8, 9, 10, 11};
        // The offsets follow the corner order, with +x corners first and last. Moving each side
        // out by 0.004 widens the mouth from 0.050 to 0.058.
        offsets = {
            {0.004f, 0.006f, 0}, {-0.004f, 0.006f, 0}, {-0.004f, 0.006f, 0}, {0.004f, 0.006f, 0}};
    } else if (shape == "MouthOpen") {
        // Just the two bottom corners drop, so the mouth grows from 0.012 to 0.027 high while its
        // upper edge stays in place.
        indices = {8, 9};
        offsets = {{0, -0.015f, 0}, {0, -0.015f, 0}};
    }
}

std::string SnakeCase(std::string_view name) {
    std::string result;
    for (char c : name) {
        // An underscore goes before each capital except at the very start, so "LeftUpperArm"
        // becomes "left_upper_arm". The cast matters because isupper and tolower are undefined for
        // negative char values.
        if (std::isupper(static_cast<unsigned char>(c)) && !result.empty()) {
            result.push_back('_');
        }
        result.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return result;
}

// Names are stored for the trunk and the left side only. A right bone is traced back to its left
// counterpart, named from the table or by finger arithmetic, and then has its "Left" replaced by
// "Right".
std::string MixamoName(int bone) {
    if (bone == kLeftEye || bone == kRightEye) {
        return bone == kLeftEye ? "mixamorig:LeftEye" : "mixamorig:RightEye";
    }
    const auto value = static_cast<B>(bone);
    static const std::map<B, const char*> names = {{B::Hips, "Hips"},
                                                   {B::Spine, "Spine"},
                                                   {B::Chest, "Spine1"},
                                                   {B::UpperChest, "Spine2"},
                                                   {B::Neck, "Neck"},
                                                   {B::Head, "Head"},
                                                   {B::LeftShoulder, "LeftShoulder"},
                                                   {B::LeftUpperArm, "LeftArm"},
                                                   {B::LeftLowerArm, "LeftForeArm"},
                                                   {B::LeftHand, "LeftHand"},
                                                   {B::LeftUpperLeg, "LeftUpLeg"},
                                                   {B::LeftLowerLeg, "LeftLeg"},
                                                   {B::LeftFoot, "LeftFoot"},
                                                   {B::LeftToes, "LeftToeBase"}};
    // Trunk bones are counted as left here so that they are looked up as they are and skip the
    // renaming at the end.
    const bool left = IsLeft(value) || bone < static_cast<int>(B::LeftShoulder);
    const B leftBone = left ? value : [value] {
        // Inverts RightOf by trying every bone. IsLeft is tested first because RightOf returns a
        // right bone unchanged, which would otherwise match itself.
        for (int candidate = 0; candidate < animation::kHumanBoneCount; ++candidate) {
            if (IsLeft(static_cast<B>(candidate)) && RightOf(static_cast<B>(candidate)) == value) {
                return static_cast<B>(candidate);
            }
        }
        return value;
    }();
    std::string name;
    if (auto found = names.find(leftBone); found != names.end()) {
        name = found->second;
    } else {
        // A finger bone's distance from the left thumb's first bone gives the finger by division
        // and the segment by remainder. LeftRingIntermediate is 10 away: 10 / 3 = 3 is "Ring" and
        // 10 % 3 + 1 = 2, giving "LeftHandRing2".
        const int finger = static_cast<int>(leftBone) - static_cast<int>(B::LeftThumbProximal);
        const char* fingerNames[5] = {"Thumb", "Index", "Middle", "Ring", "Pinky"};
        name = fmt::format("LeftHand{}{}", fingerNames[finger / 3], finger % 3 + 1);
    }
    if (!left && name.rfind("Left", 0) == 0) {
        // Replaces only the leading four characters, which turns "LeftHandRing2" into
        // "RightHandRing2".
        name.replace(0, 4, "Right");
    }
    return "mixamorig:" + name;
}

std::string RigifyName(int bone) {
    if (bone == kLeftEye || bone == kRightEye) {
        return bone == kLeftEye ? "DEF-eye.L" : "DEF-eye.R";
    }
    const auto value = static_cast<B>(bone);
    static const std::map<B, const char*> trunk = {
        {B::Hips, "spine"},           {B::Spine, "spine.001"}, {B::Chest, "spine.002"},
        {B::UpperChest, "spine.003"}, {B::Neck, "spine.004"},  {B::Head, "spine.006"}};
    // The trunk has to be settled before the side is chosen: its bones are not left bones, so the
    // code below would give them the suffix "R".
    if (auto found = trunk.find(value); found != trunk.end()) {
        return std::string("DEF-") + found->second;
    }
    static const std::map<B, const char*> limbs = {
        {B::LeftShoulder, "shoulder"}, {B::LeftUpperArm, "upper_arm"},
        {B::LeftLowerArm, "forearm"},  {B::LeftHand, "hand"},
        {B::LeftUpperLeg, "thigh"},    {B::LeftLowerLeg, "shin"},
        {B::LeftFoot, "foot"},         {B::LeftToes, "toe"}};
    B leftBone = value;
    const char* side = "L";
    if (!IsLeft(value)) {
        side = "R";
        for (int candidate = 0; candidate < animation::kHumanBoneCount; ++candidate) {
            if (IsLeft(static_cast<B>(candidate)) && RightOf(static_cast<B>(candidate)) == value) {
                leftBone = static_cast<B>(candidate);
            }
        }
    }
    if (auto found = limbs.find(leftBone); found != limbs.end()) {
        return fmt::format("DEF-{}.{}", found->second, side);
    }
    const int finger = static_cast<int>(leftBone) - static_cast<int>(B::LeftThumbProximal);
    const char* fingerNames[5] = {"thumb", "f_index", "f_middle", "f_ring", "f_pinky"};
    // The segment is written with two digits and the side comes last, so the left ring finger's
    // middle bone is "DEF-f_ring.02.L".
    return fmt::format("DEF-{}.{:02}.{}", fingerNames[finger / 3], finger % 3 + 1, side);
}

// The node index matters only for numbered names; the other schemes depend on the bone alone. Each
// scheme handles the eye codes before casting, since they are not HumanBodyBones values.
std::string JointName(const TestAvatar& avatar, int bone, int node) {
    switch (avatar.naming) {
        case AvatarNaming::Mixamo:
            return MixamoName(bone);
        case AvatarNaming::Rigify:
            return RigifyName(bone);
        case AvatarNaming::Numbered:
            return fmt::format("node_{}", node);
        case AvatarNaming::Unconventional:
            if (bone == kLeftEye || bone == kRightEye) {
                return bone == kLeftEye ? "jnt_left_eye" : "jnt_right_eye";
            }
            // The result follows the enum's own name, so LeftUpperArm gives "jnt_left_upper_arm".
            return "jnt_" + SnakeCase(engine::EnumName(static_cast<B>(bone)));
    }
    return {};
}

// The joints the avatar keeps: those not left out and not below one left out.
std::vector<char> Kept(const TestAvatar& avatar, const std::vector<Joint>& joints) {
    std::vector<char> kept(joints.size(), 1);
    for (std::size_t j = 0; j < joints.size(); ++j) {
        const bool leftOut = joints[j].bone >= 0 &&
                             std::find(avatar.leftOut.begin(), avatar.leftOut.end(),
                                       static_cast<B>(joints[j].bone)) != avatar.leftOut.end();
        // The parent's entry is already final because parents come first in the list, so a removal
        // spreads down a whole chain in one pass. Leaving out the left hand also removes its 15
        // finger joints.
        const bool parentGone =
            joints[j].parent >= 0 && kept[static_cast<std::size_t>(joints[j].parent)] == 0;
        kept[j] = leftOut || parentGone ? 0 : 1;
    }
    return kept;
}

// The engine's axes to the file's: glTF mirrors x; a 0.x VRM file faces -z instead.
struct FileAxes {
    bool vrm0;
    float scale;  // 100 for centimetres
    // For points, which change axes and unit together. In centimetres the left hand at (-0.70,
    // 1.40, 0) becomes (70, 140, 0); in a 0.x file an eye at z = 0.075 moves to -0.075.
    Vector3 Point(Vector3 v) const {
        return (vrm0 ? Vector3(v.x, v.y, -v.z) : Vector3(-v.x, v.y, v.z)) * scale;
    }
    // Leaves the length alone, as normals need. Callers that convert an offset multiply by the
    // scale themselves.
    Vector3 Direction(Vector3 v) const {
        return vrm0 ? Vector3(v.x, v.y, -v.z) : Vector3(-v.x, v.y, v.z);
    }
    Quaternion Rotation(Quaternion q) const {
        return vrm0 ? Quaternion(q.w, -q.x, -q.y, q.z) : Quaternion(q.w, q.x, -q.y, -q.z);
    }
};

// A model's binary data and its accessors, appended in order.
class Writer {
public:
    // Everything written goes into buffer 0, so the model must arrive without buffers of its own.
    explicit Writer(tinygltf::Model& model) : model_(model) { model_.buffers.emplace_back(); }

    int View(const void* data, std::size_t bytes) {
        std::vector<unsigned char>& buffer = model_.buffers[0].data;
        // Each view starts at a multiple of four bytes, as glTF needs for float data. After 6
        // bytes of data, two zeros are added and the next view begins at 8; the padding is not
        // counted in either view's length.
        while (buffer.size() % 4 != 0) {
            buffer.push_back(0);
        }
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = buffer.size();
        view.byteLength = bytes;
        const auto* begin = static_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), begin, begin + bytes);
        model_.bufferViews.push_back(view);
        return static_cast<int>(model_.bufferViews.size() - 1);
    }

    // `count` is the number of elements, not of values: the weights of 528 vertices are 2112
    // floats but count as 528. T must match the component type named, since the bytes are copied
    // as they stand.
    template <class T>
    int Accessor(const std::vector<T>& values, int componentType, int type, std::size_t count,
                 bool normalized = false) {
        tinygltf::Accessor accessor;
        accessor.bufferView = View(values.data(), values.size() * sizeof(T));
        accessor.componentType = componentType;
        accessor.type = type;
        accessor.count = count;
        accessor.normalized = normalized;
        model_.accessors.push_back(accessor);
        return static_cast<int>(model_.accessors.size() - 1);
    }

    int Vectors(const std::vector<Vector3>& vectors, bool bounds) {
        std::vector<float> floats;
        for (const Vector3& v : vectors) {
            floats.insert(floats.end(), {v.x, v.y, v.z});
        }
        const int index =
            Accessor(floats, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, vectors.size());
        // glTF requires the minimum and maximum on POSITION data, so positions ask for bounds and
        // normals do not. They are taken from the converted vectors, in the file's axes and unit.
        // The list should not be empty, or the starting values of 1e9 would be left in place.
        if (bounds) {
            tinygltf::Accessor& accessor = model_.accessors.back();
            accessor.minValues = {1e9, 1e9, 1e9};
            accessor.maxValues = {-1e9, -1e9, -1e9};
            for (const Vector3& v : vectors) {
                for (int i = 0; i < 3; ++i) {
                    accessor.minValues[i] = std::min<double>(accessor.minValues[i], v[i]);
                    accessor.maxValues[i] = std::max<double>(accessor.maxValues[i], v[i]);
                }
            }
        }
        return index;
    }

    // Offsets for a few vertices of `count`: a sparse accessor over zeros.
    int SparseVectors(std::size_t count, const std::vector<std::uint16_t>& indices,
                      const std::vector<Vector3>& offsets) {
        std::vector<float> floats;
        for (const Vector3& v : offsets) {
            floats.insert(floats.end(), {v.x, v.y, v.z});
        }
        tinygltf::Accessor accessor;
        // No buffer view means that the base values are all zero, and just the listed elements are
        // replaced.
        accessor.bufferView = -1;
        accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        accessor.type = TINYGLTF_TYPE_VEC3;
        accessor.count = count;
        accessor.sparse.isSparse = true;
        accessor.sparse.count = static_cast<int>(indices.size());
        // The 2 is the size of a 16-bit index, and the 4 below is the size of a float. Four moved
        // vertices take 8 bytes of indices and 48 bytes of offsets. glTF wants the indices in
        // strictly rising order, which the caller has to provide.
        accessor.sparse.indices.bufferView = View(indices.data(), indices.size() * 2);
        accessor.sparse.indices.byteOffset = 0;
        accessor.sparse.indices.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
        accessor.sparse.values.bufferView = View(floats.data(), floats.size() * 4);
        accessor.sparse.values.byteOffset = 0;
        model_.accessors.push_back(accessor);
        return static_cast<int>(model_.accessors.size() - 1);
    }

private:
    tinygltf::Model& model_;
};

// Builds a JSON object from key and value pairs. The values are copied, since an initializer list
// gives only const access, and a repeated key keeps its last value.
tinygltf::Value Object(std::initializer_list<std::pair<std::string, tinygltf::Value>> members) {
    tinygltf::Value::Object object;
    for (const auto& [key, value] : members) {
        object[key] = value;
    }
    return tinygltf::Value(std::move(object));
}

// The explicit std::string selects the text constructor, where a bare pointer could also convert
// to bool.
tinygltf::Value String(const char* text) {
    return tinygltf::Value(std::string(text));
}

tinygltf::Value Strings(const std::vector<std::string>& texts) {
    tinygltf::Value::Array array;
    for (const std::string& text : texts) {
        array.emplace_back(text);
    }
    return tinygltf::Value(std::move(array));
}

// VRM's name of a bone: lower camel case, with 1.0 counting thumbs from the metacarpal.
std::string VrmBoneName(B bone, bool vrm1) {
    std::string name(engine::EnumName(bone));
    if (vrm1) {
        // The two renames are exclusive, so an intermediate bone just renamed to proximal is not
        // renamed again. LeftThumbProximal ends up as "leftThumbMetacarpal" and
        // LeftThumbIntermediate as "leftThumbProximal".
        if (name.find("ThumbProximal") != std::string::npos) {
            name.replace(name.find("ThumbProximal"), 13, "ThumbMetacarpal");
        } else if (name.find("ThumbIntermediate") != std::string::npos) {
            name.replace(name.find("ThumbIntermediate"), 17, "ThumbProximal");
        }
    }
    name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return name;
}

// Turns one avatar description into a glTF model. Joint indices run through joints_, kept_, rest_
// and nodes_ alike, while node indices and skin slots are separate numberings that skip the joints
// left out. Build is meant to run once on each builder.
class ModelBuilder {
public:
    // Keeps references to both arguments, so they must outlive the builder. The model has to be
    // empty, because later steps refer to node 0, skin 0, meshes 0 and 1 and materials 0 and 1 by
    // number.
    ModelBuilder(const TestAvatar& avatar, tinygltf::Model& model)
        : avatar_(avatar),
          model_(model),
          writer_(model),
          axes_{avatar.form == AvatarForm::Vrm0, avatar.centimetres ? 100.0f : 1.0f} {}

    // The order carries data forward: Pose fills the matrices that AddNodes uses, AddNodes fills
    // the slots the meshes need, the body must be mesh 0 and the face mesh 1, and the VRM blocks
    // need the face's node. Materials may come late because the meshes name them by number.
    void Build() {
        model_.asset.version = "2.0";
        model_.asset.generator = "tovra-make-test-avatars";
        joints_ = Skeleton();
        kept_ = Kept(avatar_, joints_);
        Pose();
        AddNodes();
        AddBody();
        AddFace();
        tinygltf::Scene scene;
        scene.name = "Scene";
        // Node 0 is the "Armature" root that AddNodes makes first; the joints and both mesh nodes
        // hang below it.
        scene.nodes = {0};
        model_.scenes.push_back(scene);
        model_.defaultScene = 0;
        AddMaterials();
        if (avatar_.form == AvatarForm::Vrm1) {
            AddVrm1();
        } else if (avatar_.form == AvatarForm::Vrm0) {
            AddVrm0();
        }
    }

    // Gives the glTF node of a bone or an eye code, or -1 if the figure lacks it, the avatar
    // leaves it out, or Build has not run.
    int NodeOf(int bone) const {
        for (std::size_t j = 0; j < joints_.size(); ++j) {
            if (joints_[j].bone == bone && kept_[j] != 0) {
                return nodes_[j];
            }
        }
        return -1;
    }

private:
    // World rest matrices in the engine's axes: positions (A-posed when asked), and each bone
    // turned along its length when it has axes of its own.
    void Pose() {
        rest_.resize(joints_.size());
        for (std::size_t j = 0; j < joints_.size(); ++j) {
            Quaternion rotation = engine::maths::Identity();
            if (avatar_.ownBoneAxes && joints_[j].bone >= 0) {
                Vector3 along(0, 1, 0);
                // Takes the first listed child as the bone's direction; a bone without children
                // keeps +y. It searches the whole figure, including joints the avatar leaves out,
                // so a forearm keeps its direction even when the hand is missing.
                for (const Joint& child : joints_) {
                    if (child.parent == static_cast<int>(j)) {
                        along = child.position - joints_[j].position;
                        break;
                    }
                }
                const Vector3 up(0, 1, 0);
                // Gives bones different rolls so that their axes do not line up: the head, at
                // index 5, is rolled by 100 degrees.
                const float roll = 20.0f * static_cast<float>(j);
                Quaternion toAlong = animation::TwoBoneIKSolver::FromToRotation(up, along);
                // The roll is applied first, about +y, and then +y is swung onto the bone. The
                // roll therefore does not change where the bone points.
                rotation = toAlong * engine::maths::AngleAxis(roll, up);
            }
            rest_[j] =
                glm::translate(Matrix4(1.0f), joints_[j].position) * glm::mat4_cast(rotation);
        }
        if (!avatar_.aPose) {
            return;
        }
        // The arms hang 45° below level, each turned about its shoulder joint.
        for (std::size_t j = 0; j < joints_.size(); ++j) {
            const int bone = joints_[j].bone;
            if (bone == static_cast<int>(B::LeftUpperArm) ||
                bone == static_cast<int>(B::RightUpperArm)) {
                const float angle = bone == static_cast<int>(B::LeftUpperArm) ? 45.0f : -45.0f;
                // The turn goes about the upper arm's own joint, so that joint stays in place and
                // the shoulder above it is unaffected. The angles differ in sign because the arms
                // point in opposite directions along x.
                const Matrix4 turn = ArmTurn(joints_[j].position, angle);
                for (std::size_t d = 0; d < joints_.size(); ++d) {
                    if (Below(static_cast<int>(d), static_cast<int>(j))) {
                        // Multiplying from the left turns position and orientation together in
                        // world space. The left hand, 0.53 m from the pivot, moves from (-0.70,
                        // 1.40) to about (-0.545, 1.025) in x and y.
                        rest_[d] = turn * rest_[d];
                    }
                }
                // Kept for PosePoint, so that the mesh is turned by the same matrix as the bones.
                armTurns_[bone == static_cast<int>(B::LeftUpperArm) ? 0 : 1] = turn;
                armJoints_[bone == static_cast<int>(B::LeftUpperArm) ? 0 : 1] = static_cast<int>(j);
            }
        }
    }

    // Read from right to left: move the pivot to the origin, turn about the forward axis, and move
    // it back.
    static Matrix4 ArmTurn(Vector3 pivot, float degrees) {
        return glm::translate(Matrix4(1.0f), pivot) *
               glm::mat4_cast(engine::maths::AngleAxis(degrees, engine::maths::kForward)) *
               glm::translate(Matrix4(1.0f), -pivot);
    }

    // A joint counts as below itself, so the upper arm is turned along with its descendants. The
    // walk ends at the hips, whose parent is -1.
    bool Below(int joint, int ancestor) const {
        for (int current = joint; current >= 0;
             current = joints_[static_cast<std::size_t>(current)].parent) {
            if (current == ancestor) {
                return true;
            }
        }
        return false;
    }

    // A point of the mesh that follows `bone`, posed as the rest pose is.
    Vector3 PosePoint(B bone, Vector3 point) const {
        for (int side = 0; side < 2; ++side) {
            // The entries stay -1 unless the avatar is A-posed, so T-posed points pass through
            // unchanged. A bone belongs to one arm at most, so the first match settles it.
            if (armJoints_[side] >= 0) {
                const int joint = JointOf(static_cast<int>(bone));
                if (joint >= 0 && Below(joint, armJoints_[side])) {
                    return Vector3(armTurns_[side] * engine::Vector4(point, 1.0f));
                }
            }
        }
        return point;
    }

    // Searches all joints, including those left out, unlike NodeOf. The answer is an index into
    // joints_, not a node.
    int JointOf(int bone) const {
        for (std::size_t j = 0; j < joints_.size(); ++j) {
            if (joints_[j].bone == bone) {
                return static_cast<int>(j);
            }
        }
        return -1;
    }

    Matrix4 FileMatrix(const Matrix4& engineMatrix) const {
        // F · A · F for the mirror F, then metres to the file's unit.
        Matrix4 result = engineMatrix;
        // Mirrors the same axis as FileAxes does: z for a 0.x VRM file, otherwise x.
        const int axis = axes_.vrm0 ? 2 : 0;
        // The first line negates a row and the second a column. The element where they cross is
        // negated twice and keeps its sign, and the translation is negated once on the mirrored
        // axis.
        for (int i = 0; i < 4; ++i) {
            result[i][axis] = -result[i][axis];
            result[axis][i] = -result[axis][i];
        }
        // Only the translation takes the unit. Scaling the rotation part as well would multiply
        // the size again at each level of the hierarchy.
        result[3] = engine::Vector4(Vector3(result[3]) * axes_.scale, 1.0f);
        return result;
    }

    void AddNodes() {
        tinygltf::Node root;
        root.name = "Armature";
        model_.nodes.push_back(root);
        nodes_.assign(joints_.size(), -1);
        // Joints are listed parents first, so each node's parent exists when it is made.
        for (std::size_t j = 0; j < joints_.size(); ++j) {
            if (kept_[j] == 0) {
                continue;
            }
            const int index = static_cast<int>(model_.nodes.size());
            // The root holds index 0, so the hips are node 1. With nothing left out the joints are
            // nodes 1 to 54, and numbered names follow these indices.
            nodes_[j] = index;
            const int parent = joints_[j].parent;
            const Matrix4 parentWorld =
                parent >= 0 ? rest_[static_cast<std::size_t>(parent)] : Matrix4(1.0f);
            // glTF stores a node relative to its parent, so the parent's world matrix is removed
            // first. Converting the local matrix gives the same result as converting both world
            // matrices, because neighbouring mirrors cancel.
            const Matrix4 local = FileMatrix(glm::inverse(parentWorld) * rest_[j]);
            tinygltf::Node node;
            node.name = JointName(avatar_, joints_[j].bone, index);
            if (joints_[j].bone == static_cast<int>(B::Hips) && avatar_.form == AvatarForm::Glb) {
                // One node in matrix form, as some exporters write them.
                for (int i = 0; i < 16; ++i) {
                    // glm and glTF both store columns first, so i / 4 is the column and i % 4 the
                    // row. A node may have a matrix or separate translation and rotation, but not
                    // both.
                    node.matrix.push_back(local[i / 4][i % 4]);
                }
            } else {
                const Vector3 translation(local[3]);
                Quaternion rotation = glm::quat_cast(glm::mat3(local));
                node.translation = {translation.x, translation.y, translation.z};
                // A w of about 1 or -1 means no rotation, which is glTF's default, so the field is
                // left out.
                if (glm::abs(rotation.w) < 1.0f - 1e-7f) {
                    node.rotation = {rotation.x, rotation.y, rotation.z, rotation.w};
                }
            }
            model_.nodes.push_back(node);
            // A kept joint has a kept parent, so this index is valid; the hips hang from the root
            // at node 0.
            const int parentNode = parent >= 0 ? nodes_[static_cast<std::size_t>(parent)] : 0;
            model_.nodes[static_cast<std::size_t>(parentNode)].children.push_back(index);
        }
        tinygltf::Skin skin;
        skin.name = "Skin";
        std::vector<float> inverseBind;
        for (std::size_t j = 0; j < joints_.size(); ++j) {
            if (kept_[j] == 0) {
                continue;
            }
            // Slots count only the kept joints, so after a missing joint they fall behind the
            // joint index. Vertices must use the slot, not the joint or node index.
            skinSlot_[static_cast<int>(j)] = static_cast<int>(skin.joints.size());
            skin.joints.push_back(nodes_[j]);
            // Takes a vertex from the mesh's rest position into the bone's space. It uses the same
            // converted rest matrix as the nodes, so the mesh is undeformed at rest.
            const Matrix4 inverse = glm::inverse(FileMatrix(rest_[j]));
            for (int i = 0; i < 16; ++i) {
                inverseBind.push_back(inverse[i / 4][i % 4]);
            }
        }
        skin.inverseBindMatrices = writer_.Accessor(inverseBind, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                    TINYGLTF_TYPE_MAT4, skin.joints.size());
        model_.skins.push_back(skin);
    }

    // The place of a bone in the skin's joint list, which is what vertex data refers to. It is -1
    // for a bone that is missing or left out.
    int Slot(int bone) const {
        const int joint = JointOf(bone);
        auto found = skinSlot_.find(joint);
        return found != skinSlot_.end() ? found->second : -1;
    }

    // Adds the node after all joints, so their numbers do not shift. Skin 0 must exist by then,
    // which is why AddNodes runs first.
    int AddMeshNode(const char* name, int mesh) {
        tinygltf::Node node;
        node.name = name;
        node.mesh = mesh;
        node.skin = 0;
        model_.nodes.push_back(node);
        const int index = static_cast<int>(model_.nodes.size() - 1);
        model_.nodes[0].children.push_back(index);
        return index;
    }

    void AddBody() {
        std::vector<Vector3> positions;
        std::vector<Vector3> normals;
        std::vector<std::uint16_t> jointSlots;
        std::vector<float> weights;
        std::vector<std::uint16_t> indices;
        // Appends one box to the shared arrays, with 24 vertices and 36 indices. Corners are not
        // shared between faces because each face needs its own normal.
        auto addBox = [&](const Box& box, B bone, float mirror, int farBone) {
            const int slot = Slot(static_cast<int>(bone));
            // A box whose bone was left out is skipped whole, so an avatar without a left hand has
            // no hand mesh either.
            if (slot < 0) {
                return;
            }
            // If just the far bone is missing, the slot is -1 and the entire box follows its own
            // bone.
            const int farSlot = farBone >= 0 ? Slot(farBone) : -1;
            Vector3 low = box.min;
            Vector3 high = box.max;
            if (mirror < 0) {
                // Mirroring swaps the bounds as well as their signs, so low stays below high: x
                // from -0.45 to -0.17 becomes 0.17 to 0.45, and the elbow end is now the high one.
                low.x = -box.max.x;
                high.x = -box.min.x;
            }
            // The far end flips with the mirror along x.
            const bool farAtMin = box.farAxis == 0 && mirror < 0 ? !box.farAtMin : box.farAtMin;
            // Six faces, four corners each, outward normals.
            for (int axis = 0; axis < 3; ++axis) {
                for (int sign = 0; sign < 2; ++sign) {
                    Vector3 normal(0.0f);
                    normal[axis] = sign == 0 ? -1.0f : 1.0f;
                    // Taking the other two axes in cyclic order makes u, v and the face's axis
                    // turn the same way for all three axes, so one winding rule serves them all.
                    const int u = (axis + 1) % 3;
                    const int v = (axis + 2) % 3;
                    const auto first = static_cast<std::uint16_t>(positions.size());
                    for (int corner = 0; corner < 4; ++corner) {
                        Vector3 point;
                        point[axis] = sign == 0 ? low[axis] : high[axis];
                        // Corners go round the face: low-low, high-low, high-high, low-high.
                        // Walking the edge in this order lets two triangles share the diagonal
                        // from the first corner to the third.
                        const bool uHigh = corner == 1 || corner == 2;
                        const bool vHigh = corner >= 2;
                        point[u] = uHigh ? high[u] : low[u];
                        point[v] = vHigh ? high[v] : low[v];
                        // Exact comparison of floats works here because the point's coordinates
                        // were copied from the same bounds just above.
                        const bool atFar =
                            farSlot >= 0 && (farAtMin ? point[box.farAxis] == low[box.farAxis]
                                                      : point[box.farAxis] == high[box.farAxis]);
                        // The point is posed in the engine's axes first and converted afterwards;
                        // the arm's turn is an engine-space matrix.
                        positions.push_back(axes_.Point(PosePoint(bone, point)));
                        normals.push_back(axes_.Direction(normal));
                        jointSlots.insert(jointSlots.end(),
                                          {static_cast<std::uint16_t>(slot),
                                           static_cast<std::uint16_t>(atFar ? farSlot : 0), 0, 0});
                        // Far corners are shared equally between the two bones, so the joint bends
                        // smoothly; other corners follow one bone fully. Each set of four adds up
                        // to 1, and unused places carry slot 0 with weight 0.
                        weights.insert(weights.end(),
                                       {atFar ? 0.5f : 1.0f, atFar ? 0.5f : 0.0f, 0.0f, 0.0f});
                    }
                    // The mirror into the file's axes flips the winding: wind for the file.
                    const bool flip = sign == 0;
                    // Both file conventions mirror a single axis, so the same winding suits them
                    // all. The full body has 22 * 24 = 528 vertices, well within 16-bit indices.
                    const std::uint16_t a = first, b = first + 1, c = first + 2, d = first + 3;
                    if (flip) {
                        indices.insert(indices.end(), {a, b, c, a, c, d});
                    } else {
                        indices.insert(indices.end(), {a, c, b, a, d, c});
                    }
                }
            }
        };
        for (const Box& box : LeftAndMiddleBoxes()) {
            addBox(box, box.bone, 1.0f, box.farBone);
            // Left boxes are added a second time for the right side, with the far bone mapped as
            // well; a far bone of -1 is passed on as it is.
            if (IsLeft(box.bone)) {
                addBox(
                    box, RightOf(box.bone), -1.0f,
                    box.farBone >= 0 ? static_cast<int>(RightOf(static_cast<B>(box.farBone))) : -1);
            }
        }
        tinygltf::Primitive primitive;
        primitive.attributes["POSITION"] = writer_.Vectors(positions, true);
        primitive.attributes["NORMAL"] = writer_.Vectors(normals, false);
        primitive.attributes["JOINTS_0"] =
            writer_.Accessor(jointSlots, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC4,
                             positions.size());
        primitive.attributes["WEIGHTS_0"] = writer_.Accessor(weights, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                             TINYGLTF_TYPE_VEC4, positions.size());
        primitive.indices = writer_.Accessor(indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                             TINYGLTF_TYPE_SCALAR, indices.size());
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.material = 0;
        tinygltf::Mesh mesh;
        mesh.name = "Body";
        mesh.primitives.push_back(primitive);
        model_.meshes.push_back(mesh);
        AddMeshNode("Body", 0);
    }

    void AddFace() {
        std::vector<Vector3> positions;
        for (const Vector3& vertex : FaceVertices()) {
            positions.push_back(axes_.Point(vertex));
        }
        const std::size_t count = positions.size();
        std::vector<Vector3> normals(count, axes_.Direction({0, 0, 1}));
        // The whole face follows the head alone. If the head is left out, slot 0 is used so that
        // the index stays valid.
        const auto headSlot =
            static_cast<std::uint16_t>(std::max(0, Slot(static_cast<int>(B::Head))));
        std::vector<std::uint16_t> jointSlots;
        std::vector<float> weights;
        for (std::size_t i = 0; i < count; ++i) {
            jointSlots.insert(jointSlots.end(), {headSlot, 0, 0, 0});
            weights.insert(weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
        }
        std::vector<std::uint16_t> indices;
        for (std::uint16_t patch = 0; patch < 3; ++patch) {
            // Two triangles for each patch, in the corner order of FaceVertices: patch 2, the
            // mouth, uses vertices 8 to 11. The corners run counter-clockwise from the front once
            // the file's mirror is applied.
            const std::uint16_t a = patch * 4;
            indices.insert(
                indices.end(),
                {a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 2), a,
                 static_cast<std::uint16_t>(a + 2), static_cast<std::uint16_t>(a + 3)});
        }
        tinygltf::Primitive primitive;
        primitive.attributes["POSITION"] = writer_.Vectors(positions, true);
        primitive.attributes["NORMAL"] = writer_.Vectors(normals, false);
        primitive.attributes["JOINTS_0"] = writer_.Accessor(
            jointSlots, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC4, count);
        primitive.attributes["WEIGHTS_0"] =
            writer_.Accessor(weights, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, count);
        primitive.indices = writer_.Accessor(indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                             TINYGLTF_TYPE_SCALAR, indices.size());
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.material = 1;
        std::vector<std::uint16_t> moved;
        std::vector<Vector3> offsets;
        // Targets are appended in the order of BlendShapeNames, and the VRM expressions refer to
        // them by that position.
        for (const std::string& shape : TestAvatarBuilder::BlendShapeNames()) {
            ShapeOffsets(shape, moved, offsets);
            if (shape == "Blink") {
                // One shape sparse, as exporters store shapes that move few vertices.
                std::vector<Vector3> fileOffsets;
                for (const Vector3& offset : offsets) {
                    // An offset is a difference, so it is mirrored and scaled but not posed or
                    // moved.
                    fileOffsets.push_back(axes_.Direction(offset) * axes_.scale);
                }
                primitive.targets.push_back(
                    {{"POSITION", writer_.SparseVectors(count, moved, fileOffsets)}});
                continue;
            }
            // A dense target needs an entry for every vertex, so the ones the shape does not move
            // stay zero: MouthOpen moves 2 of the 12.
            std::vector<Vector3> dense(count, Vector3(0.0f));
            for (std::size_t i = 0; i < moved.size(); ++i) {
                dense[moved[i]] = axes_.Direction(offsets[i]) * axes_.scale;
            }
            primitive.targets.push_back({{"POSITION", writer_.Vectors(dense, true)}});
        }
        tinygltf::Mesh mesh;
        mesh.name = "Face";
        // One starting weight for each target, all zero, so the face loads in its neutral shape.
        mesh.weights.assign(TestAvatarBuilder::BlendShapeNames().size(), 0.0);
        const tinygltf::Value names =
            Object({{"targetNames", Strings(TestAvatarBuilder::BlendShapeNames())}});
        if (avatar_.form == AvatarForm::Vrm0) {
            primitive.extras = names;  // where 0.x files keep them
        } else {
            mesh.extras = names;
        }
        mesh.primitives.push_back(primitive);
        model_.meshes.push_back(mesh);
        // Remembered because VRM 1.0 expressions refer to the node, not to the mesh.
        faceNode_ = AddMeshNode("Face", 1);
    }

    void AddMaterials() {
        tinygltf::Material body;
        body.name = "Skin";
        body.pbrMetallicRoughness.baseColorFactor = {0.80, 0.66, 0.55, 1.0};
        tinygltf::Material face;
        face.name = "Face";
        face.pbrMetallicRoughness.baseColorFactor = {0.20, 0.12, 0.10, 1.0};
        // The order is fixed by the numbers already written into the meshes: 0 for the body and 1
        // for the face.
        model_.materials = {body, face};
    }

    void AddVrm1() {
        tinygltf::Value::Object bones;
        for (int bone = 0; bone < animation::kHumanBoneCount; ++bone) {
            // Bones the avatar lacks are left out of the map.
            if (const int node = NodeOf(bone); node >= 0) {
                bones[VrmBoneName(static_cast<B>(bone), true)] =
                    Object({{"node", tinygltf::Value(node)}});
            }
        }
        // The eyes are added by hand because they have their own codes and the loop above does not
        // reach them.
        bones["leftEye"] = Object({{"node", tinygltf::Value(NodeOf(kLeftEye))}});
        bones["rightEye"] = Object({{"node", tinygltf::Value(NodeOf(kRightEye))}});
        // The point between the eyes as seen from the head joint: 1.60 - 1.52 = 0.08 up and 0.075
        // forward.
        const Vector3 eye = axes_.Direction({0.0f, 0.08f, 0.075f});
        tinygltf::Value::Array offset = {tinygltf::Value(static_cast<double>(eye.x)),
                                         tinygltf::Value(static_cast<double>(eye.y)),
                                         tinygltf::Value(static_cast<double>(eye.z))};
        // Makes an expression that drives one target of the face at full weight. `index` is the
        // target's position in BlendShapeNames: blink is 0, happy uses Smile at 1 and aa uses
        // MouthOpen at 2.
        auto bind = [this](int index) {
            tinygltf::Value::Array binds = {Object({{"node", tinygltf::Value(faceNode_)},
                                                    {"index", tinygltf::Value(index)},
                                                    {"weight", tinygltf::Value(1.0)}})};
            return Object({{"morphTargetBinds", tinygltf::Value(std::move(binds))}});
        };
        tinygltf::Value::Array authors = {String("Tovra")};
        model_.extensions["VRMC_vrm"] = Object(
            {{"specVersion", String("1.0")},
             {"meta", Object({{"name", String("Tovra test avatar")},
                              {"version", String("1")},
                              {"authors", tinygltf::Value(std::move(authors))},
                              {"licenseUrl", String("https://vrm.dev/licenses/1.0/")}})},
             {"humanoid", Object({{"humanBones", tinygltf::Value(std::move(bones))}})},
             {"lookAt", Object({{"type", String("bone")},
                                {"offsetFromHeadBone", tinygltf::Value(std::move(offset))}})},
             {"expressions",
              Object({{"preset",
                       Object({{"blink", bind(0)}, {"happy", bind(1)}, {"aa", bind(2)}})}})}});
        // glTF requires each extension in a file to be listed here as well.
        model_.extensionsUsed.push_back("VRMC_vrm");
    }

    void AddVrm0() {
        // In a 0.x file the bones are an array of records that carry their name, where 1.0 uses an
        // object with the names as keys.
        tinygltf::Value::Array bones;
        for (int bone = 0; bone < animation::kHumanBoneCount; ++bone) {
            if (const int node = NodeOf(bone); node >= 0) {
                bones.push_back(
                    Object({{"bone", tinygltf::Value(VrmBoneName(static_cast<B>(bone), false))},
                            {"node", tinygltf::Value(node)},
                            {"useDefaultValues", tinygltf::Value(true)}}));
            }
        }
        bones.push_back(
            Object({{"bone", String("leftEye")}, {"node", tinygltf::Value(NodeOf(kLeftEye))}}));
        bones.push_back(
            Object({{"bone", String("rightEye")}, {"node", tinygltf::Value(NodeOf(kRightEye))}}));
        tinygltf::Value::Array groups;
        const char* presets[3] = {"blink", "joy", "a"};
        for (int index = 0; index < 3; ++index) {
            // Version 0.x refers to the mesh, here 1 for the face, and counts weights up to 100,
            // where 1.0 refers to the node and counts up to 1.
            tinygltf::Value::Array binds = {Object({{"mesh", tinygltf::Value(1)},
                                                    {"index", tinygltf::Value(index)},
                                                    {"weight", tinygltf::Value(100.0)}})};
            groups.push_back(Object(
                {{"name",
                  tinygltf::Value(
                      TestAvatarBuilder::BlendShapeNames()[static_cast<std::size_t>(index)])},
                 {"presetName", String(presets[index])},
                 {"binds", tinygltf::Value(std::move(binds))}}));
        }
        // 0.x files write the first-person offset in the axes of the program that made them,
        // whose forward is the file's -z: the engine's own.
        model_.extensions["VRM"] = Object(
            {{"exporterVersion", String("tovra-make-test-avatars")},
             {"specVersion", String("0.0")},
             {"meta", Object({{"title", String("Tovra test avatar")},
                              {"version", String("1")},
                              {"author", String("Tovra")}})},
             {"humanoid", Object({{"humanBones", tinygltf::Value(std::move(bones))}})},
             {"firstPerson",
              Object({{"firstPersonBone", tinygltf::Value(NodeOf(static_cast<int>(B::Head)))},
                      {"firstPersonBoneOffset", Object({{"x", tinygltf::Value(0.0)},
                                                        {"y", tinygltf::Value(0.08)},
                                                        {"z", tinygltf::Value(0.075)}})}})},
             {"blendShapeMaster",
              Object({{"blendShapeGroups", tinygltf::Value(std::move(groups))}})}});
        model_.extensionsUsed.push_back("VRM");
    }

    // Members are initialised in the order they are declared, and writer_ is constructed from
    // model_, so model_ has to stay above it.
    const TestAvatar& avatar_;
    tinygltf::Model& model_;
    Writer writer_;
    FileAxes axes_;
    std::vector<Joint> joints_;
    std::vector<char> kept_;
    // World matrices in the engine's axes and metres, for all joints, including those left out.
    std::vector<Matrix4> rest_;
    // Node index for each joint, or -1 for one left out.
    std::vector<int> nodes_;
    // From joint index to skin slot; joints left out have no entry.
    std::map<int, int> skinSlot_;
    // Left arm first, then right. A joint index of -1 says that the arm was not turned and its
    // matrix is not used.
    Matrix4 armTurns_[2] = {Matrix4(1.0f), Matrix4(1.0f)};
    int armJoints_[2] = {-1, -1};
    int faceNode_ = -1;
};

// Writes a JSON file with comments that maps humanoid bones to nodes. The builder must have run
// Build, since the node indices come from it.
bool WriteBoneMap(const TestAvatar& avatar, const std::filesystem::path& path,
                  const ModelBuilder& builder, std::string& error) {
    std::ofstream file(path);
    file << "{\n  // Names the humanoid bones of " << avatar.file
         << ", whose node names follow no\n"
         << "  // convention; the head by its node index.\n  \"humanBones\": {\n";
    bool first = true;
    for (int bone = 0; bone < animation::kHumanBoneCount; ++bone) {
        const int node = builder.NodeOf(bone);
        if (node < 0) {
            continue;
        }
        // The separator goes before each entry but the first, so bones that are skipped leave no
        // stray commas.
        file << (first ? "" : ",\n") << "    \"" << engine::EnumName(static_cast<B>(bone))
             << "\": ";
        if (static_cast<B>(bone) == B::Head) {
            file << node;
        } else {
            // Uses the same naming function as the nodes themselves, so the map cannot drift from
            // the model's names.
            file << '"' << JointName(avatar, bone, node) << '"';
        }
        first = false;
    }
    // The eye names repeat those in JointName's unconventional scheme and must change with them.
    // The leading comma counts on at least one bone having been written.
    file << ",\n    \"LeftEye\": \"jnt_left_eye\",\n    \"RightEye\": \"jnt_right_eye\"\n  }\n}\n";
    // A stream that failed to open stays failed through the writes, so this one test at the end
    // covers that too.
    if (!file) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

// The list is built on first use and then stays unchanged, so references to it and the pointers
// Find returns remain valid. The last entry leaves out two bones, which with their descendants
// removes 18 of the 54 joints.
const std::vector<TestAvatar>& TestAvatarBuilder::All() {
    static const std::vector<TestAvatar> avatars = {
        {"tovra-avatar.glb", AvatarForm::Glb, AvatarNaming::Mixamo, false, false, true, {}, ""},
        {"tovra-avatar-a-pose.glb",
         AvatarForm::Glb,
         AvatarNaming::Mixamo,
         true,
         false,
         true,
         {},
         ""},
        {"tovra-avatar.gltf", AvatarForm::Gltf, AvatarNaming::Rigify, true, true, true, {}, ""},
        {"tovra-avatar.vrm", AvatarForm::Vrm1, AvatarNaming::Numbered, false, false, false, {}, ""},
        {"tovra-avatar-vrm0.vrm",
         AvatarForm::Vrm0,
         AvatarNaming::Numbered,
         false,
         false,
         false,
         {},
         ""},
        {"tovra-avatar-custom.glb",
         AvatarForm::Glb,
         AvatarNaming::Unconventional,
         false,
         false,
         true,
         {},
         "tovra-avatar-custom.bones.json"},
        {"tovra-avatar-incomplete.glb",
         AvatarForm::Glb,
         AvatarNaming::Mixamo,
         false,
         false,
         true,
         {B::LeftHand, B::RightFoot},
         ""},
    };
    return avatars;
}

// Matches the file name exactly, including case and extension, and gives null for an unknown one.
const TestAvatar* TestAvatarBuilder::Find(std::string_view file) {
    for (const TestAvatar& avatar : All()) {
        if (avatar.file == file) {
            return &avatar;
        }
    }
    return nullptr;
}

// Builds the model in memory, writes it into `folder` and then adds the bone map if the avatar
// names one. On failure `error` holds the path; a model already written stays on disk if its bone
// map fails.
bool TestAvatarBuilder::Write(const TestAvatar& avatar, const std::filesystem::path& folder,
                              std::string& error) {
    tinygltf::Model model;
    ModelBuilder builder(avatar, model);
    builder.Build();
    const std::filesystem::path path = folder / avatar.file;
    if (avatar.form == AvatarForm::Gltf) {
        // A text glTF keeps its data in a separate file beside it, which the model must name:
        // "tovra-avatar.gltf" goes with "tovra-avatar.bin".
        std::filesystem::path bin = avatar.file;
        bin.replace_extension(".bin");
        model.buffers[0].uri = bin.string();
    }
    tinygltf::TinyGLTF gltf;
    const bool binary = avatar.form != AvatarForm::Gltf;
    // The flags are, in order: embed images, embed buffers, indent the text, write the binary
    // container. VRM files use the same binary container as .glb.
    if (!gltf.WriteGltfSceneToFile(&model, path.string(), false, binary, !binary, binary)) {
        error = "cannot write " + path.string();
        return false;
    }
    if (!avatar.boneMapFile.empty()) {
        return WriteBoneMap(avatar, folder / avatar.boneMapFile, builder, error);
    }
    return true;
}

// Builds the whole model for one name, because numbered names depend on the final node index. A
// bone the avatar lacks gives an empty string. Nothing is written to disk.
std::string TestAvatarBuilder::NodeName(const TestAvatar& avatar, HumanBodyBones bone) {
    tinygltf::Model model;
    ModelBuilder builder(avatar, model);
    builder.Build();
    const int node = builder.NodeOf(static_cast<int>(bone));
    return node >= 0 ? model.nodes[static_cast<std::size_t>(node)].name : std::string();
}

// Takes no avatar, so the answer is the T-pose position in the engine's axes and metres, whatever
// pose or unit a file uses. A bone the figure does not have gives the origin.
engine::Vector3 TestAvatarBuilder::RestPosition(HumanBodyBones bone) {
    for (const Joint& joint : Skeleton()) {
        if (joint.bone == static_cast<int>(bone)) {
            return joint.position;
        }
    }
    return engine::Vector3(0.0f);
}

// The order is part of the contract: it sets the morph target indices, which the VRM expressions
// repeat as fixed numbers. A new name also needs its offsets in ShapeOffsets.
const std::vector<std::string>& TestAvatarBuilder::BlendShapeNames() {
    static const std::vector<std::string> names = {"Blink", "Smile", "MouthOpen"};
    return names;
}

// Fills two lists of equal length, where entry i of `offsets` moves entry i of `rest`. Only
// vertices the shape moves are listed, four for Blink, in the engine's axes and metres; an unknown
// shape leaves both empty.
void TestAvatarBuilder::BlendShapeVertices(std::string_view shape, std::vector<Vector3>& rest,
                                           std::vector<Vector3>& offsets) {
    std::vector<std::uint16_t> indices;
    ShapeOffsets(shape, indices, offsets);
    const std::vector<Vector3> face = FaceVertices();
    rest.clear();
    for (std::uint16_t index : indices) {
        rest.push_back(face[index]);
    }
}

}  // namespace avatars
