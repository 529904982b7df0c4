/*
 * Owns a scene's objects and takes their components through waking, starting, frame passes and
 * destruction. A new component goes on the pending list and wakes once its object is active and no
 * creation batch holds it back; it then joins the sorted list, and Start runs before a pass visits
 * it. Step fixes the order of a frame. Destroyed components and objects are marked at once but
 * kept in graveyards until the frame ends or the scene goes, so lists being walked keep valid
 * pointers.
 */
#include "tovra/platform/engine/Scene.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {

thread_local Scene* t_runningScene = nullptr;
// Live scenes of this thread, in the order they were made.
thread_local std::vector<Scene*> t_liveScenes;

}  // namespace

std::size_t Scene::NextSystemSlot() {
    // One counter serves all scenes in the process; it is atomic because scenes may live on
    // different threads.
    static std::atomic<std::size_t> next{0};
    return next++;
}

Scene* Scene::Current() {
    // The scene now running wins over the newest live one, so code called from a step finds its
    // own scene even when another was made later.
    if (t_runningScene != nullptr) {
        return t_runningScene;
    }
    return t_liveScenes.empty() ? nullptr : t_liveScenes.back();
}

Scene::RunningGuard::RunningGuard(Scene& scene) : previous_(t_runningScene) {
    t_runningScene = &scene;
}

Scene::RunningGuard::~RunningGuard() {
    // Putting back the previous scene, not null, lets guards nest when one scene is stepped or
    // destroyed inside another's callback.
    t_runningScene = previous_;
}

Scene::Scene() : routines_(clock_) {
    components_.reserve(256);
    pendingComponents_.reserve(64);
    t_liveScenes.push_back(this);
}

Scene::~Scene() {
    RunningGuard running(*this);
    destroying_ = true;
    // A copy, because DestroyImmediate removes each root from roots_. A root already destroyed by
    // another's callback is still in the graveyard, so its pointer holds and the call returns
    // early.
    std::vector<Transform*> roots = roots_;
    for (Transform* root : roots) {
        DestroyImmediate(root->GetGameObject());
    }
    // Components and objects are freed before the systems, so their destructors run while the
    // systems still exist.
    graveyardComponents_.clear();
    graveyard_.clear();
    systemsBySlot_.clear();
    systems_.clear();
    std::erase(t_liveScenes, this);
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    // The object's place in the list, kept so that destruction need not search for it.
    object.objectSlot_ = objects_.size() - 1;
    roots_.push_back(&object.GetTransform());
    if (parent != nullptr) {
        object.GetTransform().SetParent(parent, false);
    }
    return object;
}

// ---- component lifecycle ------------------------------------------------------------------

void Scene::RegisterComponent(Component& component) {
    component.creationIndex_ = nextCreationIndex_++;
    component.executionOrder_ = component.ExecutionOrder();
    // The slots recorded here let ReleaseComponent empty the list entries without a search.
    component.pendingSlot_ = pendingComponents_.size();
    pendingComponents_.push_back(&component);
    // Inside a batch waking is put off, so that all the batch's objects exist before the first
    // Awake runs.
    if (batchDepth_ > 0) {
        component.batchedSlot_ = batchedComponents_.size();
        batchedComponents_.push_back(&component);
        return;
    }
    if (component.GetGameObject().ActiveInHierarchy()) {
        AwakenComponent(component);
    }
}

void Scene::AwakenComponent(Component& component) {
    if (component.awoken_ || component.destroyed_) {
        return;
    }
    // Set before the callback, so that an activation change made inside Awake does not wake the
    // component again.
    component.awoken_ = true;
    component.Awake();
    // Tested afresh, since Awake may have disabled or destroyed the component or switched its
    // object off.
    if (component.enabled_ && !component.destroyed_ &&
        component.GetGameObject().ActiveInHierarchy()) {
        EnableComponent(component);
    }
}

void Scene::EnableComponent(Component& component) {
    if (component.enableCalled_ || component.destroyed_) {
        return;
    }
    // This flag pairs the callbacks: OnEnable does not run twice without OnDisable between, and
    // OnDisable does not run unless OnEnable was called.
    component.enableCalled_ = true;
    startsPending_ = true;
    component.OnEnable();
}

void Scene::DisableComponent(Component& component) {
    if (!component.enableCalled_) {
        return;
    }
    component.enableCalled_ = false;
    component.OnDisable();
}

void Scene::PropagateActivation(GameObject& object, bool active) {
    auto& components = object.components_;
    // Walked by index because a callback may add components and move the list's storage.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        if (component.destroyed_) {
            continue;
        }
        if (active) {
            if (!component.awoken_) {
                // Within a batch an unwoken component is left for the end of the batch.
                if (batchDepth_ == 0) {
                    AwakenComponent(component);
                }
            } else if (component.enabled_) {
                EnableComponent(component);
            }
        } else {
            DisableComponent(component);
            // Going inactive ends the component's routines and cancels its delayed calls; becoming
            // active again does not bring them back.
            routines_.StopAllOwnedBy(component);
        }
    }
    const std::vector<Transform*>& children = object.GetTransform().Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject& child = children[i]->GetGameObject();
        // A child switched off itself was inactive before and stays so.
        if (child.ActiveSelf()) {
            PropagateActivation(child, active);
        }
    }
}

void Scene::OnParentChanged(GameObject& object) {
    // Keeps roots_ to transforms without a parent, each listed once. An object that leaves its
    // parent goes to the end of the roots, which is the order Find and the hierarchy walk follow.
    ++hierarchyVersion_;
    Transform* transform = &object.GetTransform();
    auto found = std::find(roots_.begin(), roots_.end(), transform);
    if (transform->Parent() != nullptr) {
        if (found != roots_.end()) {
            roots_.erase(found);
        }
    } else if (found == roots_.end()) {
        roots_.push_back(transform);
    }
}

Scene::CreationBatch::CreationBatch(Scene& scene) : scene_(scene) {
    ++scene_.batchDepth_;
}

Scene::CreationBatch::~CreationBatch() {
    // Only the outermost batch wakes components; an inner one leaves its own on the shared list.
    if (--scene_.batchDepth_ > 0) {
        return;
    }
    std::vector<Component*> batched;
    // Taken out first, as an Awake may open a batch of its own. ReleaseComponent can no longer
    // empty entries in this local list, hence the test of destroyed_ below.
    batched.swap(scene_.batchedComponents_);
    for (Component* component : batched) {
        if (component != nullptr && !component->destroyed_ &&
            component->GetGameObject().ActiveInHierarchy()) {
            scene_.AwakenComponent(*component);
        }
    }
}

// ---- frame loop ---------------------------------------------------------------------------

void Scene::MergePendingComponents() {
    if (pendingComponents_.empty()) {
        // A component released since the lists were made must leave the pass lists before
        // its memory goes at the end of a frame.
        CompactComponents();
        return;
    }
    for (Component* component : pendingComponents_) {
        if (component != nullptr) {
            components_.push_back(component);
        }
    }
    pendingComponents_.clear();
    // Empty entries must go before the sort, whose comparison reads through the pointers.
    CompactComponents();
    // Creation order settles ties: order 0 made fifth, order -10 made seventh and order 0 made
    // second run as seventh, second, fifth.
    std::sort(components_.begin(), components_.end(), [](const Component* a, const Component* b) {
        if (a->executionOrder_ != b->executionOrder_) {
            return a->executionOrder_ < b->executionOrder_;
        }
        return a->creationIndex_ < b->creationIndex_;
    });
    NumberPassSlots();
}

void Scene::CompactComponents() {
    if (!componentsNeedCompaction_) {
        return;
    }
    std::erase(components_, nullptr);
    componentsNeedCompaction_ = false;
    NumberPassSlots();
}

void Scene::NumberPassSlots() {
    // Needed after each sort or compaction: ReleaseComponent finds a component's entry by this
    // number. The list holds no empty entries at this point.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        components_[i]->passSlot_ = i;
    }
    ListPasses();
}

void Scene::ListPasses() {
    fixedUpdatePass_.clear();
    updatePass_.clear();
    animationUpdatePass_.clear();
    lateUpdatePass_.clear();
    // Filled from the sorted list, so each pass keeps the execution order. A component is in one
    // list for each pass it uses.
    for (Component* component : components_) {
        const std::uint8_t passes = component->passes_;
        if (passes & Component::kFixedUpdatePass) {
            fixedUpdatePass_.push_back(component);
        }
        if (passes & Component::kUpdatePass) {
            updatePass_.push_back(component);
        }
        if (passes & Component::kAnimationUpdatePass) {
            animationUpdatePass_.push_back(component);
        }
        if (passes & Component::kLateUpdatePass) {
            lateUpdatePass_.push_back(component);
        }
    }
}

void Scene::RunPendingStarts() {
    // Start may enable further components; those start in the same sweep or the next.
    for (int sweep = 0; sweep < 4 && startsPending_; ++sweep) {
        // Lowered before the sweep, so that enabling during it raises the flag again.
        startsPending_ = false;
        MergePendingComponents();
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* component = components_[i];
            // An entry can be empty here, because an earlier Start may have destroyed that
            // component.
            if (component != nullptr && !component->started_ && component->IsActiveAndEnabled()) {
                component->started_ = true;
                component->Start();
            }
        }
    }
}

template <class Call>
void Scene::ForEachSystem(Call call) {
    // A system's callback may make another system: index, do not hold an iterator.
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        call(*systems_[i]);
    }
}

// A pass visits only the components whose class uses it. A component destroyed during a pass is
// still there (freed at the end of the frame) and is passed over; the lists are made again when
// components join or leave.
template <class Hook>
void Scene::RunPass(const std::vector<Component*>& pass, Hook hook) {
    // `pass` refers to a member list that this call may rebuild. Components made by a hook are
    // only pending, so they do not join the pass under way.
    MergePendingComponents();
    // In scenes of many players the components a pass comes to are out of cache: the one a
    // few places ahead is asked for while this one runs.
    constexpr std::size_t kAhead = 2;
    for (std::size_t i = 0; i < pass.size(); ++i) {
        if (i + kAhead < pass.size()) {
            __builtin_prefetch(pass[i + kAhead]);
        }
        Component* component = pass[i];
        if (component->started_ && component->IsActiveAndEnabled()) {
            hook(*component);
        }
    }
}

void Scene::Step(float wallDeltaSeconds) {
    RunningGuard running(*this);
    clock_.BeginFrame(wallDeltaSeconds);
    RunPendingStarts();
    while (clock_.BeginFixedStep()) {
        ForEachSystem([](SceneSystem& system) { system.BeforeFixedStep(); });
        RunPass(fixedUpdatePass_, [](Component& component) { component.FixedUpdate(); });
        ForEachSystem([](SceneSystem& system) { system.FixedStep(); });
        clock_.EndFixedStep();
    }
    ForEachSystem([](SceneSystem& system) { system.AfterFixedSteps(); });
    // Components enabled during the fixed steps start here and get this frame's Update; those
    // first enabled in Update start in the next frame.
    RunPendingStarts();
    RunPass(updatePass_, [](Component& component) { component.Update(); });
    routines_.ResumeNextFrame();
    routines_.ResumeTimed();
    RunPass(animationUpdatePass_, [](Component& component) { component.AnimationUpdate(); });
    RunPass(lateUpdatePass_, [](Component& component) { component.LateUpdate(); });
    // Runs after the passes, so an object given to Destroy in Update still gets this frame's
    // LateUpdate.
    FlushDeferredDestroys();
    ForEachSystem([](SceneSystem& system) { system.EndOfFrame(); });
    // Components destroyed singly are freed before the objects, so none outlives an owner that
    // died in the same frame.
    graveyardComponents_.clear();
    graveyard_.clear();
    // The pass lists still point at the components just freed; compaction rebuilds them before the
    // next pass reads them.
    CompactComponents();
}

// ---- destruction --------------------------------------------------------------------------

void Scene::Destroy(GameObject& object) {
    // The token is queued, not the object: if the target dies before the flush, or was queued
    // twice, the token reads null and is passed over.
    deferredDestroys_.push_back(object.Life());
}

void Scene::Destroy(Component& component) {
    deferredDestroys_.push_back(component.Life());
}

void Scene::FlushDeferredDestroys() {
    // OnDestroy may queue more. Those go into the emptied list, not the batch being walked, and
    // are handled in the next round of this same flush.
    while (!deferredDestroys_.empty()) {
        std::vector<std::shared_ptr<LifeToken>> batch;
        batch.swap(deferredDestroys_);
        for (const auto& token : batch) {
            Object* target = token->object;
            if (auto* component = dynamic_cast<Component*>(target)) {
                DestroyImmediate(*component);
            } else if (auto* object = dynamic_cast<GameObject*>(target)) {
                DestroyImmediate(*object);
            }
        }
    }
}

namespace {

// Clears the component's entry when the slot still holds it; lists skip empty entries.
bool ClearSlot(std::vector<Component*>& list, std::size_t slot, const Component& component) {
    // Slot numbers go stale: once pending components are merged, the same number may belong to a
    // newer one. Comparing the pointer keeps that one's entry.
    if (slot < list.size() && list[slot] == &component) {
        list[slot] = nullptr;
        return true;
    }
    return false;
}

}  // namespace

void Scene::ReleaseComponent(Component& component) {
    if (ClearSlot(components_, component.passSlot_, component)) {
        componentsNeedCompaction_ = true;
    }
    ClearSlot(pendingComponents_, component.pendingSlot_, component);
    ClearSlot(batchedComponents_, component.batchedSlot_, component);
}

void Scene::DestroyImmediate(Component& component) {
    if (component.destroyed_) {
        return;
    }
    // OnDisable comes before OnDestroy, and OnDestroy runs only for a component that had Awake.
    // Its life ends after both, so references to it still resolve inside these callbacks.
    DisableComponent(component);
    routines_.StopAllOwnedBy(component);
    if (component.awoken_) {
        component.OnDestroy();
    }
    component.destroyed_ = true;
    ++component.GetGameObject().componentsVersion_;
    component.EndLife();
    ReleaseComponent(component);
    GameObject& owner = component.GetGameObject();
    // Erasing from the owner's list now would shift the entries RunDestroyCallbacks is stepping
    // through.
    if (owner.destroying_) {
        return;  // freed with its object
    }
    auto& components = owner.components_;
    auto found = std::find_if(components.begin(), components.end(),
                              [&component](const auto& held) { return held.get() == &component; });
    if (found != components.end()) {
        // Kept alive until the end of the frame: a pass or lookup may be walking the list.
        graveyardComponents_.push_back(std::move(*found));
        components.erase(found);
    }
}

void Scene::RunDestroyCallbacks(GameObject& object) {
    // Set before the callbacks, so that one of them destroying this object again returns at once.
    // The object's own components go before its children's.
    object.destroying_ = true;
    auto& components = object.components_;
    for (std::size_t i = 0; i < components.size(); ++i) {
        DestroyImmediate(*components[i]);
    }
    const std::vector<Transform*>& children = object.GetTransform().Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        RunDestroyCallbacks(children[i]->GetGameObject());
    }
}

void Scene::CollectObjectsInHierarchyOrder(std::vector<GameObject*>& objects) const {
    for (Transform* root : roots_) {
        // Depth first, with each parent ahead of its children.
        CollectTree(root->GetGameObject(), objects);
    }
}

void Scene::CollectTree(GameObject& object, std::vector<GameObject*>& tree) {
    tree.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) {
        CollectTree(child->GetGameObject(), tree);
    }
}

void Scene::DestroyImmediate(GameObject& object) {
    if (object.destroying_) {
        return;
    }
    // Callbacks run while the tree is still attached, so they can reach parents and children.
    RunDestroyCallbacks(object);
    ++hierarchyVersion_;
    Transform& transform = object.GetTransform();
    if (transform.Parent() != nullptr) {
        transform.Parent()->RemoveChild(transform);
        transform.parent_ = nullptr;
        object.RefreshActiveInHierarchy();
    }
    std::erase(roots_, &transform);

    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    for (GameObject* member : tree) {
        // An object and its transform have separate tokens, and both must read absent.
        member->EndLife();
        member->GetTransform().EndLife();
        // The order of objects_ means nothing: the last one takes the freed place.
        std::size_t slot = member->objectSlot_;
        if (slot < objects_.size() && objects_[slot].get() == member) {
            graveyard_.push_back(std::move(objects_[slot]));
            // With five objects and slot 1 freed, the one in slot 4 moves to slot 1, its number is
            // updated, and the list shrinks to four. When the freed slot is the last there is
            // nothing to move.
            if (slot + 1 != objects_.size()) {
                objects_[slot] = std::move(objects_.back());
                objects_[slot]->objectSlot_ = slot;
            }
            objects_.pop_back();
        }
    }
}

GameObject* Scene::Find(std::string_view path) const {
    const Transform* current = nullptr;
    std::size_t start = 0;
    while (start <= path.size()) {
        // For "House/Door" the first round takes characters 0 to 4 and looks among the roots, the
        // next starts at 6 and looks among that root's children, and start 11 then ends the loop.
        // An empty path looks for a root with an empty name.
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        std::string_view name = path.substr(start, end - start);
        const Transform* next = nullptr;
        if (current == nullptr) {
            for (const Transform* root : roots_) {
                if (root->GetGameObject().Name() == name) {
                    next = root;
                    // The first root of that name is taken for good: if the rest of the path fails
                    // under it, a second root with the same name is not tried.
                    break;
                }
            }
        } else {
            next = current->FindChild(name);
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        start = end + 1;
    }
    return current != nullptr ? &current->GetGameObject() : nullptr;
}

std::string Scene::PathOf(const GameObject& object) const {
    std::string path = object.Name();
    for (const Transform* node = object.GetTransform().Parent(); node != nullptr;
         node = node->Parent()) {
        // Built from the object upwards, putting each ancestor in front. Where siblings or roots
        // share a name, Find may lead this path to a different object.
        path = node->GetGameObject().Name() + "/" + path;
    }
    return path;
}

}  // namespace engine
