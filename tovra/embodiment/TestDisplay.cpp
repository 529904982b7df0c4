/*
 * Mirrors the player rig's numbers onto up to three labels each frame and turns named operations
 * into calibration calls on that rig. The rig is looked up again through Player on each use, so
 * the panel holds no pointer to it and copes with a scene that has none. Changes go through the
 * rig's Adjust methods, and the next Update shows the result.
 */
#include "tovra/embodiment/TestDisplay.h"

#include <fmt/format.h>

#include <cstring>
#include <iterator>

#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/embodiment/TovraIK.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/OperationVisitor.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/text/TextLabel.h"

namespace tovra {

// May return nullptr, which callers must test. The flag keeps a missing rig from logging a warning
// every frame.
TovraCharacter* TestDisplay::Player() {
    TovraCharacter* player = TovraCharacter::PlayerInstance(GetScene());
    if (player == nullptr && !reportedNoPlayer_) {
        engine::Log::Warning(
            "TestDisplay: there is no player rig (a TovraCharacter with isPlayer)");
        reportedNoPlayer_ = true;
    }
    return player;
}

void TestDisplay::Update() {
    TovraCharacter* player = Player();
    if (player == nullptr) {
        return;
    }
    // Without a motion unit only the measured height is skipped; the other two labels read the rig
    // itself and still update.
    characters::UnitMotion* motion = player->character ? player->character->Motion() : nullptr;
    if (floorDistDisplay && motion != nullptr) {
        floorDistance_.Show(*floorDistDisplay, "Height: ", motion->Height());
    }
    if (charHeightDisplay) {
        characterHeight_.Show(*charHeightDisplay, "", player->characterHeight);
    }
    if (charArmDisplay) {
        armLength_.Show(*charArmDisplay, "", player->armLength);
    }
}

// The cache compares the number but not the prefix, so each ShownNumber must keep to one prefix. A
// height of 1.7 becomes "Height: 1.7".
void TestDisplay::ShownNumber::Show(text::TextLabel& label, std::string_view prefix, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Comparing bits also lets an unchanged NaN count as unchanged. The flag is needed because
    // bits_ starts at 0, the pattern of 0.0, so a first value of 0 would otherwise leave the text
    // empty.
    if (!formatted_ || bits != bits_) {
        text_.assign(prefix);
        fmt::format_to(std::back_inserter(text_), "{}", value);
        bits_ = bits;
        formatted_ = true;
    }
    if (label.Text() != text_) {
        label.SetText(text_);
    }
}

// A step from 1.7 stores about 1.8, and AdjustHeight then moves the camera offset to about 0.9.
void TestDisplay::IncreaseHeight() {
    if (TovraCharacter* player = Player()) {
        player->AdjustHeight(player->characterHeight + 0.1f);
    }
}

void TestDisplay::DecreaseHeight() {
    if (TovraCharacter* player = Player()) {
        player->AdjustHeight(player->characterHeight - 0.1f);
    }
}

void TestDisplay::IncreaseArm() {
    if (TovraCharacter* player = Player()) {
        player->AdjustArmLength(player->armLength + 0.1f);
    }
}

void TestDisplay::DecreaseArm() {
    if (TovraCharacter* player = Player()) {
        player->AdjustArmLength(player->armLength - 0.1f);
    }
}

// Changes no number; it only has the IK component apply its scaling again.
void TestDisplay::SetHeight() {
    TovraCharacter* player = Player();
    if (player != nullptr && player->myIK) {
        player->myIK->SetHeightScale();
    }
}

void TestDisplay::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("floorDistDisplay", floorDistDisplay, "Shows the measured height.");
    settings("charHeightDisplay", charHeightDisplay, "Shows the character height.");
    settings("charArmDisplay", charArmDisplay, "Shows the arm length.");
}

// The operations take no argument, so the text passed in is ignored. The callbacks capture this
// and must not outlive the component.
void TestDisplay::DescribeOperations(engine::OperationVisitor& operations) {
    operations("IncreaseHeight", [this](std::string_view) { IncreaseHeight(); });
    operations("DecreaseHeight", [this](std::string_view) { DecreaseHeight(); });
    operations("IncreaseArm", [this](std::string_view) { IncreaseArm(); });
    operations("DecreaseArm", [this](std::string_view) { DecreaseArm(); });
    operations("SetHeight", [this](std::string_view) { SetHeight(); });
}

}  // namespace tovra
