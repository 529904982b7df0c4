#pragma once
// A small physics scene built in code for the physics tests: a scene, its world, and helpers
// that place boxes, spheres, capsules and bodies and step fixed frames.

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/physics/CapsuleCollider.h"
#include "tovra/platform/physics/PhysicsWorld.h"
#include "tovra/platform/physics/Rigidbody.h"
#include "tovra/platform/physics/SphereCollider.h"

namespace physics_test {

using engine::Vector3;

inline constexpr float kStep = 0.02f;

struct PhysicsTestScene {
    engine::Scene scene;
    physics::PhysicsWorld& world = scene.System<physics::PhysicsWorld>();

    engine::GameObject& Object(const char* name, Vector3 position,
                               engine::Transform* parent = nullptr) {
        engine::GameObject& object = scene.CreateObject(name, parent);
        object.GetTransform().SetPosition(position);
        return object;
    }

    physics::BoxCollider& Box(const char* name, Vector3 position, Vector3 size) {
        auto& box = Object(name, position).AddComponent<physics::BoxCollider>();
        box.SetSize(size);
        return box;
    }

    // A 20 m square floor whose top face is at y = 0.
    physics::BoxCollider& Floor() { return Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20)); }

    physics::SphereCollider& Sphere(const char* name, Vector3 position, float radius) {
        auto& sphere = Object(name, position).AddComponent<physics::SphereCollider>();
        sphere.SetRadius(radius);
        return sphere;
    }

    // A body with a capsule on its own object.
    physics::Rigidbody& CapsuleBody(const char* name, Vector3 position, float radius,
                                    float height) {
        engine::GameObject& object = Object(name, position);
        auto& capsule = object.AddComponent<physics::CapsuleCollider>();
        capsule.SetRadius(radius);
        capsule.SetHeight(height);
        return object.AddComponent<physics::Rigidbody>();
    }

    physics::Rigidbody& SphereBody(const char* name, Vector3 position, float radius) {
        auto& sphere = Sphere(name, position, radius);
        return sphere.GetGameObject().AddComponent<physics::Rigidbody>();
    }

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            scene.Step(kStep);
        }
    }
};

}  // namespace physics_test
