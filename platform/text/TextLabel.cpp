/*
 * Exposes the label's one setting, its text, to the visitor passed in.
 */
#include "tovra/platform/text/TextLabel.h"

namespace text {

void TextLabel::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("text", text);
}

}  // namespace text
