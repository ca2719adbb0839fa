#pragma once
// Level select: pages of ten level buttons in a page scroller, with the stars won, a boss mark and the
// current level marked; a tap replays any level reached. Pages are built lazily, one beyond each end of the
// built range, and never past the last page the configured worlds fill.
#include <optional>
#include <vector>

#include "core/GameConfigObject.h"
#include "meta/PopupBase.h"
#include "platform/routine/Routine.h"

namespace platform {
class PageScrollView;
}

class PopupLevelSelect : public PopupBase {
public:
    static constexpr int LEVELS_PER_PAGE = 10;
    static constexpr float PAGE_SPEED = 7.5f;

    // Designer data: the most pages offered (the configured worlds may fill fewer).
    int m_pageLimit = 20;

    void Awake() override;
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<PopupLevelSelect>& t);
    void BackOnClick();
    // The arrows beside the pages, for keys and controllers.
    void NextPageOnClick();
    void PreviousPageOnClick();

    // The world and level of a running level number in the configured worlds; none past their end.
    static std::optional<MapInfo> LevelOfRunning(int running);
    // Whether the running number is one of the configured boss levels.
    static bool IsBossRunning(int running);
    // Stars collected in that level: the stored ids that are neither "-1" nor empty.
    static int StarsOf(const MapInfo& level);

    int fakeLevel() const { return m_fakeLevel; }
    int page() const { return m_page; }
    int pageLimit() const { return m_limit; }
    // Pages built so far (page numbers).
    std::vector<int> BuiltPages() const;
    // The item of a running level number on a built page; null otherwise.
    platform::GameObject* Item(int running) const;
    void PlayOnclick(int running);
    void OnPageChanged();

private:
    void SpawnPage(int page);
    void HighlightCurrentLevel(platform::GameObject* item);
    platform::Routine SetFirstPage();
    platform::PageScrollView* Scroller() const;

    int m_fakeLevel = 0;
    int m_page = 0, m_minPage = 0, m_maxPage = 0;
    int m_limit = 1;
    bool m_played = false;
    std::vector<platform::Ref<platform::GameObject>> m_pages; // the placeholders, one per page
    std::vector<bool> m_built;
};
