/*
 * Collects problem sentences, each prefixed with the nested parts it was found in, as in "unit:
 * arm: no target".
 */
#include "tovra/platform/engine/ConfigurationProblems.h"

#include <utility>

#include "tovra/platform/engine/Reflectable.h"

namespace engine {

void ConfigurationProblems::Add(std::string problem) {
    problems_.push_back(prefix_ + std::move(problem));
}

void ConfigurationProblems::AddFrom(std::string_view part, Reflectable& holder) {
    const std::string outer = prefix_;
    prefix_ += std::string(part) + ": ";
    holder.DescribeConfigurationProblems(*this);
    // Problems added later must not carry this part's name.
    prefix_ = outer;
}

}  // namespace engine
