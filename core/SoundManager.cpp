/*
 * Plays sounds through one registered instance that the static operations look up in s_api;
 * without it they do nothing or return null. A play request resolves its clip, goes through
 * PlayMusic or PlayEffect, and gets a copy of the cached template from Spawn. Music is one tracked
 * source, while effects are listed in m_sounds so that a mute can reach those already playing. The
 * two switches live in memory and in the key-value store, and Awake must have loaded them, the
 * clips and the intervals before play requests give proper results.
 */
#include "core/SoundManager.h"

#include "core/AudioHelper.h"
#include "core/SoundConfig.h"
#include "platform/event/Event.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Storage.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/Templates.h"
#include "platform/time/Time.h"

using namespace platform;

platform::Ref<SoundManager> SoundManager::s_api;
float SoundManager::m_currentMusicVolume = 1;
std::function<void()> SoundManager::onApplicationQuitSave;

// Registers the reset during static initialisation. The callback puts back the instance and the
// volume; onApplicationQuitSave is left alone, so a hook set once at start-up stays in place.
const bool SoundManager::s_staticsRegistered = [] {
    Statics::Register([] {
        s_api = nullptr;
        m_currentMusicVolume = 1;
    });
    return true;
}();

// ---- static operations ------------------------------------------------------------------------------------

GameObject* SoundManager::PlaySound(std::string_view clipName, bool loop, bool music) {
    SoundManager* api = s_api.Get();
    if (!api)
        return nullptr;
    // A name outside the table still spawns: the silent object removes itself on the next frame.
    AudioClipPtr clip = api->GetClip(clipName);
    if (music)
        return api->PlayMusic(clip, loop, api->m_musicOn ? 1.f : 0.f, false);
    return api->PlayEffect(clip, clipName, loop, false, nullptr, 0);
}

GameObject* SoundManager::PlaySound(const AudioClipPtr& clip, bool loop, bool music, bool unpause) {
    SoundManager* api = s_api.Get();
    if (!api || !clip)
        return nullptr;
    // Music started by clip takes up the level last set by AdjustVolumeMusic: after a fade to 0.3
    // the next track also starts at 0.3. The overload by name starts at 1 whatever the fade level
    // was.
    if (music)
        return api->PlayMusic(clip, loop, api->m_musicOn ? m_currentMusicVolume : 0.f, unpause);
    return api->PlayEffect(clip, clip->name(), loop, unpause, nullptr, 0);
}

GameObject* SoundManager::PlaySound3D(std::string_view clipName, float distance, bool loop, Vec2 position) {
    SoundManager* api = s_api.Get();
    if (!api)
        return nullptr;
    return api->PlayEffect(api->GetClip(clipName), clipName, loop, false, &position, distance);
}

GameObject* SoundManager::PlaySound3D(const AudioClipPtr& clip, float distance, bool loop, Vec2 position) {
    SoundManager* api = s_api.Get();
    if (!api || !clip)
        return nullptr;
    return api->PlayEffect(clip, clip->name(), loop, false, &position, distance);
}

void SoundManager::StopMusic() {
    SoundManager* api = s_api.Get();
    if (!api)
        return;
    if (AudioSource* music = api->m_music.Get()) {
        music->Stop(); // at once, not at the end of the frame
        Destroy(&music->gameObject());
    }
    api->m_music = nullptr;
}

// The switch is settled first because ApplySoundVolume derives the volumes from it. Unmuting
// without save does not force sound on: if the store holds 0 for the sound setting, LoadCache
// leaves the effects silent.
void SoundManager::MuteSound(bool mute, bool save) {
    SoundManager* api = s_api.Get();
    if (!api)
        return;
    if (save) {
        api->m_soundOn = !mute;
        api->SaveCache();
    } else if (mute) {
        api->m_soundOn = false;
    } else {
        api->LoadCache();
    }
    api->ApplySoundVolume();
}

void SoundManager::MuteMusic(bool mute, bool save) {
    SoundManager* api = s_api.Get();
    if (!api)
        return;
    if (save) {
        api->m_musicOn = !mute;
        api->SaveCache();
    } else if (mute) {
        api->m_musicOn = false;
    } else {
        api->LoadCache();
    }
    if (AudioSource* music = api->m_music.Get())
        music->volume = api->m_musicOn ? 1.f : 0.f;
    // Turning music on also drops an earlier fade level, so a track started later by clip begins
    // at 1. While music stays off the level is kept, since playback uses 0 then anyway.
    if (api->m_musicOn)
        m_currentMusicVolume = 1;
}

// Without an instance both switches read as off, although a new instance defaults to on.
bool SoundManager::IsMusicOn() {
    return s_api && s_api->m_musicOn;
}

bool SoundManager::IsSoundOn() {
    return s_api && s_api->m_soundOn;
}

// Ignored while music is off; otherwise a fade still running would make the muted track audible
// again.
void SoundManager::AdjustVolumeMusic(float targetVolume) {
    SoundManager* api = s_api.Get();
    if (!api || !api->m_musicOn)
        return;
    m_currentMusicVolume = targetVolume;
    if (AudioSource* music = api->m_music.Get())
        music->volume = targetVolume;
}

// Reads the playing source, not m_currentMusicVolume, so a track started by name reports its own
// level.
float SoundManager::GetCurrentMusicVolume() {
    AudioSource* music = GetSource();
    return music ? music->volume : 1.f;
}

AudioSource* SoundManager::GetSource() {
    return s_api ? s_api->m_music.Get() : nullptr;
}

// ---- instance ---------------------------------------------------------------------------------------------

AudioClipPtr SoundManager::GetClip(std::string_view clipName) const {
    for (const auto& clip : m_clips)
        if (clip && clip->name() == clipName)
            return clip;
    return nullptr;
}

// A setting that was never stored counts as 1, so a new player starts with music and sound on.
void SoundManager::LoadCache() {
    KvStore& store = Storage::Current();
    m_musicOn = store.GetInt(MUSIC_SETTING, 1) == 1;
    m_soundOn = store.GetInt(SOUND_SETTING, 1) == 1;
}

void SoundManager::SaveCache() {
    KvStore& store = Storage::Current();
    store.Transaction([&] {
        store.SetInt(MUSIC_SETTING, m_musicOn ? 1 : 0);
        store.SetInt(SOUND_SETTING, m_soundOn ? 1 : 0);
    });
    store.Save();
}

// The old track goes before the new one is spawned, so two tracks never share m_music. If Spawn
// fails, no music is left and null is returned.
GameObject* SoundManager::PlayMusic(const AudioClipPtr& clip, bool loop, float volume, bool unpause) {
    if (AudioSource* old = m_music.Get())
        Destroy(&old->gameObject());
    m_music = nullptr;
    GameObject* go = Spawn();
    if (!go)
        return nullptr;
    auto* helper = go->GetComponent<AudioHelper>();
    AudioSource* source = helper->m_source.Get();
    source->channel = AudioChannel::Music;
    // Volume and pause rule go on before the start, so the first sample already plays at the right level.
    source->volume = volume;
    source->ignoreListenerPause = unpause;
    helper->Play(clip, loop);
    m_music = source;
    return go;
}

GameObject* SoundManager::PlayEffect(const AudioClipPtr& clip, std::string_view name, bool loop, bool unpause,
                                     const Vec2* position, float distance) {
    // Loops are not throttled themselves, but the next line records their start too, so a one-shot
    // of the same name right after a loop can be refused. A refused request returns before the
    // time is recorded and so does not extend the wait.
    if (!loop && Throttled(name))
        return nullptr;
    m_duration[std::string(name)] = Time::time();
    GameObject* go = Spawn();
    if (!go)
        return nullptr;
    auto* helper = go->GetComponent<AudioHelper>();
    AudioSource* source = helper->m_source.Get();
    source->volume = m_soundOn ? 1.f : 0.f;
    source->ignoreListenerPause = unpause;
    if (position)
        helper->Play3D(clip, distance, loop, *position);
    else
        helper->Play(clip, loop);
    // Sources whose objects are gone are dropped here, so the list only holds sounds that may still play.
    std::erase_if(m_sounds, [](const Ref<AudioSource>& s) { return !s || s.IsPendingDestroy(); });
    m_sounds.push_back(source);
    return go;
}

// A name without an interval, or one not played yet, is allowed. With an interval of 0.1 and a
// last play at 2.00, a request at 2.05 is refused (0.05 < 0.1) and one at 2.12 plays. The clock is
// game time, so the wait is not measured in real time.
bool SoundManager::Throttled(std::string_view name) const {
    auto interval = m_durationConfig.find(std::string(name));
    if (interval == m_durationConfig.end())
        return false;
    auto last = m_duration.find(std::string(name));
    return last != m_duration.end() && Time::time() - last->second < double(interval->second);
}

// The template is resolved on the first sound and kept in m_template; the lookup repeats only
// while that reference is empty. A designer template is accepted only with an AudioHelper whose
// source is set, otherwise a built-in one is made.
GameObject* SoundManager::Spawn() {
    if (!m_template) {
        GameObject* tpl = m_audioTemplate.empty() ? nullptr : Templates::Get(m_audioTemplate.address);
        if (tpl && tpl->GetComponent<AudioHelper>() && tpl->GetComponent<AudioHelper>()->m_source) {
            m_template = tpl;
        } else {
            if (!m_audioTemplate.empty())
                Log::Warn("sound",
                          "The audio template {0} is missing or has no AudioHelper with a source; "
                          "using the built-in one",
                          m_audioTemplate.address);
            // Set up positional; the flat path switches each spawned copy to flat.
            GameObject* built = Scene::Get().CreateTemplateObject("audio");
            auto* source = built->AddComponent<AudioSource>();
            source->spatialBlend = 1;
            source->minDistance = 1;
            built->AddComponent<AudioHelper>()->m_source = source;
            m_template = built;
        }
    }
    GameObject* go = Instantiate(*m_template);
    auto* helper = go ? go->GetComponent<AudioHelper>() : nullptr;
    // The copy is checked as well, because PlayMusic and PlayEffect use the helper and its source
    // without testing them. An unusable copy is destroyed rather than left in the scene.
    if (!helper || !helper->m_source) {
        if (go)
            Destroy(go);
        return nullptr;
    }
    return go;
}

// Dead references are removed first, since the loop below uses each one unchecked.
void SoundManager::ApplySoundVolume() {
    std::erase_if(m_sounds, [](const Ref<AudioSource>& s) { return !s; });
    for (auto& s : m_sounds)
        s->volume = m_soundOn ? 1.f : 0.f;
}

void SoundManager::Awake() {
    if (s_api && s_api.Get() != this) {
        Log::Warn("sound", "A second SoundManager on {0} removes itself; the first one stays",
                  gameObject().name());
        Destroy(&gameObject());
        return;
    }
    // Set only after the duplicate check, so a second instance returns above without touching the
    // shared volume or the registered instance.
    s_api = this;
    Scene::Get().MarkPersistent(&gameObject().root());

    // A list filled in by the designer is used as it is; the engine's table is taken only when
    // that list is empty.
    if (m_clips.empty())
        for (const auto& name : AudioClip::TableNames())
            m_clips.push_back(AudioClip::Find(name));
    SoundConfig config = SoundConfig::LoadDefault();
    m_durationConfig = std::move(config.replayInterval);
    m_duration.clear();

    LoadCache();
    // With music stored as off the shared level starts at 0. MuteMusic sets it to 1 when it turns
    // music on, so later tracks are audible.
    m_currentMusicVolume = m_musicOn ? 1.f : 0.f;
}

// A duplicate that removed itself also arrives here; the comparison keeps it from clearing the
// first instance.
void SoundManager::OnDestroy(DestroyReason) {
    if (s_api.Get() == this)
        s_api = nullptr;
}

// The same comparison keeps the profile save to the registered instance, so a duplicate awaiting
// destruction does not save again.
void SoundManager::OnApplicationQuit() {
    if (s_api.Get() == this && onApplicationQuitSave)
        onApplicationQuitSave();
}

void SoundManager::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    VisitClipField(v, "m_clips", m_clips);
    v.Field("m_audioTemplate", m_audioTemplate);
}

void RegisterSoundComponents() {
    ComponentRegistry::Add<SoundManager>("SoundManager");
    ComponentRegistry::Add<AudioHelper>("AudioHelper");
}
