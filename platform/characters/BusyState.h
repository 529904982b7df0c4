#pragma once
// Which of a character's limbs are taken by an action (climbing, carrying, a gesture): a motion
// unit refuses to jump while the legs are busy.

namespace characters {

class BusyState {
public:
    bool AreLegsBusy() const { return legsBusy_; }
    void SetLegsBusy(bool busy) { legsBusy_ = busy; }
    bool AreArmsBusy() const { return armsBusy_; }
    void SetArmsBusy(bool busy) { armsBusy_ = busy; }
    bool IsBusy() const { return legsBusy_ || armsBusy_; }

private:
    bool legsBusy_ = false;
    bool armsBusy_ = false;
};

}  // namespace characters
