#pragma once
// Turns a reference's stored text ("Player/Camera Offset/Main Camera", "Player#XRCharacter")
// into its target while settings are read. The scene loader resolves against the objects it
// loaded and then the scene (ObjectPathResolver).

#include <string>
#include <string_view>

#include "tovra/platform/engine/SettingsVisitor.h"

namespace scenefile {

class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // Points reference at the target named by text; false with a plain sentence in error when
    // there is no such target or it is not of the reference's type.
    virtual bool Resolve(std::string_view text, engine::ReferenceAccess& reference,
                         std::string& error) const = 0;
};

}  // namespace scenefile
