#pragma once
// Component and setting types the scene-loader fuzz target registers (every kind of setting:
// values, enums, references, a polymorphic slot with a nesting type, lists, a record with
// content standing in its place, an older key), and the check it runs on each input. Shared
// with the test that replays the fuzz corpus.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"
#include "tovra/platform/scenefile/JsonDocumentParser.h"
#include "tovra/platform/scenefile/SceneLoader.h"
#include "tovra/platform/scenefile/SceneWriter.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace scene_fuzz {

enum class Hand { Right = 0, Left = 1, Both = 2 };

inline const engine::EnumDescription& DescribeEnum(Hand) {
    static const engine::EnumDescription description("Hand",
                                                     {{"Right", 0}, {"Left", 1}, {"Both", 2}});
    return description;
}

class Step : public engine::Reflectable {};

class WaitStep : public Step {
public:
    float seconds = 1;
    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("seconds", seconds);
    }
};

class RepeatStep : public Step {
public:
    int times = 2;
    std::unique_ptr<Step> body;
    std::vector<std::unique_ptr<Step>> more;
    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("times", times);
        settings("body", body);
        settings("more", more);
    }
};

class NotAStep : public engine::Reflectable {};

struct Pose {
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation = engine::maths::Identity();
    engine::Ref<engine::Transform> relativeTo;
    void DescribeSettings(engine::SettingsVisitor& settings) {
        settings("position", position);
        settings("rotation", rotation);
        settings("relativeTo", relativeTo);
    }
};

struct StepSlot {
    std::unique_ptr<Step> step;
    void DescribeSettings(engine::SettingsVisitor& settings) { settings(nullptr, step); }
};

class Sensor;

class Driver : public engine::Component {
public:
    bool m_Flag = false;
    int m_Count = 0;
    float m_Speed = 1;
    float m_Gravity = 9.81f;
    std::string m_Text;
    engine::Vector2 m_Stick{0.0f};
    engine::Vector3 m_Offset{0.0f};
    engine::Quaternion m_Turn = engine::maths::Identity();
    engine::Color m_Tint;
    engine::LayerMask m_Mask;
    Hand m_Hand = Hand::Right;
    engine::Ref<engine::GameObject> m_Object;
    engine::Ref<engine::Transform> m_Transform;
    engine::Ref<Sensor> m_Sensor;
    std::unique_ptr<Step> m_Step;
    Pose m_Pose;
    StepSlot m_Slot;
    std::vector<float> m_Weights;
    std::vector<Pose> m_Poses;
    std::vector<StepSlot> m_Slots;
    std::vector<engine::Ref<engine::GameObject>> m_Objects;

    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("m_Flag", m_Flag);
        settings("m_Count", m_Count);
        settings("m_Speed", m_Speed);
        settings("m_GravityScale", m_Gravity);
        settings.FormerKey("m_Gravity", [this](float value) { m_Gravity = value; });
        settings("m_Text", m_Text);
        settings("m_Stick", m_Stick);
        settings("m_Offset", m_Offset);
        settings("m_Turn", m_Turn);
        settings("m_Tint", m_Tint);
        settings("m_Mask", m_Mask);
        settings("m_Hand", m_Hand);
        settings("m_Object", m_Object);
        settings("m_Transform", m_Transform);
        settings("m_Sensor", m_Sensor);
        settings("m_Step", m_Step);
        settings("m_Pose", m_Pose);
        settings("m_Slot", m_Slot);
        settings("m_Weights", m_Weights);
        settings("m_Poses", m_Poses);
        settings("m_Slots", m_Slots);
        settings("m_Objects", m_Objects);
    }
};

class Sensor : public engine::Component {
public:
    engine::Ref<Driver> m_Driver;
    float m_Radius = 0.5f;
    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("m_Driver", m_Driver);
        settings("m_Radius", m_Radius);
    }
};

inline void RegisterFuzzTypes(scenefile::TypeRegistry& registry) {
    registry.Register<Driver>("Driver");
    registry.Register<Sensor>("Sensor");
    registry.RegisterBase<Step>("Step");
    registry.Register<WaitStep>("WaitStep");
    registry.Register<RepeatStep>("RepeatStep");
    registry.Register<NotAStep>("NotAStep");
}

// Keeps the loader's and writer's log lines off the fuzzer's output.
class QuietLog : public engine::LogSink {
public:
    QuietLog() { engine::Log::AddSink(this); }
    ~QuietLog() override { engine::Log::RemoveSink(this); }
    void Write(engine::LogLevel, std::string_view) override {}
};

// Loads text; a failed load must leave the scene empty and name a value of the document in
// every error it finds after parsing, a successful one must write text that loads again and
// writes back the same. Returns what went wrong, empty when all held.
inline std::string CheckSceneText(const scenefile::TypeRegistry& registry, std::string_view text) {
    QuietLog quiet;
    scenefile::SceneLoader loader(registry);
    scenefile::SceneWriter writer(registry);
    engine::Scene scene;
    scenefile::LoadResult result = loader.Load(scene, text, "fuzz.json");
    if (!result.Ok()) {
        if (scene.ObjectCount() != 0) {
            return "a failed load left objects in the scene";
        }
        std::vector<scenefile::LoadError> ignored;
        const std::optional<nlohmann::json> document =
            scenefile::JsonDocumentParser::Parse(text, "fuzz.json", ignored);
        for (const scenefile::LoadError& error : result.errors) {
            if (error.message.empty() || error.file != "fuzz.json") {
                return "an error without a message or file: " + error.ToString();
            }
            // Errors of the text are placed by line and column; the loader's own name a value.
            if (error.line == 0 &&
                (!document || !document->contains(nlohmann::json::json_pointer(error.pointer)))) {
                return "an error whose pointer names no value of the document: " + error.ToString();
            }
        }
        return {};
    }
    std::string written = writer.Write(scene);
    engine::Scene again;
    scenefile::LoadResult reloaded = loader.Load(again, written, "written.json");
    if (!reloaded.Ok()) {
        return "the written scene does not load:\n" + reloaded.ToString() + written;
    }
    std::string rewritten = writer.Write(again);
    if (rewritten != written) {
        return "writing the reloaded scene changed the text:\n" + written + "\n---\n" + rewritten;
    }
    scene.Step(0.02f);
    return {};
}

}  // namespace scene_fuzz
