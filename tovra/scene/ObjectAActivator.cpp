/*
 * Passes each enabling on to the linked randomizer's RandomizeBirds, and does nothing when no
 * randomizer is linked.
 */
#include "tovra/scene/ObjectAActivator.h"

#include "tovra/platform/engine/SettingsVisitor.h"

namespace tovra {

void ObjectAActivator::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("birdRandomizer", birdRandomizer);
}

void ObjectAActivator::OnEnable() {
    if (BirdRandomizer* randomizer = birdRandomizer.Get()) {
        randomizer->RandomizeBirds();
    }
}

}  // namespace tovra
