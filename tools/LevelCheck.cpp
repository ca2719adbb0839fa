/*
 * Expands a level's JSON into its objects and components and gathers complaints about them as
 * lines of text. Walk merges each placed template with the placement's changes and hands every
 * component to Inspect, which reports bad fields at once and records keys, ground boxes and the
 * finish in the checker's members. The Check methods then compare those records with each other
 * and with the level's raw JSON, so they have to run after the walk. CheckLevel returns everything
 * Run finds; CheckGameConfig runs a new Checker for each listed level that has a file and keeps
 * only what PlayableProblems says.
 */
#include "LevelCheck.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace LevelCheck {
namespace {

// Parsing runs with exceptions off, so malformed text comes back as a discarded value. A missing
// file and a malformed one both give nullopt, and callers cannot tell them apart.
std::optional<json> ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in)
        return std::nullopt;
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded())
        return std::nullopt;
    return j;
}

// Every component of every object of a level, templates expanded with the fields their placements change.
struct Comp {
    std::string object; // the object's path in the level
    std::string type;
    json fields;
    // Inspect skips a disabled component altogether: it sends and hears no key, is no ground and
    // no finish, and its fields go unchecked.
    bool enabled = true;
    // The object after merging, so Inspect can look at sibling components and at children that
    // come from the template.
    json node; // the object (its children hold the named parts)
};

// One instance serves one level. Nothing clears the members between runs, so a second Run would
// mix the keys, placements and problems of two levels.
class Checker {
public:
    Checker(fs::path content) : m_content(std::move(content)) {}

    std::vector<std::string> Run(const fs::path& levelFile) {
        auto level = ReadJson(levelFile);
        if (!level)
            return {levelFile.string() + ": not a JSON file"};
        m_file = levelFile.filename().string();
        // Fills the members that the checks below read. Run earlier, CheckKeys would see no keys,
        // CheckFinish no finish house and CheckPlacements no placements or ground.
        Walk(*level, "", {0, 0});
        CheckKeys();
        CheckFinish(*level);
        CheckReferences(*level);
        CheckPlacements(*level);
        return m_problems;
    }

    // What a level the configuration lists lacks of a start and a finish, after Run: the placed hero and
    // a finish house to reach.
    std::vector<std::string> PlayableProblems() const {
        std::vector<std::string> problems;
        if (!m_heroPlaced)
            problems.push_back(m_file + ": /: no hero is placed");
        // Either kind of finish is enough. Only the house has a recorded position, which
        // CheckFinish uses.
        if (!m_finish && !m_finishZone)
            problems.push_back(m_file + ": /: no finish (a finish house or a finish zone)");
        return problems;
    }

private:
    // The address is a path below the templates folder without its extension. The file is read
    // anew on each call, so the caller gets a copy of its own and Walk can merge into it.
    std::optional<json> Template(const std::string& address) {
        if (auto t = ReadJson(m_content / "templates" / (address + ".json")))
            return t;
        return std::nullopt;
    }
    void Problem(const std::string& where, const std::string& what) {
        m_problems.push_back(m_file + ": " + where + ": " + what);
    }

    struct Pos {
        float x, y;
    };
    // Adds the node's local position to its parent's; rotation and scale play no part. A parent at
    // (10, 2) and a pos of [3, -1] give (13, 1). A node without a pos array of at least two
    // entries stays at its parent's position.
    static Pos PosOf(const json& node, Pos parent) {
        Pos p = parent;
        if (auto t = node.find("transform"); t != node.end())
            if (auto q = t->find("pos"); q != t->end() && q->is_array() && q->size() >= 2) {
                p.x += (*q)[0].get<float>();
                p.y += (*q)[1].get<float>();
            }
        return p;
    }

    void Walk(const json& node, const std::string& parentPath, Pos parent) {
        // Path and position are taken from the node before the template replaces it below, so they
        // describe the placement and not the template's own root.
        const std::string path = parentPath + "/" + node.value("name", std::string("?"));
        const Pos pos = PosOf(node, parent);
        json merged = node;
        if (node.contains("template")) {
            const std::string address =
                node["template"].is_string() ? node["template"].get<std::string>() : "";
            // Noted before the template is read, so a hero whose template is missing still counts
            // as placed.
            if (address == "hero")
                m_heroPlaced = true;
            auto t = Template(address);
            if (!t) {
                Problem(path, "no template at address \"" + address + "\"");
                // Without its template the placement's components and children are skipped too;
                // this one problem stands for them all.
                return;
            }
            merged = *t;
            m_placed.push_back({path, address, pos});
            // The placement's fields change the template's component of the same type.
            for (const json& c : node.value("components", json::array())) {
                // Merging goes field by field into the first template component of the same type.
                // A template with speed 2 and hp 5, placed with speed 4, ends with speed 4 and hp
                // 5. A further template component of that type keeps its own values.
                bool found = false;
                for (json& tc : merged["components"])
                    if (tc.value("type", "") == c.value("type", "")) {
                        // Held in a variable because value() returns a temporary, and items() only
                        // refers to the object it is called on; looping over the temporary's items
                        // would read a destroyed object.
                        const json fields = c.value("fields", json::object());
                        for (auto& [k, v] : fields.items())
                            tc["fields"][k] = v;
                        if (c.contains("enabled"))
                            tc["enabled"] = c["enabled"];
                        found = true;
                        break;
                    }
                // A type the template lacks is an addition by the placement.
                if (!found)
                    merged["components"].push_back(c);
            }
            // The placement's children come after the template's own, and both go through Walk
            // below, so templates placed inside templates are expanded too.
            for (const json& ch : node.value("children", json::array()))
                merged["children"].push_back(ch);
        }
        const json components = merged.value("components", json::array());
        for (const json& c : components) {
            Comp comp{path, c.value("type", ""), c.value("fields", json::object()), c.value("enabled", true),
                      merged};
            // An object's components are inspected before its children are walked. OnArrowElevator
            // relies on this, as the elevator must be recorded before the plates below it are
            // seen.
            Inspect(comp, pos);
        }
        const json children = merged.value("children", json::array());
        for (const json& ch : children)
            Walk(ch, path, pos);
    }

    // Looks at direct children only and compares names as written in the given node; templates
    // placed among the children are not opened.
    static bool HasChild(const json& node, const std::string& name) {
        for (const json& ch : node.value("children", json::array()))
            if (ch.value("name", "") == name)
                return true;
        return false;
    }
    void Range(const Comp& c, const char* field, float lo, float hi) {
        // Registered before the value is looked at, so that Amounts leaves the field alone even
        // when it is reported here. Both bounds belong to the range, and an absent or non-numeric
        // field passes.
        m_ranged.insert(c.type + "." + field);
        if (!c.fields.contains(field) || !c.fields[field].is_number())
            return;
        const float v = c.fields[field].get<float>();
        if (v < lo || v > hi)
            Problem(c.object, c.type + "." + field + " = " + std::to_string(v) + " lies outside [" +
                                  std::to_string(lo) + ", " + std::to_string(hi) + "]");
    }
    // The objects are kept in a set, so one that sends the same key twice counts once.
    void Send(const std::string& key, const std::string& who) { m_sent[key].insert(who); }
    bool OnArrowElevator(const std::string& object) const {
        // The stored prefixes end in a slash, so "/level/lift/" matches "/level/lift/plate" but
        // not "/level/lift2/plate".
        for (const std::string& prefix : m_arrowPlates)
            if (object.starts_with(prefix))
                return true;
        return false;
    }
    void Hear(const std::string& key, const std::string& who) { m_heard[key].insert(who); }
    std::string Str(const Comp& c, const char* f) { return c.fields.value(f, std::string()); }

    // Fields named for an amount that has no direction (a speed, hit points, damage, a time, a distance) are
    // never negative, and a value too large for the game's single-precision numbers is a typing slip.
    static bool IsAmount(std::string name) {
        // The prefix goes and the case is folded, so that "m_healthPoints" becomes "healthpoints"
        // and matches "health".
        if (name.starts_with("m_"))
            name.erase(0, 2);
        for (char& ch : name)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        // Tested before the amounts, since a name can hold both kinds of word: "rotateSpeed"
        // contains "speed" but may be negative to turn the other way.
        for (const char* direction : {"rotate", "wind", "angle", "offset"})
            if (name.find(direction) != std::string::npos)
                return false;
        for (const char* amount : {"speed", "damage", "health", "time", "delay", "duration", "cooldown",
                                   "radius", "distance", "lifetime", "interval"})
            if (name.find(amount) != std::string::npos)
                return true;
        return name == "hp" || name.ends_with("hp");
    }
    void Amounts(const Comp& c) {
        for (const auto& [name, value] : c.fields.items()) {
            // Fields already given to Range for this type are skipped, which is why Inspect calls
            // this last. Of the others, 0 and 1000000 pass and -0.5 is reported.
            if (!value.is_number() || !IsAmount(name) || m_ranged.count(c.type + "." + name))
                continue;
            const double v = value.get<double>();
            if (!std::isfinite(float(v)) || v < 0 || v > MAX_AMOUNT)
                Problem(c.object, c.type + "." + name + " = " + value.dump() + " is not an amount in [0, " +
                                      std::to_string(int(MAX_AMOUNT)) + "]");
        }
    }

    void Inspect(const Comp& c, Pos pos) {
        if (!c.enabled)
            return;
        const std::string& t = c.type;
        // Only a solid box on an object that also has a GroundRenderer becomes ground for
        // CheckPlacements. The renderer is a sibling component, so it is looked up in the merged
        // object.
        if (t == "BoxCollider2D" && c.fields.value("isTrigger", false) == false) {
            bool ground = false;
            for (const json& other : c.node.value("components", json::array()))
                ground = ground || other.value("type", "") == "GroundRenderer";
            // Absent fields count as a 1 by 1 box without offset. An object at (5, 0) with offset
            // [0, -1] and size [10, 2] gives a box centred on (5, -1).
            const json size = c.fields.value("size", json::array({1, 1}));
            const json offset = c.fields.value("offset", json::array({0, 0}));
            if (ground && size.is_array() && size.size() >= 2 && offset.is_array() && offset.size() >= 2)
                m_ground.push_back({c.object,
                                    {pos.x + offset[0].get<float>(), pos.y + offset[1].get<float>()},
                                    {size[0].get<float>(), size[1].get<float>()}});
        }
        if (t == "ObjectElevatorArrow") {
            // Its plate on board is handed its key at creation: the elevator sends and hears it.
            Send(Str(c, "m_key"), c.object);
            Hear(Str(c, "m_key"), c.object);
            // The slash keeps the prefix test in OnArrowElevator to objects below this one.
            m_arrowPlates.insert(c.object + "/");
        }
        // A press switch on an arrow elevator is left out because the elevator has already been
        // recorded as the sender; the key written on the plate itself is not the one used.
        if (t == "ObjectTrigger" || t == "ObjectSwitchPress" || t == "ObjectPressGroup")
            if (!(t == "ObjectSwitchPress" && OnArrowElevator(c.object)))
                Send(Str(c, "m_key"), c.object);
        if (t == "STObjectSwitch" || t == "ObjectSwitch")
            for (const json& k : c.fields.value("m_keys", json::array()))
                if (k.is_string())
                    Send(k.get<std::string>(), c.object);
        if (t == "TriggerController")
            for (const json& k : c.fields.value("deadKeys", json::array()))
                Send(k.get<std::string>(), c.object);
        // An empty m_sendKey means the crystal sends nothing. Its m_key is a list, unlike the
        // single string other types keep under that name, so Str cannot read it.
        if (t == "ObjectCrystal") {
            if (!Str(c, "m_sendKey").empty())
                Send(Str(c, "m_sendKey"), c.object);
            for (const json& k : c.fields.value("m_key", json::array()))
                Hear(k.get<std::string>(), c.object);
        }
        // Applies to any component type that carries this field, not to one kind of object.
        if (c.fields.contains("deadKeyTrigger") && !Str(c, "deadKeyTrigger").empty())
            Send(Str(c, "deadKeyTrigger"), c.object);
        if (t == "STObjectKey") {
            // The key is the lock's sender: it flies into the lock and sends its own name.
            Send(Str(c, "m_key"), c.object);
            // Kept apart from the sent keys because a lock needs a carried key and not just some
            // sender. If only a trigger sends "gold", a lock for "gold" passes the listener check
            // and still fails the lock check in CheckKeys.
            m_keysCarried.insert(Str(c, "m_key"));
        }
        if (t == "ObjectDoorKey") {
            Hear(Str(c, "m_key"), c.object);
            // With two locks for one key the later one replaces the earlier, which only changes
            // which object the problem names.
            m_locks[Str(c, "m_key")] = c.object;
        }
        // A spawner may go without a key and then listens for nothing. For the other types an
        // empty key is recorded like any other, so it is reported unless something sends an empty
        // key.
        if (t == "ObjectDoor" || t == "ObjectActivation" || t == "STObjectCoinPhysicsSpawner" ||
            t == "ObjectSpawner" || t == "STObjectTriggerMonster")
            if (!(t == "ObjectSpawner" && Str(c, "m_key").empty()))
                Hear(Str(c, "m_key"), c.object);
        if (t == "ObjectMoveableGround")
            Hear(Str(c, "m_keyTrigger"), c.object);
        if (t == "ObjectElevatorPath" || t == "STObjectElevatorPath")
            Hear(Str(c, "m_key"), c.object);
        if ((t == "ObjectMace" || t == "STObjectMace") && !Str(c, "m_triggerKey").empty())
            Hear(Str(c, "m_triggerKey"), c.object);
        if (t == "ObjectRotate" && !Str(c, "m_key").empty())
            Hear(Str(c, "m_key"), c.object);
        if (t == "MovingPlatformByKey")
            for (const json& k : c.fields.value("keys", json::array()))
                if (k.is_string() && !k.get<std::string>().empty())
                    Hear(k.get<std::string>(), c.object);
        // This type was recorded above as a listener for m_key and is a sender here, so triggers
        // can chain: one with m_nextWaveKey "w2" satisfies another whose m_key is "w2".
        if (t == "STObjectTriggerMonster" && !Str(c, "m_nextWaveKey").empty())
            Send(Str(c, "m_nextWaveKey"), c.object);

        if (t == "ObjectDoor") {
            Range(c, "m_time", 0.05f, 30);
            Range(c, "m_distance", 0.1f, 50);
        }
        if (t == "STObjectKey")
            Range(c, "m_smoothTime", 0.01f, 30);
        if (t == "ObjectSavePoint")
            Range(c, "m_healValue", 0, 3);
        if (t == "STObjectHealPotion")
            Range(c, "m_healthPoints", 1, 10000);
        if (t == "ObjectDashCollectible")
            Range(c, "m_duration", 0, 120);
        if (t == "ObjectActivation") {
            Range(c, "m_delaySpawnTime", 0, 10);
            Range(c, "m_childAppearanceTime", 0, 10);
        }
        if (t == "STObjectCoinPhysics" || t == "STObjectCoinPhysicsSpawner") {
            Range(c, "m_valueCoins", 0, 100000);
            Range(c, "m_numberCoin", 0, 200);
            Range(c, "m_maxDrop", 1, 100);
            const std::string coin = Str(c, "m_coinObject");
            // The coin is named by a field and not placed, so Walk never opens its template. The
            // existence and child checks for it are made here instead.
            auto tpl = Template(coin);
            if (!tpl)
                Problem(c.object, t + ".m_coinObject: no template \"" + coin + "\"");
            else
                for (const char* child : {"effect-collect-coin", "text-coins-game"})
                    if (!HasChild(*tpl, child))
                        Problem(c.object, "the burst coin \"" + coin + "\" has no child \"" + child + "\"");
        }
        if (t == "LevelFinishTrigger")
            m_finishZone = true;
        if (t == "ObjectHome") {
            // The object's origin, with its parents' positions added. If a level has several, the
            // last one walked is the one CheckFinish tests.
            m_finish = pos;
            for (const char* child : {"start-point", "finish-point"})
                if (!HasChild(c.node, child))
                    Problem(c.object, "the finish house has no child \"" + std::string(child) + "\"");
        }
        // After the fields with ranges of their own, which it leaves to them.
        Amounts(c);
    }

    // Works on whole-level sets because sender and listener may stand anywhere in the tree, in
    // either order. Each unmatched key gives one line, naming the first of its objects in path
    // order.
    void CheckKeys() {
        for (const auto& [key, who] : m_sent)
            if (!m_heard.count(key))
                Problem(*who.begin(), "sends \"" + key + "\" and nothing listens for it");
        for (const auto& [key, who] : m_heard)
            if (!m_sent.count(key))
                Problem(*who.begin(), "listens for \"" + key + "\" and nothing sends it");
        for (const auto& [key, lock] : m_locks)
            if (!m_keysCarried.count(key))
                Problem(lock, "a lock for \"" + key + "\" without its key");
    }

    // A box by its centre and size, in level units.
    struct Box {
        std::string object;
        Pos centre, size;
        // Inside by more than `margin` on every side.
        bool Holds(Pos p, float margin = 0) const {
            // Strict comparisons, so a point on the edge is outside. A box 10 wide centred on 0
            // with margin 0.25 holds x between -4.75 and 4.75, and one no wider than twice the
            // margin holds nothing.
            return p.x > centre.x - size.x / 2 + margin && p.x < centre.x + size.x / 2 - margin &&
                   p.y > centre.y - size.y / 2 + margin && p.y < centre.y + size.y / 2 - margin;
        }
    };
    // The base border: the box of the level's camera borders named "border-base".
    static std::optional<Box> BaseBorder(const json& level) {
        // Searches the level's own JSON without expanding templates. If several colliders match,
        // the last one found wins; none leaves the result empty.
        std::optional<Box> box;
        // A std::function because the lambda calls itself by name.
        std::function<void(const json&, Pos)> find = [&](const json& node, Pos parent) {
            const Pos p = PosOf(node, parent);
            if (node.value("name", "") == "border-base")
                for (const json& c : node.value("components", json::array()))
                    if (c.value("type", "") == "BoxCollider2D") {
                        const json size = c["fields"].value("size", json::array({1, 1}));
                        box = Box{"border-base", p, Pos{size[0].get<float>(), size[1].get<float>()}};
                    }
            for (const json& ch : node.value("children", json::array()))
                find(ch, p);
        };
        find(level, {0, 0});
        return box;
    }

    void CheckFinish(const json& level) {
        // A level without a finish house has nothing to place here; PlayableProblems reports the
        // lack of a finish.
        if (!m_finish)
            return;
        const std::optional<Box> border = BaseBorder(level);
        if (!border) {
            Problem("/", "a finish house but no base border");
            return;
        }
        if (!border->Holds(*m_finish))
            Problem("/", "the finish house stands outside the level's base border");
    }

    // Every {"ref": "#id"} the level file writes names an object of the level by its id.
    void CheckReferences(const json& level) {
        // All ids are gathered before the first reference is resolved, so a reference may name an
        // object further down in the file. Ids inside template files are not seen here.
        std::set<std::string> ids;
        std::vector<std::pair<std::string, std::string>> refs; // where, the id
        std::function<void(const json&, const std::string&)> walk = [&](const json& j,
                                                                        const std::string& where) {
            if (j.is_object()) {
                if (j.contains("id") && j["id"].is_string())
                    ids.insert(j["id"].get<std::string>());
                // The stored id drops the leading "#" to match the way ids are written.
                if (j.contains("ref") && j["ref"].is_string() && j["ref"].get<std::string>().starts_with("#"))
                    refs.emplace_back(where, j["ref"].get<std::string>().substr(1));
                // Names build the path as the walk goes down. A reference inside unnamed fields is
                // reported under the nearest named object around it.
                const std::string here = j.contains("name") && j["name"].is_string()
                                             ? where + "/" + j["name"].get<std::string>()
                                             : where;
                for (const auto& [k, v] : j.items())
                    walk(v, here);
            } else if (j.is_array()) {
                for (const json& v : j)
                    walk(v, where);
            }
        };
        walk(level, "");
        // "root" is accepted although no object needs to carry that id.
        for (const auto& [where, id] : refs)
            if (id != "root" && !ids.count(id))
                Problem(where.empty() ? "/" : where, "refers to \"#" + id + "\" and no object has that id");
    }

    // Placed monsters and objects stand inside the base border and not inside the ground.
    void CheckPlacements(const json& level) {
        const std::optional<Box> border = BaseBorder(level);
        for (const Placed& p : m_placed) {
            // Without a base border this test is skipped and only the ground test remains.
            if (border && !border->Holds(p.pos))
                Problem(p.object, "\"" + p.address + "\" stands outside the level's base border");
            // Objects below a ground object in the tree are not tested against that ground. The
            // loop stops at the first box that holds the placement, so overlapping ground gives
            // one problem and not several.
            for (const Box& g : m_ground)
                if (!p.object.starts_with(g.object + "/") && g.Holds(p.pos, BURIED_MARGIN)) {
                    Problem(p.object,
                            "\"" + p.address + "\" is buried inside the ground \"" + g.object + "\"");
                    break;
                }
        }
    }

    // One entry for each placement whose template was found, including those nested in templates.
    struct Placed {
        std::string object, address;
        Pos pos;
    };
    // The largest amount a designer field takes (hit points of the toughest boss, a long timer in seconds).
    static constexpr double MAX_AMOUNT = 1e6;
    // How deep inside a ground box a placement's origin must lie to count as buried, in level units: an
    // object resting on the ground has its origin at the surface.
    static constexpr float BURIED_MARGIN = 0.25f;

    fs::path m_content;
    std::string m_file;
    std::vector<Placed> m_placed;
    std::vector<Box> m_ground;
    bool m_heroPlaced = false;
    bool m_finishZone = false;
    std::set<std::string> m_ranged; // "type.field" of the fields with a range of their own
    std::vector<std::string> m_problems;
    // From key to the paths of the objects that send or hear it. Ordered containers make the
    // problems come out in the same order on every run.
    std::map<std::string, std::set<std::string>> m_sent, m_heard;
    std::map<std::string, std::string> m_locks;
    std::set<std::string> m_keysCarried;
    std::set<std::string> m_arrowPlates; // objects of arrow elevators, with a trailing slash
    // Empty until a finish house is inspected; (0, 0) is a valid place and could not stand for
    // none.
    std::optional<Pos> m_finish;
};

} // namespace

std::vector<std::string> CheckLevel(const fs::path& levelFile, const fs::path& contentDir) {
    return Checker(contentDir).Run(levelFile);
}

std::vector<std::string> CheckGameConfig(const fs::path& contentDir) {
    const fs::path configFile = contentDir / "config" / "game-config.json";
    const auto config = ReadJson(configFile);
    if (!config || !config->is_object())
        return {configFile.string() + ": not a JSON object"};
    std::vector<std::string> paths;
    for (const json& world : config->value("worlds", json::array()))
        for (const json& level : world.value("levels", json::array()))
            paths.push_back(level.value("levelPath", ""));
    for (const json& level : config->value("bossLevels", json::array()))
        paths.push_back(level.value("levelPath", ""));
    std::vector<std::string> problems;
    std::set<std::string> seen;
    for (const std::string& path : paths) {
        // A level listed more than once is checked and reported once.
        if (!seen.insert(path).second)
            continue;
        // The path "1-2" stands for the file levels/level-1-2.json.
        const fs::path file = contentDir / "levels" / ("level-" + path + ".json");
        if (!fs::exists(file)) {
            problems.push_back("game-config.json: the level \"" + path + "\" has no file " +
                               file.filename().string());
            continue;
        }
        Checker checker(contentDir);
        // Called for the hero and finish marks it leaves in the checker. The problems it returns
        // are not passed on; CheckLevel is the way to get those.
        checker.Run(file);
        for (const std::string& p : checker.PlayableProblems())
            problems.push_back(p);
    }
    return problems;
}

} // namespace LevelCheck
