// What a player frame costs beside the physics it holds, and how it grows with the players.
//
// PlayerFrame/N steps a floor with N walking players, each a complete rig (IK, hands,
// interactors, the rigid-body driver), one physics step a frame. BareBulletFrame does in plain
// Bullet the physical work of one such frame: the player's capsule body on the same floor
// stepped once, the driver's ground ray and both hands' pointing rays, and both hands' touch
// spheres; BareBulletBodies/N the same for N bodies placed as the N players are. The program
// prints, after the table, the player frame over the bare Bullet frame, the cost of each player
// at every count beside one player's, and the same for bare Bullet's bodies; the benchmarks'
// repetitions are interleaved so that both sides of a ratio see the same machine.
//
//   build/default/bench/bench_player_frame_bench            (9 interleaved repetitions)
//   taskset -c 2 build/default/bench/bench_player_frame_bench   (one pinned core)

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "tovra/PlayerRigBuilder.h"
#include "tovra/embodiment/XRCharacter.h"
#include "tovra/locomotion/driver/UnitDriverRigidbodyXR.h"
#include "tovra/locomotion/units/UnitMotionControllerXR.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/UnitPlayer.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/physics/CapsuleCollider.h"
#include "tovra/platform/physics/Rigidbody.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"
#include "tovra/platform/xr/XRDirectInteractor.h"
#include "tovra/platform/xr/XRRayInteractor.h"

namespace {

constexpr float kFrame = 1.0f / 90.0f;
constexpr int kWarmUpFrames = 90;
// Walkers go round a circle of 20 m at their top speed of 4 m/s, so they stay on the floor
// however long a benchmark runs.
constexpr float kTurnRate = 0.2f;
// Players stand this far apart, in rows of 16, and all walk alike: each one's rays (30 m) and
// touch spheres meet only the floor, as the lone player's do, so that the cost per player
// compares like with like.
constexpr float kSpacing = 40.0f;

float WalkAngle(long long frame) {
    return kTurnRate * kFrame * static_cast<float>(frame);
}

class CircleWalker : public characters::UnitPlayer {
public:
    void OnUpdate() override {
        characters::UnitPlayer::OnUpdate();
        float angle = WalkAngle(frame_++);
        Character()->Motion()->MoveToDirection({std::sin(angle), 0, std::cos(angle)},
                                               characters::Space::World, 0);
    }

private:
    long long frame_ = 0;
};

struct PlayerScene {
    engine::Scene scene;
    std::vector<tovra::PlayerRig> rigs;

    explicit PlayerScene(int players) {
        xr::InputDevices::Of(scene).Simulated().Connect(
            "Head", xr::InputDeviceCharacteristics::HeadMounted);
        scene.GetClock().SetFixedDeltaTime(kFrame);
        engine::GameObject& floor = scene.CreateObject("Floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<physics::BoxCollider>().SetSize({1000, 1, 1000});
        for (int i = 0; i < players; ++i) {
            tovra::PlayerRigOptions options;
            options.name = "Player " + std::to_string(i);
            options.feetPosition = {static_cast<float>(i % 16 - 8) * kSpacing, 0.0f,
                                    static_cast<float>(i / 16 - 8) * kSpacing};
            options.isPlayer = i == 0;
            options.player = std::make_unique<CircleWalker>();
            options.motion = std::make_unique<tovra::UnitMotionControllerXR>();
            options.driver = std::make_unique<tovra::UnitDriverRigidbodyXR>();
            rigs.push_back(tovra::PlayerRigBuilder::Build(scene, std::move(options)));
        }
        for (int i = 0; i < kWarmUpFrames; ++i) {
            scene.Step(kFrame);
        }
    }
};

void PlayerFrame(benchmark::State& state) {
    PlayerScene world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        world.scene.Step(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PlayerFrame)->Arg(1)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

// The player's physical work in plain Bullet, set up from a built player: its capsule body and
// the floor, the ground ray below its feet, the two pointing rays and the two touch spheres;
// for N players N such bodies placed as PlayerScene places the players, each with its own
// queries, so that Bullet's own growth with the count shows beside the players'.
class BareBulletWorld {
public:
    explicit BareBulletWorld(int bodies = 1) {
        PlayerScene player(1);
        const tovra::PlayerRig& rig = player.rigs[0];
        world_.setGravity(btVector3(0, -9.81f, 0));

        floorShape_ = std::make_unique<btBoxShape>(btVector3(500, 0.5f, 500));
        floor_.setCollisionShape(floorShape_.get());
        floor_.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world_.addCollisionObject(&floor_, btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::DefaultFilter);

        const physics::CapsuleCollider& capsule = *rig.bodyCollider;
        engine::Vector3 centre = capsule.ShapePosition();
        float radius = capsule.Radius();
        bodyShape_ = std::make_unique<btCapsuleShape>(radius, capsule.Height() - 2 * radius);
        physics::Rigidbody* rigid = capsule.AttachedRigidbody();
        float mass = rigid != nullptr ? rigid->Mass() : 1.0f;
        btVector3 inertia(0, 0, 0);
        bodyShape_->calculateLocalInertia(mass, inertia);
        for (int i = 0; i < bodies; ++i) {
            auto body = std::make_unique<btRigidBody>(mass, nullptr, bodyShape_.get(), inertia);
            // The first player stands where the lone player does; the rest as PlayerScene
            // places them.
            btVector3 place = Offset(centre) + btVector3(static_cast<float>(i % 16) * kSpacing, 0,
                                                         static_cast<float>(i / 16) * kSpacing);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), place));
            body->setAngularFactor(0);
            body->setActivationState(DISABLE_DEACTIVATION);
            world_.addRigidBody(body.get());
            bodies_.push_back(std::move(body));
        }

        // Queries keep their place relative to the body, as the rig's hands and feet do.
        engine::Vector3 feet = rig.character->Feet() - centre;
        groundRay_ = {Offset(feet + engine::Vector3(0, 0.1f, 0)), btVector3(0, -0.2f, 0)};
        for (const tovra::PlayerRigHand* hand : {&rig.leftInteraction, &rig.rightInteraction}) {
            engine::Transform& origin = hand->ray->RayOriginTransform();
            engine::Vector3 reach = origin.Forward() * hand->ray->m_MaxRaycastDistance;
            pointingRays_.push_back({Offset(origin.Position() - centre), Offset(reach)});
            engine::Vector3 touch;
            float touchRadius = 0;
            hand->direct->OverlapSphere(touch, touchRadius);
            touchShapes_.push_back(std::make_unique<btSphereShape>(touchRadius));
            touchOffsets_.push_back(Offset(touch - centre));
        }
        touchObjects_.resize(touchShapes_.size());
        for (std::size_t i = 0; i < touchShapes_.size(); ++i) {
            touchObjects_[i].setCollisionShape(touchShapes_[i].get());
        }
        for (int i = 0; i < kWarmUpFrames; ++i) {
            Frame();
        }
    }

    ~BareBulletWorld() {
        for (const std::unique_ptr<btRigidBody>& body : bodies_) {
            world_.removeRigidBody(body.get());
        }
        world_.removeCollisionObject(&floor_);
    }

    // One frame: the walking push on every body, one step, then each body's three rays and
    // two sphere overlaps.
    int Frame() {
        float angle = WalkAngle(frame_++);
        for (const std::unique_ptr<btRigidBody>& body : bodies_) {
            btVector3 velocity = body->getLinearVelocity();
            body->setLinearVelocity(
                btVector3(4.0f * std::sin(angle), velocity.y(), 4.0f * std::cos(angle)));
        }
        world_.stepSimulation(kFrame, 1, kFrame);

        int found = 0;
        for (const std::unique_ptr<btRigidBody>& body : bodies_) {
            found += Query(body->getWorldTransform().getOrigin());
        }
        return found;
    }

private:
    struct Ray {
        btVector3 from;  // relative to the body
        btVector3 along;
    };

    struct Touching : btCollisionWorld::ContactResultCallback {
        int count = 0;
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            ++count;
            return 0;
        }
    };

    static btVector3 Offset(engine::Vector3 v) { return btVector3(v.x, v.y, v.z); }

    int Query(const btVector3& at) {
        int found = Cast(at, groundRay_);
        for (const Ray& ray : pointingRays_) {
            found += Cast(at, ray);
        }
        for (std::size_t i = 0; i < touchObjects_.size(); ++i) {
            touchObjects_[i].setWorldTransform(
                btTransform(btQuaternion::getIdentity(), at + touchOffsets_[i]));
            Touching touching;
            world_.contactTest(&touchObjects_[i], touching);
            found += touching.count;
        }
        return found;
    }

    int Cast(const btVector3& at, const Ray& ray) {
        btVector3 from = at + ray.from;
        btCollisionWorld::ClosestRayResultCallback nearest(from, from + ray.along);
        world_.rayTest(from, from + ray.along, nearest);
        return nearest.hasHit() ? 1 : 0;
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    std::unique_ptr<btBoxShape> floorShape_;
    btCollisionObject floor_;
    std::unique_ptr<btCapsuleShape> bodyShape_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    Ray groundRay_;
    std::vector<Ray> pointingRays_;
    std::vector<std::unique_ptr<btSphereShape>> touchShapes_;
    std::vector<btVector3> touchOffsets_;
    std::vector<btCollisionObject> touchObjects_;
    long long frame_ = 0;
};

void BareBulletFrame(benchmark::State& state) {
    BareBulletWorld world;
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.Frame());
    }
}
BENCHMARK(BareBulletFrame)->Unit(benchmark::kMicrosecond);

void BareBulletBodies(benchmark::State& state) {
    BareBulletWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.Frame());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BareBulletBodies)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench_support::MedianReporter& medians) {
    const double* bare = medians.Microseconds("BareBulletFrame");
    const double* one = medians.Microseconds("PlayerFrame/1");
    std::printf("\nmedian CPU times of the benchmark thread\n");
    if (bare != nullptr && one != nullptr) {
        std::printf("one player frame %.2f us, bare Bullet %.2f us: %.2fx\n", *one, *bare,
                    *one / *bare);
    }
    for (int players : {1, 16, 64, 256}) {
        const double* all = medians.Microseconds("PlayerFrame/" + std::to_string(players));
        if (all == nullptr) {
            continue;
        }
        double each = *all / players;
        std::printf("%3d players: %9.1f us a frame, %6.2f us a player", players, *all, each);
        if (one != nullptr) {
            std::printf(" = %.2fx one player", each / *one);
        }
        std::printf("\n");
    }
    // How Bullet alone grows with the bodies: the part of the players' growth that is the
    // physics engine's (its broadphase trees deepen, its pair lists lengthen).
    for (int bodies : {16, 64, 256}) {
        const double* all = medians.Microseconds("BareBulletBodies/" + std::to_string(bodies));
        if (all == nullptr || bare == nullptr) {
            continue;
        }
        std::printf("bare Bullet, %3d bodies: %6.2f us a body = %.2fx one body\n", bodies,
                    *all / bodies, *all / bodies / *bare);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunWithMedians(argc, argv, 9, PrintRatios);
}
