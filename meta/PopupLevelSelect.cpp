/*
 * Shows the levels as pages of buttons and fills the pages on demand. A level is addressed by a
 * zero-based running number counted across the worlds, which LevelOfRunning turns into a world and
 * a level. Start creates an empty holder per page, fills the player's page and its neighbours, and
 * OnPageChanged fills one more page when the player reaches the edge of the filled range. m_built
 * marks the filled pages, while m_minPage and m_maxPage track the edges. Taps end in PlayOnclick,
 * which decides whether the level may start.
 */
#include "meta/PopupLevelSelect.h"

#include <algorithm>

#include "core/ConfigLoader.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/PlayerPrefController.h"
#include "meta/PopupUi.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PageScrollView.h"
#include "platform/ui/RectTransform.h"
#include "services/TrackingManager.h"

using namespace platform;

namespace {
int ConfiguredLevelCount() {
    const ConfigLoader* loader = ConfigLoader::Instance();
    int count = 0;
    if (loader)
        for (const WorldLevelConfig& w : loader->worlds())
            count += int(w.levels.size());
    return count;
}
} // namespace

// Walks the worlds, taking each one's size off the number until the rest fits. With worlds of 10
// and 15 levels, 12 leaves 2 after the first world and gives world 1, level 2, while 25 lies past
// the end and gives nothing. Empty worlds are passed over, as no remainder is below 0.
std::optional<MapInfo> PopupLevelSelect::LevelOfRunning(int running) {
    const ConfigLoader* loader = ConfigLoader::Instance();
    if (!loader || running < 0)
        return std::nullopt;
    int left = running;
    const std::vector<WorldLevelConfig>& worlds = loader->worlds();
    for (size_t w = 0; w < worlds.size(); ++w) {
        const int n = int(worlds[w].levels.size());
        if (left < n)
            return MapInfo{int(w), left};
        left -= n;
    }
    return std::nullopt;
}

bool PopupLevelSelect::IsBossRunning(int running) {
    const ConfigLoader* loader = ConfigLoader::Instance();
    std::optional<MapInfo> at = LevelOfRunning(running);
    if (!loader || !at)
        return false;
    return ConfigLoader::IsBossLevel(loader->worlds()[size_t(at->world)].levels[size_t(at->level)].levelPath);
}

// Counts the stored star ids, leaving out blank entries and "-1". LevelName takes the level before
// the world, the reverse of the order in MapInfo.
int PopupLevelSelect::StarsOf(const MapInfo& level) {
    int stars = 0;
    for (const std::string& id :
         PlayerPrefController::GetCollectedStars(PlayerPrefController::LevelName(level.level, level.world)))
        if (!id.empty() && id != "-1")
            ++stars;
    return stars;
}

void PopupLevelSelect::Awake() {
    m_popupType = PopupType::LevelSelection;
    PopupBase::Awake();
}

void PopupLevelSelect::VisitFields(FieldVisitor& v) {
    PopupBase::VisitFields(v);
    v.Field("m_pageLimit", m_pageLimit);
}

void PopupLevelSelect::Reflect(TypeBuilder<PopupLevelSelect>& t) {
    t.Method("BackOnClick", &PopupLevelSelect::BackOnClick)
        .Method("NextPage", &PopupLevelSelect::NextPageOnClick)
        .Method("PreviousPage", &PopupLevelSelect::PreviousPageOnClick);
}

void PopupLevelSelect::NextPageOnClick() {
    if (PageScrollView* s = Scroller())
        s->NextPage();
}

void PopupLevelSelect::PreviousPageOnClick() {
    if (PageScrollView* s = Scroller())
        s->PreviousPage();
}

PageScrollView* PopupLevelSelect::Scroller() const {
    GameObject* g = gameObject().Find("panel/pages");
    return g ? g->GetComponent<PageScrollView>() : nullptr;
}

void PopupLevelSelect::Start() {
    const ConfigLoader* loader = ConfigLoader::Instance();
    m_fakeLevel = loader ? loader->GetFakeLevelIndex(MainModel::highestLevel, MainModel::highestWorld) : 0;
    const int levels = ConfiguredLevelCount();
    // Rounds up so that a partly filled last page counts: if a page held 10, 25 levels would need
    // (25 + 9) / 10 = 3 pages. The minimum of 1 keeps the clamp below valid when no levels are
    // configured.
    const int filled = std::max(1, (levels + LEVELS_PER_PAGE - 1) / LEVELS_PER_PAGE);
    m_limit = std::clamp(m_pageLimit, 1, filled);
    GameObject* content = gameObject().Find("panel/pages/content");
    GameObject* empty = gameObject().Find("panel/templates/empty-page");
    if (!content || !empty)
        return;
    // Holders are made for all pages up front, so page p has its place under the content at index
    // p before its buttons exist.
    for (int p = 0; p < m_limit; ++p) {
        InstantiateOptions options;
        options.parent = content;
        GameObject* holder = Instantiate(*empty, options);
        holder->SetName("page-" + std::to_string(p));
        m_pages.emplace_back(holder);
    }
    // Must be sized before the first SpawnPage call, which indexes it.
    m_built.assign(size_t(m_limit), false);
    // A player whose level lies beyond the page limit starts on the last page.
    m_page = std::min(m_fakeLevel / LEVELS_PER_PAGE, m_limit - 1);
    SpawnPage(m_page);
    // The edges may lie just outside the range, at -1 or m_limit. SpawnPage ignores such pages,
    // and OnPageChanged does not extend past them.
    m_maxPage = m_page + 1;
    m_minPage = m_page - 1;
    SpawnPage(m_page - 1);
    SpawnPage(m_page + 1);
    if (PageScrollView* scroller = Scroller())
        KeepSubscription(scroller->onPageChanged.Add([this](int) { OnPageChanged(); }));
    StartCoroutine(SetFirstPage());
}

// The normal page speed is set a frame after the jump, so the jump itself still runs with the
// scroller's initial speed.
Routine PopupLevelSelect::SetFirstPage() {
    co_await NextFrame();
    if (PageScrollView* scroller = Scroller())
        scroller->JumpToPage(m_page);
    co_await NextFrame();
    if (PageScrollView* scroller = Scroller())
        scroller->transitionSpeed = PAGE_SPEED;
}

void PopupLevelSelect::OnPageChanged() {
    PageScrollView* scroller = Scroller();
    if (!scroller)
        return;
    const int current = scroller->currentPage();
    // With 5 pages and a start on page 2, pages 1 to 3 are filled. Reaching page 3 fills 4 and
    // reaching page 1 fills 0, so there is a ready page ahead of the player until the range ends.
    if (current == m_maxPage && m_maxPage < m_limit - 1) {
        SpawnPage(m_maxPage + 1);
        ++m_maxPage;
    }
    if (current == m_minPage && m_minPage > 0) {
        SpawnPage(m_minPage - 1);
        --m_minPage;
    }
}

std::vector<int> PopupLevelSelect::BuiltPages() const {
    std::vector<int> out;
    for (size_t p = 0; p < m_built.size(); ++p)
        if (m_built[p])
            out.push_back(int(p));
    return out;
}

GameObject* PopupLevelSelect::Item(int running) const {
    const int p = running / LEVELS_PER_PAGE;
    // The sign is tested on the running number, because integer division would turn -1 into page
    // 0. A page that is not filled yet has no items and gives null.
    if (running < 0 || p >= int(m_pages.size()) || !m_built[size_t(p)])
        return nullptr;
    GameObject* holder = m_pages[size_t(p)].Get();
    return holder ? holder->Find("page/item-" + std::to_string(running % LEVELS_PER_PAGE)) : nullptr;
}

void PopupLevelSelect::SpawnPage(int p) {
    if (p < 0 || p >= m_limit || m_built[size_t(p)])
        return;
    GameObject* holder = m_pages[size_t(p)].Get();
    GameObject* pageTemplate = gameObject().Find("panel/templates/page");
    if (!holder || !pageTemplate)
        return;
    // Marked only once the holder and the template are found, so a failed attempt can be repeated,
    // while a filled page is not filled twice.
    m_built[size_t(p)] = true;
    InstantiateOptions options;
    options.parent = holder;
    GameObject* page = Instantiate(*pageTemplate, options);
    // Item looks buttons up under the path "page/item-...", so this name has to stay in step with
    // it.
    page->SetName("page");
    // The title is the world of the page's first level, even when later buttons on the page belong
    // to the next world.
    std::optional<MapInfo> first = LevelOfRunning(p * LEVELS_PER_PAGE);
    const ConfigLoader* loader = ConfigLoader::Instance();
    if (first && loader)
        PopupUi::SetText(page, "title", loader->worlds()[size_t(first->world)].worldName);
    for (int i = 0; i < LEVELS_PER_PAGE; ++i) {
        const int n = p * LEVELS_PER_PAGE + i;
        GameObject* item = page->Find("item-" + std::to_string(i));
        if (!item)
            continue;
        std::optional<MapInfo> level = LevelOfRunning(n);
        if (!level) {
            // Past the configured worlds: no button.
            item->SetActive(false);
            continue;
        }
        // The player's current level counts as completed here, so it shows no lock, in line with
        // PlayOnclick, which accepts it.
        const bool completed = n <= m_fakeLevel;
        const int stars = completed ? StarsOf(*level) : 0;
        PopupUi::SetText(item, "text", "Lv " + std::to_string(n));
        PopupUi::Show(item, "icon-boss", IsBossRunning(n));
        PopupUi::Show(item, "icon-completed", completed && !IsBossRunning(n));
        PopupUi::Show(item, "icon-lock", !completed);
        for (int s = 0; s < 3; ++s)
            if (Image* star = PopupUi::ImageAt(item, "stars/star-" + std::to_string(s)))
                star->sprite = AssetRef{s < stars ? "ui/hud/star" : "ui/hud/star-slot"};
        // Locked levels are subscribed as well; it is PlayOnclick that turns their taps away. The
        // number is captured by value because the loop moves on.
        if (Button* button = item->GetComponent<Button>())
            KeepSubscription(button->onClick.Add([this, n] {
                PopupUi::Click();
                PlayOnclick(n);
            }));
        if (n == m_fakeLevel)
            HighlightCurrentLevel(item);
    }
}

void PopupLevelSelect::HighlightCurrentLevel(GameObject* item) {
    GameObject* mark = gameObject().Find("panel/current-level");
    if (!mark || !item)
        return;
    mark->SetActive(true);
    // The mark becomes a child of the button so that it scrolls with its page. Its position is set
    // after the move because it is local to the new parent.
    mark->SetParent(item, false);
    mark->transform().SetLocalPosition({0, 115, 0});
    // Any earlier tween is ended first, so two loops do not pull at the same height. The new one
    // bobs between 115 and 100, half a second each way.
    TransformTweens::Kill(mark->transform());
    TransformTweens::LocalMoveY(mark->transform(), 100, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo)
        .SetUpdate(UpdateMode::Unscaled);
}

void PopupLevelSelect::PlayOnclick(int running) {
    // The first accepted tap wins; a level not reached or not configured is ignored.
    if (InputBlocked() || m_played || running > m_fakeLevel)
        return;
    std::optional<MapInfo> level = LevelOfRunning(running);
    if (!level) {
        Log::Info("home", "level {0} is not in the configured worlds; the tap is ignored", running);
        return;
    }
    // Set before the popup closes and the game starts, so a further tap during either is refused.
    m_played = true;
    TrackingManager::ImpressionLevelSelect();
    MainController::ClosePopup(PopupType::LevelSelection, true);
    MainController::PlayGame(level->world, level->level, PlayMode::Normal);
}

void PopupLevelSelect::BackOnClick() {
    if (InputBlocked())
        return;
    MainController::ClosePopup(PopupType::LevelSelection, false);
}
