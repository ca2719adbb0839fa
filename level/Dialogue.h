#pragma once
// Branching conversations as designer data: nodes with a speaker flag, a text, the names of their child
// nodes, enter and exit action names and a condition. Nothing walks a dialogue at run time; level content
// reads the nodes through the accessors and fires actions through DialogueTrigger components.
//
// In data:
//   {"nodes": [{"name": "greet", "isPlayerSpeaking": false, "text": "...", "children": ["answer"],
//               "rect": {"x": 0, "y": 0, "width": 200, "height": 100},
//               "onEnterAction": "", "onExitAction": "", "condition": {...}}],
//    "newNodeOffset": [250, 0]}
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "level/Condition.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/ui/UiEvent.h"

class DialogueNode {
public:
    std::string name; // the node's asset name: what parents list in `children`
    bool isPlayerSpeaking = false;
    std::string text;
    std::vector<std::string> children;
    platform::Rect rect{0, 0, 200, 100}; // where an editor draws the node
    std::string onEnterAction;
    std::string onExitAction;
    Condition condition;

    const platform::Rect& GetRect() const { return rect; }
    const std::string& GetText() const { return text; }
    const std::vector<std::string>& GetChildren() const { return children; }
    bool IsPlayerSpeaking() const { return isPlayerSpeaking; }
    const std::string& GetOnEnterAction() const { return onEnterAction; }
    const std::string& GetOnExitAction() const { return onExitAction; }
    bool CheckCondition(Condition::Evaluators evaluators) const { return condition.Check(evaluators); }

    void VisitFields(platform::FieldVisitor& v);
};

class Dialogue {
public:
    // The children of one node in child order, found one per step of the walk; names without a node are
    // passed over.
    class ChildSequence {
    public:
        class iterator {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = const DialogueNode*;
            using difference_type = std::ptrdiff_t;
            iterator() = default;
            iterator(const Dialogue* dialogue, const DialogueNode* parent, size_t index);
            const DialogueNode* operator*() const { return m_current; }
            iterator& operator++();
            void operator++(int) { ++*this; }
            bool operator==(const iterator& o) const { return m_index == o.m_index; }

        private:
            void Settle();
            const Dialogue* m_dialogue = nullptr;
            const DialogueNode* m_parent = nullptr;
            size_t m_index = 0;
            const DialogueNode* m_current = nullptr;
        };
        ChildSequence(const Dialogue* dialogue, const DialogueNode* parent)
            : m_dialogue(dialogue), m_parent(parent) {}
        iterator begin() const { return iterator(m_dialogue, m_parent, 0); }
        iterator end() const;

    private:
        const Dialogue* m_dialogue;
        const DialogueNode* m_parent;
    };

    std::vector<DialogueNode> nodes; // the first is the root
    platform::Vec2 newNodeOffset{250, 0};

    Dialogue() = default;
    Dialogue(const Dialogue& o) : nodes(o.nodes), newNodeOffset(o.newNodeOffset) { RebuildLookup(); }
    Dialogue& operator=(const Dialogue& o);

    // Reads a dialogue from data; problems are logged with `file` and leave defaults.
    static Dialogue FromJson(const nlohmann::json& data, std::string_view file);

    const std::vector<DialogueNode>& GetAllNodes() const { return nodes; }
    // Null for a dialogue without nodes.
    const DialogueNode* GetRootNode() const { return nodes.empty() ? nullptr : &nodes.front(); }
    // Null when no node has that name (a later node of the same name wins).
    const DialogueNode* FindNode(std::string_view name) const;
    ChildSequence GetAllChildren(const DialogueNode& parentNode) const { return {this, &parentNode}; }
    std::vector<const DialogueNode*> GetPlayerChildren(const DialogueNode& currentNode) const;
    std::vector<const DialogueNode*> GetAIChildren(const DialogueNode& currentNode) const;

    // The engine's serialisation callbacks: nothing to do before writing; after reading (and after every
    // edit) the name lookup is rebuilt.
    void OnBeforeSerialize() {}
    void OnAfterDeserialize() { RebuildLookup(); }
    void OnValidate() { RebuildLookup(); }

    void VisitFields(platform::FieldVisitor& v);

private:
    void RebuildLookup();
    std::vector<const DialogueNode*> ChildrenSpeaking(const DialogueNode& node, bool player) const;
    std::unordered_map<std::string, size_t> m_nodeLookup; // node name -> index in `nodes`
};

// Fires its bound callbacks when asked for its own action name.
class DialogueTrigger : public platform::Component {
public:
    std::string action;
    platform::UiEvent<> onTrigger;

    void Trigger(const std::string& actionToTrigger);

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<DialogueTrigger>& t);
};
