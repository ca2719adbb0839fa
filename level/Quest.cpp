/*
 * Loads, caches and answers questions about quests, and keeps the progress of one quest. GetByName
 * looks in a library shared by the whole program and falls back to the content; what it loads goes
 * through Register, so later lookups return the same object. That sameness matters, because
 * statuses are matched to quests by pointer.
 */
#include "level/Quest.h"

#include <algorithm>
#include <map>

#include "core/ConfigJson.h"
#include "platform/asset/Assets.h"
#include "platform/event/Event.h"
#include "platform/log/Log.h"

namespace {
std::map<std::string, Quest::Ptr, std::less<>>& Library() {
    static std::map<std::string, Quest::Ptr, std::less<>> library;
    // A function static, so the clearing callback is registered once however often the library is
    // asked for. Statuses that still hold a quest keep it alive after a clear, but the next lookup
    // builds a new object that no longer equals theirs.
    static const bool registered = [] {
        platform::Statics::Register([] { Library().clear(); });
        return true;
    }();
    (void)registered;
    return library;
}

// The quest from the content, when the catalogue has its address.
Quest::Ptr LoadFromContent(std::string_view questName) {
    using platform::Assets;
    const platform::Catalogue* catalogue = Assets::GetCatalogue();
    const std::string address = Quest::AddressOf(questName);
    // An address missing from the catalogue gives null without a warning; only a quest that is
    // listed and then fails to load is logged. Neither result is remembered, so the next lookup
    // tries again.
    if (!catalogue || !catalogue->FindAsset(address))
        return nullptr;
    auto op = Assets::Load<nlohmann::json>(address);
    Assets::WaitForCompletion(op);
    if (!op->Succeeded() || !op->Result()) {
        platform::Log::Warn("quest", "quest '{0}' could not be loaded: {1}", questName, op->Error());
        return nullptr;
    }
    return Quest::Register(Quest::FromJson(std::string(questName), *op->Result(), address));
}
} // namespace

void Objective::VisitFields(platform::FieldVisitor& v) {
    v.Field("reference", reference);
    v.Field("description", description);
    v.Field("usesCondition", usesCondition);
    v.Field("completionCondition", completionCondition);
}

void QuestReward::VisitFields(platform::FieldVisitor& v) {
    v.Field("coin", coin);
    v.Field("heart", heart);
}

std::string Quest::GetTitle() const {
    std::string title = name;
    std::replace(title.begin(), title.end(), '_', ' ');
    return title;
}

bool Quest::HasObjective(std::string_view objectiveRef) const {
    return std::any_of(objectives.begin(), objectives.end(),
                       [&](const Objective& o) { return o.reference == objectiveRef; });
}

Quest::Ptr Quest::GetByName(std::string_view questName) {
    auto& library = Library();
    if (auto it = library.find(questName); it != library.end())
        return it->second;
    return LoadFromContent(questName);
}

Quest::Ptr Quest::Register(Quest quest) {
    auto& library = Library();
    if (auto it = library.find(quest.name); it != library.end())
        return it->second;
    // The key is copied first because the next line moves the quest, and its name with it, into
    // the shared object.
    std::string key = quest.name;
    auto ptr = std::make_shared<const Quest>(std::move(quest));
    library.emplace(std::move(key), ptr);
    return ptr;
}

Quest Quest::FromJson(std::string name, const nlohmann::json& data, std::string_view file) {
    Quest q;
    ConfigJson::Read(data, q, file);
    // Set after the read; VisitFields does not list the name, so the document cannot supply one.
    q.name = std::move(name);
    return q;
}

void Quest::VisitFields(platform::FieldVisitor& v) {
    v.Field("objectives", objectives);
    v.Field("rewards", rewards);
}

bool QuestStatus::IsObjectiveComplete(std::string_view objective) const {
    return std::find(m_completedObjectives.begin(), m_completedObjectives.end(), objective) !=
           m_completedObjectives.end();
}

void QuestStatus::CompleteObjective(const std::string& objective) {
    if (m_quest && m_quest->HasObjective(objective))
        m_completedObjectives.push_back(objective);
}

bool QuestStatus::IsComplete() const {
    if (!m_quest)
        return false;
    // A quest without objectives counts as complete, since there is nothing left to fail the test.
    return std::all_of(m_quest->objectives.begin(), m_quest->objectives.end(),
                       [&](const Objective& o) { return IsObjectiveComplete(o.reference); });
}
