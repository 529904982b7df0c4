#pragma once
// The set-up problems a component (or a unit it holds) can see without running: a required
// reference left empty, a part the scene never gives it. Each is the sentence the component
// logs when it meets the problem at run time; `tovra-sim check` lists them with the object's
// path before a run. Filled by Reflectable::DescribeConfigurationProblems.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Reflectable;

class ConfigurationProblems {
public:
    void Add(std::string problem);

    // The problems of a part (a character's unit), each after "part: ".
    void AddFrom(std::string_view part, Reflectable& holder);

    const std::vector<std::string>& List() const { return problems_; }

private:
    std::vector<std::string> problems_;
    std::string prefix_;
};

}  // namespace engine
