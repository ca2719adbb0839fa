/*
 * Turns a clip's name into sound: the name's hash varies a keyed recipe or seeds a random one, and
 * a synthesis loop writes mono float samples from it. Lookups check a table of permitted names,
 * read from a file on the first request, then a cache that creates the clip object without
 * samples. The samples come when something first asks for them or for their count, and are built
 * once. Table and cache share one store, but clearing the table leaves the cache alone, so a name
 * looked up again yields the same clip object.
 */
#include "platform/audio/AudioClip.h"
#include "platform/util/ContentPaths.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "platform/anim/JsonReader.h"
#include "platform/event/Event.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/template/ComponentRegistry.h"

namespace platform {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kRate = float(AudioClip::SAMPLE_RATE);

// FNV-1a: the same name gives the same sound on every machine.
uint32_t NameHash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

float MidiHz(int note) {
    return 440.f * std::pow(2.f, float(note - 69) / 12.f);
}

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One effect: a wave whose pitch moves from startHz to endHz, under an attack/decay envelope.
struct Recipe {
    Wave wave = Wave::Sine;
    float startHz = 440, endHz = 440;
    float seconds = 0.2f;    // clip length
    float sounding = 0;      // seconds that sound when shorter than the clip (footsteps: the rest is a gap)
    float attack = 0.004f;   // seconds
    int notes = 1;           // above 1 the pitch steps through that many notes instead of gliding
    float noise = 0;         // share of filtered noise mixed into a tonal wave (impacts)
    bool steady = false;     // constant level with short fades at both ends (ambient loops)
    float amplitude = 0.35f; // peak level
};

struct Keyed {
    std::vector<std::string_view> words;
    Recipe recipe;
};

// Names that say what they are get a sound that fits; the first matching entry wins.
const std::vector<Keyed>& KeyedRecipes() {
    // Words match as substrings of the lower-cased name, and row order settles conflicts:
    // "coin-drop" holds words of two rows and takes the coin sound because that row comes first.
    static const std::vector<Keyed> table = {
        {{"coin", "collect", "pickup", "gem", "star", "potion"},
         {Wave::Square, 988, 1319, 0.14f, 0, 0.002f, 2, 0, false, 0.22f}},
        {{"jump"}, {Wave::Square, 280, 720, 0.2f, 0, 0.004f, 1, 0, false, 0.2f}},
        {{"walk", "run", "step", "move", "fly"}, {Wave::Triangle, 150, 70, 0.35f, 0.09f, 0.003f, 1, 0.3f}},
        {{"land", "fall", "sank", "drop"}, {Wave::Triangle, 180, 60, 0.16f, 0, 0.002f, 1, 0.4f}},
        {{"explode", "explosion", "boom", "bomb", "burst"},
         {Wave::Noise, 2400, 200, 0.55f, 0, 0.003f, 1, 0, false, 0.5f}},
        {{"hit", "hurt", "damage", "punch", "slash", "cut", "sword", "attack", "impact"},
         {Wave::Sine, 220, 90, 0.15f, 0, 0.002f, 1, 0.5f}},
        {{"shoot", "shot", "fire", "laser", "bullet"},
         {Wave::Square, 1400, 300, 0.16f, 0, 0.002f, 1, 0, false, 0.2f}},
        {{"die", "dead", "death", "lose", "fail", "over"},
         {Wave::Saw, 440, 110, 0.5f, 0, 0.01f, 1, 0, false, 0.25f}},
        {{"win", "victory", "complete", "claim", "reward", "unlock", "level-up"},
         {Wave::Triangle, 523, 1047, 0.4f, 0, 0.005f, 3}},
        {{"click", "button", "tap", "ui", "tick", "spin"}, {Wave::Sine, 1200, 1100, 0.05f, 0, 0.001f}},
        {{"open", "door", "lever", "switch", "gate", "close"},
         {Wave::Saw, 200, 260, 0.25f, 0, 0.01f, 1, 0.2f, false, 0.2f}},
        {{"rain", "wind", "water", "fire-loop", "lava"},
         {Wave::Noise, 900, 900, 0.6f, 0, 0.005f, 1, 0, true, 0.15f}},
    };
    return table;
}

// Varies a keyed recipe by the hash or, when no word matches, draws a whole recipe from a
// generator seeded with the hash. The same name therefore gives the same recipe on each call.
Recipe RecipeFor(std::string_view name, uint32_t hash) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (auto& k : KeyedRecipes()) {
        for (auto w : k.words) {
            if (lower.find(w) == std::string::npos)
                continue;
            Recipe r = k.recipe;
            // Up to a semitone and a half either way and a tenth longer or shorter, so that "collect-coin"
            // and "collect-gem" differ.
            float pitch = float(hash % 1024) / 1023.f, length = float((hash >> 10) % 1024) / 1023.f;
            float detune = std::pow(2.f, (pitch * 2.f - 1.f) * 1.5f / 12.f);
            // Both ends take the same factor, which keeps the interval between them.
            r.startHz *= detune;
            r.endHz *= detune;
            // The clamp matters at the edges of the table: a click of 0.05 s scaled by 0.9 would
            // be 0.045 s and is held at 0.05, while rain at 0.6 s cannot grow longer.
            r.seconds = std::clamp(r.seconds * (0.9f + 0.2f * length), 0.05f, 0.6f);
            // Scaled like the length so the gap keeps its share; a zero stays zero and still means
            // the whole clip sounds.
            r.sounding *= 0.9f + 0.2f * length;
            return r;
        }
    }
    // No word matched. The draws below come from one seeded stream in a fixed order, so adding,
    // removing or reordering a draw changes the sounds of these names.
    RandomStream rng(hash);
    static constexpr Wave kWaves[] = {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw};
    static constexpr float kGlides[] = {0.5f, 0.75f, 1.f, 1.5f, 2.f};
    static constexpr int kNotes[] = {1, 1, 2, 3};
    Recipe r;
    // RangeInt leaves out its upper bound, so 4 covers the four entries of kWaves; a list that
    // grows needs its bound raised too.
    r.wave = kWaves[rng.RangeInt(0, 4)];
    r.startHz = 220.f * std::pow(2.f, float(rng.RangeInt(0, 25)) / 12.f);
    r.endHz = r.startHz * kGlides[rng.RangeInt(0, 5)];
    r.seconds = rng.RangeFloat(0.08f, 0.5f);
    r.notes = kNotes[rng.RangeInt(0, 4)];
    r.amplitude = r.wave == Wave::Square || r.wave == Wave::Saw ? 0.2f : 0.3f;
    return r;
}

// Expects a phase in cycles, from 0 up to but not including 1. The triangle starts at its top:
// phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
float WaveAt(Wave w, double phase) {
    switch (w) {
    case Wave::Sine:
        return float(std::sin(kTwoPi * phase));
    case Wave::Square:
        return phase < 0.5 ? 1.f : -1.f;
    case Wave::Triangle:
        return float(4.0 * std::abs(phase - 0.5) - 1.0);
    case Wave::Saw:
        return float(2.0 * phase - 1.0);
    case Wave::Noise:
        return 0.f;
    }
    return 0.f;
}

std::vector<float> SynthesizeEffect(std::string_view name) {
    uint32_t hash = NameHash(name);
    Recipe r = RecipeFor(name, hash);
    RandomStream noiseRng(hash ^ 0x9e3779b9u);
    const size_t frames = size_t(r.seconds * kRate);
    // Frames past this point keep the zeros they were created with, which forms the gap between
    // footsteps.
    const float sounding = r.sounding > 0 ? std::min(r.sounding, r.seconds) : r.seconds;
    std::vector<float> out(frames, 0.f);
    double phase = 0;
    float lowPass = 0;
    for (size_t i = 0; i < frames; ++i) {
        float t = float(i) / kRate;
        if (t >= sounding)
            break;
        float u = t / sounding;
        // Pitch moves by ratio: a glide from 280 to 720 Hz passes about 449 Hz halfway. With three
        // notes the floor gives 0, 1 or 2, so 523 to 1047 Hz steps through 523, about 740 and
        // 1047. u stays below 1, so the last step never overshoots.
        float hz = r.notes > 1 ? r.startHz * std::pow(r.endHz / r.startHz,
                                                      std::floor(u * float(r.notes)) / float(r.notes - 1))
                               : r.startHz * std::pow(r.endHz / r.startHz, u);
        float env;
        if (r.steady) {
            const float fade = 0.005f;
            // Rises over the first 5 ms, falls over the last 5 ms and holds at 1 between them, so
            // both ends of the loop meet near silence.
            env = std::min({1.f, t / fade, (sounding - t) / fade});
        } else if (t < r.attack) {
            env = t / r.attack;
        } else {
            // d falls from 1 at the end of the attack to 0 at the end of the sound; squared, it
            // leaves a quarter of the level at half time.
            float d = 1.f - (t - r.attack) / (sounding - r.attack);
            env = d * d;
        }
        // Filtered noise: a one-pole low-pass whose corner follows the pitch.
        float white = noiseRng.RangeFloat(-1.f, 1.f);
        float corner = r.wave == Wave::Noise ? hz : 1800.f;
        // The step towards the new sample grows with the corner: at 1800 Hz it is about 0.23 of
        // the way. Tonal waves use that fixed corner, so their noise does not follow the pitch.
        lowPass += (1.f - std::exp(-float(kTwoPi) * corner / kRate)) * (white - lowPass);
        float s = r.wave == Wave::Noise ? lowPass * 2.f
                                        : WaveAt(r.wave, phase) * (1.f - r.noise) + lowPass * r.noise * 2.f;
        // The doubled noise can pass 1, so the clamp comes before the envelope and the peak never
        // exceeds the recipe's amplitude.
        out[i] = std::clamp(s, -1.f, 1.f) * env * r.amplitude;
        // Accumulated instead of computed from t, so a change of pitch bends the wave without a
        // jump. Dropping whole cycles keeps the phase in the range WaveAt expects.
        phase += hz / kRate;
        phase -= std::floor(phase);
    }
    return out;
}

// Music: four chords of eight arpeggiated eighth notes over a held bass; every note ends silent inside its
// slot, so the clip loops without a seam.
std::vector<float> SynthesizeMusic(std::string_view name) {
    RandomStream rng(NameHash(name));
    static constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
    static constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
    static constexpr int kMajorProgressions[][4] = {{0, 4, 5, 3}, {0, 5, 3, 4}, {0, 3, 4, 3}};
    static constexpr int kMinorProgressions[][4] = {{0, 5, 2, 6}, {0, 3, 4, 0}, {0, 6, 5, 6}};
    static constexpr int kPatterns[][8] = {
        {0, 1, 2, 3, 2, 1, 0, 1}, {0, 2, 1, 3, 0, 2, 1, 3}, {0, 1, 2, 1, 3, 2, 1, 2}};

    const int root = 45 + rng.RangeInt(0, 12); // MIDI note of the key, A2 to G#3
    const bool minor = rng.RangeInt(0, 2) == 1;
    const int* scale = minor ? kMinor : kMajor;
    const int* progression =
        minor ? kMinorProgressions[rng.RangeInt(0, 3)] : kMajorProgressions[rng.RangeInt(0, 3)];
    const int* pattern = kPatterns[rng.RangeInt(0, 3)];
    const float bpm = 96.f + 8.f * float(rng.RangeInt(0, 5));
    // Rounded down once, and chord and clip are whole multiples of it, so the slots meet without
    // gaps: at 120 bpm it is 11025 frames, a chord is 88200 and the clip 352800, or 8 seconds.
    const size_t eighth = size_t(30.f / bpm * kRate); // frames per eighth note
    const size_t chordFrames = eighth * 8;

    std::vector<float> out(chordFrames * 4, 0.f);
    // Degrees past 6 wrap into the next octave: in major, degree 9 is scale[2] + 12, or 16
    // semitones above the root.
    auto degree = [&](int d) { return scale[d % 7] + 12 * (d / 7); };
    for (int c = 0; c < 4; ++c) {
        const int d = progression[c];
        const int tones[4] = {root + degree(d), root + degree(d + 2), root + degree(d + 4),
                              root + degree(d) + 12};
        const size_t chordStart = size_t(c) * chordFrames;
        // Bass: the chord's root, held with a soft start and end.
        float bassHz = MidiHz(tones[0] - 12 < 40 ? tones[0] : tones[0] - 12);
        for (size_t i = 0; i < chordFrames; ++i) {
            float t = float(i) / kRate, left = float(chordFrames - i) / kRate;
            float env =
                std::min({1.f, t / 0.01f, left / 0.03f}) * (0.8f - 0.3f * float(i) / float(chordFrames));
            // Bass and lead add into the same frames. Their peaks, at most 0.12 * 0.8 and 0.18,
            // sum to under 0.28, so the result needs no clamp.
            out[chordStart + i] += 0.12f * env * float(std::sin(kTwoPi * bassHz * t));
        }
        // Lead: an octave above, plucked.
        for (int n = 0; n < 8; ++n) {
            float hz = MidiHz(tones[pattern[n]] + 12);
            const size_t start = chordStart + size_t(n) * eighth;
            double phase = 0;
            for (size_t i = 0; i < eighth; ++i) {
                float t = float(i) / kRate, left = float(eighth - i) / kRate;
                // The decay leaves about 22 percent after 0.25 s, and the closing 10 ms ramp takes
                // the rest to near zero before the next note.
                float env = std::min({1.f, t / 0.005f, left / 0.01f}) * std::exp(-6.f * t);
                out[start + i] += 0.18f * env * WaveAt(Wave::Triangle, phase);
                phase += hz / kRate;
                phase -= std::floor(phase);
            }
        }
    }
    return out;
}

// No lock guards this store, so lookups and table changes have to come from one thread at a time.
// The cache key includes the kind, so one name can exist both as an effect and as music.
struct ClipStore {
    std::map<std::pair<std::string, ClipKind>, AudioClipPtr, std::less<>> cache;
    std::unordered_map<std::string, ClipKind, StringHash, std::equal_to<>> table;
    std::vector<std::string> order; // table names as listed
    bool loaded = false;            // the shipped table has been read (or another one replaced it)
};
ClipStore& Store() {
    static ClipStore s;
    return s;
}

// The table is per run of the game: a reset forgets it and the next lookup reads the shipped one again.
// Synthesised sound stays cached.
const bool kTableReset = [] {
    Statics::Register([] { AudioClip::ClearTable(); });
    return true;
}();

// Adding a name again changes its kind but keeps its first place in the order; an empty name is
// ignored. The order list must copy the name before the table takes it by move.
void Insert(ClipStore& s, std::string name, ClipKind kind) {
    if (name.empty())
        return;
    if (s.table.find(name) == s.table.end())
        s.order.push_back(name);
    s.table[std::move(name)] = kind;
}

// Whatever order the first lookup comes in (templates are read before the game starts), the shipped
// table is there.
ClipStore& Loaded() {
    ClipStore& s = Store();
    if (!s.loaded) {
        // Set before the read, so a missing or broken file is not tried again on every lookup.
        s.loaded = true;
        AudioClip::LoadTable(std::string(platform::LooseContentDir()) + "/" + AudioClip::TABLE_FILE);
    }
    return s;
}

} // namespace

AudioClip::AudioClip(std::string name, ClipKind kind, std::vector<float> samples)
    : m_name(std::move(name)), m_kind(kind), m_samples(std::move(samples)) {
    m_ready.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, ClipKind kind) : m_name(std::move(name)), m_kind(kind) {}

// The acquire load pairs with the release store below: a thread that sees true also sees the
// filled vector and skips the once-flag. The vector does not change afterwards, so the reference
// holds for as long as the clip lives.
const std::vector<float>& AudioClip::samples() const {
    if (!m_ready.load(std::memory_order_acquire)) {
        std::call_once(m_once, [this] {
            m_samples = m_kind == ClipKind::Music ? SynthesizeMusic(m_name) : SynthesizeEffect(m_name);
        });
        m_ready.store(true, std::memory_order_release);
    }
    return m_samples;
}

AudioClipPtr AudioClip::Synthesize(std::string_view name, ClipKind kind) {
    auto& cache = Store().cache;
    auto key = std::make_pair(std::string(name), kind);
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    auto clip = std::make_shared<const AudioClip>(std::string(name), kind);
    cache.emplace(std::move(key), clip);
    return clip;
}

bool AudioClip::LoadTable(const std::string& path) {
    ClipStore& s = Store();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("audio", "Cannot read the clip table {0}; every clip reads as none", path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Entries are gathered apart from the live table and moved in only after the guarded parse
    // succeeds, so a failure halfway changes nothing.
    std::vector<std::pair<std::string, ClipKind>> entries;
    bool ok = JsonReader::Guard("audio", path, [&] {
        auto doc = JsonReader::ParseText(text.str());
        const auto& root = JsonReader::Object(doc, "");
        const auto* clips = JsonReader::Find(root, "clips");
        if (!clips)
            return;
        const auto& list = JsonReader::Array(*clips, "clips");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string at = JsonReader::Index("clips", i);
            const auto& entry = JsonReader::Object(list[i], at);
            std::string name = JsonReader::RequiredString(entry, "name", at);
            std::string kind = JsonReader::String(entry, "kind", at, "Effect");
            auto value = EnumTraits<ClipKind>::Info().ValueOf(kind);
            if (!value)
                JsonReader::Fail(JsonReader::Key(at, "kind"), "unknown kind '" + kind + "'");
            entries.emplace_back(std::move(name), ClipKind(*value));
        }
    });
    if (!ok)
        return false;
    // Marks a table loaded directly, before any lookup, as the current one; otherwise Loaded would
    // replace it with the shipped one.
    s.loaded = true;
    s.table.clear();
    s.order.clear();
    for (auto& [name, kind] : entries)
        Insert(s, std::move(name), kind);
    return true;
}

void AudioClip::Register(std::string name, ClipKind kind) {
    // Goes through Loaded so the shipped table is in place first; loading it later would clear the
    // added name.
    Insert(Loaded(), std::move(name), kind);
}

AudioClipPtr AudioClip::Find(std::string_view name) {
    auto& table = Loaded().table;
    auto it = table.find(name);
    if (it == table.end())
        return nullptr;
    return Synthesize(name, it->second);
}

bool AudioClip::IsRegistered(std::string_view name) {
    return Loaded().table.count(name) != 0;
}

const std::vector<std::string>& AudioClip::TableNames() {
    return Loaded().order;
}

void AudioClip::ClearTable() {
    (void)kTableReset;
    ClipStore& s = Store();
    s.table.clear();
    s.order.clear();
    s.loaded = false;
}

// Compares the address before and after the visit, so a visitor that only reads leaves the pointer
// alone. That keeps a clip whose name is not in the table, which a fresh lookup would turn into
// null.
void VisitClipField(FieldVisitor& v, std::string_view name, AudioClipPtr& clip) {
    AssetRef address{clip ? clip->name() : std::string()};
    const std::string before = address.address;
    v.Field(name, address);
    if (address.address != before)
        clip = AudioClip::Find(address);
}

// One changed address resolves the whole list again. Unlisted names become null entries, so
// positions still match the addresses.
void VisitClipField(FieldVisitor& v, std::string_view name, std::vector<AudioClipPtr>& clips) {
    std::vector<AssetRef> addresses;
    for (const auto& c : clips)
        addresses.push_back({c ? c->name() : std::string()});
    const std::vector<AssetRef> before = addresses;
    v.Field(name, addresses);
    if (addresses == before)
        return;
    clips.clear();
    for (const auto& a : addresses)
        clips.push_back(AudioClip::Find(a));
}

} // namespace platform
