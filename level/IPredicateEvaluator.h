#pragma once
// Answers the named predicates of quest and dialogue conditions. An evaluator that does not know a
// predicate gives no answer, so several evaluators can sit side by side on one object.
#include <optional>
#include <string>
#include <vector>

class IPredicateEvaluator {
public:
    virtual ~IPredicateEvaluator() = default;
    // No value: this evaluator does not know the predicate.
    virtual std::optional<bool> Evaluate(const std::string& predicate,
                                         const std::vector<std::string>& parameters) = 0;
};
