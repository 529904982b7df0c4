#pragma once
// `tovra-sim catalogue`: the type catalogue as text for a terminal or as JSON for tools. Each
// type with its kind, bases, catalogue entry (title, category, description, keywords,
// parameters), display name, and every setting with its type, unit, default and description.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tovra/platform/scenefile/TypeDescription.h"

namespace sim {

// A type's display name (a unit's ToString, an instruction's title); empty when it has none.
using DisplayNameOf = std::function<std::string(const scenefile::TypeDescription& type)>;

class CataloguePrinter {
public:
    static void Text(const std::vector<const scenefile::TypeDescription*>& types,
                     const DisplayNameOf& displayName, std::ostream& out);
    static nlohmann::ordered_json Json(const std::vector<const scenefile::TypeDescription*>& types,
                                       const DisplayNameOf& displayName);
};

}  // namespace sim
