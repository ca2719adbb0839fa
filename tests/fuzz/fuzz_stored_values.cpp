// Feeds arbitrary bytes to the profile as the game reads it back from the store: the bytes become whole
// numbers and texts under the keys the game keeps (some of them of the other kind than the game writes), and
// every reader of stored values runs over them. Bad values fall back to their defaults, never crash, and a
// profile read and written once reads back the same.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <string>

#include "core/DailyMissionsManager.h"
#include "core/MainModel.h"
#include "core/PlayerPrefController.h"
#include "core/RemoteConfig.h"
#include "fuzz/FuzzInput.h"
#include "meta/OfferTimer.h"
#include "platform/app/Engine.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/storage/StoredFormats.h"

using namespace platform;

namespace {
// The keys the profile, the daily missions, the shop, the remote cache and the timers keep.
constexpr std::array KEYS = {"current-skin",
                             "unlock-skins",
                             "current-weapon",
                             "unlock-weapons",
                             "unlock-upgrades",
                             "equiqed-weapons",
                             "available-skin-to-collect",
                             "available-weapon-to-collect",
                             "available-combo-ads-watched",
                             "boss-collection",
                             "new-boss-unlock",
                             "user-heart",
                             "user-crystal",
                             "user-coin",
                             "user-star",
                             "introduced-button-keep-combo",
                             "keep-skin-countdown-time",
                             "keep-skin-start-time",
                             "last-launch-time",
                             "daily-mission-type-0",
                             "daily-mission-type-1",
                             "daily-mission-type-3",
                             "daily-mission-progress-0",
                             "daily-mission-progress-2",
                             "daily-mission-claimed-1",
                             "upgrade-0",
                             "upgrade-bonus-coin-1",
                             "item-heart-0",
                             "sold-out-heart",
                             "checkpoint-collected-levels",
                             "collected-stars-level-1-0",
                             "combo-hero",
                             "played-cutscene",
                             "LEVEL_TEST_LIST",
                             "map-level",
                             "world-level",
                             "world-point-0",
                             "mode-played",
                             "mode-introduced",
                             "daily-rewards-count",
                             "daily-rewards-time",
                             "idle-chest-index",
                             "chest-start-time",
                             "chest-countdown-time",
                             "remote-default-heart",
                             "first-boss-killed",
                             "TIME_DELAY_SHOW_INTER",
                             "LEVELS_SHOW_RATE_US",
                             "NUM_DEFAULT_HEART",
                             "SHOW_APP_OPEN",
                             "WORLD_LOOP_BEGIN",
                             "PRICE_SKILL_STAR"};

// A copy of the loaded profile, compared field by field through the defaulted equality.
struct Profile {
    std::string skin, weapon;
    std::vector<std::string> skins, weapons, upgrades, equipped, bosses;
    int heart, crystal, coin, star;
    bool operator==(const Profile&) const = default;
};
Profile Snapshot() {
    // Values are matched to fields by position, so this order must follow the struct. The five
    // string lists share one type and so do the four counts; swapping two of them would still
    // compile. A new profile field needs adding in both places to be covered by the comparison.
    return {MainModel::currentSkin,     MainModel::currentWeapon,    MainModel::unlockedSkins,
            MainModel::unlockedWeapons, MainModel::unlockedUpgrades, MainModel::equipedWeapons,
            MainModel::bossCollection,  MainModel::totalHeart,       MainModel::totalCrystal,
            MainModel::totalCoin,       MainModel::totalStar};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)fuzz::QuietText(data, size);
    FuzzedDataProvider in(data, size);
    // Each input gets its own empty in-memory store, so no value carries over from the previous
    // one. It has to be installed before the reference below is taken.
    Storage::SetCurrent(SqliteKvStore::OpenInMemory());
    KvStore& store = Storage::Current();
    // Picking a key uses up at least one byte, so the loop ends. If only one byte is left it
    // chooses the key, the flag then reads false, and that key receives an empty text.
    while (in.remaining_bytes() > 0) {
        const char* key = KEYS[in.ConsumeIntegralInRange<size_t>(0, KEYS.size() - 1)];
        // The kind is chosen without regard to the key, so "user-coin" may hold text and
        // "current-skin" a number. A key can also be picked more than once.
        if (in.ConsumeBool())
            store.SetInt(key, in.ConsumeIntegral<int32_t>());
        else
            store.SetString(key, in.ConsumeRandomLengthString(256));
    }

    MainModel::LoadConfig(); // reads the profile and writes it back whole
    // The reference is taken after LoadConfig rather than from the raw input, because bad values
    // may have been replaced by defaults on the way in. From here on, a second read must give
    // exactly the same profile.
    const Profile first = Snapshot();
    MainModel::LoadUserInfo();
    if (!(Snapshot() == first))
        __builtin_trap(); // what was written is not what is read

    (void)PlayerPrefController::GetSoldOutHeartList();
    (void)PlayerPrefController::GetCheckpointReward();
    (void)PlayerPrefController::GetCollectedStars("1-0");
    (void)PlayerPrefController::GetAllPlayedCutscene();
    (void)PlayerPrefController::GetAdsWatchedKeepCombo("hero");
    // The writes come after the getters, so those meet the fuzzed values first, and after the
    // comparison, so they cannot disturb it.
    PlayerPrefController::SetCollectedStars("1-0", "star-1");
    PlayerPrefController::SaveAllPlayedCutscene("intro");
    (void)OfferTimer::ParseSeconds(store.GetString("keep-skin-start-time"));
    (void)OfferTimer::ParseSeconds(store.GetString("chest-countdown-time"));

    // Loads the missions from the fuzzed store before the queries below ask about them.
    DailyMissionsManager::LoadData();
    (void)DailyMissionsManager::CheckNewDay();
    (void)DailyMissionsManager::GetCurrentCountDown();
    // Runs from -1 up to and including SLOT_COUNT, so the index just outside each end is asked for
    // as well as the slots between.
    for (int slot = -1; slot <= DailyMissionsManager::SLOT_COUNT; ++slot)
        (void)DailyMissionsManager::CheckCompleted(slot);

    RemoteConfig::LoadLocalData();
    // Detaches this input's store once the last reader has finished; the reference taken above
    // must not be used past this point.
    Storage::SetCurrent(nullptr);
    // The engine's state is shared across calls in one process, so it is reset before the next
    // input arrives.
    Engine::ResetForTests();
    return 0;
}
