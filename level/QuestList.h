#pragma once
// The quests taken in this level: one status per quest, kept as long as the level view lives (nothing is
// persisted). The list answers the quest predicates of the condition language and raises onUpdate after a
// quest was added or an objective completed.
#include <string>
#include <vector>

#include "level/IPredicateEvaluator.h"
#include "level/Quest.h"
#include "platform/event/Event.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

class QuestList : public platform::Component, public IPredicateEvaluator {
public:
    platform::Event<> onUpdate;

    // A status for a quest not in the list yet, then onUpdate; nothing for a quest already added.
    void AddQuest(const Quest::Ptr& quest);
    // Bound in level data: the quest named (as Quest::GetByName finds it).
    void AddQuestByName(const std::string& questName);
    // The quest's status completes the objective (a quest not in the list is added first); a quest that is
    // then complete gets its reward; onUpdate in any case.
    void CompleteObjective(const Quest::Ptr& quest, const std::string& objective);
    bool HasQuest(const Quest::Ptr& quest) const { return GetQuestStatus(quest) != nullptr; }
    // False for a quest never added.
    bool IsQuestCompleted(const Quest::Ptr& quest) const;
    // Null when the quest is not in the list.
    const QuestStatus* GetQuestStatus(const Quest::Ptr& quest) const;
    const std::vector<QuestStatus>& GetStatuses() const { return statuses; }
    // Rewards are not paid by the quest list; the walk is kept for the day they are.
    void GiveReward(const Quest::Ptr& quest);
    // Completes, in order, every objective with a condition that the evaluators on this object satisfy.
    void CompleteObjectivesPredicates();

    // "HasQuest" and "CompletedQuest" with the quest's name as first parameter.
    std::optional<bool> Evaluate(const std::string& predicate,
                                 const std::vector<std::string>& parameters) override;

    static void Reflect(platform::TypeBuilder<QuestList>& t);

private:
    QuestStatus* FindStatus(const Quest::Ptr& quest);
    std::vector<QuestStatus> statuses;
};

// Completes one objective of one quest: a level object (the dragon egg) calls CompleteObjective when it is
// taken.
class QuestCompletion : public platform::Component {
public:
    std::string quest;     // the quest's name
    std::string objective; // the objective's reference

    // Finds the level's quest list and completes the objective there; logged when there is none.
    void CompleteObjective();

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<QuestCompletion>& t);
};
