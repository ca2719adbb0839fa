/*
 * Shows a strip of level nodes, lets it settle, and fades it out once the player moves. OnShow
 * switches the content on, Init copies one node per level between the two ends the config gives,
 * and DoEffect scales the strip up and slides it to its resting height. When Init lacks what it
 * needs it switches the content off again, which also cancels the effect. The two flags set the
 * order for input: OnInput does nothing until OnShow has run, and it starts the dismissal once.
 */
#include "level/LevelProgressUI.h"

#include "core/ConfigLoader.h"
#include "core/MainModel.h"
#include "level/GameController.h"
#include "level/GamePlayScene.h"
#include "level/LevelPlayHooks.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {
constexpr const char* NODES = "nodes";
constexpr const char* NODE_PREFIX = "node-";
// The walk over the world list gives up after this many passes without meeting the boss level.
constexpr int MAX_WORLD_PASSES = 1000;
// Seconds between the first input and the start of the 0.25 s fade, so the content goes inactive
// 3.25 s after that input.
constexpr float DISMISS_DELAY = 3;

// A list shorter than the index leaves the icon with the sprite or colour its template came with.
void ShowIcon(Image& icon, const std::vector<AssetRef>& sprites, const std::vector<Color>& colours,
              size_t i) {
    if (i < sprites.size())
        icon.sprite = sprites[i];
    if (i < colours.size())
        icon.color = colours[i];
}
} // namespace

void LevelProgressUI::Awake() {
    m_gameplayScene = GetComponentInParent<GamePlayScene>();
    Listen(GameController::showProgressLevelEvent, [this] { OnShow(); });
    for (Subscription& s : InputHooks::SubscribeMoveInput([this] { OnInput(); }))
        KeepSubscription(std::move(s));
}

void LevelProgressUI::VisitFields(FieldVisitor& v) {
    v.Field("m_content", m_content);
    v.Field("m_canvas", m_canvas);
    v.Field("m_endPos", m_endPos);
    v.Field("m_bossAvatar", m_bossAvatar);
    v.Field("m_spritesYellow", m_spritesYellow);
    v.Field("m_spritesGreen", m_spritesGreen);
    v.Field("m_colorsYellow", m_colorsYellow);
    v.Field("m_colorsGreen", m_colorsGreen);
}

void LevelProgressUI::OnShow() {
    GameObject* content = m_content.Get();
    if (!content)
        return;
    m_shown = true;
    content->SetActive(true);
    Init();
    // Init reports failure by leaving the content inactive, so this check keeps the tweens off a
    // strip that was not built.
    if (content->activeSelf())
        DoEffect();
}

std::vector<GameObject*> LevelProgressUI::Nodes() const {
    std::vector<GameObject*> nodes;
    GameObject* content = m_content.Get();
    GameObject* list = content ? content->FindChild(NODES) : nullptr;
    if (!list)
        return nodes;
    // The templates share the "node-" prefix with the built nodes, so it is the active check that
    // leaves a switched-off template out; Init switches on each node it makes. The rfind from
    // position 0 is a starts-with test.
    for (GameObject* child : list->children())
        if (child->activeSelf() && !child->IsPendingDestroy() && child->name().rfind(NODE_PREFIX, 0) == 0)
            nodes.push_back(child);
    return nodes;
}

void LevelProgressUI::Init() {
    GameObject* content = m_content.Get();
    const ConfigLoader* config = ConfigLoader::Instance();
    const GameInfo* info = MainModel::gameInfo.get();
    GameObject* list = content ? content->FindChild(NODES) : nullptr;
    if (!content || !config || !info || !list) {
        if (content)
            content->SetActive(false);
        return;
    }
    const std::vector<WorldLevelConfig>& worlds = config->worlds();
    const int worldCount = int(worlds.size());
    // The saved world may run past the list and then wraps round: with 5 worlds, world 7 is read
    // as world 2. The guard avoids a division by zero when there are no worlds.
    const int W = worldCount > 0 ? info->world % worldCount : info->world;
    const int L = info->level;
    const std::optional<MapInfo> end = config->GetNextBossLevel(W, L);
    const std::optional<MapInfo> begin = config->GetBeginLevelProgress(W, L);
    // An empty world list must leave here, because the walk below divides by worldCount and
    // indexes the list.
    if (!end || !begin || worldCount == 0) {
        content->SetActive(false);
        return;
    }
    if (Image* avatar = m_bossAvatar.Get()) {
        std::optional<LevelConfig> boss = config->GetLevel(end->world, end->level, PlayMode::Normal);
        const AssetRef* sprite =
            boss ? config->FindBossAvatar(ConfigLoader::GetBossName(boss->levelPath)) : nullptr;
        // A boss without a known avatar clears the sprite, so no earlier picture stays on the
        // strip. The native size is taken afterwards because it depends on the sprite.
        avatar->sprite = sprite ? *sprite : AssetRef{};
        avatar->SetNativeSize();
    }
    GameObject* nodeNormal = list->FindChild("node-normal");
    GameObject* nodeBonus = list->FindChild("node-bonus");
    GameObject* nodeSkin = list->FindChild("node-skin");
    bool pastCurrent = false;
    bool reachedEnd = false;
    int world = begin->world % worldCount;
    int level = begin->level;
    // Walks from the begin level to the boss level across world ends. If world 0 has 5 levels, a
    // begin of world 0 level 3 and an end of world 1 level 2 visit levels 3 and 4, then 0, 1 and
    // 2. The bound stops the loop when the end is never met: 4 worlds give at most 4000 turns.
    for (int pass = 0; pass < MAX_WORLD_PASSES * worldCount && !reachedEnd; ++pass) {
        const std::vector<LevelConfig>& levels = worlds[size_t(world)].levels;
        for (; level < int(levels.size()) && !reachedEnd; ++level) {
            const std::string& path = levels[size_t(level)].levelPath;
            const bool bonusOrSkin = ConfigLoader::IsBonusLevel(path) || ConfigLoader::IsSkinLevel(path);
            GameObject* source = ConfigLoader::IsBonusLevel(path)  ? nodeBonus
                                 : ConfigLoader::IsSkinLevel(path) ? nodeSkin
                                                                   : nodeNormal;
            // A level whose template is missing gets no node, but the end test below still runs
            // for it, so the walk stops at the right place.
            if (source) {
                InstantiateOptions options;
                options.parent = list;
                GameObject* node = Instantiate(*source, options);
                node->SetName(NODE_PREFIX + path);
                node->SetActive(true);
                const bool current = world == W && level == L;
                if (GameObject* iconObject = node->FindChild("icon")) {
                    iconObject->SetActive(!pastCurrent);
                    if (Image* icon = iconObject->GetComponent<Image>())
                        ShowIcon(*icon, current ? m_spritesYellow : m_spritesGreen,
                                 current ? m_colorsYellow : m_colorsGreen, bonusOrSkin ? 0 : 1);
                }
                // Set only after this node's icon is handled, so the current node keeps its icon
                // and the nodes after it have theirs hidden.
                if (current)
                    pastCurrent = true;
            }
            // Tested after the node is made, so the boss level gets a node too.
            reachedEnd = world == end->world && level == end->level;
        }
        // Only the first world starts at the begin level; the worlds after it are walked from
        // their first level.
        level = 0;
        world = (world + 1) % worldCount;
    }
    if (RectTransform* rt = list->GetComponent<RectTransform>())
        LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
}

void LevelProgressUI::DoEffect() {
    GameObject* content = m_content.Get();
    if (!content)
        return;
    // The fade in OnInput ends at alpha 0, so the group is made opaque before the strip pops up.
    if (CanvasGroup* group = m_canvas.Get())
        group->alpha = 1;
    Transform& t = content->transform();
    t.SetLocalScale({0, 0, 0});
    // Under a canvas the rectangle places the strip: its anchored position is what moves it.
    Ref<RectTransform> rect = content->GetComponent<RectTransform>();
    if (RectTransform* r = rect.Get())
        r->SetAnchoredPosition({0, 0});
    else
        t.SetLocalPosition({0, 0, 0});
    // The tween callbacks hold references and look the objects up again on each call, because the
    // strip may be destroyed while a tween is still waiting.
    Ref<GameObject> contentRef = content;
    Ref<Transform> endPos = m_endPos;
    TransformTweens::Scale(t, 1, 0.25f).OnComplete([contentRef, endPos, rect] {
        GameObject* c = contentRef.Get();
        if (!c)
            return;
        if (!rect) {
            // Without an end position the target is the present height, so the strip stays where
            // it is.
            const float y = endPos ? endPos->localPosition().y : c->transform().localPosition().y;
            TransformTweens::LocalMoveY(c->transform(), y, 0.5f).SetDelay(1);
            return;
        }
        const RectTransform* end = endPos ? endPos->gameObject().GetComponent<RectTransform>() : nullptr;
        // The end's anchored height is preferred, then its local height, then 0. The scale takes
        // 0.25 s, the wait 1 s and the slide 0.5 s, so the strip rests 1.75 s after it pops up.
        const float y = end ? end->anchoredPosition().y : endPos ? endPos->localPosition().y : 0.f;
        Tweens::To([rect] { return rect ? rect->anchoredPosition().y : 0.f; },
                   [rect](float v) {
                       if (RectTransform* r = rect.Get())
                           r->SetAnchoredPosition({r->anchoredPosition().x, v});
                   },
                   y, 0.5f)
            .SetDelay(1)
            .SetTarget(c->GetInstanceID());
    });
}

void LevelProgressUI::OnInput() {
    // Inputs before the strip has shown are not the player dismissing it.
    if (m_stop || !m_shown)
        return;
    // Nothing in this class clears this flag, so further inputs neither restart nor postpone the
    // dismissal.
    m_stop = true;
    Ref<CanvasGroup> group = m_canvas;
    Ref<GameObject> content = m_content;
    // With no group there is nothing to fade, so a plain delay hides the content at the same
    // moment the fade would have ended.
    if (!group) {
        if (GameObject* c = content.Get())
            Tweens::DelayedCall(DISMISS_DELAY + 0.25f, [content] {
                if (GameObject* g = content.Get())
                    g->SetActive(false);
            }).SetTarget(c->GetInstanceID());
        return;
    }
    Tweens::To([group] { return group ? group->alpha : 0.f; },
               [group](float a) {
                   if (CanvasGroup* g = group.Get())
                       g->alpha = a;
               },
               0.f, 0.25f)
        .SetDelay(DISMISS_DELAY)
        .SetTarget(group->gameObject().GetInstanceID())
        .OnComplete([content] {
            if (GameObject* c = content.Get())
                c->SetActive(false);
        });
}
