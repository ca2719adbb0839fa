/*
 * Draws the quest list as rows made from a template. Init ties the view to a list and draws it
 * once; after that each onUpdate rebuilds all rows, so nothing has to be matched against old ones.
 * Each row receives its status through SetUp.
 */
#include "level/QuestListUI.h"

#include "level/QuestList.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

void QuestItemUI::SetUp(const QuestStatus& status) {
    // A copy, so the row shows the progress at the time of drawing and does not depend on the
    // list's vector staying in place.
    m_status = status;
    m_hasStatus = true;
    const Quest::Ptr& quest = status.GetQuest();
    // A quest named "dragon_egg" with one of three objectives done reads "dragon egg  1/3".
    if (platform::Text* t = title.Get(); t && quest)
        t->text = quest->GetTitle() + "  " + std::to_string(status.GetCompletedCount()) + "/" +
                  std::to_string(quest->GetObjectiveCount());
}

void QuestItemUI::VisitFields(platform::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("title", title);
    v.Field("progress", progress);
}

void QuestListUI::Init(QuestList& questList) {
    // The previous subscription goes first, so a second Init does not leave the view redrawing for
    // the old list.
    m_onUpdate.Disconnect();
    m_questList = &questList;
    m_onUpdate = questList.onUpdate.Add([this] { Redraw(); });
    Redraw();
}

void QuestListUI::Redraw() {
    // Rows are destroyed at the end of the frame: take them out of the view now so the new rows stand alone.
    std::vector<platform::GameObject*> rows = gameObject().children();
    // The walk is over a copy of the children, because taking a row out of its parent changes the
    // original list.
    for (platform::GameObject* row : rows) {
        row->SetActive(false);
        row->SetParent(nullptr, false);
        platform::Destroy(row);
    }
    QuestList* list = m_questList.Get();
    QuestItemUI* prefab = m_questPrefab.Get();
    if (!list)
        return;
    if (!prefab) {
        platform::Log::Warn("quest", "the quest list view has no row template");
        return;
    }
    for (const QuestStatus& status : list->GetStatuses()) {
        platform::InstantiateOptions options;
        options.parent = &gameObject();
        platform::GameObject* row = platform::Instantiate(prefab->gameObject(), options);
        if (auto* item = row ? row->GetComponent<QuestItemUI>() : nullptr)
            item->SetUp(status);
    }
}

void QuestListUI::OnDestroy(platform::DestroyReason) {
    m_onUpdate.Disconnect();
}

void QuestListUI::VisitFields(platform::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_questPrefab", m_questPrefab);
    v.Field("m_questList", m_questList);
}
