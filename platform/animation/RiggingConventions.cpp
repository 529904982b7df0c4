/*
 * Expands a compact table of name templates into one name list per rigging convention, and reduces
 * node names to a form in which different spellings of a bone compare equal. All() does the
 * expansion once: Expand() fills in each Pattern and stores every bone name both as spelled and as
 * Normalise() gives it. A caller passes a node name through Normalise() and hands the result to
 * BoneOf() to find its bone. The bone tables and the arrays in Pattern are walked with the same
 * indices, so their orders must agree.
 */
#include "tovra/platform/animation/RiggingConventions.h"

#include <cctype>
#include <initializer_list>
#include <utility>

namespace animation {

namespace {

using B = HumanBodyBones;

// Indexed by side (left first), finger (thumb to little) and joint (proximal to distal), the same
// order as sides, fingers and joints in Pattern.
constexpr B kFingers[2][5][3] = {
    {{B::LeftThumbProximal, B::LeftThumbIntermediate, B::LeftThumbDistal},
     {B::LeftIndexProximal, B::LeftIndexIntermediate, B::LeftIndexDistal},
     {B::LeftMiddleProximal, B::LeftMiddleIntermediate, B::LeftMiddleDistal},
     {B::LeftRingProximal, B::LeftRingIntermediate, B::LeftRingDistal},
     {B::LeftLittleProximal, B::LeftLittleIntermediate, B::LeftLittleDistal}},
    {{B::RightThumbProximal, B::RightThumbIntermediate, B::RightThumbDistal},
     {B::RightIndexProximal, B::RightIndexIntermediate, B::RightIndexDistal},
     {B::RightMiddleProximal, B::RightMiddleIntermediate, B::RightMiddleDistal},
     {B::RightRingProximal, B::RightRingIntermediate, B::RightRingDistal},
     {B::RightLittleProximal, B::RightLittleIntermediate, B::RightLittleDistal}}};

// The bones that have a left and a right side, left first; shoulders to toes.
constexpr B kSided[2][8] = {{B::LeftShoulder, B::LeftUpperArm, B::LeftLowerArm, B::LeftHand,
                             B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot, B::LeftToes},
                            {B::RightShoulder, B::RightUpperArm, B::RightLowerArm, B::RightHand,
                             B::RightUpperLeg, B::RightLowerLeg, B::RightFoot, B::RightToes}};

// One convention in template form. Expand() makes 52 bone names of it: 6 for the trunk, 2 x 8 for
// the sided bones and 2 x 5 x 3 for the fingers.
struct Pattern {
    const char* name;
    // Hips, spine, chest, upper chest, neck, head.
    const char* trunk[6];
    // Shoulder to toes, with {side} where the side goes.
    const char* sided[8];
    // Each finger's name with {side} and {joint}; the joints' texts, proximal to distal.
    const char* fingers[5];
    const char* joints[3];
    // The side texts, left then right.
    const char* sides[2];
    // The eye bone with {side}; nullptr where the convention has none.
    const char* eye;
};

// Each convention as its rigs spell it. "-" marks a bone the convention does not name.
constexpr Pattern kPatterns[] = {
    {"Humanoid bone names",
     {"Hips", "Spine", "Chest", "UpperChest", "Neck", "Head"},
     {"{side}Shoulder", "{side}UpperArm", "{side}LowerArm", "{side}Hand", "{side}UpperLeg",
      "{side}LowerLeg", "{side}Foot", "{side}Toes"},
     {"{side}Thumb{joint}", "{side}Index{joint}", "{side}Middle{joint}", "{side}Ring{joint}",
      "{side}Little{joint}"},
     {"Proximal", "Intermediate", "Distal"},
     {"Left", "Right"},
     "{side}Eye"},
    {"Mixamo",
     {"Hips", "Spine", "Spine1", "Spine2", "Neck", "Head"},
     {"{side}Shoulder", "{side}Arm", "{side}ForeArm", "{side}Hand", "{side}UpLeg", "{side}Leg",
      "{side}Foot", "{side}ToeBase"},
     {"{side}HandThumb{joint}", "{side}HandIndex{joint}", "{side}HandMiddle{joint}",
      "{side}HandRing{joint}", "{side}HandPinky{joint}"},
     {"1", "2", "3"},
     {"Left", "Right"},
     "{side}Eye"},
    {"VRoid",
     {"J_Bip_C_Hips", "J_Bip_C_Spine", "J_Bip_C_Chest", "J_Bip_C_UpperChest", "J_Bip_C_Neck",
      "J_Bip_C_Head"},
     {"J_Bip_{side}_Shoulder", "J_Bip_{side}_UpperArm", "J_Bip_{side}_LowerArm",
      "J_Bip_{side}_Hand", "J_Bip_{side}_UpperLeg", "J_Bip_{side}_LowerLeg", "J_Bip_{side}_Foot",
      "J_Bip_{side}_ToeBase"},
     {"J_Bip_{side}_Thumb{joint}", "J_Bip_{side}_Index{joint}", "J_Bip_{side}_Middle{joint}",
      "J_Bip_{side}_Ring{joint}", "J_Bip_{side}_Little{joint}"},
     {"1", "2", "3"},
     {"L", "R"},
     "J_Adj_{side}_FaceEye"},
    {"Blender metarig and Rigify",
     {"spine", "spine.001", "spine.002", "spine.003", "spine.004", "spine.006"},
     {"shoulder.{side}", "upper_arm.{side}", "forearm.{side}", "hand.{side}", "thigh.{side}",
      "shin.{side}", "foot.{side}", "toe.{side}"},
     {"thumb.{joint}.{side}", "f_index.{joint}.{side}", "f_middle.{joint}.{side}",
      "f_ring.{joint}.{side}", "f_pinky.{joint}.{side}"},
     {"01", "02", "03"},
     {"L", "R"},
     "eye.{side}"},
    {"Unreal mannequin",
     {"pelvis", "spine_01", "spine_02", "spine_03", "neck_01", "head"},
     {"clavicle_{side}", "upperarm_{side}", "lowerarm_{side}", "hand_{side}", "thigh_{side}",
      "calf_{side}", "foot_{side}", "ball_{side}"},
     {"thumb_{joint}_{side}", "index_{joint}_{side}", "middle_{joint}_{side}",
      "ring_{joint}_{side}", "pinky_{joint}_{side}"},
     {"01", "02", "03"},
     {"l", "r"},
     nullptr},
    {"3ds Max biped",
     {"Bip01 Pelvis", "Bip01 Spine", "Bip01 Spine1", "Bip01 Spine2", "Bip01 Neck", "Bip01 Head"},
     {"Bip01 {side} Clavicle", "Bip01 {side} UpperArm", "Bip01 {side} Forearm", "Bip01 {side} Hand",
      "Bip01 {side} Thigh", "Bip01 {side} Calf", "Bip01 {side} Foot", "Bip01 {side} Toe0"},
     {"Bip01 {side} Finger0{joint}", "Bip01 {side} Finger1{joint}", "Bip01 {side} Finger2{joint}",
      "Bip01 {side} Finger3{joint}", "Bip01 {side} Finger4{joint}"},
     // The biped's first finger joint has no number of its own ("Finger0", "Finger01", ...).
     {"", "1", "2"},
     {"L", "R"},
     nullptr},
};

// Puts the side and joint texts in place of their markers, wherever these stand:
// "thumb.{joint}.{side}" with "L" and "01" gives "thumb.01.L". A pattern without a marker comes
// back unchanged.
std::string Fill(std::string_view pattern, std::string_view side, std::string_view joint) {
    std::string text(pattern);
    for (auto [key, value] : {std::pair{std::string_view("{side}"), side},
                              std::pair{std::string_view("{joint}"), joint}}) {
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
            text.replace(at, key.size(), value);
            // The search goes on behind the inserted text, so a value is not searched for markers
            // of its own key. An empty value still makes progress, since the marker itself is
            // gone.
            at += value.size();
        }
    }
    return text;
}

// Bones that no template covers keep empty strings in both name arrays; BoneOf() relies on that to
// leave them unmatched.
RiggingConvention Expand(const Pattern& pattern) {
    RiggingConvention convention;
    convention.name = pattern.name;
    auto set = [&convention](B bone, std::string name) {
        const auto index = static_cast<std::size_t>(bone);
        // The normalised form must be taken first, because the next line moves the name away.
        convention.normalisedNames[index] = RiggingConventions::Normalise(name);
        convention.boneNames[index] = std::move(name);
    };
    // Must list the bones in the order of Pattern::trunk.
    constexpr B kTrunk[6] = {B::Hips, B::Spine, B::Chest, B::UpperChest, B::Neck, B::Head};
    for (int i = 0; i < 6; ++i) {
        set(kTrunk[i], pattern.trunk[i]);
    }
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 8; ++i) {
            set(kSided[side][i], Fill(pattern.sided[i], pattern.sides[side], ""));
        }
        for (int finger = 0; finger < 5; ++finger) {
            for (int joint = 0; joint < 3; ++joint) {
                set(kFingers[side][finger][joint],
                    Fill(pattern.fingers[finger], pattern.sides[side], pattern.joints[joint]));
            }
        }
    }
    // The eyes go into fields of their own, not into the bone arrays, so BoneOf() does not report
    // a bone for them. Without an eye template both stay empty.
    if (pattern.eye != nullptr) {
        convention.leftEye = RiggingConventions::Normalise(Fill(pattern.eye, pattern.sides[0], ""));
        convention.rightEye =
            RiggingConventions::Normalise(Fill(pattern.eye, pattern.sides[1], ""));
    }
    return convention;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // Keeps the loop below from reading past the end of a text shorter than the prefix.
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // The casts are needed because std::tolower is undefined for negative char values, which
        // bytes of non-ASCII names can have.
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

const std::vector<RiggingConvention>& RiggingConventions::All() {
    // Built on the first call and kept until the program ends, so callers may hold on to
    // references into it. Initialisation of a local static is thread-safe.
    static const std::vector<RiggingConvention> conventions = [] {
        std::vector<RiggingConvention> all;
        for (const Pattern& pattern : kPatterns) {
            all.push_back(Expand(pattern));
        }
        return all;
    }();
    return conventions;
}

// The prefixes come off before the separators, because the tests for them look at the hyphen,
// space or underscore. "mixamorig:LeftArm" becomes "leftarm", "DEF-upper_arm.L" becomes
// "upperarml" and "Bip001 L UpperArm" becomes "lupperarm". The conventions' own names pass through
// here as well, so both sides of a comparison lose the same parts.
std::string RiggingConventions::Normalise(std::string_view nodeName) {
    // Cutting at the last colon drops nested namespaces in one go: "a:b:Hips" leaves "Hips". A
    // name that ends in a colon ends up empty.
    if (std::size_t colon = nodeName.rfind(':'); colon != std::string_view::npos) {
        nodeName.remove_prefix(colon + 1);
    }
    if (StartsWithNoCase(nodeName, "DEF-")) {
        nodeName.remove_prefix(4);
    }
    // "Bip01 " and "Bip001 " name the same biped.
    if (StartsWithNoCase(nodeName, "Bip0")) {
        // Starts right behind "Bip", so the zero already matched is counted with the digits. For
        // "Bip001 L Hand" the scan stops at index 6, the space, and 7 characters are removed,
        // leaving "L Hand".
        std::size_t digits = 3;
        while (digits < nodeName.size() &&
               std::isdigit(static_cast<unsigned char>(nodeName[digits]))) {
            ++digits;
        }
        // A number without a separator behind it is not taken for a prefix: a node named just
        // "Bip01" keeps its name and becomes "bip01" instead of an empty string.
        if (digits < nodeName.size() && (nodeName[digits] == ' ' || nodeName[digits] == '_')) {
            nodeName.remove_prefix(digits + 1);
        }
    }
    std::string normalised;
    normalised.reserve(nodeName.size());
    for (char c : nodeName) {
        if (c == ' ' || c == '.' || c == '_' || c == '-' || c == ':') {
            continue;
        }
        normalised.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return normalised;
}

// Expects a name that has already been through Normalise(); a raw "LeftHand" would match nothing.
// If two bones shared a normalised name, the one with the lower enum value would win.
std::optional<HumanBodyBones> RiggingConventions::BoneOf(const RiggingConvention& convention,
                                                         std::string_view normalisedName) {
    // Bones the convention does not name hold empty strings, so an empty query would otherwise
    // match the first of them.
    if (normalisedName.empty()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < convention.normalisedNames.size(); ++i) {
        if (convention.normalisedNames[i] == normalisedName) {
            // The array index is the bone's enum value, the reverse of the cast in Expand().
            return static_cast<HumanBodyBones>(i);
        }
    }
    return std::nullopt;
}

}  // namespace animation
