#pragma once
// Switches a random number of its listed objects on and the others off. ObjectAActivator (or a
// scene binding to OnObjectAActivated) triggers it; draws come from engine::Random in a fixed
// order: first how many to show, then one draw per list position for the shuffle.

#include <vector>

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/GameObject.h"

namespace tovra {

class BirdRandomizer : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> birdObjects;
    int minActiveBirds = 1;
    int maxActiveBirds = 5;

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeOperations(engine::OperationVisitor& operations) override;

    void OnObjectAActivated();
    void RandomizeBirds();

private:
    void WarnAboutListOnce();

    std::vector<int> positions_;
    bool warnedEmptyEntry_ = false;
    bool warnedShortList_ = false;
};

}  // namespace tovra
