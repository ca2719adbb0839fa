/*
 * Drives the static calls of SoundManager inside a test engine and checks what they leave on the
 * returned object's AudioSource, in the mixer and in the key-value store. A manager has to exist
 * before a call has any effect, and stored switches have to be written before it is created,
 * because it takes them over at its start. A play call returns the spawned object, or null when it
 * is refused. Tests move time on with Step, which the replay interval, the end of one-shots and
 * the removal of destroyed objects depend on.
 */
#include "core/SoundManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/AudioHelper.h"
#include "core/SoundConfig.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/storage/Storage.h"
#include "platform/template/Templates.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

class SoundManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Drops the store of the previous test, so a switch saved there can't mute the manager of
        // this one.
        Storage::SetCurrent(nullptr);
        // Registration comes before a test builds a manager from data, where the component is
        // found by its type string.
        RegisterAudioComponents();
        RegisterSoundComponents();
        AudioSystem::Install();
    }
    void TearDown() override {
        // The hook is static and one test puts a lambda in it that holds a local variable by
        // reference. Left in place, it would outlive that variable and could be called from a
        // later test.
        SoundManager::onApplicationQuitSave = nullptr;
        EngineFixture::TearDown();
    }
    // The tests go on through the static functions, so the returned pointer matters only where the
    // instance itself is compared or asked for a clip.
    SoundManager* MakeManager() { return scene().CreateObject("SoundManager")->AddComponent<SoundManager>(); }
    static KvStore& store() { return Storage::Current(); }
    // Passes null through, so a refused play gives a null source. Callers that read a field from
    // the result therefore rely on the play having returned an object.
    static AudioSource* SourceOf(GameObject* go) { return go ? go->GetComponent<AudioSource>() : nullptr; }
};

TEST_F(SoundManagerTest, ShippedConfigurationListsTheClipsAndTheCoinInterval) {
    LogCapture log;
    SoundConfig c = SoundConfig::LoadDefault();
    ASSERT_EQ(c.replayInterval.size(), 1u);
    EXPECT_FLOAT_EQ(c.replayInterval.at("collect-coin"), 0.1f);
    // Every clip of the table is playable by name through a manager without clips of its own.
    SoundManager* manager = MakeManager();
    // Without this check an empty table would let the loop below pass without testing a clip.
    ASSERT_FALSE(AudioClip::TableNames().empty());
    for (const auto& name : AudioClip::TableNames()) {
        AudioClipPtr clip = manager->GetClip(name);
        ASSERT_TRUE(clip) << name;
        // rfind with position 0 matches only at the start, so this is a prefix test. A clip has to
        // be of kind Music exactly when its name begins with "music-"; a mismatch in either
        // direction fails.
        EXPECT_EQ(clip->kind() == ClipKind::Music, name.rfind("music-", 0) == 0) << name;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SoundManagerTest, BrokenConfigurationSaysWhereAndKeepsTheCoinInterval) {
    LogCapture log;
    // One entry is valid and one has text where a number belongs. The bad entry costs the whole
    // table: the 0.2 for "jump" is dropped too, and the single entry left is the built-in 0.1 for
    // "collect-coin".
    auto doc = nlohmann::json::parse(R"({"replayInterval": {"jump": 0.2, "collect-coin": "fast"}})");
    SoundConfig c = SoundConfig::Parse(doc, "sound-config.json");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sound-config.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "collect-coin"));
    ASSERT_EQ(c.replayInterval.size(), 1u);
    EXPECT_FLOAT_EQ(c.replayInterval.at("collect-coin"), 0.1f);
}

// A manager from data plays only the clips it lists.
TEST_F(SoundManagerTest, ClipsListedInDataLimitWhatPlaysByName) {
    const char* text = R"({"name": "sound", "components": [{"type": "SoundManager", "fields": {
        "m_clips": [{"asset": "jump"}, {"asset": "music-home"}, {"asset": "not-listed"}]}}]})";
    GameObject* tpl = Templates::FromText(text, "sound.json");
    ASSERT_TRUE(tpl);
    Instantiate(*tpl);
    ASSERT_TRUE(SoundManager::Instance());
    EXPECT_TRUE(SoundManager::Instance()->GetClip("jump"));
    EXPECT_EQ(SoundManager::Instance()->GetClip("music-home")->kind(), ClipKind::Music);
    // "collect-coin" is in the clip table, as the interval tests show, but not in this manager's
    // own list, and the list decides.
    EXPECT_FALSE(SoundManager::Instance()->GetClip("collect-coin"));
    EXPECT_TRUE(SourceOf(SoundManager::PlaySound("jump", false, false))->isPlaying());
    // A name the manager can't resolve still returns an object, so the check is on isPlaying and
    // not on null. This differs from a play held back by the interval, which returns null.
    EXPECT_FALSE(SourceOf(SoundManager::PlaySound("collect-coin", false, false))->isPlaying());
}

// "collect-coin" one-shots, flat or positional, are held back within 0.1 s of game time of the last play of
// the clip (looping plays included); loops are never held back.
TEST_F(SoundManagerTest, CoinReplayIntervalOnGameTime) {
    MakeManager();
    enum Kind { Flat, Positional, FlatLoop, PositionalLoop };
    struct Case {
        float advance; // seconds of game time before the call
        Kind kind;
        bool played;
    } cases[] = {
        {0.00f, Flat, true},           // t = 0
        {0.04f, Flat, false},          // 0.04 after
        {0.04f, Positional, false},    // 0.08 after
        {0.04f, Positional, true},     // t = 0.12
        {0.00f, Flat, false},          // same instant
        {0.00f, FlatLoop, true},       // loops are not held back, but they count as a play
        {0.06f, Flat, false},          // 0.06 after the loop
        {0.00f, PositionalLoop, true}, // t = 0.18
        {0.10f, Flat, true},           // t = 0.28: 0.1 after
    };
    int i = 0;
    // The interval runs from the last play that went through, not from the last attempt. The
    // refused calls at 0.04 and 0.08 don't restart it, so the call at 0.12 plays. The loop at 0.12
    // and the one at 0.18 each restart it, which is why 0.18 is refused for a one-shot and 0.28 is
    // allowed: a gap of the full interval is enough.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "call " << i++);
        // Rows with 0 must run in the same frame as the row before, so no step is made for them.
        // The others take one single frame of the given length.
        if (c.advance > 0)
            Step(1, c.advance);
        bool loop = c.kind == FlatLoop || c.kind == PositionalLoop;
        GameObject* go = c.kind == Flat || c.kind == FlatLoop
                             ? SoundManager::PlaySound("collect-coin", loop, false)
                             : SoundManager::PlaySound3D("collect-coin", 10, loop, {2, 0});
        EXPECT_EQ(go != nullptr, c.played);
        if (go) {
            EXPECT_TRUE(SourceOf(go)->isPlaying());
        }
    }
}

TEST_F(SoundManagerTest, OnlyTheCoinHasAnInterval) {
    MakeManager();
    EXPECT_TRUE(SoundManager::PlaySound("jump", false, false));
    EXPECT_TRUE(SoundManager::PlaySound("jump", false, false));
    AudioClipPtr coin = SoundManager::Instance()->GetClip("collect-coin");
    ASSERT_TRUE(coin);
    // The overload that takes a clip has to share the record of plays with the one that takes a
    // name, or a caller could get round the interval by changing overload.
    EXPECT_TRUE(SoundManager::PlaySound(coin, false, false, false));
    EXPECT_FALSE(SoundManager::PlaySound(coin, false, false, false)) << "by clip the same rule holds";
    // The game clock stands still while paused, so does the interval.
    auto pause = TimeScale::Pause(PauseReason::PausePanel);
    // Twenty frames are about a third of a second at the 60 frames a second used in this file,
    // well over the 0.1 s interval. The play is still refused, so the interval can't be running on
    // real time or on a frame count.
    Step(20);
    EXPECT_FALSE(SoundManager::PlaySound("collect-coin", false, false));
}

TEST_F(SoundManagerTest, EffectsAreFlatOrPositionalAndOneShotsRemoveThemselves) {
    MakeManager();
    GameObject* flat = SoundManager::PlaySound("door-open", false, false);
    GameObject* at = SoundManager::PlaySound3D("explode", 15, false, {3, 4});
    GameObject* loop = SoundManager::PlaySound("wind-loop", true, false);
    ASSERT_TRUE(flat && at && loop);
    EXPECT_EQ(SourceOf(flat)->spatialBlend, 0.f);
    EXPECT_EQ(SourceOf(at)->spatialBlend, 1.f);
    EXPECT_FLOAT_EQ(SourceOf(at)->maxDistance, 15.f);
    EXPECT_EQ(at->transform().position(), (Vec3{3, 4, 0}));
    // The one-shots destroy themselves during the step, after which the plain pointers must not be
    // used. A Ref turns false when its object is gone, so it can be asked safely.
    Ref<GameObject> flatRef = flat, atRef = at, loopRef = loop;
    Step(60); // a second: both one-shots have ended
    EXPECT_FALSE(flatRef);
    EXPECT_FALSE(atRef);
    ASSERT_TRUE(loopRef);
    EXPECT_TRUE(SourceOf(loop)->isPlaying());
    // The returned object is how a caller stops a loop.
    Destroy(loop);
    // Destroy takes effect with the frame, so the voices are counted after a step.
    Step();
    EXPECT_EQ(AudioMixer::Get().ActiveEffectVoices(), 0);
}

TEST_F(SoundManagerTest, UnknownOrMissingClipsAreSkippedQuietly) {
    MakeManager();
    LogCapture log;
    // A null clip gives null for effects, music and positional plays alike. No object is spawned,
    // unlike the unknown names further down.
    EXPECT_FALSE(SoundManager::PlaySound(AudioClipPtr(), false, false, false));
    EXPECT_FALSE(SoundManager::PlaySound(AudioClipPtr(), true, true, false));
    EXPECT_FALSE(SoundManager::PlaySound3D(AudioClipPtr(), 10, false, {}));
    // A name outside the table spawns a silent object that removes itself on the next frame.
    Ref<GameObject> ghost = SoundManager::PlaySound("no-such-clip", false, false);
    Ref<GameObject> ghost3d = SoundManager::PlaySound3D("no-such-clip", 10, false, {1, 1});
    ASSERT_TRUE(ghost);
    ASSERT_TRUE(ghost3d);
    // The silent object exists for the rest of this frame, so a caller may still use the returned
    // pointer now but must not keep it.
    EXPECT_FALSE(SourceOf(ghost.Get())->isPlaying());
    EXPECT_EQ(AudioMixer::Get().ActiveEffectVoices(), 0);
    Step();
    EXPECT_FALSE(ghost);
    EXPECT_FALSE(ghost3d);
    // Neither case may log a warning or an error, so a misspelt name shows itself only by being
    // silent.
    EXPECT_EQ(log.Count(LogLevel::Warn) + log.Count(LogLevel::Error), 0u);
}

TEST_F(SoundManagerTest, SoundOffStillSpawnsThrottlesAndRecordsAtVolumeZero) {
    MakeManager();
    // The second argument false mutes without saving, so nothing is written to the store.
    SoundManager::MuteSound(true, false);
    GameObject* coin = SoundManager::PlaySound("collect-coin", false, false);
    ASSERT_TRUE(coin);
    EXPECT_EQ(SourceOf(coin)->volume, 0.f);
    EXPECT_EQ(SourceOf(coin)->effectiveVolume(), 0.f) << "silent from its first sample";
    // The silent play above counted for the interval. If muted plays were not recorded, this call
    // would return an object.
    EXPECT_FALSE(SoundManager::PlaySound("collect-coin", false, false));
    GameObject* at = SoundManager::PlaySound3D("explode", 10, false, {});
    EXPECT_EQ(SourceOf(at)->volume, 0.f);
}

// The switches: with saving they are stored as 1 or 0; without, a mute is for now and an unmute reloads
// both switches from the store. Only a stored 1 means on.
TEST_F(SoundManagerTest, SwitchesAreStoredAndReadBackAsFlags) {
    // Each operation is one mute call. The names ending in Now or Back don't save; the other four
    // do.
    enum Op { MusicOff, MusicOn, SoundOff, SoundOn, MusicOffNow, MusicBack, SoundOffNow, SoundBack };
    struct Case {
        const char* name;
        std::optional<int> storedMusic, storedSound; // before the manager starts
        std::vector<Op> ops;
        bool musicOn, soundOn;
        std::optional<int> musicAfter, soundAfter; // stored afterwards; none = never written
    } cases[] = {
        {"defaults", {}, {}, {}, true, true, {}, {}},
        {"stored off", 0, 0, {}, false, false, 0, 0},
        {"any value but 1 is off", 2, -1, {}, false, false, 2, -1},
        {"music off, saved", {}, {}, {MusicOff}, false, true, 0, 1},
        {"music off and on, saved", {}, {}, {MusicOff, MusicOn}, true, true, 1, 1},
        {"sound off, saved", {}, {}, {SoundOff}, true, false, 1, 0},
        {"sound off then on, saved", 1, 0, {SoundOn}, true, true, 1, 1},
        {"temporary mute writes nothing", {}, {}, {MusicOffNow, SoundOffNow}, false, false, {}, {}},
        {"unmute restores the stored switches", 1, 0, {MusicOffNow, MusicBack}, true, false, 1, 0},
        {"sound unmute reloads music too", 1, 1, {MusicOffNow, SoundOffNow, SoundBack}, true, true, 1, 1},
    };
    // A saving call writes both switches, not just its own: "music off, saved" starts with an
    // empty store and ends with music 0 and sound 1. A call without saving that unmutes rereads
    // both: in "sound unmute reloads music too" the music was muted for now, and SoundBack turns
    // it on again because its stored value is 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row needs a manager that starts anew. The engine is reset first, then the store is
        // emptied and filled, and only then is the manager created, since values written later
        // would not be seen at its start.
        Engine::ResetForTests();
        Storage::SetCurrent(nullptr);
        if (c.storedMusic)
            store().SetInt(SoundManager::MUSIC_SETTING, *c.storedMusic);
        if (c.storedSound)
            store().SetInt(SoundManager::SOUND_SETTING, *c.storedSound);
        MakeManager();
        for (Op op : c.ops) {
            switch (op) {
            case MusicOff:
                SoundManager::MuteMusic(true, true);
                break;
            case MusicOn:
                SoundManager::MuteMusic(false, true);
                break;
            case SoundOff:
                SoundManager::MuteSound(true, true);
                break;
            case SoundOn:
                SoundManager::MuteSound(false, true);
                break;
            case MusicOffNow:
                SoundManager::MuteMusic(true, false);
                break;
            case MusicBack:
                SoundManager::MuteMusic(false, false);
                break;
            case SoundOffNow:
                SoundManager::MuteSound(true, false);
                break;
            case SoundBack:
                SoundManager::MuteSound(false, false);
                break;
            }
        }
        EXPECT_EQ(SoundManager::IsMusicOn(), c.musicOn);
        EXPECT_EQ(SoundManager::IsSoundOn(), c.soundOn);
        // Tells a key that was never written from a stored 0, which the rows for temporary mutes
        // depend on.
        auto stored = [](const char* key) -> std::optional<int> {
            if (!store().HasKey(key))
                return std::nullopt;
            return store().GetInt(key);
        };
        EXPECT_EQ(stored(SoundManager::MUSIC_SETTING), c.musicAfter);
        EXPECT_EQ(stored(SoundManager::SOUND_SETTING), c.soundAfter);
    }
}

TEST_F(SoundManagerTest, MuteReachesEveryEffectStillPlaying) {
    MakeManager();
    GameObject* wind = SoundManager::PlaySound("wind-loop", true, false);
    GameObject* rain = SoundManager::PlaySound3D("rain-loop", 20, true, {});
    // Five one-shots come and go before the mute. The manager has to cope with effects that have
    // already removed themselves and still reach the two loops started before them.
    for (int i = 0; i < 5; ++i) {
        SoundManager::PlaySound("jump", false, false);
        Step(40); // each one-shot ends and removes itself
    }
    SoundManager::MuteSound(true, false);
    EXPECT_EQ(SourceOf(wind)->volume, 0.f);
    EXPECT_EQ(SourceOf(rain)->volume, 0.f);
    // Unmuting without saving reloads the switches. Nothing was stored here, so sound falls back
    // to on and both loops return to volume 1.
    SoundManager::MuteSound(false, false);
    EXPECT_EQ(SourceOf(wind)->volume, 1.f);
    EXPECT_EQ(SourceOf(rain)->volume, 1.f);
}

TEST_F(SoundManagerTest, MusicByNameAtFullVolumeByClipAtTheCurrentMusicVolume) {
    MakeManager();
    EXPECT_EQ(SoundManager::GetCurrentMusicVolume(), 1.f) << "no music";
    // The value is kept for later. The play by name below ignores it and starts at 1, while the
    // play by clip after that starts at 0.3, so starting music by name must not overwrite it.
    SoundManager::AdjustVolumeMusic(0.3f); // no music: only stored

    Ref<GameObject> home = SoundManager::PlaySound("music-home", true, true);
    ASSERT_TRUE(home);
    EXPECT_EQ(SoundManager::GetSource(), SourceOf(home.Get()));
    EXPECT_EQ(SoundManager::GetCurrentMusicVolume(), 1.f);
    EXPECT_EQ(SourceOf(home.Get())->channel, AudioChannel::Music);

    AudioClipPtr boss = SoundManager::Instance()->GetClip("music-boss");
    // The last argument ends up as ignoreListenerPause on the source, which is checked below.
    Ref<GameObject> fight = SoundManager::PlaySound(boss, true, true, true);
    ASSERT_TRUE(fight);
    EXPECT_FLOAT_EQ(SoundManager::GetCurrentMusicVolume(), 0.3f);
    EXPECT_TRUE(SourceOf(fight.Get())->ignoreListenerPause);
    // The old music object goes with the frame, so it is checked after a step, through a Ref that
    // is valid either way.
    Step();
    EXPECT_FALSE(home) << "new music destroys the old";
    EXPECT_TRUE(SourceOf(fight.Get())->isPlaying());

    // A fade in progress: each write reaches the source; music started meanwhile starts at the faded volume.
    SoundManager::AdjustVolumeMusic(0.2f);
    EXPECT_FLOAT_EQ(SourceOf(fight.Get())->volume, 0.2f);
    Ref<GameObject> next = SoundManager::PlaySound(boss, true, true, false);
    EXPECT_FLOAT_EQ(SourceOf(next.Get())->volume, 0.2f);
    EXPECT_FALSE(AudioListener::IsPaused());

    // Stopping works in two stages: the source and the mixer are silent at once, and the object
    // itself is gone after the next step.
    SoundManager::StopMusic();
    EXPECT_EQ(SoundManager::GetSource(), nullptr);
    EXPECT_FALSE(AudioMixer::Get().MusicActive()) << "stopped at once";
    Step();
    EXPECT_FALSE(next);
}

TEST_F(SoundManagerTest, MusicOffAtStartThenSwitchedOnWithSaving) {
    // Written before the manager is created, so it starts with music off.
    store().SetInt(SoundManager::MUSIC_SETTING, 0);
    MakeManager();
    // Music that is switched off still gets its object and source, at volume 0. That is what lets
    // the later unmute make this same source audible without starting it again.
    GameObject* music = SoundManager::PlaySound("music-home", true, true);
    EXPECT_EQ(SourceOf(music)->volume, 0.f);
    SoundManager::AdjustVolumeMusic(0.5f);
    EXPECT_EQ(SourceOf(music)->volume, 0.f) << "nothing while music is off";

    SoundManager::MuteMusic(false, true);
    // The volume is 1 and not 0.5: the value set while music was off leaves no trace, neither on
    // this source nor on the music started by clip below.
    EXPECT_EQ(SourceOf(music)->volume, 1.f);
    GameObject* byClip =
        SoundManager::PlaySound(SoundManager::Instance()->GetClip("music-boss"), true, true, false);
    EXPECT_EQ(SourceOf(byClip)->volume, 1.f);
}

TEST_F(SoundManagerTest, FirstInstanceServesSurvivesSceneChangesAndSavesOnQuit) {
    SoundManager* first = MakeManager();
    LogCapture log;
    // The surplus manager removes its own object, so it is held by a Ref and not by a pointer.
    Ref<GameObject> second = &MakeManager()->gameObject();
    Step();
    EXPECT_FALSE(second);
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "second SoundManager"));
    EXPECT_EQ(SoundManager::Instance(), first);

    // Tearing down the scene stands for a scene change. The first manager has to outlive it, and
    // Instance must still return the same object.
    scene().Teardown();
    Step();
    EXPECT_EQ(SoundManager::Instance(), first);

    int saves = 0;
    SoundManager::onApplicationQuitSave = [&] { ++saves; };
    scene().ApplicationQuit();
    EXPECT_EQ(saves, 1);
}

TEST_F(SoundManagerTest, NoManagerMeansNoSound) {
    EXPECT_FALSE(SoundManager::PlaySound("jump", false, false));
    EXPECT_FALSE(SoundManager::PlaySound3D("jump", 10, false, {}));
    // Saving is asked for, yet nothing may reach the store, because the switches belong to the
    // manager and there is none.
    SoundManager::MuteMusic(true, true);
    EXPECT_FALSE(store().HasKey(SoundManager::MUSIC_SETTING));
    EXPECT_EQ(SoundManager::GetSource(), nullptr);
}

} // namespace
