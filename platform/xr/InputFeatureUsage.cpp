/*
 * Supplies the table that pairs each FeatureUsage name with its number, built on the first call
 * and returned by reference from then on.
 */
#include "tovra/platform/xr/InputFeatureUsage.h"

namespace xr {

const engine::EnumDescription& DescribeEnum(FeatureUsage) {
    // The numbers are written by hand and must equal the values the enumerators get implicitly,
    // counting from 0 in declaration order: Primary2DAxis is the tenth in the header, hence 9
    // here. An enumerator inserted in the middle shifts all later ones, so this table has to be
    // renumbered with it.
    static const engine::EnumDescription description("FeatureUsage", {
                                                                         {"GripButton", 0},
                                                                         {"TriggerButton", 1},
                                                                         {"PrimaryButton", 2},
                                                                         {"SecondaryButton", 3},
                                                                         {"MenuButton", 4},
                                                                         {"Primary2DAxisClick", 5},
                                                                         {"Primary2DAxisTouch", 6},
                                                                         {"PrimaryTouch", 7},
                                                                         {"SecondaryTouch", 8},
                                                                         {"Primary2DAxis", 9},
                                                                         {"Trigger", 10},
                                                                         {"Grip", 11},
                                                                         {"DevicePosition", 12},
                                                                         {"DeviceRotation", 13},
                                                                     });
    return description;
}

}  // namespace xr
