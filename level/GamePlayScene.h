#pragma once
// The root of the level view. It starts the level through the hub, builds the HUD when the level stands,
// plays the level's music, announces the level ready once the cover has opened, hides HUD parts around
// cutscenes, opens the pause panel, and leaves the level on a quit with the interstitial of its reason. The
// HUD's counters and effects (coins, stars, hearts, hit points, keys, the boss bar, damage numbers, the ad
// coin rain, the revival heart) are handlers of this component too.
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/GameEnums.h"
#include "level/LevelPlayHooks.h"
#include "platform/math/Vector.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/Graphic.h"

namespace platform {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class SkeletonGraphic;
class Slider;
class Text;
class TrackEntry;
} // namespace platform
class DamageDealerInfo;

class GamePlayScene : public platform::Component {
public:
    using Position = std::optional<platform::Vec3>;

    // Designer references. Several are bound again to the stick layout when the view is first enabled.
    platform::Ref<platform::Image> m_avatar;     // its parent holds "item-heart", "item-token", "item-coin"
    platform::Ref<platform::Slider> m_bossPoint; // its parent is the boss bar's container
    platform::Ref<platform::Transform> m_progressHp;  // child images: the hearts of the run
    platform::Ref<platform::Transform> m_pointObject; // children "points", "point-temp", "point-temp-parent"
    platform::Ref<platform::Image> m_bossTarget;
    platform::Ref<platform::Transform> m_keyTarget;
    platform::Ref<platform::SkeletonGraphic> m_effectKey;
    platform::Ref<platform::Text> m_textKey;
    platform::Ref<platform::Text> m_textHeart;
    platform::Ref<platform::Text> m_levelCoinText;
    platform::Ref<platform::CanvasGroup> m_objectTreasureKeys; // children "keys", "key-temp", "effect"
    std::vector<platform::AssetRef> m_spriteKeys;              // [0] key held, [1] slot empty
    std::vector<platform::AssetRef> m_spriteStars;             // [0] star won, [1] slot empty
    // Tints drawn with the sprites above, in the same order (they carry the look where a sprite is plain).
    std::vector<platform::Color> m_colorKeys;
    std::vector<platform::Color> m_colorStars;
    platform::UiMaterial m_materialGray = platform::UiMaterial::Grey; // drawn on lost hearts
    std::vector<platform::Ref<platform::GameObject>> m_hiddenCutSceneUI;
    platform::Ref<platform::GameObject> m_buttonIdleChest;
    platform::Ref<platform::GameObject> m_buttonPause;
    platform::Ref<platform::RectTransform> m_coinCompleteHolder; // where the ad coin rain scatters
    platform::Ref<platform::GameObject> m_liveNormalPanel;
    platform::Ref<platform::GameObject> m_liveStickPanel; // the layout in use
    platform::Ref<platform::Image> m_healthBar;           // filled by the hero's hit points
    platform::Ref<platform::Text> m_healthText;
    // Clip names (the sound table's).
    platform::AssetRef m_musicNormal;
    platform::AssetRef m_musicBoss;
    platform::AssetRef m_musicWinBoss;
    platform::AssetRef m_audioCollectCoin;
    platform::AssetRef m_audioRainCoin;

    void Awake() override;
    void OnEnable() override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<GamePlayScene>& t);

    // The next star identifier of the level; every star takes one when it is created.
    static int GetStarID();
    // Class start: stars are numbered from 0.
    static void ResetStarIDs();
    // Bound to the pause button.
    void ShowPanelPauseOnclick();

    // Life cycle and leaving.
    void ActivateUI(bool toActive);
    void InitUI(int maxPoint);
    void OnReady();
    void OnSceneReady(SceneType sceneType);
    void OnFinish(platform::Vec2 startPoint, platform::Vec2 finishPoint);
    void OnCutScene(bool isFull, float duration, bool finish);
    void OnShowHome(QuitGameReason reason, bool force);

    // HUD.
    void OnUpdateLevelCoin();
    void OnUpdatePoint(int remainPoint, Position startPos, int direction);
    void OnUpdateHealth(int point);
    void OnUpdateStickHP(int last, int current);
    void OnUpdateHeart(int value, Position itemPos);
    void OnObjectCollected(const platform::AssetRef& sprite, Position itemPos);
    void FlyToAvatar(platform::Image& image, std::function<void()> landed);
    void OnUpdateTreasureKey(int value, Position startPos, int direction);
    void ActiveKey(platform::TrackEntry& entry);
    void OnBossAppear();
    void OnUpdateBossHealth(int max, int hp);
    void OnShowDamage(const std::shared_ptr<DamageDealerInfo>& info,
                      const platform::Ref<platform::GameObject>& hit);
    void OnUpdateCoin(int value, Position objAdsPos);
    void OnBuffHeart(platform::Vec2 savePoint);
    void OnChangeSkin(const std::string& skin);

    // What the HUD shows now (tests and the state summary read it).
    int currentCoinDisplay() const { return m_currentCoinDisplay; }
    int maxPoint() const { return m_maxPoint; }
    bool isStopping() const { return m_stop; }
    int winMusicPlays() const { return m_winMusicPlays; }
    // A level point (metres) on the HUD, in the canvas tree's world space; none without a camera or canvas.
    Position WorldToHud(platform::Vec3 world) const;

private:
    void SceneOut(QuitGameReason reason);
    void UpdatePointProgres(int remainPoint);
    void ShowSprite(platform::Image& image, const std::vector<platform::AssetRef>& sprites,
                    const std::vector<platform::Color>& colours, size_t index);
    void SlideBossBar(bool in, float delay);
    void PlayMusic(const platform::AssetRef& clip);
    platform::GameObject* AvatarSibling(const char* name) const;
    bool ShowsPauseButton() const;
    // A first run of a running level listed for boosts.
    static bool OffersBoosts();
    platform::Routine BuffHeart(platform::Vec2 savePoint, platform::Vec3 startPoint);
    platform::Routine CreateCoins(int value, platform::Vec3 coinStartPos);
    platform::Routine CoinMoveFinish();
    platform::Routine DelayPlayNormalMusic();
    platform::Routine IReadyAfterLevel();

    int m_keyQuantity = 0;
    int m_maxPoint = 0;
    bool m_isBossLevel = false;
    bool m_enabledOnce = false;
    bool m_levelStands = false;  // the level template stands (levelLoadedEvent came)
    bool m_readyPending = false; // the view was announced ready before its level stood
    std::vector<platform::Ref<platform::GameObject>> m_coins;
    platform::Ref<platform::GameObject> m_soundRainCoin;
    bool m_coinRainStarted = false;
    platform::Ref<platform::GameObject> m_musicBossObj;
    int m_winMusicPlays = 0;
    int m_currentCoinDisplay = 0;
    platform::TweenHandle m_coinTextTween;
    bool m_stop = false;
    std::vector<BossHealth> m_bosses;
    std::vector<int> m_bossLastMax; // per boss: the maximum last read, kept once the boss is gone
    platform::TweenHandle m_stickHPTweener;
    platform::TweenHandle m_bossBarTween;
    platform::Ref<platform::Canvas> m_canvas; // the HUD's root canvas

    static int m_starID;
    static std::mutex lockObject;
};
