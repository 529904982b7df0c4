#include "sim/SceneWatcher.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim/EventLog.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"

namespace {

std::vector<std::string> ActiveEvents(const sim::EventLog& events) {
    std::vector<std::string> seen;
    for (const sim::Event& event : events.Events()) {
        if (const auto* active = std::get_if<sim::ActiveEvent>(&event.data)) {
            seen.push_back(active->object + (active->active ? " on" : " off"));
        }
    }
    return seen;
}

// Frames that switch no flag are passed over; a switch in any one frame is still seen, for
// whichever object it is, and a flag switched back within the frame is not.
TEST(SceneWatcher, RecordsEachFlagSwitchedSinceTheFrameBefore) {
    engine::Scene scene;
    engine::GameObject& lamp = scene.CreateObject("Lamp");
    engine::GameObject& door = scene.CreateObject("Door");
    sim::EventLog events;
    sim::SceneWatcher watcher(scene, events);

    watcher.AfterFrame(scene);
    lamp.SetActive(false);
    watcher.AfterFrame(scene);
    watcher.AfterFrame(scene);
    door.SetActive(false);
    door.SetActive(true);
    watcher.AfterFrame(scene);
    door.SetActive(false);
    lamp.SetActive(true);
    watcher.AfterFrame(scene);

    EXPECT_EQ(ActiveEvents(events), (std::vector<std::string>{"Lamp off", "Lamp on", "Door off"}));
}

}  // namespace
