// Quests of a level with their list view, the condition language they share with dialogues, and the
// dialogue data read from JSON.
#include <map>
#include <string>
#include <vector>

#include "core/ConfigJson.h"
#include "level/Condition.h"
#include "level/Dialogue.h"
#include "level/LevelInputRegistration.h"
#include "level/LevelPlayHooks.h"
#include "level/QuestList.h"
#include "level/QuestListUI.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// Answers from a table: predicate name -> answer; predicates not in the table get no answer.
class TableEvaluator : public IPredicateEvaluator {
public:
    explicit TableEvaluator(std::map<std::string, bool> answers) : m_answers(std::move(answers)) {}
    std::optional<bool> Evaluate(const std::string& predicate, const std::vector<std::string>&) override {
        // Counts each question put to this table, even one it has no answer for, so a test can
        // measure how far a condition was evaluated.
        ++asked;
        auto it = m_answers.find(predicate);
        // No answer is kept apart from false: an empty optional leaves the predicate undecided,
        // while a stored false decides it and can be negated.
        return it == m_answers.end() ? std::nullopt : std::optional<bool>(it->second);
    }
    int asked = 0;

private:
    std::map<std::string, bool> m_answers;
};

// A level object that knows whether the egg was found.
class EggFlag : public Component, public IPredicateEvaluator {
public:
    bool found = false;
    std::optional<bool> Evaluate(const std::string& predicate, const std::vector<std::string>&) override {
        return predicate == "EggFound" ? std::optional<bool>(found) : std::nullopt;
    }
};

// Builds a predicate without parameters. The braces fill name, parameters and negate by position,
// so the order of those members matters here.
Condition::Predicate P(std::string name, bool negate = false) {
    return {std::move(name), {}, negate};
}

Condition Parse(const char* text) {
    Condition c;
    // EXPECT rather than ASSERT, because an ASSERT may only return from a void function. If
    // reading reports anything but 0, the test is marked failed and c is still returned.
    EXPECT_EQ(ConfigJson::Read(nlohmann::json::parse(text), c, "condition"), 0u);
    return c;
}
} // namespace

TEST(ConditionTest, AndOfOrsWithNegationAndPredicatesNobodyKnows) {
    TableEvaluator yes({{"Yes", true}, {"No", false}});
    TableEvaluator none({});
    // The evaluator that knows nothing stands first, so every expected answer depends on Check
    // going on to the next evaluator after an empty one.
    IPredicateEvaluator* both[] = {&none, &yes};
    struct Case {
        const char* name;
        Condition condition;
        bool expected;
    };
    using D = Condition::Disjunction;
    // An empty "and" holds and an empty "or" fails, as for any empty conjunction and disjunction.
    // A predicate without an answer counts as true with and without negate, so negation is applied
    // to real answers only: "No" negated gives true, "Unknown" negated is still true.
    const std::vector<Case> cases = {
        {"empty and", Condition{}, true},
        {"one empty or", Condition{{D{}}}, false},
        {"answered false", Condition{{D{{P("No")}}}}, false},
        {"answered false, negated", Condition{{D{{P("No", true)}}}}, true},
        {"answered true, negated", Condition{{D{{P("Yes", true)}}}}, false},
        {"unknown", Condition{{D{{P("Unknown")}}}}, true},
        {"unknown, negated", Condition{{D{{P("Unknown", true)}}}}, true},
        {"or: any true", Condition{{D{{P("No"), P("Yes")}}}}, true},
        {"and: every or", Condition{{D{{P("Yes")}}, D{{P("No")}}}}, false},
        {"from data",
         Parse(R"({"and": [{"or": [{"predicate": "No", "negate": true}]}, {"or": [{"predicate": "Yes"}]}]})"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.condition.Check(both), c.expected);
    }
    // Evaluation stops at the first false conjunct and at the first true disjunct.
    yes.asked = 0;
    // The first "or" asks Yes, is true and skips its No. The second asks No, is false and ends the
    // "and", so the third is not reached: 2 questions instead of 4.
    Condition{{D{{P("Yes"), P("No")}}, D{{P("No")}}, D{{P("Yes")}}}}.Check(both);
    EXPECT_EQ(yes.asked, 2);
}

class QuestListTest : public EngineFixture {
protected:
    // Component types are registered before the row template is read, because its JSON names them
    // by type. The quest list, the evaluator and the row prefab are in place before the view is
    // bound and the first quest is added.
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterUiComponents();
        RegisterLevelInputComponents();
        Quest egg;
        egg.name = "Find_the_dragon_egg";
        egg.objectives = {{"egg", "Find the egg", true, {}}, {"nest", "Bring it home", false, {}}};
        // Both objectives get the same condition and differ in their third field, true for "egg"
        // and false for "nest". Whatever the predicates complete is therefore decided by that flag
        // and not by the condition.
        egg.objectives[0].completionCondition.and_ = {{{P("EggFound")}}};
        egg.objectives[1].completionCondition.and_ = {{{P("EggFound")}}};
        egg.rewards = {{100, 1}};
        // Registration makes the quest reachable by name; the completion component and the quest
        // predicates below pass only "Find_the_dragon_egg".
        quest = Quest::Register(egg);

        // The level view: the quest list with a level object's evaluator beside it, and the list view.
        GameObject* view = scene().CreateObject("level-view");
        list = view->AddComponent<QuestList>();
        flag = view->AddComponent<EggFlag>();
        listView = scene().CreateObject("quest-list", view)->AddComponent<QuestListUI>();
        const char* row = R"({"name": "quest-row", "components": [{"type": "QuestItemUI",
            "fields": {"title": {"ref": "#title", "component": "Text"}}}],
            "children": [{"id": "title", "name": "title", "components": [{"type": "Text"}]}]})";
        // The row prefab has to be set before a quest is added, since the view builds its rows
        // from it. The "#title" reference in the JSON ties the title field to the child with that
        // id.
        listView->m_questPrefab = Templates::FromText(row, "quest-row")->GetComponent<QuestItemUI>();
        QuestHooks::BindQuestList(*view);
        ASSERT_EQ(listView->m_questList.Get(), list);
    }
    // Reads the rows as the direct children of the view, in their order. Tests call it right after
    // a change without stepping a frame, so a redraw must have replaced the old rows by the time
    // the call returns.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (GameObject* g : listView->gameObject().children())
            rows.push_back(g->GetComponent<QuestItemUI>()->title->text);
        return rows;
    }

    Quest::Ptr quest;
    QuestList* list = nullptr;
    EggFlag* flag = nullptr;
    QuestListUI* listView = nullptr;
};

TEST_F(QuestListTest, RowsShowTheTitleAndTheObjectivesDoneAndTheViewRedrawsOnEveryChange) {
    EXPECT_EQ(Rows(), std::vector<std::string>{});
    list->AddQuest(quest);
    list->AddQuest(quest);
    EXPECT_EQ(Rows(), std::vector<std::string>{"Find the dragon egg  0/2"}) << "a quest is added once";

    int updates = 0;
    // The callback refers to the local counter, so the subscription is declared after it and is
    // destroyed first.
    Subscription s = list->onUpdate.Add([&] { ++updates; });
    list->CompleteObjective(quest, "egg");
    EXPECT_EQ(Rows(), std::vector<std::string>{"Find the dragon egg  1/2"});
    // An unknown id still raises onUpdate, which brings the counter to 2, but the completed list
    // keeps just "egg".
    list->CompleteObjective(quest, "no-such-objective");
    EXPECT_EQ(updates, 2) << "redrawn even though nothing was recorded";
    EXPECT_EQ(list->GetQuestStatus(quest)->GetCompletedObjectives(), std::vector<std::string>{"egg"});
    EXPECT_FALSE(list->IsQuestCompleted(quest));

    list->CompleteObjective(quest, "nest");
    EXPECT_TRUE(list->IsQuestCompleted(quest));
    EXPECT_EQ(Rows(), std::vector<std::string>{"Find the dragon egg  2/2"});
    list->CompleteObjective(quest, "egg");
    EXPECT_EQ(Rows(), std::vector<std::string>{"Find the dragon egg  3/2"}) << "a repeat counts again";
}

TEST_F(QuestListTest, ObjectivesCompleteByTheirPredicatesOnlyWhenTheyUseThem) {
    list->AddQuest(quest);
    list->CompleteObjectivesPredicates();
    EXPECT_EQ(list->GetQuestStatus(quest)->GetCompletedCount(), 0) << "the egg is not found yet";
    flag->found = true;
    list->CompleteObjectivesPredicates();
    // The second pass finds the same predicate true, yet "egg" must stay recorded once. This
    // differs from calling CompleteObjective twice, which counts twice.
    list->CompleteObjectivesPredicates();
    EXPECT_EQ(list->GetQuestStatus(quest)->GetCompletedObjectives(), std::vector<std::string>{"egg"})
        << "once; the objective without usesCondition is left to its completion component";

    // The component sits on an object of its own and is given names only, no pointer to the list.
    // The completion must still arrive in the list bound in SetUp.
    auto* completion = scene().CreateObject("egg")->AddComponent<QuestCompletion>();
    completion->quest = "Find_the_dragon_egg";
    completion->objective = "nest";
    completion->CompleteObjective();
    EXPECT_TRUE(list->IsQuestCompleted(quest));
}

TEST_F(QuestListTest, TheListAnswersTheQuestPredicates) {
    IPredicateEvaluator* evaluators[] = {list};
    auto check = [&](const char* predicate, const char* questName, bool negate = false) {
        return Condition{{{{{predicate, {questName}, negate}}}}}.Check(evaluators);
    };
    // A quest that is absent or unknown gets a definite false, not an empty answer. An empty one
    // would count as true here, and the negated check alone could not tell the two apart.
    EXPECT_FALSE(check("HasQuest", "Find_the_dragon_egg"));
    EXPECT_TRUE(check("HasQuest", "Find_the_dragon_egg", true));
    EXPECT_FALSE(check("HasQuest", "No_such_quest"));
    EXPECT_FALSE(check("CompletedQuest", "Find_the_dragon_egg")) << "never added";
    list->AddQuest(quest);
    EXPECT_TRUE(check("HasQuest", "Find_the_dragon_egg"));
    EXPECT_FALSE(check("CompletedQuest", "Find_the_dragon_egg"));
    list->CompleteObjective(quest, "egg");
    list->CompleteObjective(quest, "nest");
    EXPECT_TRUE(check("CompletedQuest", "Find_the_dragon_egg"));
    // Leaving foreign predicates unanswered lets a condition ask the evaluators that come after
    // the list.
    EXPECT_EQ(list->Evaluate("SomethingElse", {"Find_the_dragon_egg"}), std::nullopt);
}

TEST(DialogueTest, ChildrenByNameSkipMissingNodesAndTheLaterOfTwoNamesWins) {
    // The capture has to exist before the JSON is read, or messages logged while reading would be
    // missed.
    LogCapture log;
    Dialogue d = Dialogue::FromJson(nlohmann::json::parse(R"({"nodes": [
        {"name": "root", "text": "Hello", "children": ["a", "missing", "b", "c"], "onEnterAction": "wave"},
        {"name": "a", "isPlayerSpeaking": true, "text": "first a"},
        {"name": "b", "text": "b", "rect": {"x": 250, "y": 0, "width": 200, "height": 100}},
        {"name": "a", "isPlayerSpeaking": true, "text": "second a"},
        {"name": "c", "isPlayerSpeaking": true, "text": "c",
         "condition": {"and": [{"or": [{"predicate": "HasQuest", "parameters": ["X"]}]}]}}]})"),
                                    "dialogue.json");
    // Neither the child name without a node nor the name used twice is reported; both are accepted
    // quietly.
    EXPECT_EQ(log.Count(LogLevel::Warn) + log.Count(LogLevel::Error), 0u);
    const DialogueNode* root = d.GetRootNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetOnEnterAction(), "wave");
    std::vector<std::string> texts;
    // The result follows the order of the parent's children list, not the order of the nodes: "a"
    // resolves to the later node and comes first, "missing" is dropped.
    for (const DialogueNode* child : d.GetAllChildren(*root))
        texts.push_back(child->GetText());
    EXPECT_EQ(texts, (std::vector<std::string>{"second a", "b", "c"}));
    // Node "b" has no isPlayerSpeaking entry and lands among the others, so the default is a
    // speaker who is not the player. Both lists keep the order of the children.
    std::vector<std::string> player, other;
    for (const DialogueNode* n : d.GetPlayerChildren(*root))
        player.push_back(n->GetText());
    for (const DialogueNode* n : d.GetAIChildren(*root))
        other.push_back(n->GetText());
    EXPECT_EQ(player, (std::vector<std::string>{"second a", "c"}));
    EXPECT_EQ(other, (std::vector<std::string>{"b"}));
    EXPECT_EQ(d.FindNode("b")->GetRect().x, 250);
    // The root has no rect in the data. Since 200 is also the width given for "b", it is the x of
    // 250 above that shows a rect being read.
    EXPECT_EQ(root->GetRect().width, 200) << "the default place";
    // The table answers HasQuest with false whatever the parameters, which makes the single "or"
    // of node "c" false and with it the whole condition.
    TableEvaluator noQuest({{"HasQuest", false}});
    IPredicateEvaluator* evaluators[] = {&noQuest};
    EXPECT_FALSE(d.FindNode("c")->CheckCondition(evaluators));
    Dialogue copy = d;
    EXPECT_EQ(copy.FindNode("a")->GetText(), "second a") << "a copy has its own lookup";
}

TEST(DialogueTest, ATriggerFiresItsCallbacksOnlyForItsOwnAction) {
    // This test has no fixture and works on the global scene, so it resets the engine before and
    // after itself to keep objects from leaking between tests.
    Engine::ResetForTests();
    auto* trigger = Scene::Get().CreateObject("npc")->AddComponent<DialogueTrigger>();
    trigger->action = "give-egg";
    int fired = 0;
    Subscription s = trigger->onTrigger.Add([&] { ++fired; });
    trigger->Trigger("wave");
    EXPECT_EQ(fired, 0);
    trigger->Trigger("give-egg");
    EXPECT_EQ(fired, 1);
    Engine::ResetForTests();
}
