#pragma once
// Names of an enum's values, for scene files, summaries and titles. An enum gets one by an
// overload `const engine::EnumDescription& DescribeEnum(E)` found next to it (by lookup in its
// namespace); EnumName(value) then gives the value's name as text.

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

struct EnumEntry {
    std::string_view name;
    int value;
};

class EnumDescription {
public:
    EnumDescription(std::string_view typeName, std::initializer_list<EnumEntry> entries)
        : typeName_(typeName), entries_(entries) {}

    std::string_view TypeName() const { return typeName_; }
    const std::vector<EnumEntry>& Entries() const { return entries_; }

    // The value's name, or an empty view for a value outside the enum.
    std::string_view NameOf(int value) const {
        for (const EnumEntry& entry : entries_) {
            if (entry.value == value) {
                return entry.name;
            }
        }
        return {};
    }

    bool ValueOf(std::string_view name, int& value) const {
        for (const EnumEntry& entry : entries_) {
            if (entry.name == name) {
                value = entry.value;
                return true;
            }
        }
        return false;
    }

private:
    std::string_view typeName_;
    std::vector<EnumEntry> entries_;
};

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E value) {
    { DescribeEnum(value) } -> std::same_as<const EnumDescription&>;
};

// The name of an enum value; a value outside the enum reads as its number.
template <DescribedEnum E>
std::string EnumName(E value) {
    std::string_view name = DescribeEnum(value).NameOf(static_cast<int>(value));
    return name.empty() ? std::to_string(static_cast<int>(value)) : std::string(name);
}

}  // namespace engine
