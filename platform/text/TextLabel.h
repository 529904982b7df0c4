#pragma once
// A text label on a scene object: the line a panel shows. Panels and scene behaviours write it;
// the simulator's pictures and traces read it.

#include <string>
#include <string_view>

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace text {

class TextLabel : public engine::Component {
public:
    const std::string& Text() const { return text; }
    void SetText(std::string_view value) { text.assign(value); }

    void DescribeSettings(engine::SettingsVisitor& settings) override;

    std::string text;
};

}  // namespace text
