/*
 * Looks an operation up by having the object declare its operations to a finder, which keeps a
 * copy of the match; the call itself comes after declaring has ended.
 */
#include "tovra/platform/engine/Reflectable.h"

#include "tovra/platform/engine/OperationVisitor.h"

namespace engine {

namespace {

class OperationFinder : public OperationVisitor {
public:
    explicit OperationFinder(std::string_view wanted) : wanted_(wanted) {}

    void Declare(std::string_view name, const Operation& operation) override {
        // The first declaration of a name wins; a later duplicate is ignored.
        if (!found_ && name == wanted_) {
            found_ = true;
            // Copied, since the referenced operation may be a temporary.
            operation_ = operation;
        }
    }

    bool found_ = false;
    Operation operation_;

private:
    std::string_view wanted_;
};

}  // namespace

bool Reflectable::InvokeOperation(std::string_view name, std::string_view argument) {
    OperationFinder finder(name);
    DescribeOperations(finder);
    if (!finder.found_) {
        return false;
    }
    finder.operation_(argument);
    return true;
}

bool Reflectable::HasOperation(std::string_view name) {
    OperationFinder finder(name);
    DescribeOperations(finder);
    return finder.found_;
}

}  // namespace engine
