/*
 * Keeps the level's quest statuses and routes every completion through one place. QuestCompletion
 * and the condition walk both end in QuestList::CompleteObjective, which adds a missing status,
 * records the objective, checks for the finished quest and then raises onUpdate. Quests are
 * compared by pointer, so names coming from level data are first resolved through
 * Quest::GetByName.
 */
#include "level/QuestList.h"

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

using platform::Log;

void QuestList::AddQuest(const Quest::Ptr& quest) {
    if (!quest || FindStatus(quest))
        return;
    // Growing the vector may move the statuses: pointers from GetQuestStatus or FindStatus must
    // not be kept across an add.
    statuses.emplace_back(quest);
    onUpdate.Raise();
}

void QuestList::AddQuestByName(const std::string& questName) {
    Quest::Ptr quest = Quest::GetByName(questName);
    if (!quest) {
        Log::Warn("quest", "no quest named '{0}' to add", questName);
        return;
    }
    AddQuest(quest);
}

void QuestList::CompleteObjective(const Quest::Ptr& quest, const std::string& objective) {
    if (!quest)
        return;
    QuestStatus* status = FindStatus(quest);
    if (!status) {
        // An objective of a quest the player has not taken yet takes the quest along with it.
        statuses.emplace_back(quest);
        status = &statuses.back();
    }
    status->CompleteObjective(objective);
    if (status->IsComplete())
        GiveReward(quest);
    // Raised last, when the status is no longer used here; a handler that adds a quest could leave
    // that pointer dangling.
    onUpdate.Raise();
}

bool QuestList::IsQuestCompleted(const Quest::Ptr& quest) const {
    const QuestStatus* status = GetQuestStatus(quest);
    return status && status->IsComplete();
}

const QuestStatus* QuestList::GetQuestStatus(const Quest::Ptr& quest) const {
    // A null quest matches nothing, not even a status that itself holds no quest.
    for (const QuestStatus& s : statuses)
        if (quest && s.GetQuest() == quest)
            return &s;
    return nullptr;
}

QuestStatus* QuestList::FindStatus(const Quest::Ptr& quest) {
    // The cast removes only the const that the lookup added; the list itself is not const here.
    return const_cast<QuestStatus*>(GetQuestStatus(quest));
}

void QuestList::GiveReward(const Quest::Ptr& quest) {
    for (const QuestReward& reward : quest->GetRewards())
        (void)reward; // coins and hearts of quests are not paid in this game
}

void QuestList::CompleteObjectivesPredicates() {
    std::vector<IPredicateEvaluator*> evaluators;
    // The list is an evaluator too and sits on this object, so conditions can ask about its own
    // quests.
    for (const auto& c : gameObject().components())
        if (auto* e = dynamic_cast<IPredicateEvaluator*>(c.get()))
            evaluators.push_back(e);
    // Completing raises onUpdate, whose handlers may add quests: walk by index over the quests present now.
    const size_t count = statuses.size();
    for (size_t i = 0; i < count; ++i) {
        if (statuses[i].IsComplete())
            continue;
        // A copy of the shared pointer, not a reference into the status: it keeps the objectives
        // alive while handlers may make the vector move its elements.
        const Quest::Ptr quest = statuses[i].GetQuest();
        for (const Objective& objective : quest->GetObjectives()) {
            if (statuses[i].IsObjectiveComplete(objective.reference) || !objective.usesCondition)
                continue;
            if (objective.completionCondition.Check(evaluators))
                CompleteObjective(quest, objective.reference);
        }
    }
}

std::optional<bool> QuestList::Evaluate(const std::string& predicate,
                                        const std::vector<std::string>& parameters) {
    // No value means the predicate is not one of this list's, which differs from a known predicate
    // answered with false.
    if (predicate != "HasQuest" && predicate != "CompletedQuest")
        return std::nullopt;
    // Without a parameter, or with an unknown name, the quest is null and both predicates answer
    // false. Asking about a quest not yet in the library may load it.
    Quest::Ptr quest = parameters.empty() ? nullptr : Quest::GetByName(parameters[0]);
    if (predicate == "HasQuest")
        return HasQuest(quest);
    return IsQuestCompleted(quest);
}

void QuestList::Reflect(platform::TypeBuilder<QuestList>& t) {
    // The name bound for level data leads to the version that takes a string, since data can name
    // a quest but not hold its pointer.
    t.Method("AddQuest", &QuestList::AddQuestByName);
    t.Method("CompleteObjectivesPredicates", &QuestList::CompleteObjectivesPredicates);
}

void QuestCompletion::CompleteObjective() {
    QuestList* list = platform::Scene::Get().FindObjectOfType<QuestList>();
    if (!list) {
        Log::Warn("quest", "'{0}' of '{1}' completed without a quest list in the level", objective, quest);
        return;
    }
    Quest::Ptr q = Quest::GetByName(quest);
    if (!q) {
        Log::Warn("quest", "no quest named '{0}' for objective '{1}'", quest, objective);
        return;
    }
    list->CompleteObjective(q, objective);
}

void QuestCompletion::VisitFields(platform::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("quest", quest);
    v.Field("objective", objective);
}

void QuestCompletion::Reflect(platform::TypeBuilder<QuestCompletion>& t) {
    t.Method("CompleteObjective", &QuestCompletion::CompleteObjective);
}
