#pragma once
// Receives the operations a Reflectable declares by name. An operation takes one text argument
// (an animation event's string, a button's parameter), which most operations ignore.

#include <functional>
#include <string_view>

namespace engine {

using Operation = std::function<void(std::string_view argument)>;

class OperationVisitor {
public:
    virtual ~OperationVisitor() = default;
    virtual void Declare(std::string_view name, const Operation& operation) = 0;

    void operator()(std::string_view name, const Operation& operation) { Declare(name, operation); }
};

}  // namespace engine
