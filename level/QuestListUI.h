#pragma once
// The quest list view: one row per quest of the level's quest list, redrawn whenever the list changes.
// A row shows the quest's title, two spaces, the objectives done, "/" and the objective count.
#include "level/Quest.h"
#include "platform/event/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class Text;
}
class QuestList;

class QuestItemUI : public platform::Component {
public:
    platform::Ref<platform::Text> title;
    platform::Ref<platform::Text> progress; // part of the row's layout; the row writes its count in the title

    void SetUp(const QuestStatus& status);
    const QuestStatus* GetQuestStatus() const { return m_hasStatus ? &m_status : nullptr; }

    void VisitFields(platform::FieldVisitor& v) override;

private:
    QuestStatus m_status{nullptr};
    bool m_hasStatus = false;
};

class QuestListUI : public platform::Component {
public:
    platform::Ref<QuestItemUI> m_questPrefab; // the row template
    platform::Ref<QuestList> m_questList;

    // Binds the view to the level's quest list (the level view calls it once the level is loaded).
    void Init(QuestList& questList);
    // Destroys every row and builds one per status, in order.
    void Redraw();

    void OnDestroy(platform::DestroyReason reason) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Subscription m_onUpdate;
};
