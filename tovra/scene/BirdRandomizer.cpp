/*
 * Hides the listed objects, draws how many to show, shuffles the list positions and switches on
 * the objects at the front of that shuffle. The shuffle works on indices in positions_, so
 * birdObjects itself keeps its order.
 */
#include "tovra/scene/BirdRandomizer.h"

#include <climits>
#include <utility>

#include <fmt/format.h>

#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/OperationVisitor.h"
#include "tovra/platform/engine/Random.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace tovra {

void BirdRandomizer::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("birdObjects", birdObjects);
    settings("minActiveBirds", minActiveBirds);
    settings("maxActiveBirds", maxActiveBirds);
}

void BirdRandomizer::DescribeOperations(engine::OperationVisitor& operations) {
    operations("OnObjectAActivated", [this](std::string_view) { OnObjectAActivated(); });
    operations("RandomizeBirds", [this](std::string_view) { RandomizeBirds(); });
}

void BirdRandomizer::OnObjectAActivated() {
    RandomizeBirds();
}

void BirdRandomizer::RandomizeBirds() {
    WarnAboutListOnce();
    for (const engine::Ref<engine::GameObject>& bird : birdObjects) {
        if (bird) {
            bird->SetActive(false);
        }
    }

    // Range leaves out its upper bound, so one is added to make maxActiveBirds reachable: 1 and 5
    // become Range(1, 6), which gives 1 to 5. At INT_MAX the addition would overflow and is
    // skipped.
    const int upper = maxActiveBirds < INT_MAX ? maxActiveBirds + 1 : INT_MAX;
    engine::Random& random = GetScene().GetRandom();
    const int shown = random.Range(minActiveBirds, upper);

    const int count = static_cast<int>(birdObjects.size());
    // The buffer is kept between calls but refilled with 0, 1, 2 and so on, so a shuffle does not
    // depend on the one before.
    positions_.resize(birdObjects.size());
    for (int i = 0; i < count; ++i) {
        positions_[static_cast<std::size_t>(i)] = i;
    }
    // Fisher-Yates: each place swaps with itself or a later one. Three entries draw from Range(0,
    // 3), Range(1, 3) and Range(2, 3); the last has one possible result but still uses up a draw.
    for (int i = 0; i < count; ++i) {
        const int j = random.Range(i, count);
        std::swap(positions_[static_cast<std::size_t>(i)], positions_[static_cast<std::size_t>(j)]);
    }

    // Past the end of the list there is nothing left to show. An empty entry keeps its place in
    // the count, so which objects are drawn never depends on which entries are set.
    for (int k = 0; k < shown && k < count; ++k) {
        const auto position = static_cast<std::size_t>(positions_[static_cast<std::size_t>(k)]);
        // Switching a bird on runs its components, which may shrink the list under us.
        if (position >= birdObjects.size()) {
            continue;
        }
        if (engine::GameObject* bird = birdObjects[position].Get()) {
            bird->SetActive(true);
        }
    }
}

// The two warnings have separate flags, so a short list does not silence the report of an empty
// entry. Only the first empty entry is named, by its zero-based index.
void BirdRandomizer::WarnAboutListOnce() {
    if (!warnedShortList_ && maxActiveBirds > static_cast<int>(birdObjects.size())) {
        warnedShortList_ = true;
        engine::Log::Warning(fmt::format(
            "BirdRandomizer on '{0}': maxActiveBirds is {1} but birdObjects holds {2}; at most "
            "{2} are shown",
            GetScene().PathOf(GetGameObject()), maxActiveBirds, birdObjects.size()));
    }
    if (warnedEmptyEntry_) {
        return;
    }
    for (std::size_t i = 0; i < birdObjects.size(); ++i) {
        if (!birdObjects[i]) {
            warnedEmptyEntry_ = true;
            engine::Log::Warning(
                fmt::format("BirdRandomizer on '{0}': birdObjects entry {1} is empty",
                            GetScene().PathOf(GetGameObject()), i));
            return;
        }
    }
}

}  // namespace tovra
