#pragma once
// Per-level quests: designer assets listing objectives (each named by a reference and optionally completed
// by a condition) and rewards. Quest assets are found by name: those registered by code, then the loadable
// content address "quest-" followed by the name (a JSON document in the content's config folder):
//   {"objectives": [{"reference": "egg", "description": "...", "usesCondition": false,
//                    "completionCondition": {...}}],
//    "rewards": [{"coin": 100, "heart": 0}]}
// A quest is one shared asset: statuses and completions compare quests by identity.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "level/Condition.h"
#include "platform/template/FieldVisitor.h"

class Objective {
public:
    std::string reference; // the objective's identifier within its quest
    std::string description;
    bool usesCondition = false;
    Condition completionCondition;
    void VisitFields(platform::FieldVisitor& v);
};

class QuestReward {
public:
    int coin = 0;
    int heart = 0;
    void VisitFields(platform::FieldVisitor& v);
};

class Quest {
public:
    using Ptr = std::shared_ptr<const Quest>;

    std::string name; // the asset's name
    std::vector<Objective> objectives;
    std::vector<QuestReward> rewards;

    // The name with every "_" shown as a space.
    std::string GetTitle() const;
    int GetObjectiveCount() const { return int(objectives.size()); }
    const std::vector<Objective>& GetObjectives() const { return objectives; }
    const std::vector<QuestReward>& GetRewards() const { return rewards; }
    bool HasObjective(std::string_view objectiveRef) const;

    // The quest asset of that name, or null.
    static Ptr GetByName(std::string_view questName);
    // Makes a quest asset known by its name (a later one of the same name is not looked at).
    static Ptr Register(Quest quest);
    // Reads a quest named `name` from data; problems are logged with `file` and leave defaults.
    static Quest FromJson(std::string name, const nlohmann::json& data, std::string_view file);
    // The content address that holds the quest of that name.
    static std::string AddressOf(std::string_view questName) { return "quest-" + std::string(questName); }

    void VisitFields(platform::FieldVisitor& v);
};

// The progress of one quest in this level: the references of its completed objectives, in order.
class QuestStatus {
public:
    explicit QuestStatus(Quest::Ptr quest) : m_quest(std::move(quest)) {}

    const Quest::Ptr& GetQuest() const { return m_quest; }
    int GetCompletedCount() const { return int(m_completedObjectives.size()); }
    const std::vector<std::string>& GetCompletedObjectives() const { return m_completedObjectives; }
    bool IsObjectiveComplete(std::string_view objective) const;
    // Appends the reference when the quest has such an objective; a repeat is appended again.
    void CompleteObjective(const std::string& objective);
    // Every objective's reference is in the list.
    bool IsComplete() const;

private:
    Quest::Ptr m_quest;
    std::vector<std::string> m_completedObjectives;
};
