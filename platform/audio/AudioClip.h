#pragma once
// A sound the game can play: mono PCM at the mixer's rate. No sound files ship, so every clip is synthesised
// from its name (a short effect, or a looping arpeggio for music). A clip is cheap to look up: its samples
// are generated on first use (its first play, usually) and kept for the run.
// The clip table lists the names the game's data may use; a name outside it resolves to no clip, and playing
// no clip is a quiet no-op everywhere.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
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
    // A clip whose samples are synthesised from its name on first use.
    AudioClip(std::string name, ClipKind kind);

    const std::string& name() const { return m_name; }
    ClipKind kind() const { return m_kind; }
    // Seconds.
    float Length() const { return float(frames()) / float(SAMPLE_RATE); }
    size_t frames() const { return samples().size(); }
    // Mono samples in -1..1. Safe from any thread: the first caller synthesises, the others wait for it.
    const std::vector<float>& samples() const;
    // Whether the samples exist yet (tests and benchmarks).
    bool synthesised() const { return m_ready.load(std::memory_order_acquire); }

    // The clip for a name, cached (any name; the table is not consulted); its samples come on first use.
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
    mutable std::once_flag m_once;
    mutable std::atomic<bool> m_ready{false};
    mutable std::vector<float> m_samples;
};

// Designer fields holding clips: data names a clip by its table address ({"asset": "collect-coin"}), and a
// copy resolves the same name again, so a name outside the table reads as no clip.
void VisitClipField(FieldVisitor& v, std::string_view name, AudioClipPtr& clip);
void VisitClipField(FieldVisitor& v, std::string_view name, std::vector<AudioClipPtr>& clips);

} // namespace platform

EMBER_ENUM_NAMES(platform::ClipKind, {"Effect", 0}, {"Music", 1})
