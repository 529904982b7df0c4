/*
 * Defines the components, records and polymorphic units that the scene-file tests load, write and
 * describe. A type lists its settings once, in DescribeSettings, and that list serves reading,
 * writing and the catalogue, so a changed order, default or description here changes what the
 * tests must expect. RegisterTestTypes gives the classes their names in files and has to run on a
 * registry before that registry is used.
 */
#pragma once
// Small component, record and polymorphic types that exercise every kind of setting, for the
// scene-file tests.

#include <memory>
#include <string>
#include <vector>

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace scenefile_test {

enum class Gait { Walk = 0, Run = 1, Fly = 2 };

// The parameter has no name because only its type matters: it selects the overload for Gait. The
// static local keeps the returned reference valid, and its numbers must match the enumerators
// above.
inline const engine::EnumDescription& DescribeEnum(Gait) {
    static const engine::EnumDescription description("Gait", {{"Walk", 0}, {"Run", 1}, {"Fly", 2}});
    return description;
}

// Declares no settings and is registered as a base, so a file can use it only through a derived
// type.
class Unit : public engine::Reflectable {};

class SpeedUnit : public Unit {
public:
    // The tests rely on these defaults: catalogue and schema expect 1.5, and a unit written
    // without a given gait shows Walk.
    float speed = 1.5f;
    Gait gait = Gait::Walk;
    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("speed", speed, {"m/s", "How fast it goes."});
        settings("gait", gait, "How it goes.");
    }
};

class TargetUnit : public Unit {
public:
    engine::Ref<engine::Transform> target;
    std::unique_ptr<Unit> inner;  // units may nest
    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("target", target);
        settings("inner", inner);
    }
};

// Registered, but not a Unit.
class Gadget : public engine::Reflectable {
public:
    int size = 0;
    void DescribeSettings(engine::SettingsVisitor& settings) override { settings("size", size); }
};

// A plain record with no base class. The field that holds it fixes its type, so its entry in a
// file needs no "type".
struct Waypoint {
    engine::Vector3 position{0.0f};
    float wait = 0;
    void DescribeSettings(engine::SettingsVisitor& settings) {
        settings("position", position, {"m", "Where to go."});
        settings("wait", wait, {"s", "How long to stay there."});
    }
};

// A wrapper whose polymorphic content is stored in its place.
struct UnitSlot {
    std::unique_ptr<Unit> unit;
    // The null key puts the unit in the record's own place: a file has "m_Slot": {"type":
    // "SpeedUnit"}, with no key in between.
    void DescribeSettings(engine::SettingsVisitor& settings) { settings(nullptr, unit); }
};

// Mover and Tracker refer to each other, so one of them has to be declared ahead.
class Tracker;

class Mover : public engine::Component {
public:
    // Static, so they count over all Movers in the program; a test must zero them before relying
    // on them.
    static inline int awakened = 0;
    static inline int enabled = 0;

    bool m_Active = true;
    int m_Count = 3;
    float m_Speed = 2.0f;
    float m_GravityInfluence = 1.0f;
    std::string m_Label = "mover";
    engine::Vector2 m_Stick{0.0f};
    engine::Vector3 m_Offset{0.0f, 1.0f, 0.0f};
    engine::Quaternion m_Turn = engine::maths::Identity();
    engine::Color m_Tint;
    engine::LayerMask m_Mask = engine::LayerMask::Everything();
    Gait m_Gait = Gait::Run;
    engine::Ref<engine::GameObject> m_Target;
    engine::Ref<engine::Transform> m_Anchor;
    engine::Ref<Tracker> m_Tracker;
    // Not null by default, which lets a test tell an explicit null from an absent key.
    std::unique_ptr<Unit> m_Unit = std::make_unique<SpeedUnit>();
    UnitSlot m_Slot;
    std::vector<Waypoint> m_Path;
    std::vector<std::unique_ptr<Unit>> m_Units;
    std::vector<float> m_Weights;

    void Awake() override { ++awakened; }
    void OnEnable() override { ++enabled; }

    // The order of these calls is the order in which keys are written and wrong values are
    // reported.
    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("m_Active", m_Active);
        settings("m_Count", m_Count);
        settings("m_Speed", m_Speed);
        settings("m_GravityInfluence", m_GravityInfluence);
        // Accepted when reading but not written back, so a file moves to the current key when it
        // is saved.
        settings.FormerKey("m_Gravity", [this](float value) { m_GravityInfluence = value; });
        settings("m_Label", m_Label);
        settings("m_Stick", m_Stick);
        settings("m_Offset", m_Offset);
        settings("m_Turn", m_Turn);
        settings("m_Tint", m_Tint);
        settings("m_Mask", m_Mask);
        settings("m_Gait", m_Gait);
        settings("m_Target", m_Target);
        settings("m_Anchor", m_Anchor);
        settings("m_Tracker", m_Tracker);
        settings("m_Unit", m_Unit);
        settings("m_Slot", m_Slot);
        settings("m_Path", m_Path);
        settings("m_Units", m_Units);
        settings("m_Weights", m_Weights);
    }
};

// A component base that scenes can name after "#" but cannot create.
class Probe : public engine::Component {
public:
    // Pure, so a Probe cannot be created; Tracker supplies the body.
    virtual int Kind() const = 0;
};

class Tracker : public Probe {
public:
    int Kind() const override { return 1; }
    engine::Ref<Mover> m_Mover;
    int m_Id = 0;
    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("m_Mover", m_Mover);
        settings("m_Id", m_Id);
    }
};

// Probe and Unit go through RegisterBase because they are abstract: "#Probe[1]" in a reference is
// fine, but a file that asks to create either gets an error.
inline void RegisterTestTypes(scenefile::TypeRegistry& registry) {
    registry.Register<Mover>("Mover");
    registry.RegisterBase<Probe>("Probe");
    registry.Register<Tracker>("Tracker");
    registry.RegisterBase<Unit>("Unit");
    registry.Register<SpeedUnit>("SpeedUnit");
    registry.Register<TargetUnit>("TargetUnit");
    registry.Register<Gadget>("Gadget");
}

}  // namespace scenefile_test
