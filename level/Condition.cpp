/*
 * Evaluates a condition tree from the top down: the condition asks its disjunctions, these ask
 * their predicates, and a predicate asks the caller's evaluators, each level stopping once its
 * result is settled.
 */
#include "level/Condition.h"

bool Condition::Predicate::Check(Evaluators evaluators) const {
    for (IPredicateEvaluator* evaluator : evaluators) {
        if (!evaluator)
            continue;
        // An empty answer leaves the result open. With negate set, an answer of true fails the
        // predicate, while false moves on to the next evaluator.
        std::optional<bool> answer = evaluator->Evaluate(predicate, parameters);
        if (answer && *answer == negate)
            return false;
    }
    return true;
}

void Condition::Predicate::VisitFields(platform::FieldVisitor& v) {
    v.Field("predicate", predicate);
    v.Field("parameters", parameters);
    v.Field("negate", negate);
}

bool Condition::Disjunction::Check(Evaluators evaluators) const {
    for (const Predicate& p : or_)
        if (p.Check(evaluators))
            return true;
    return false;
}

void Condition::Disjunction::VisitFields(platform::FieldVisitor& v) {
    v.Field("or", or_);
}

bool Condition::Check(Evaluators evaluators) const {
    for (const Disjunction& d : and_)
        if (!d.Check(evaluators))
            return false;
    return true;
}

void Condition::VisitFields(platform::FieldVisitor& v) {
    v.Field("and", and_);
}
