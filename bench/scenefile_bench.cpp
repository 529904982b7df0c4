// Loading and writing scene files of growing size: objects in a tree, each with a component
// holding values, a reference to its parent, a polymorphic setting and a list.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/scenefile/SceneLoader.h"
#include "tovra/platform/scenefile/SceneWriter.h"

namespace {

// The setting that Part holds through a pointer. It has to be registered by name next to Part, as
// Registry() does.
class Shape : public engine::Reflectable {
public:
    float size = 1;
    void DescribeSettings(engine::SettingsVisitor& settings) override { settings("size", size); }
};

// One component with a field of each kind the benchmarks are to cover. DescribeSettings is its
// only link to a visitor, so a new field takes part in loading and writing only once it has a line
// there.
class Part : public engine::Component {
public:
    float m_Speed = 1.5f;
    int m_Count = 3;
    engine::Vector3 m_Offset{0.1f, 0.2f, 0.3f};
    engine::Quaternion m_Turn = engine::maths::Euler(10, 20, 30);
    engine::Ref<engine::Transform> m_Parent;
    // Allocated at construction, so each Part in the generated text has a Shape to write instead
    // of a null.
    std::unique_ptr<Shape> m_Shape = std::make_unique<Shape>();
    std::vector<float> m_Weights{0.25f, 0.5f, 0.75f};

    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("m_Speed", m_Speed);
        settings("m_Count", m_Count);
        settings("m_Offset", m_Offset);
        settings("m_Turn", m_Turn);
        settings("m_Parent", m_Parent);
        settings("m_Shape", m_Shape);
        settings("m_Weights", m_Weights);
    }
};

// Builds the registry on the first call and hands out the same one afterwards, so the loader and
// the writer agree on the type names.
const scenefile::TypeRegistry& Registry() {
    static scenefile::TypeRegistry registry = [] {
        scenefile::TypeRegistry types;
        types.Register<Part>("Part");
        types.Register<Shape>("Shape");
        return types;
    }();
    return registry;
}

// count objects: roots of eight children each.
std::string MakeSceneText(int count) {
    engine::Scene scene;
    engine::Transform* root = nullptr;
    // Objects come in groups of nine, a root and then its eight children. With a count of 100,
    // objects 0, 9, 18 and so on up to 99 are roots, twelve in all, and the last has no children.
    for (int i = 0; i < count; ++i) {
        engine::GameObject& object =
            scene.CreateObject("Object " + std::to_string(i), i % 9 == 0 ? nullptr : root);
        // Has to follow the creation of the object and precede the use of root below: the next
        // eight objects hang from it, and a root's own m_Parent refers to itself.
        if (i % 9 == 0) {
            root = &object.GetTransform();
        }
        object.GetTransform().SetLocalPosition(engine::Vector3(i * 0.1f, 1, 2));
        auto& part = object.AddComponent<Part>();
        part.m_Parent = root;
        // Sevenths seldom have a short decimal form (1/7 is 0.142857...), so the numbers are not
        // all cheap ones to print and parse.
        part.m_Speed = static_cast<float>(i) / 7.0f;
    }
    return scenefile::SceneWriter(Registry()).Write(scene);
}

void BM_LoadScene(benchmark::State& state) {
    std::string text = MakeSceneText(static_cast<int>(state.range(0)));
    scenefile::SceneLoader loader(Registry());
    for (auto _ : state) {
        // A fresh scene for each iteration keeps loads from piling up in one scene. Its
        // construction and destruction are part of the measured time.
        engine::Scene scene;
        scenefile::LoadResult result = loader.Load(scene, text);
        if (!result.Ok()) {
            state.SkipWithError(result.ToString().c_str());
            break;
        }
        benchmark::DoNotOptimize(result.roots.data());
    }
    // Gives two rates, objects per second and bytes of scene text per second, since the text is
    // the same in each iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LoadScene)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WriteScene(benchmark::State& state) {
    std::string text = MakeSceneText(static_cast<int>(state.range(0)));
    engine::Scene scene;
    // The scene to write comes from loading the generated text, outside the timing, so the loop
    // writes a scene as the loader builds it.
    scenefile::SceneLoader(Registry()).Load(scene, text);
    scenefile::SceneWriter writer(Registry());
    for (auto _ : state) {
        // The returned string is new each time, so its allocation and release count towards the
        // cost of writing.
        std::string written = writer.Write(scene);
        benchmark::DoNotOptimize(written.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteScene)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
