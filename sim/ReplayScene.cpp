/*
 * Fills ReplayTracks with the nodes that show a scene: colliders and interactables first, then the
 * player's head, hands, rays, body and bones. Describe runs this and gives each node its look and
 * its place, either a scene object to follow, a fixed pose or a function that works out the pose
 * when sampled. Those functions outlive the calls that create them, so they hold engine::Ref
 * handles and copied values. MarkFocus is a separate step that turns the event log into the
 * showing and hiding of focus markers; it finds them by name, so it needs the nodes Describe has
 * added.
 */
#include "sim/ReplayScene.h"

#include <algorithm>
#include <map>

#include <glm/gtx/quaternion.hpp>

#include "sim/EventLog.h"
#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/platform/animation/Animator.h"
#include "tovra/platform/animation/SkinnedMeshRenderer.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/IInteractive.h"
#include "tovra/platform/characters/UnitAnimation.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/physics/CapsuleCollider.h"
#include "tovra/platform/physics/Rigidbody.h"
#include "tovra/platform/physics/SphereCollider.h"
#include "tovra/platform/xr/ActionBasedController.h"
#include "tovra/platform/xr/BaseTeleportationInteractable.h"
#include "tovra/platform/xr/UIButton.h"
#include "tovra/platform/xr/XRRayInteractor.h"

namespace sim {

void ReplayScene::MarkFocus(const EventLog& events, ReplayTracks& tracks) {
    // Both hands can focus one interactable: it stays marked until the last blur.
    std::map<int, int> focusCount;
    // Each marker starts hidden from the first sample, so one whose object is never focused in the
    // log stays that way.
    for (std::size_t node = 0; node < tracks.Nodes().size(); ++node) {
        if (tracks.Nodes()[node].role == "focus") {
            tracks.ShowFrom(static_cast<int>(node), 0, false);
        }
    }
    // Only the focus and blur phases change a marker. The running count relies on the events
    // coming in the order they happened.
    for (const Event& event : events.Events()) {
        const auto* interaction = std::get_if<InteractionEvent>(&event.data);
        if (interaction == nullptr || interaction->phase == InteractionPhase::Interact) {
            continue;
        }
        // The marker's name is the object's path plus the suffix, as AddInteractable builds it; an
        // event for an object without a marker is passed over.
        const int marker = tracks.Find(interaction->object + kFocusSuffix);
        if (marker < 0) {
            continue;
        }
        int& count = focusCount[marker];
        // Two focuses and one blur leave 1, still shown; the second blur gives 0 and hides it. The
        // floor at 0 keeps a blur without a focus from cancelling out the next focus.
        count = std::max(0, count + (interaction->phase == InteractionPhase::Focus ? 1 : -1));
        // Frame k (from 1) is the k-th sample.
        tracks.ShowFrom(marker, static_cast<std::size_t>(std::max(0, event.frame - 1)), count > 0);
    }
}

namespace {

// sRGB colours; the viewer (web/src/scene/Palette.js) restyles by role, other glTF viewers
// show these.
constexpr std::uint32_t kLayerColours[] = {0x8f98a8, 0x7aa27a, 0xa08c6e, 0x6e8fb0,
                                           0xa07aa0, 0x6ea8a0, 0xb0a05a, 0x9a6e6e};
constexpr std::uint32_t kSlipperyColour = 0xa8d0e8;
constexpr std::uint32_t kBouncyColour = 0xd08cb0;
constexpr std::uint32_t kTriggerColour = 0x5ac8fa;
constexpr std::uint32_t kTeleportColour = 0x66e0ff;
constexpr std::uint32_t kInteractableColour = 0xf0a030;
constexpr std::uint32_t kFocusColour = 0xffe066;
constexpr std::uint32_t kBodyColour = 0x4a90d9;
constexpr std::uint32_t kBoneColour = 0xe8e2d0;
constexpr std::uint32_t kHeadColour = 0xf5f0e6;
constexpr std::uint32_t kLeftHandColour = 0xe05a5a;
constexpr std::uint32_t kRightHandColour = 0x5ad07a;
constexpr std::uint32_t kRayColour = 0xfff27a;

// Every component of type T in the scene, depth first in hierarchy order. (The scene's pass
// order only holds components once the first frame has run.)
template <class T, class Visit>
void ForEach(const engine::Transform& transform, Visit& visit) {
    // The object's components are gathered before the first visit, and the visitor is passed down
    // by reference, so what it has collected carries over to the children.
    std::vector<T*> found;
    transform.GetGameObject().GetComponents(found);
    for (T* component : found) {
        visit(*component);
    }
    for (const engine::Transform* child : transform.Children()) {
        ForEach<T>(*child, visit);
    }
}

// Starts the walk at each root in turn with one and the same visitor.
template <class T, class Visit>
void ForEach(const engine::Scene& scene, Visit visit) {
    for (const engine::Transform* root : scene.RootTransforms()) {
        ForEach<T>(*root, visit);
    }
}

// Teleport surfaces are ruled out first because they are XRBaseInteractables too and would pass
// the last test. AddColliders then draws them as static colliders in the teleport colour.
bool IsInteractable(const engine::GameObject& object) {
    if (object.GetComponent<xr::BaseTeleportationInteractable>() != nullptr) {
        return false;
    }
    return object.GetComponent<characters::IInteractive>() != nullptr ||
           object.GetComponent<xr::UIButton>() != nullptr ||
           object.GetComponent<xr::XRBaseInteractable>() != nullptr;
}

// A collider's shape and its pose in its object's frame (size in the node's scale where the
// shape is a unit one).
bool ColliderShape(const physics::Collider& collider, ReplayShape& shape, ReplayPose& pose) {
    // The centre is written before the type is known, so a false return still leaves pose.position
    // changed; callers drop the pose then.
    pose.position = collider.Center();
    if (const auto* box = dynamic_cast<const physics::BoxCollider*>(&collider)) {
        shape.kind = ReplayShape::Kind::Box;
        shape.size = engine::Vector3(1.0f);
        pose.scale = box->Size();
        return true;
    }
    if (const auto* sphere = dynamic_cast<const physics::SphereCollider*>(&collider)) {
        shape.kind = ReplayShape::Kind::Sphere;
        shape.size = engine::Vector3(1.0f);
        pose.scale = engine::Vector3(sphere->Radius());
        return true;
    }
    // A capsule keeps its real radius and height in the shape and leaves pose.scale alone, as
    // stretching a unit capsule unevenly would flatten or lengthen its round ends.
    if (const auto* capsule = dynamic_cast<const physics::CapsuleCollider*>(&collider)) {
        shape.kind = ReplayShape::Kind::Capsule;
        shape.size = engine::Vector3(capsule->Radius(), capsule->Height(), 0.0f);
        return true;
    }
    return false;
}

// The collider's type, as scene files name it: "Ray Cube#BoxCollider".
std::string ColliderType(const physics::Collider& collider) {
    // Whatever is neither a box nor a sphere is named a capsule, so call this only after
    // ColliderShape has returned true for the same collider.
    if (dynamic_cast<const physics::BoxCollider*>(&collider) != nullptr) {
        return "BoxCollider";
    }
    if (dynamic_cast<const physics::SphereCollider*>(&collider) != nullptr) {
        return "SphereCollider";
    }
    return "CapsuleCollider";
}

// Bounciness is tested before friction, so a surface that is both bouncy and slippery shows as
// bouncy. Other surfaces are coloured by layer, starting over after the eight colours: layer 9
// gets the same one as layer 1.
std::uint32_t SurfaceColour(const physics::Collider& collider) {
    const physics::PhysicsMaterial& material = collider.Material();
    if (material.bounciness > 0.3f) {
        return kBouncyColour;
    }
    if (material.dynamicFriction < 0.2f) {
        return kSlipperyColour;
    }
    return kLayerColours[static_cast<std::size_t>(collider.Layer()) % std::size(kLayerColours)];
}

// An interactable's node (its object's), with a marker that shows while it is focused.
void AddInteractable(engine::Scene& scene, ReplayTracks& tracks, engine::GameObject& object,
                     const physics::Collider* collider) {
    // The object's own node carries the movement, the collider's body hangs below it and the
    // marker below that body. Without a usable collider there is no body, and the marker hangs
    // directly on the object's node.
    const int node = tracks.AddObject(scene, object.GetTransform());
    tracks.Node(node).role = "interactable";
    ReplayNode marker;
    marker.name = tracks.Node(node).name + ReplayScene::kFocusSuffix;
    marker.role = "focus";
    marker.shape.colour = kFocusColour;
    marker.shape.opacity = 0.45f;
    marker.parent = node;
    ReplayPose markerPose;
    ReplayShape shape;
    ReplayPose pose;
    if (collider != nullptr && ColliderShape(*collider, shape, pose)) {
        ReplayNode body;
        // The type is added to the object's name so that the body and its object have different
        // names.
        body.name = tracks.Node(node).name + "#" + ColliderType(*collider);
        body.parent = node;
        body.role = "collider";
        body.detail = std::to_string(collider->Layer());
        body.shape = shape;
        body.shape.colour = kInteractableColour;
        // As a child of the body, the marker takes over the collider's centre and scale and needs
        // no pose of its own. For a sphere of radius 0.2 the body is scaled by 0.2, and the
        // marker's size of 1.15 comes out as 0.23.
        marker.parent = tracks.AddFixed(body, pose);
        marker.shape = shape;
        marker.shape.colour = kFocusColour;
        marker.shape.opacity = 0.45f;
        // A shell a little larger than the shape.
        marker.shape.size *= 1.15f;
    } else {
        // With no shape to follow, the marker is a ball of 12 cm radius at the object's origin.
        marker.shape.kind = ReplayShape::Kind::Sphere;
        marker.shape.size = engine::Vector3(0.12f);
    }
    // A panel button is never focused; its shell shows while a ray hovers it.
    if (xr::UIButton* button = object.GetComponent<xr::UIButton>()) {
        // The marker is added either here with a pose function or below with a fixed pose, never
        // both. A scale of 0 hides it, which is also the result once the button no longer exists.
        tracks.AddSampled(marker, [hovered = engine::Ref<xr::UIButton>(button)](ReplayPose& pose) {
            pose = ReplayPose{};
            const xr::UIButton* target = hovered.Get();
            pose.scale = engine::Vector3(target != nullptr && target->IsHovered() ? 1.0f : 0.0f);
        });
        return;
    }
    tracks.AddFixed(marker, markerPose);
}

void AddColliders(engine::Scene& scene, ReplayTracks& tracks, const engine::Transform* player) {
    // An object can have several colliders but gets one interactable node, shaped after the first
    // active collider the walk meets; this list keeps the later ones from adding it again.
    std::vector<const engine::GameObject*> interactablesDone;
    ForEach<physics::Collider>(scene, [&](physics::Collider& collider) {
        // The player's own colliders are left out because AddPlayer draws the body from the rig.
        // What is switched off at this moment gets no node either.
        if (!collider.IsActiveAndEnabled() ||
            (player != nullptr && collider.GetTransform().IsChildOf(*player))) {
            return;
        }
        engine::GameObject& object = collider.GetGameObject();
        // This comes before the Rigidbody test so that a movable interactable is still drawn; its
        // node follows the object instead of holding a fixed pose.
        if (IsInteractable(object)) {
            if (std::find(interactablesDone.begin(), interactablesDone.end(), &object) ==
                interactablesDone.end()) {
                AddInteractable(scene, tracks, object, &collider);
                interactablesDone.push_back(&object);
            }
            return;
        }
        // The rest of this function writes a single pose for the whole run, which would leave a
        // body moved by physics standing where it began.
        if (object.GetComponentInParent<physics::Rigidbody>() != nullptr) {
            return;
        }
        ReplayNode node;
        ReplayPose local;
        if (!ColliderShape(collider, node.shape, local)) {
            return;
        }
        const engine::Transform& transform = collider.GetTransform();
        node.name = scene.PathOf(object) + "#" + ColliderType(collider);
        node.role = "collider";
        node.detail = std::to_string(collider.Layer());
        // Being a teleport surface decides the colour before being a trigger does, and the physics
        // material counts only when neither applies.
        const bool teleport = object.GetComponent<xr::BaseTeleportationInteractable>() != nullptr;
        node.shape.colour = teleport
                                ? kTeleportColour
                                : (collider.IsTrigger() ? kTriggerColour : SurfaceColour(collider));
        node.shape.opacity = collider.IsTrigger() ? 0.3f : 1.0f;
        // Static: one world pose; the shape scales with the object as physics scales it.
        const engine::Vector3 scale = glm::abs(transform.LossyScale());
        ReplayPose world;
        world.position = transform.TransformPoint(local.position);
        world.rotation = transform.Rotation();
        // A box scales on each axis, while a sphere takes the largest factor to stay round: radius
        // 0.5 under scale (1, 2, 3) becomes 1.5. A capsule is resized in its shape, so its ends
        // stay round: radius 0.5 and height 2 under scale (1, 3, 2) become 1 and 6.
        if (node.shape.kind == ReplayShape::Kind::Box) {
            world.scale = local.scale * scale;
        } else if (node.shape.kind == ReplayShape::Kind::Sphere) {
            world.scale = local.scale * std::max({scale.x, scale.y, scale.z});
        } else {
            node.shape.size.x *= std::max(scale.x, scale.z);
            node.shape.size.y *= scale.y;
        }
        tracks.AddFixed(node, world);
    });
}

void AddInteractablesWithoutColliders(engine::Scene& scene, ReplayTracks& tracks) {
    ForEach<characters::IInteractive>(scene, [&](characters::IInteractive& interactive) {
        // IInteractive is an interface, so the cast to Component is needed to reach the object and
        // its active state.
        auto* component = dynamic_cast<engine::Component*>(&interactive);
        if (component == nullptr || !component->IsActiveAndEnabled()) {
            return;
        }
        engine::GameObject& object = component->GetGameObject();
        // Objects with a collider are left to AddColliders. The search for the marker's name stops
        // a second IInteractive on the same object from adding the node twice.
        if (object.GetComponent<physics::Collider>() == nullptr &&
            tracks.Find(scene.PathOf(object) + ReplayScene::kFocusSuffix) < 0) {
            AddInteractable(scene, tracks, object, nullptr);
        }
    });
}

// Where a bone's stick ends, in its own frame: at its main child bone, or, for a last bone,
// on along the direction it came from.
engine::Vector3 BoneTip(const animation::Animator& animator, animation::HumanBodyBones bone,
                        const engine::Transform& transform) {
    using animation::HumanBodyBones;
    // A hand has several finger bones as children, so it aims at the middle finger by choice.
    // Other bones, and a hand without that finger bone, take the first direct child in the order
    // of the enum.
    const engine::Transform* next = nullptr;
    if (bone == HumanBodyBones::LeftHand || bone == HumanBodyBones::RightHand) {
        next = animator.GetBoneTransform(bone == HumanBodyBones::LeftHand
                                             ? HumanBodyBones::LeftMiddleProximal
                                             : HumanBodyBones::RightMiddleProximal);
    }
    for (int other = 0; next == nullptr && other < animation::kHumanBoneCount; ++other) {
        const engine::Transform* candidate =
            animator.GetBoneTransform(static_cast<HumanBodyBones>(other));
        if (candidate != nullptr && candidate->Parent() == &transform) {
            next = candidate;
        }
    }
    // A child's local position is given in this bone's frame only if it is a direct child, so a
    // finger bone further down the hierarchy is not used.
    if (next != nullptr && next->Parent() == &transform) {
        return next->LocalPosition();
    }
    // The bone's own offset is expressed in its parent's frame, and the inverse rotation brings it
    // into its own. The stick gets 60% of that length: a last bone 0.05 m from its parent is drawn
    // 0.03 m long.
    return glm::inverse(transform.LocalRotation()) * transform.LocalPosition() * 0.6f;
}

// The trunk's bones are short but the body is broad there: drawn wide, the figure reads as one.
float TorsoHalfWidth(animation::HumanBodyBones bone) {
    using animation::HumanBodyBones;
    // These are half widths, so the trunk is drawn 18 cm across. The 0 for other bones tells the
    // mesh builder to work the width out from the length.
    switch (bone) {
        case HumanBodyBones::Hips:
        case HumanBodyBones::Spine:
        case HumanBodyBones::Chest:
        case HumanBodyBones::UpperChest:
            return 0.09f;
        case HumanBodyBones::Neck:
            return 0.04f;
        default:
            return 0.0f;
    }
}

void AddBones(engine::Scene& scene, ReplayTracks& tracks, const animation::Animator& animator) {
    for (int bone = 0; bone < animation::kHumanBoneCount; ++bone) {
        const auto which = static_cast<animation::HumanBodyBones>(bone);
        engine::Transform* transform = animator.GetBoneTransform(which);
        // A model need not have every humanoid bone; those it lacks get no node.
        if (transform == nullptr) {
            continue;
        }
        // The reference is used only until the next node is added, so it does not matter whether
        // adding one moves the others.
        ReplayNode& node = tracks.Node(tracks.AddObject(scene, *transform));
        node.role = "bone";
        node.detail = engine::EnumName(which);
        node.shape.colour = kBoneColour;
        // The head is a ball of 10 cm radius, raised 8 cm along the bone's y axis so that it sits
        // above the joint instead of around it.
        if (which == animation::HumanBodyBones::Head) {
            node.shape.kind = ReplayShape::Kind::Sphere;
            node.shape.size = engine::Vector3(0.1f);
            node.shape.offset = engine::Vector3(0.0f, 0.08f, 0.0f);
        } else {
            node.shape.kind = ReplayShape::Kind::Bone;
            // The tip is taken from the pose at this moment and stays fixed in the bone's frame;
            // afterwards only the node's movement turns the stick.
            node.shape.tip = BoneTip(animator, which, *transform);
            node.shape.size = engine::Vector3(TorsoHalfWidth(which), 0.0f, 0.0f);
        }
    }
}

// The model's skinned meshes (an imported avatar's body), each moved by its bones' nodes.
void AddSkinnedMeshes(engine::Scene& scene, ReplayTracks& tracks, const engine::Transform& node) {
    // Looks at the components of this object and then, by recursion, of everything below it, so a
    // body split over several objects is found whole.
    for (const auto& component : node.GetGameObject().Components()) {
        if (const auto* renderer =
                dynamic_cast<const animation::SkinnedMeshRenderer*>(component.get())) {
            tracks.AddSkinnedMesh(scene, *renderer);
        }
    }
    for (const engine::Transform* child : node.Children()) {
        AddSkinnedMeshes(scene, tracks, *child);
    }
}

// The body capsule as a part of the body collider's object: its centre, and its growth past
// the first frame's height as the morph weight.
void AddBody(engine::Scene& scene, ReplayTracks& tracks, physics::CapsuleCollider& capsule) {
    ReplayNode node;
    node.parent = tracks.AddObject(scene, capsule.GetTransform());
    node.name = tracks.Node(node.parent).name + "#CapsuleCollider";
    node.role = "body";
    node.shape.kind = ReplayShape::Kind::Capsule;
    node.shape.size = engine::Vector3(capsule.Radius(), capsule.Height(), 0.0f);
    node.shape.colour = kBodyColour;
    node.shape.opacity = 0.2f;
    // The mesh is built once from these first values. The pose function keeps copies of them
    // because it describes later sizes relative to that mesh.
    const float radius = capsule.Radius();
    const float height = capsule.Height();
    tracks.AddSampled(node, [body = engine::Ref<physics::CapsuleCollider>(&capsule), radius,
                             height](ReplayPose& pose) {
        const physics::CapsuleCollider* collider = body.Get();
        // The radius test also keeps the division below from dividing by zero; a scale of 0 hides
        // the capsule for that sample.
        if (collider == nullptr || !collider->IsActiveAndEnabled() || !(radius > 0)) {
            pose.scale = engine::Vector3(0.0f);
            return;
        }
        // Width goes into the x and z scale and height into the stretch, in metres. With radius
        // 0.3, going from height 1.8 to 1.2 gives a stretch of -0.6; at height 0.4 the floor of
        // 0.6 gives -1.2, which uses up the straight part exactly.
        const float across = collider->Radius() / radius;
        pose.position = collider->Center();
        pose.scale = engine::Vector3(across, 1.0f, across);
        // The straight part of the mesh grows; a capsule shorter than its width is a sphere.
        pose.stretch =
            std::max(collider->Height(), 2 * collider->Radius()) - std::max(height, 2 * radius);
    });
}

// Rotation that turns +z onto `direction` (of unit length).
engine::Quaternion Facing(engine::Vector3 direction) {
    // This is the shortest turn between the two directions. The roll about the direction is not
    // controlled, which does not show on a straight line.
    return glm::rotation(engine::Vector3(0.0f, 0.0f, 1.0f), direction);
}

// A ray can hover several interactables at once; one teleport surface among them is enough.
bool AimsAtTeleport(const xr::XRRayInteractor& ray) {
    for (const xr::XRBaseInteractable* target : ray.InteractablesHovered()) {
        if (dynamic_cast<const xr::BaseTeleportationInteractable*>(target) != nullptr) {
            return true;
        }
    }
    return false;
}

// Adds a line and a hit point for the ray, and for a teleport ray also a landing spot. Each has
// its own pose function that reads the ray anew at every sample, and the names share the path of
// the ray's object.
void AddRay(engine::Scene& scene, ReplayTracks& tracks, xr::XRRayInteractor& ray,
            const char* hand) {
    const std::string path = scene.PathOf(ray.GetGameObject());
    const engine::Ref<xr::XRRayInteractor> interactor(&ray);
    ReplayNode line;
    line.name = path + "#XRRayInteractor";
    line.role = "ray";
    line.detail = hand;
    line.shape.kind = ReplayShape::Kind::Line;
    line.shape.colour = ray.IsTeleportMode() ? kTeleportColour : kRayColour;
    tracks.AddSampled(line, [interactor](ReplayPose& pose) {
        xr::XRRayInteractor* ray = interactor.Get();
        pose = ReplayPose{};
        // Hidden is the starting state, so both the early return and a ray of no length leave a
        // scale of 0.
        pose.scale = engine::Vector3(0.0f);
        if (ray == nullptr || !ray->IsActiveAndEnabled()) {
            return;
        }
        const engine::Vector3 origin = ray->RayOriginTransform().Position();
        const engine::Vector3 along = ray->RayEndPoint() - origin;
        const float length = glm::length(along);
        pose.position = origin;
        // Guards the division that makes the direction a unit vector, as Facing requires. The line
        // is one metre along +z, so a z scale of 2.5 draws a ray 2.5 m long.
        if (length > 1e-5f) {
            pose.rotation = Facing(along / length);
            pose.scale = engine::Vector3(1.0f, 1.0f, length);
        }
    });

    ReplayNode hit;
    hit.name = path + "#hit";
    hit.role = "ray-hit";
    hit.detail = hand;
    hit.shape.kind = ReplayShape::Kind::Sphere;
    hit.shape.size = engine::Vector3(0.025f);
    hit.shape.colour = line.shape.colour;
    tracks.AddSampled(hit, [interactor](ReplayPose& pose) {
        xr::XRRayInteractor* ray = interactor.Get();
        physics::RaycastHit found;
        pose = ReplayPose{};
        // The hit is asked for last, so found.point is read only after the call has reported a
        // hit.
        if (ray == nullptr || !ray->IsActiveAndEnabled() || !ray->TryGetCurrentRaycastHit(found)) {
            pose.scale = engine::Vector3(0.0f);
            return;
        }
        pose.position = found.point;
    });

    // Only a ray in teleport mode can show where the player would land, so other rays end here
    // with two nodes.
    if (!ray.IsTeleportMode()) {
        return;
    }
    ReplayNode spot;
    spot.name = path + "#spot";
    spot.role = "teleport-spot";
    spot.detail = hand;
    spot.shape.kind = ReplayShape::Kind::Disc;
    spot.shape.size = engine::Vector3(0.3f);
    spot.shape.colour = kTeleportColour;
    spot.shape.opacity = 0.6f;
    tracks.AddSampled(spot, [interactor](ReplayPose& pose) {
        xr::XRRayInteractor* ray = interactor.Get();
        physics::RaycastHit found;
        pose = ReplayPose{};
        // A hit alone is not enough: the disc stays hidden while the ray meets a wall or another
        // object that is not a teleport surface.
        if (ray == nullptr || !ray->IsActiveAndEnabled() || !ray->TryGetCurrentRaycastHit(found) ||
            !AimsAtTeleport(*ray)) {
            pose.scale = engine::Vector3(0.0f);
            return;
        }
        // Just above the surface, so it is not hidden in it.
        pose.position = found.point + engine::Vector3(0.0f, 0.01f, 0.0f);
    });
}

void AddHand(engine::Scene& scene, ReplayTracks& tracks, xr::ActionBasedController& controller,
             bool left) {
    // The node is filled in completely before AddRay adds further nodes, so the reference is not
    // used after that.
    ReplayNode& node = tracks.Node(tracks.AddObject(scene, controller.GetTransform()));
    node.role = left ? "left-hand" : "right-hand";
    node.shape.kind = ReplayShape::Kind::Box;
    node.shape.size = engine::Vector3(0.05f, 0.05f, 0.12f);
    node.shape.colour = left ? kLeftHandColour : kRightHandColour;
    std::vector<xr::XRRayInteractor*> rays;
    // Only direct children are searched for rays. The list is emptied for each child so that a ray
    // found on one is not added again with the next.
    for (engine::Transform* child : controller.GetTransform().Children()) {
        rays.clear();
        child->GetGameObject().GetComponents(rays);
        for (xr::XRRayInteractor* ray : rays) {
            AddRay(scene, tracks, *ray, left ? "left" : "right");
        }
    }
}

void AddPlayer(engine::Scene& scene, ReplayTracks& tracks, tovra::TovraCharacter& rig,
               characters::Character& character) {
    // The parts of the rig are optional from here on: one that is not set is skipped and the
    // others are still drawn.
    tracks.Node(tracks.AddObject(scene, character.GetTransform())).role = "root";
    if (engine::Transform* head = rig.head.Get()) {
        ReplayNode& node = tracks.Node(tracks.AddObject(scene, *head));
        node.role = "head";
        node.shape.kind = ReplayShape::Kind::Box;
        node.shape.size = engine::Vector3(0.18f, 0.1f, 0.12f);
        // The box is moved 3 cm along the head's z axis, so it sticks out on one side and shows
        // which way the head is turned.
        node.shape.offset = engine::Vector3(0.0f, 0.0f, 0.03f);
        node.shape.colour = kHeadColour;
    }
    if (xr::ActionBasedController* left = rig.leftHand.Get()) {
        AddHand(scene, tracks, *left, true);
    }
    if (xr::ActionBasedController* right = rig.rightHand.Get()) {
        AddHand(scene, tracks, *right, false);
    }
    if (engine::Transform* body = rig.bodyCollider.Get()) {
        // The rig holds only a Transform for the body, so the capsule has to be looked up on its
        // object; without one there is no body node.
        if (auto* capsule = body->GetGameObject().GetComponent<physics::CapsuleCollider>()) {
            AddBody(scene, tracks, *capsule);
        }
    }
    // The bones get their roles and shapes first, then the skinned meshes under the same animator
    // are added.
    if (const characters::UnitAnimation* animation = character.Animation()) {
        if (const animation::Animator* animator = animation->Animator()) {
            AddBones(scene, tracks, *animator);
            AddSkinnedMeshes(scene, tracks, animator->GetTransform());
        }
    }
}

}  // namespace

void ReplayScene::Describe(engine::Scene& scene, ReplayTracks& tracks) {
    tovra::TovraCharacter* rig = tovra::TovraCharacter::playerInstance.Get();
    // The player instance is global and may belong to another scene, so it counts only if its
    // scene is this one and its character is set.
    const bool hasPlayer = rig != nullptr && &rig->GetScene() == &scene && rig->character;
    // The player is worked out beforehand because its colliders must be left out here; with a null
    // player nothing is left out on that ground.
    AddColliders(scene, tracks, hasPlayer ? &rig->character->GetTransform() : nullptr);
    AddInteractablesWithoutColliders(scene, tracks);
    if (hasPlayer) {
        AddPlayer(scene, tracks, *rig, *rig->character);
    }
}

}  // namespace sim
