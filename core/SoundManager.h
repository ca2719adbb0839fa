#pragma once
// Plays all music and sound effects of the game. One long-lived instance, created in the first scene and
// kept across scene changes, serves the static operations. Every sound is a fresh object spawned from the
// audio template: one-shots remove themselves when they end, loops and music live until destroyed.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class SoundManager : public platform::Component {
public:
    // Persisted switches: 1 is on, any other value is off.
    static constexpr const char* MUSIC_SETTING = "music-setting";
    static constexpr const char* SOUND_SETTING = "sound-setting";

    // Saves the whole player profile when the application quits. The game core sets it once at start-up
    // (to MainModel's SaveAllInfo); unset, quitting saves nothing here.
    static std::function<void()> onApplicationQuitSave;

    // Designer fields. The clips playable by name; empty takes every clip of the engine's clip table.
    std::vector<platform::AudioClipPtr> m_clips;
    // Address of the audio template (one AudioSource set up positional, plus AudioHelper); empty or unknown
    // uses the built-in one.
    platform::AssetRef m_audioTemplate;

    // The instance the static operations use (the first one created); null before one exists.
    static SoundManager* Instance() { return s_api.Get(); }

    // The spawned sound's object, or null. `music` replaces the one music track; otherwise an effect.
    static platform::GameObject* PlaySound(std::string_view clipName, bool loop, bool music);
    // `unpause` keeps the sound playing while the audio listener is paused. A null clip plays nothing.
    static platform::GameObject* PlaySound(const platform::AudioClipPtr& clip, bool loop, bool music,
                                           bool unpause);
    // A positional effect at `position`, heard within `distance` metres.
    static platform::GameObject* PlaySound3D(std::string_view clipName, float distance, bool loop,
                                             platform::Vec2 position);
    static platform::GameObject* PlaySound3D(const platform::AudioClipPtr& clip, float distance, bool loop,
                                             platform::Vec2 position);
    // Destroys the music's object and forgets it.
    static void StopMusic();
    // With `save` the switch becomes !mute and is stored; without, mute silences for now and unmute restores
    // both switches from the store (the cutscenes' temporary silence).
    static void MuteSound(bool mute, bool save);
    static void MuteMusic(bool mute, bool save);
    static bool IsMusicOn();
    static bool IsSoundOn();
    // While music is on: the volume of the music now and of music started later by clip (fades).
    static void AdjustVolumeMusic(float targetVolume);
    // The music's volume; 1 when no music plays.
    static float GetCurrentMusicVolume();
    // The music's source, or null.
    static platform::AudioSource* GetSource();

    // The first clip of the table with that name, or null.
    platform::AudioClipPtr GetClip(std::string_view clipName) const;
    void LoadCache();
    void SaveCache();

    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void OnApplicationQuit() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::GameObject* PlayMusic(const platform::AudioClipPtr& clip, bool loop, float volume,
                                    bool unpause);
    platform::GameObject* PlayEffect(const platform::AudioClipPtr& clip, std::string_view name, bool loop,
                                     bool unpause, const platform::Vec2* position, float distance);
    // True when a one-shot of this clip came too soon after the last play of it.
    bool Throttled(std::string_view name) const;
    platform::GameObject* Spawn();
    void ApplySoundVolume();

    static platform::Ref<SoundManager> s_api;
    static float m_currentMusicVolume;
    static const bool s_staticsRegistered;

    platform::Ref<platform::GameObject> m_template;
    platform::Ref<platform::AudioSource> m_music;
    std::vector<platform::Ref<platform::AudioSource>> m_sounds;
    bool m_musicOn = true;
    bool m_soundOn = true;
    // Minimum seconds of game time between two one-shots of a clip.
    std::unordered_map<std::string, float> m_durationConfig;
    // Game time of the last play per clip name.
    std::unordered_map<std::string, double> m_duration;
};

// Registers SoundManager and AudioHelper with the component registry.
void RegisterSoundComponents();
