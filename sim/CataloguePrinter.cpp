/*
 * Renders type descriptions as indented text or as an ordered JSON document, keeping the types in
 * the order given. Both forms take the same list and optional display-name callback, and both walk
 * settings recursively, so a record's fields appear nested under it. They differ in what they
 * omit: text leaves out empty units, keywords and settings and the parameters that share a
 * setting's name, while JSON keeps empty strings and arrays. Nothing is stored between calls; the
 * pointers in the list, and the info each one leads to, must not be null.
 */
#include "sim/CataloguePrinter.h"

#include "tovra/platform/scenefile/TypeRegistry.h"

namespace sim {

namespace {

using nlohmann::ordered_json;
using scenefile::SettingDescription;
using scenefile::TypeDescription;

std::string Join(const std::vector<std::string>& items, std::string_view separator) {
    std::string text;
    for (const std::string& item : items) {
        // The separator goes in once the text is non-empty, so leading empty items add none: "",
        // "a", "b" with ", " gives "a, b".
        text += (text.empty() ? "" : std::string(separator)) + item;
    }
    return text;
}

bool HasSetting(const TypeDescription& type, std::string_view name) {
    for (const SettingDescription& setting : type.settings) {
        if (setting.name == name) {
            return true;
        }
    }
    return false;
}

// "m_LinearSpeed: float (m/s) = 4" and the description on the next line.
void PrintSetting(const SettingDescription& setting, int depth, std::ostream& out) {
    // Depth 0 is indented by 4 spaces and each nested record by 2 more, so a field two records
    // down starts after 8.
    const std::string indent(static_cast<std::size_t>(4 + 2 * depth), ' ');
    out << indent << (setting.name.empty() ? std::string("(in its place)") : setting.name) << ": "
        << scenefile::KindText(setting);
    if (!setting.unit.empty()) {
        out << " (" << setting.unit << ")";
    }
    const bool nested = setting.kind == SettingDescription::Kind::Record;
    // A record has no default of its own here because its fields print theirs below. dump() writes
    // JSON, so a text default appears in quotes.
    if (!nested && !setting.name.empty() && setting.kind != SettingDescription::Kind::FormerKey) {
        out << " = " << setting.defaultValue.dump();
    }
    out << '\n';
    if (setting.kind == SettingDescription::Kind::Enum) {
        out << indent << "  values: " << Join(setting.enumValues, ", ") << '\n';
    }
    if (!setting.description.empty()) {
        out << indent << "  " << setting.description << '\n';
    }
    if (nested) {
        for (const SettingDescription& field : setting.children) {
            PrintSetting(field, depth + 1, out);
        }
    }
}

ordered_json SettingJson(const SettingDescription& setting) {
    ordered_json json = ordered_json::object();
    json["name"] = setting.name;
    json["type"] = scenefile::KindText(setting);
    json["unit"] = setting.unit;
    json["description"] = setting.description;
    // For a former key the "default" key is absent rather than null, so a reader has to test for
    // it.
    if (setting.kind != SettingDescription::Kind::FormerKey) {
        json["default"] = setting.defaultValue;
    }
    if (setting.kind == SettingDescription::Kind::Enum) {
        json["values"] = setting.enumValues;
    }
    if (setting.kind == SettingDescription::Kind::Record) {
        ordered_json fields = ordered_json::array();
        for (const SettingDescription& field : setting.children) {
            fields.push_back(SettingJson(field));
        }
        // The same key as a type's own list, so a reader can walk both levels with one routine.
        json["settings"] = std::move(fields);
    }
    return json;
}

}  // namespace

void CataloguePrinter::Text(const std::vector<const TypeDescription*>& types,
                            const DisplayNameOf& displayName, std::ostream& out) {
    for (const TypeDescription* type : types) {
        out << type->name << '\n';
        if (const auto& entry = type->info->catalogue) {
            out << "  title: " << entry->title << '\n';
            out << "  category: " << entry->category << '\n';
        }
        out << "  description: " << type->description << '\n';
        out << "  kind: " << scenefile::KindName(type->kind);
        if (!type->bases.empty()) {
            // With bases A and B this gives "(a A, a B)": the first "a" is in the opening text,
            // the others in the separator.
            out << " (a " << Join(type->bases, ", a ") << ")";
        }
        out << '\n';
        if (const auto& entry = type->info->catalogue) {
            if (!entry->keywords.empty()) {
                out << "  keywords: " << Join(entry->keywords, ", ") << '\n';
            }
            // Parameters that name settings are shown with them.
            for (const scenefile::CatalogueParameter& parameter : entry->parameters) {
                // HasSetting looks at top-level settings, so a parameter named like a field inside
                // a record is still printed.
                if (!HasSetting(*type, parameter.name)) {
                    out << "  parameter " << parameter.name << ": " << parameter.description
                        << '\n';
                }
            }
        }
        // Calling an empty std::function throws, so a missing callback is treated like a type
        // without a display name.
        if (const std::string name = displayName ? displayName(*type) : ""; !name.empty()) {
            out << "  display name: " << name << '\n';
        }
        if (!type->settings.empty()) {
            out << "  settings:\n";
            for (const SettingDescription& setting : type->settings) {
                PrintSetting(setting, 0, out);
            }
        }
        out << '\n';
    }
}

ordered_json CataloguePrinter::Json(const std::vector<const TypeDescription*>& types,
                                    const DisplayNameOf& displayName) {
    ordered_json list = ordered_json::array();
    for (const TypeDescription* type : types) {
        ordered_json json = ordered_json::object();
        json["name"] = type->name;
        json["kind"] = std::string(scenefile::KindName(type->kind));
        json["bases"] = type->bases;
        json["description"] = type->description;
        if (const auto& entry = type->info->catalogue) {
            json["title"] = entry->title;
            json["category"] = entry->category;
            json["keywords"] = entry->keywords;
            ordered_json parameters = ordered_json::array();
            for (const scenefile::CatalogueParameter& parameter : entry->parameters) {
                // Each inner list is a pair that starts with a string, so the library builds one
                // object from the two, not an array of pairs. Parameters that share a setting's
                // name are listed here too, unlike in the text form.
                parameters.push_back(
                    {{"name", parameter.name}, {"description", parameter.description}});
            }
            json["parameters"] = std::move(parameters);
        }
        if (const std::string name = displayName ? displayName(*type) : ""; !name.empty()) {
            json["displayName"] = name;
        }
        ordered_json settings = ordered_json::array();
        for (const SettingDescription& setting : type->settings) {
            settings.push_back(SettingJson(setting));
        }
        json["settings"] = std::move(settings);
        list.push_back(std::move(json));
    }
    return ordered_json{{"types", std::move(list)}};
}

}  // namespace sim
