#pragma once
// The level's event hub: everything inside a running level (the level view and its HUD, the loader, the
// controls, the camera, the cover overlay, cutscenes, the hero, weapons, monsters, level objects, bosses
// and in-level popups) talks through it. Most operations only raise their event; the others are the level
// rules: hearts of the run, level coins, stars, door keys, the save point, the revive chain, winning,
// failing and leaving. The hub keeps no state of its own: the rules change MainModel's run records
// (gameInfo, levelResult) first and then raise their event, which is skipped when nobody listens.
#include <any>
#include <memory>
#include <optional>
#include <string>

#include "core/GameEnums.h"
#include "level/LevelEnums.h"
#include "platform/event/Event.h"
#include "platform/math/Vector.h"
#include "platform/scene/Object.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class Component;
class GameObject;
} // namespace platform
class DamageDealerInfo;

class GameController {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;
    using Position = std::optional<platform::Vec3>;

    // Hearts of the run at the start of a run and after a revival.
    static constexpr int MAX_HEALTH = 3;

    // Camera requests.
    static platform::Event<float> updateTargetYCameraEvent;
    static platform::Event<platform::Vec3> updateRevivalCameraEvent; // the save point (x, y, 0)
    static platform::Event<float, float> zoomCameraEvent;            // ratio, seconds
    static platform::Event<> shakeCameraEvent;
    static platform::Event<float> vibrateCameraEvent;
    static platform::Event<> vibrateCameraYEvent;
    static platform::Event<platform::Vec3, float> vibrateCustomEvent;
    static platform::Event<> shakeCameraWeakEvent;
    static platform::Event<float> shakeCameraLoopEvent;
    static platform::Event<float> updateBlendTimeEvent;
    static platform::Event<Season, float> changeBackgroundEvent; // target season, fade seconds
    // The offset zone (an ObjectChangeCameraOffset) and whether the hero entered (true) or left it.
    static platform::Event<const platform::Ref<platform::Component>&, bool> changeCameraOffsetEvent;
    // The hero.
    static platform::Event<bool> stopPlayerEvent; // isFinish
    static platform::Event<> resumePlayerEvent;
    static platform::Event<const std::string&> changeSkinEvent;
    static platform::Event<const std::string&, const std::string&> showCollectWeaponEffectEvent;
    // The profile's heart total and, for a pickup, where it was taken.
    static platform::Event<int, Position> updateHeartEvent;
    static platform::Event<bool> updateUpgradesEvent; // updateHealth
    static platform::Event<> showProgressLevelEvent;
    // The level's phases.
    static platform::Event<> levelLoadedEvent;
    static platform::Event<> readyEvent;
    static platform::Event<> readyPlayEvent;
    static platform::Event<platform::Vec2, platform::Vec2> finishEvent; // start point, finish point
    static platform::Event<> loadMapEvent;
    static platform::Event<int> initUIEvent; // maxPoint
    // Stars left to collect, where the star was taken (none when credited at start), direction 1 or -1.
    static platform::Event<int, Position, int> updatePointEvent;
    static platform::Event<int> updateHealthEvent; // hearts of the run
    static platform::Event<std::optional<platform::Vec2>> loadSavePointEvent;
    static platform::Event<> checkedPointEvent;
    static platform::Event<platform::Vec2> buffHeartEvent; // the save point
    // The level's wiring bus: key, state, the object that fired it (may be empty).
    static platform::Event<const std::string&, bool, const ObjectRef&> triggerEvent;
    static platform::Event<const std::string&, platform::Vec2> keyActiveEvent; // key, lock position
    static platform::Event<bool> ballHurtEvent;                                // dead
    static platform::Event<> activeMagnetEvent;
    static platform::Event<const std::any&> activeBoostItemEvent;
    static platform::Event<const std::any&> useBoostItemEvent;
    static platform::Event<int, Position, int> updateTreasureKeyEvent; // count, position, direction
    static platform::Event<QuitGameReason, bool> quitEvent;            // reason, force
    static platform::Event<int, int> updateBossHpEvent;                // max, current
    static platform::Event<bool> activeInputEvent;
    static platform::Event<> bossReadyEvent;
    static platform::Event<> bossAppearEvent;
    static platform::Event<int, Position> getCoinAdsEvent; // coins, where the bubble was
    static platform::Event<platform::Vec3> teleportEvent;
    static platform::Event<platform::Vec3> maskTeleClosedEvent;
    static platform::Event<> skipCutsceneEvent;
    static platform::Event<> maskSkipCutsceneClosedEvent;
    static platform::Event<Weather, bool> updateWeatherEvent;
    static platform::Event<bool> activateUIGameSceneEvent; // toActive
    static platform::Event<> updateLevelCoinEvent;
    static platform::Event<const ObjectRef&> monsterDeadEvent;
    static platform::Event<const ObjectRef&> objectDestroyedEvent;
    static platform::Event<const platform::AssetRef&, Position> objectCollectedEvent; // sprite, position
    static platform::Event<InputTutorialType, InputTutorialTarget, bool> activateInputTutorialEvent;
    static platform::Event<const std::shared_ptr<DamageDealerInfo>&, const ObjectRef&> showDamageEvent;
    // Raised for completeness; nothing in the game listens.
    static platform::Event<int> keyPickupEvent; // keys held
    static platform::Event<> boostItemEvent;
    static platform::Event<> eatItemEvent;
    static platform::Event<int> updateScoreEvent;
    static platform::Event<int> activeTextEffectScoreEvent;
    static platform::Event<> playerWinEvent;

    // Puts the level hub's entries into the core's seams (re-skin, control hints, monster deaths). Called
    // at registration and by every level view; installing twice changes nothing.
    static void InstallHooks();

    // Phases.
    static void Init();
    static void LevelReady();
    static void Ready();
    static void ShowProgressLevel();
    static void ReadyPlay();

    // Hearts of the run, a signed change. Ignored at 0 hearts and within 0.5 s of game time after the
    // last change.
    static void UpdateHealth(int heath);
    static void SavePoint(platform::Vec2 position);
    // Level coins, in units.
    static void UpdateCoin(int value);
    static void GetCoinAdsIngame(int value, Position objAdsPos);
    static void UpdatePoint(int value, int starID, Position itemPos, int direction);
    static void SetMaxPoint();
    static void SetStartPoint();
    static void UpdatePointStars(int star);
    static void UpdatePointMonster(int point);
    // The profile's hearts.
    static void UpdateHeart(int heart, Position itemPos);
    static void PickupKey(const std::string& key);
    static void RemoveKey(const std::string& key);
    static void ActiveKey(const std::string& key, platform::Vec2 position);
    static void UpdateKeyTreasure(int value, Position itemPos, int direction);
    static void ObjectCollected(const platform::AssetRef& sprite, Position pos);
    static void ActiveMagnet();
    static void ActiveBoostItem(const std::any& item);
    static void UseBoostItem(const std::any& item);
    static void BoostItem();
    static void EatItem();
    static void KeepSkin(const std::string& skin);
    static void KeepWeapon(const std::string& weaponSkinName);
    static void ShowCollectWeaponEffect(const std::string& skin, const std::string& weapon);
    static void CollectWeapon(const std::string& weaponSkinName);
    static void ChangeSkin(const std::string& skin);
    static void UpdateUpgrades(bool updateHealth);
    static void DoTrigger(const std::string& key, bool state, const ObjectRef& triggerSource);
    static void MonsterDead(const ObjectRef& monster);
    static void ObjectDestroyed(const ObjectRef& obj);
    static void ShowDamage(const std::shared_ptr<DamageDealerInfo>& info, const ObjectRef& hitTransform);
    static void BossAppear();
    static void BossReady();
    static void UpdateBossHp(int max, int current);

    // Camera, background and weather.
    static void UpdateTargetYCamera(float y);
    static void ZoomCamera(float ratio, float time);
    static void ShakeCamera();
    static void ShakeCameraWeak();
    static void ShakeCameraLoop(float time);
    static void VibrateCamera(float force);
    static void VibrateCameraY();
    static void VibrateCustom(platform::Vec3 vibration, float duration);
    static void UpdateBlendTime(float time);
    static void ChangeBackground(Season targetSeason, float fadeTime);
    static void ChangeCameraOffset(const platform::Ref<platform::Component>& zone, bool change);
    static void UpdateWeather(Weather weather, bool active);
    static void Teleport(platform::Vec3 destination);
    static void MaskTeleClosed(platform::Vec3 destination);
    static void SkipCutscene();
    static void MaskSkipCutsceneClosed();

    // Controls and the HUD.
    static void StopPlayer(bool isFinish);
    static void ResumePlayer();
    static void ActiveInput(bool active);
    static void ActivateInputTutorial(InputTutorialType type, InputTutorialTarget target, bool toActive);
    static void ActivateUI(bool toActive);

    // The end of the level.
    static void Finish(platform::Vec3 startFinishPoint, platform::Vec3 finishPoint);
    static void PlayerWin();
    static void RestartLevel();
    static void Revive();
    static void BuffHeart();
    static void DoRevival();
    static void CompleteLevel();
    static void FailLevel();
    static void Quit(QuitGameReason reason, bool force);
    static void RestartGame(bool force);
    static void QuitLevel();
    static void SkipLevel();

    // How the last level ended in this session: "won", "failed", or "none" before any level ended; with
    // the world and level numbers it ended on. The runner's summary reads it.
    static std::string lastResult;
    static int lastResultWorld, lastResultLevel;

private:
    static void CompleteLevelWrites();
};
