#pragma once
// A sound the game can play: mono PCM at the mixer's rate. No sound files ship, so every clip is synthesised
// from its name (a short effect, or a looping arpeggio for music), generated once and kept for the run.
// The clip table lists the names the game's data may use; a name outside it resolves to no clip, and playing
// no clip is a quiet no-op everywhere.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/template/FieldVisitor.h"

namespace platform {

enum class ClipKind { Effect, Music };

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // Frames per second of every clip and of the mixer.
    static constexpr int SAMPLE_RATE = 44100;

    AudioClip(std::string name, ClipKind kind, std::vector<float> samples);

    const std::string& name() const { return m_name; }
    ClipKind kind() const { return m_kind; }
    // Seconds.
    float Length() const { return float(m_samples.size()) / float(SAMPLE_RATE); }
    size_t frames() const { return m_samples.size(); }
    // Mono samples in -1..1.
    const std::vector<float>& samples() const { return m_samples; }

    // The synthesised clip for a name, built on first use and cached (any name; the table is not consulted).
    // Effects last 0.05 to 0.6 s; music is a seamless loop of a few seconds.
    static AudioClipPtr Synthesize(std::string_view name, ClipKind kind);

    // The clip table: the names the game's data may use, each an effect or music. The shipped one
    // (TABLE_FILE under the content folder: {"clips": [{"name": "jump"}, {"name": "music-home", "kind":
    // "Music"}]}) is read on first use.
    static constexpr const char* TABLE_FILE = "config/sound-config.json";
    // Replaces the table with a file's; a missing or broken file logs and leaves the table as it was.
    static bool LoadTable(const std::string& path);
    static void Register(std::string name, ClipKind kind = ClipKind::Effect);
    // The table's clip of that name, or null when the name is not listed (quietly: clips are optional data).
    static AudioClipPtr Find(std::string_view name);
    static AudioClipPtr Find(const AssetRef& ref) { return Find(ref.address); }
    static bool IsRegistered(std::string_view name);
    // In the order the table lists them.
    static const std::vector<std::string>& TableNames();
    // Forgets the table; the next lookup reads the shipped one again.
    static void ClearTable();

private:
    std::string m_name;
    ClipKind m_kind;
    std::vector<float> m_samples;
};

// Designer fields holding clips: data names a clip by its table address ({"asset": "collect-coin"}), and a
// copy resolves the same name again, so a name outside the table reads as no clip.
void VisitClipField(FieldVisitor& v, std::string_view name, AudioClipPtr& clip);
void VisitClipField(FieldVisitor& v, std::string_view name, std::vector<AudioClipPtr>& clips);

} // namespace platform

EMBER_ENUM_NAMES(platform::ClipKind, {"Effect", 0}, {"Music", 1})
