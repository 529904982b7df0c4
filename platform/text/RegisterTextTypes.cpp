/*
 * Makes TextLabel creatable by name from a scene file and attaches its catalogue entry to the
 * TypeInfo reference that Register returns.
 */
#include "tovra/platform/text/RegisterTextTypes.h"

#include "tovra/platform/scenefile/TypeRegistry.h"
#include "tovra/platform/text/TextLabel.h"

namespace text {

void RegisterTextTypes(scenefile::TypeRegistry& registry) {
    registry.Register<TextLabel>("TextLabel")
        .Catalogue({"Text Label",
                    "UI",
                    "A line of text shown on a panel.",
                    {"text", "label", "ui"},
                    {{"text", "The text shown."}}});
}

}  // namespace text
