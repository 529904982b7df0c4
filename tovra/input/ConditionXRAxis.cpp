/*
 * Fetches the hand's devices on demand, reads one axis from the first of them and hands the value
 * to the comparison.
 */
#include "tovra/input/ConditionXRAxis.h"

#include <fmt/format.h>

#include "tovra/input/ControllerReading.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace tovra {

std::string ConditionXRAxis::Summary() const {
    return fmt::format("{0} {1}", engine::EnumName(axis), m_CompareTo.Text());
}

void ConditionXRAxis::DescribeSettings(engine::SettingsVisitor& settings) {
    Condition::DescribeSettings(settings);
    settings("controller", controller, "Which controller is read.");
    settings("axis", axis, "Which axis is read.");
    settings("m_CompareTo", m_CompareTo, "How the value is compared, and with what.");
}

bool ConditionXRAxis::Run(characters::Args& args) {
    // Fetched only while the list is empty, so later runs keep using the device found first. With
    // no device the result is false whatever the comparison, even for "= 0".
    if (inputDevices.empty()) {
        controller_reading::FetchDevices(controller_reading::SceneOf(args), controller,
                                         inputDevices);
        if (inputDevices.empty()) {
            return false;
        }
    }
    controller_reading::ReadAxis(inputDevices.front(), axis, axisValue);
    return m_CompareTo.Match(axisValue, args);
}

}  // namespace tovra
