#include "level/Dialogue.h"

#include "core/ConfigJson.h"

void DialogueNode::VisitFields(platform::FieldVisitor& v) {
    v.Field("name", name);
    v.Field("isPlayerSpeaking", isPlayerSpeaking);
    v.Field("text", text);
    v.Field("children", children);
    v.Field("rect", rect);
    v.Field("onEnterAction", onEnterAction);
    v.Field("onExitAction", onExitAction);
    v.Field("condition", condition);
}

Dialogue::ChildSequence::iterator::iterator(const Dialogue* dialogue, const DialogueNode* parent,
                                            size_t index)
    : m_dialogue(dialogue), m_parent(parent), m_index(index) {
    Settle();
}

void Dialogue::ChildSequence::iterator::Settle() {
    m_current = nullptr;
    if (!m_dialogue || !m_parent)
        return;
    const auto& names = m_parent->children;
    while (m_index < names.size()) {
        if ((m_current = m_dialogue->FindNode(names[m_index])))
            return;
        ++m_index;
    }
}

Dialogue::ChildSequence::iterator& Dialogue::ChildSequence::iterator::operator++() {
    ++m_index;
    Settle();
    return *this;
}

Dialogue::ChildSequence::iterator Dialogue::ChildSequence::end() const {
    return iterator(nullptr, nullptr, m_parent ? m_parent->children.size() : 0);
}

Dialogue& Dialogue::operator=(const Dialogue& o) {
    if (this != &o) {
        nodes = o.nodes;
        newNodeOffset = o.newNodeOffset;
        RebuildLookup();
    }
    return *this;
}

Dialogue Dialogue::FromJson(const nlohmann::json& data, std::string_view file) {
    Dialogue d;
    ConfigJson::Read(data, d, file);
    d.OnAfterDeserialize();
    return d;
}

const DialogueNode* Dialogue::FindNode(std::string_view name) const {
    auto it = m_nodeLookup.find(std::string(name));
    return it == m_nodeLookup.end() || it->second >= nodes.size() ? nullptr : &nodes[it->second];
}

std::vector<const DialogueNode*> Dialogue::ChildrenSpeaking(const DialogueNode& node, bool player) const {
    std::vector<const DialogueNode*> out;
    for (const DialogueNode* child : GetAllChildren(node))
        if (child->isPlayerSpeaking == player)
            out.push_back(child);
    return out;
}

std::vector<const DialogueNode*> Dialogue::GetPlayerChildren(const DialogueNode& currentNode) const {
    return ChildrenSpeaking(currentNode, true);
}

std::vector<const DialogueNode*> Dialogue::GetAIChildren(const DialogueNode& currentNode) const {
    return ChildrenSpeaking(currentNode, false);
}

void Dialogue::RebuildLookup() {
    m_nodeLookup.clear();
    for (size_t i = 0; i < nodes.size(); ++i)
        m_nodeLookup[nodes[i].name] = i; // a later node of the same name replaces the earlier one
}

void Dialogue::VisitFields(platform::FieldVisitor& v) {
    v.Field("nodes", nodes);
    v.Field("newNodeOffset", newNodeOffset);
}

void DialogueTrigger::Trigger(const std::string& actionToTrigger) {
    if (actionToTrigger == action)
        onTrigger.Invoke();
}

void DialogueTrigger::VisitFields(platform::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("action", action);
    v.Field("onTrigger", onTrigger.bindings);
}

void DialogueTrigger::Reflect(platform::TypeBuilder<DialogueTrigger>& t) {
    t.Method("Trigger", &DialogueTrigger::Trigger);
}
