#pragma once
// The conditions of quests and dialogues: an AND of ORs of named predicates, answered by whatever
// evaluators the caller passes. In data:
//   {"and": [{"or": [{"predicate": "HasQuest", "parameters": ["Find_the_egg"], "negate": true}]}]}
#include <span>
#include <string>
#include <vector>

#include "level/IPredicateEvaluator.h"
#include "platform/template/FieldVisitor.h"

class Condition {
public:
    using Evaluators = std::span<IPredicateEvaluator* const>;

    class Predicate {
    public:
        std::string predicate;
        std::vector<std::string> parameters;
        bool negate = false;

        // Asks the evaluators in order; the first answer equal to `negate` makes it false. A predicate no
        // evaluator knows is satisfied, with or without `negate`.
        bool Check(Evaluators evaluators) const;
        void VisitFields(platform::FieldVisitor& v);
    };

    class Disjunction {
    public:
        std::vector<Predicate> or_; // "or" in data
        // Any predicate true, stopping at the first; an empty list is false.
        bool Check(Evaluators evaluators) const;
        void VisitFields(platform::FieldVisitor& v);
    };

    std::vector<Disjunction> and_; // "and" in data

    // Every disjunction true, stopping at the first false one; an empty list is true.
    bool Check(Evaluators evaluators) const;
    void VisitFields(platform::FieldVisitor& v);
};
