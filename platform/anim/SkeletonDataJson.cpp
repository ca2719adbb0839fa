// Reading the JSON skeleton format described at the top of SkeletonData.h.
#include "platform/anim/JsonReader.h"
#include "platform/anim/SkeletonData.h"

#include <algorithm>

namespace platform {

// Fills one SkeletonData from a parsed JSON tree, checking names as it goes. R::Fail does not
// return, so the code after a check can rely on what was checked; Parse then gives null and the
// half-filled object is dropped. The loader keeps only a reference, so the data must outlive it.
class SkeletonDataLoader {
public:
    using Json = JsonReader::Json;
    using R = JsonReader;

    explicit SkeletonDataLoader(SkeletonData& data) : d(data) {}

    // The order matters, as each step looks up names stored by earlier ones: slots need bones,
    // skins need slots, setup attachments need skins, and animations need all of these and the
    // events. The setup pose comes last because it keeps pointers into d.slots, which must not
    // grow after that.
    void Load(const Json& root) {
        R::Object(root, "");
        d.name = R::String(root, "name", "", "");
        ReadBones(root);
        ReadSlots(root);
        ReadSkins(root);
        CheckSetupAttachments();
        ReadEvents(root);
        ReadAnimations(root);
        BuildSetupPose();
    }

private:
    SkeletonData& d;

    // An absent key gives null and leaves the default to the caller, while a present value of the
    // wrong type fails, a JSON null included. The type test is passed as a member function
    // pointer, so objects and arrays share this body.
    static const Json* Member(const Json& object, std::string_view key, const std::string& path,
                              bool (Json::*is)() const noexcept, const char* expected) {
        const Json* v = R::Find(object, key);
        if (v && !(v->*is)())
            R::Fail(R::Key(path, key), std::string("expected ") + expected);
        return v;
    }
    static const Json* ObjectMember(const Json& o, std::string_view key, const std::string& path) {
        return Member(o, key, path, &Json::is_object, "an object");
    }
    static const Json* ArrayMember(const Json& o, std::string_view key, const std::string& path) {
        return Member(o, key, path, &Json::is_array, "an array");
    }

    // Empty names are refused because an empty string already means "none" in references such as a
    // bone's parent.
    static std::string Name(const Json& object, const std::string& path) {
        std::string name = R::RequiredString(object, "name", path);
        if (name.empty())
            R::Fail(R::Key(path, "name"), "empty name");
        return name;
    }

    void ReadBones(const Json& root) {
        const Json* bones = ArrayMember(root, "bones", "");
        if (!bones || bones->empty())
            R::Fail("bones", "a skeleton needs at least one bone");
        for (size_t i = 0; i < bones->size(); ++i) {
            const std::string path = R::Index("bones", i);
            const Json& j = R::Object((*bones)[i], path);
            BoneData b;
            b.name = Name(j, path);
            // Lookups stop at the first match, so a second bone of the same name could never be
            // reached by name.
            if (d.FindBoneIndex(b.name) >= 0)
                R::Fail(R::Key(path, "name"), "duplicate bone '" + b.name + "'");
            std::string parent = R::String(j, "parent", path, "");
            if (!parent.empty()) {
                // This bone is not stored yet, so only earlier bones can be found. With "root"
                // stored at 0, a "hip" naming it gets parent 0 and then lands at index 1; a bone
                // naming itself or a later one fails. This keeps parents at lower indices. A bone
                // without a parent keeps -1.
                b.parent = d.FindBoneIndex(parent);
                if (b.parent < 0)
                    R::Fail(R::Key(path, "parent"), "unknown bone '" + parent + "' (parents come first)");
            }
            b.x = R::Float(j, "x", path, 0);
            b.y = R::Float(j, "y", path, 0);
            b.rotation = R::Float(j, "rotation", path, 0);
            b.scaleX = R::Float(j, "scaleX", path, 1);
            b.scaleY = R::Float(j, "scaleY", path, 1);
            b.length = R::Float(j, "length", path, 0);
            d.bones.push_back(std::move(b));
        }
    }

    void ReadSlots(const Json& root) {
        const Json* slots = ArrayMember(root, "slots", "");
        // Slots are optional, unlike bones.
        if (!slots)
            return;
        for (size_t i = 0; i < slots->size(); ++i) {
            const std::string path = R::Index("slots", i);
            const Json& j = R::Object((*slots)[i], path);
            SlotData s;
            s.name = Name(j, path);
            if (d.FindSlotIndex(s.name) >= 0)
                R::Fail(R::Key(path, "name"), "duplicate slot '" + s.name + "'");
            std::string bone = R::RequiredString(j, "bone", path);
            // Resolved to an index here, so an instance need not search for the bone by name.
            s.bone = d.FindBoneIndex(bone);
            if (s.bone < 0)
                R::Fail(R::Key(path, "bone"), "unknown bone '" + bone + "'");
            s.color = R::ColorValue(j, "color", path, Color::White());
            // Null, absent and empty all mean that the slot starts with nothing shown. Whether a
            // given name exists is checked in CheckSetupAttachments, since no skin has been read
            // yet.
            const Json* a = R::Find(j, "attachment");
            if (a && !a->is_null())
                s.attachment = R::String(j, "attachment", path, "");
            d.slots.push_back(std::move(s));
        }
    }

    // Reads corners from a flat list of numbers: [0, 0, 0.2, 0, 0.1, 0.3] has six entries, so
    // count is 3 and the corners are (0, 0), (0.2, 0) and (0.1, 0.3).
    static std::vector<Vec2> ReadVertices(const Json& j, const std::string& path) {
        const Json* v = R::Find(j, "vertices");
        const std::string vpath = R::Key(path, "vertices");
        if (!v)
            R::Fail(vpath, "missing");
        R::Array(*v, vpath);
        // Tested before the halving below, which would silently drop the odd number at the end.
        if (v->size() % 2 != 0)
            R::Fail(vpath, "expected x, y pairs");
        const size_t count = v->size() / 2;
        if (count < 3)
            R::Fail(vpath, "a polygon needs at least 3 corners");
        if (count > Attachment::MAX_VERTICES)
            R::Fail(vpath, "too many corners");
        std::vector<Vec2> out;
        // Errors name the position in the flat list, so a bad y of the third corner is reported at
        // index 5.
        for (size_t i = 0; i < count; ++i)
            out.push_back({R::ToFloat((*v)[2 * i], R::Index(vpath, 2 * i)),
                           R::ToFloat((*v)[2 * i + 1], R::Index(vpath, 2 * i + 1))});
        return out;
    }

    // The key must be present; zero is accepted.
    static float NonNegative(const Json& j, std::string_view key, const std::string& path) {
        float v = R::RequiredFloat(j, key, path);
        if (v < 0)
            R::Fail(R::Key(path, key), "must not be negative");
        return v;
    }

    // Builds one shape by its type. Box, picture and circle are placed by the x and y offset; the
    // two polygon kinds ignore it, since their corners already carry the position.
    static Attachment ReadAttachment(const std::string& name, const Json& j, const std::string& path) {
        R::Object(j, path);
        const std::string type = R::RequiredString(j, "type", path);
        const Color color = R::ColorValue(j, "color", path, Color::White());
        const Vec2 offset{R::Float(j, "x", path, 0), R::Float(j, "y", path, 0)};
        if (type == "box")
            return Attachment::MakeBox(name, NonNegative(j, "width", path), NonNegative(j, "height", path),
                                       offset, R::Float(j, "rotation", path, 0), color);
        if (type == "picture") {
            // The pivot stays at the middle, 0.5 on both axes, unless the file gives a pair.
            Vec2 pivot{0.5f, 0.5f};
            if (const Json* pv = R::Find(j, "pivot")) {
                const std::string ppath = R::Key(path, "pivot");
                R::Array(*pv, ppath);
                if (pv->size() != 2)
                    R::Fail(ppath, "expected [x, y]");
                pivot = {R::ToFloat((*pv)[0], R::Index(ppath, 0)), R::ToFloat((*pv)[1], R::Index(ppath, 1))};
            }
            return Attachment::MakePicture(name, R::RequiredString(j, "picture", path),
                                           NonNegative(j, "width", path), NonNegative(j, "height", path),
                                           offset, pivot, R::Float(j, "rotation", path, 0), color);
        }
        if (type == "circle")
            return Attachment::MakeCircle(name, NonNegative(j, "radius", path), offset, color);
        if (type == "polygon")
            return Attachment::MakePolygon(name, AttachmentType::Polygon, ReadVertices(j, path), color);
        // A bounding box follows the same corner rules as a drawn polygon; only the type tells
        // them apart.
        if (type == "boundingbox")
            return Attachment::MakePolygon(name, AttachmentType::BoundingBox, ReadVertices(j, path), color);
        R::Fail(R::Key(path, "type"),
                "unknown attachment type '" + type + "' (picture, box, circle, polygon, boundingbox)");
    }

    // The default skin is made up front and stored first, wherever it stands in the file and even
    // if there is no skins member. DefaultSkin() reads skins.front() without a check and depends
    // on this.
    void ReadSkins(const Json& root) {
        const Json* skins = ObjectMember(root, "skins", "");
        auto defaultSkin = std::make_shared<Skin>("default");
        std::vector<std::shared_ptr<const Skin>> others;
        if (skins) {
            for (const auto& [skinName, skinJson] : skins->items()) {
                const std::string path = R::Key("skins", skinName);
                R::Object(skinJson, path);
                // For "default" this is the same object as defaultSkin, so the loop fills it in
                // place, and the pointer comparison further down keeps it from being stored twice.
                auto skin = skinName == "default" ? defaultSkin : std::make_shared<Skin>(skinName);
                for (const auto& [slotName, slotJson] : skinJson.items()) {
                    const std::string slotPath = R::Key(path, slotName);
                    // Attachments are filed under the slot's index, so slots have to be complete
                    // and in their final order by now.
                    int slot = d.FindSlotIndex(slotName);
                    if (slot < 0)
                        R::Fail(slotPath, "unknown slot '" + slotName + "'");
                    R::Object(slotJson, slotPath);
                    for (const auto& [attachmentName, attachmentJson] : slotJson.items()) {
                        if (attachmentName.empty())
                            R::Fail(slotPath, "empty attachment name");
                        auto a = std::make_shared<Attachment>(
                            ReadAttachment(attachmentName, attachmentJson, R::Key(slotPath, attachmentName)));
                        skin->SetAttachment(slot, attachmentName, std::move(a));
                    }
                }
                if (skin != defaultSkin)
                    others.push_back(std::move(skin));
            }
        }
        d.skins.push_back(std::move(defaultSkin));
        for (auto& s : others)
            d.skins.push_back(std::move(s));
    }

    // One skin having the attachment is enough, because the skin an instance will wear is not
    // known while loading.
    bool AttachmentExists(int slot, std::string_view name) const {
        for (const auto& skin : d.skins)
            if (skin->GetAttachment(slot, name))
                return true;
        return false;
    }

    // Runs once all skins are stored, since an attachment may exist only in a skin that comes late
    // in the file.
    void CheckSetupAttachments() const {
        for (size_t i = 0; i < d.slots.size(); ++i) {
            const std::string& a = d.slots[i].attachment;
            if (!a.empty() && !AttachmentExists(int(i), a))
                R::Fail(R::Key(R::Index("slots", i), "attachment"),
                        "no skin has attachment '" + a + "' for this slot");
        }
    }

    void ReadEvents(const Json& root) {
        const Json* events = ObjectMember(root, "events", "");
        if (!events)
            return;
        for (const auto& [name, j] : events->items()) {
            const std::string path = R::Key("events", name);
            if (name.empty())
                R::Fail("events", "empty event name");
            R::Object(j, path);
            EventData e;
            e.name = name;
            // These values are the defaults that an animation's event keys fall back to in
            // ReadAnimation.
            e.intValue = R::Int(j, "int", path, 0);
            e.floatValue = R::Float(j, "float", path, 0);
            e.stringValue = R::String(j, "string", path, "");
            d.events.push_back(std::move(e));
        }
    }

    // A key without a time sits at 0, so a single-key timeline can leave it out.
    static float KeyTime(const Json& key, const std::string& path) {
        float t = R::Float(key, "time", path, 0);
        if (t < 0)
            R::Fail(R::Key(path, "time"), "must not be negative");
        return t;
    }

    static CurveType Curve(const Json& key, const std::string& path) {
        std::string c = R::String(key, "curve", path, "linear");
        if (c == "linear")
            return CurveType::Linear;
        if (c == "stepped")
            return CurveType::Stepped;
        R::Fail(R::Key(path, "curve"), "unknown curve '" + c + "' (linear, stepped)");
    }

    // Reads an array of keys; `value` reads one key's value. Keys come out in time order.
    template <class T, class F>
    static std::vector<AnimationKey<T>> ReadKeys(const Json& owner, std::string_view member,
                                                 const std::string& ownerPath, float& lastTime, F&& value) {
        // Stays empty when the member is absent, which means that the property is not keyed. An
        // array that is present but has no keys is refused instead.
        std::vector<AnimationKey<T>> keys;
        const Json* arr = ArrayMember(owner, member, ownerPath);
        if (!arr)
            return keys;
        const std::string path = R::Key(ownerPath, member);
        if (arr->empty())
            R::Fail(path, "no keys");
        for (size_t i = 0; i < arr->size(); ++i) {
            const std::string keyPath = R::Index(path, i);
            const Json& k = R::Object((*arr)[i], keyPath);
            AnimationKey<T> key;
            key.time = KeyTime(k, keyPath);
            key.curve = Curve(k, keyPath);
            key.value = value(k, keyPath);
            // The caller passes the same variable for every timeline of an animation, so it ends
            // up as the latest key time of them all.
            lastTime = std::max(lastTime, key.time);
            keys.push_back(std::move(key));
        }
        // The file may list keys in any order. The stable sort keeps keys of equal time in file
        // order, so times 0.2, 0, 0.2 become 0, then the first 0.2, then the second.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const AnimationKey<T>& a, const AnimationKey<T>& b) { return a.time < b.time; });
        return keys;
    }

    void ReadAnimations(const Json& root) {
        const Json* animations = ObjectMember(root, "animations", "");
        if (!animations)
            return;
        for (const auto& [name, j] : animations->items()) {
            const std::string path = R::Key("animations", name);
            if (name.empty())
                R::Fail("animations", "empty animation name");
            R::Object(j, path);
            d.animations.push_back(ReadAnimation(name, j, path));
        }
    }

    // Reads bone, slot and event keys into one animation, turning names into indices. The variable
    // last gathers the latest key time on the way and becomes the duration when the file gives
    // none, so the duration has to be settled at the end.
    Animation ReadAnimation(const std::string& name, const Json& j, const std::string& path) const {
        Animation a;
        a.name = name;
        float last = 0;
        if (const Json* bones = ObjectMember(j, "bones", path)) {
            for (const auto& [boneName, bj] : bones->items()) {
                const std::string bpath = R::Key(R::Key(path, "bones"), boneName);
                BoneTimeline tl;
                tl.bone = d.FindBoneIndex(boneName);
                if (tl.bone < 0)
                    R::Fail(bpath, "unknown bone '" + boneName + "'");
                R::Object(bj, bpath);
                // An absent angle reads as 0, which leaves the bone at its setup rotation, as keys
                // are relative to the setup pose.
                tl.rotate =
                    ReadKeys<float>(bj, "rotate", bpath, last, [](const Json& k, const std::string& p) {
                        return R::Float(k, "angle", p, 0);
                    });
                // Makes a key reader whose missing x or y takes the given fallback, the value that
                // changes nothing: 0 for translate and 1 for scale. A key with only "x": 2
                // therefore gives (2, 0) as a translation and (2, 1) as a scale.
                auto vec = [](float fallback) {
                    return [fallback](const Json& k, const std::string& p) {
                        return Vec2{R::Float(k, "x", p, fallback), R::Float(k, "y", p, fallback)};
                    };
                };
                tl.translate = ReadKeys<Vec2>(bj, "translate", bpath, last, vec(0));
                tl.scale = ReadKeys<Vec2>(bj, "scale", bpath, last, vec(1));
                a.bones.push_back(std::move(tl));
            }
        }
        if (const Json* slots = ObjectMember(j, "slots", path)) {
            for (const auto& [slotName, sj] : slots->items()) {
                const std::string spath = R::Key(R::Key(path, "slots"), slotName);
                SlotTimeline tl;
                tl.slot = d.FindSlotIndex(slotName);
                if (tl.slot < 0)
                    R::Fail(spath, "unknown slot '" + slotName + "'");
                R::Object(sj, spath);
                tl.color = ReadKeys<Color>(sj, "color", spath, last, [](const Json& k, const std::string& p) {
                    return R::ColorValue(k, "color", p, Color::White());
                });
                const int slot = tl.slot;
                // A missing or null name becomes the empty string, which hides the slot from that
                // key on. Any other name must exist for this slot in some skin.
                tl.attachment = ReadKeys<std::string>(
                    sj, "attachment", spath, last, [this, slot](const Json& k, const std::string& p) {
                        const Json* n = R::Find(k, "name");
                        if (!n || n->is_null())
                            return std::string();
                        std::string v = R::String(k, "name", p, "");
                        if (!v.empty() && !AttachmentExists(slot, v))
                            R::Fail(R::Key(p, "name"), "no skin has attachment '" + v + "' for this slot");
                        return v;
                    });
                // Names cannot be blended, so these keys are stepped whatever curve the file
                // gives; an unknown curve name has still failed in ReadKeys.
                for (auto& key : tl.attachment)
                    key.curve = CurveType::Stepped;
                a.slots.push_back(std::move(tl));
            }
        }
        // Events do not go through ReadKeys: they carry no curve, and an empty array is accepted
        // here.
        if (const Json* events = ArrayMember(j, "events", path)) {
            const std::string epath = R::Key(path, "events");
            for (size_t i = 0; i < events->size(); ++i) {
                const std::string kpath = R::Index(epath, i);
                const Json& k = R::Object((*events)[i], kpath);
                std::string eventName = R::RequiredString(k, "name", kpath);
                const EventData* data = d.FindEvent(eventName);
                if (!data)
                    R::Fail(R::Key(kpath, "name"), "undeclared event '" + eventName + "'");
                AnimationEvent e;
                e.name = eventName;
                e.time = KeyTime(k, kpath);
                // A key overrides the declared values one by one. If "hit" is declared with int 0
                // and float 0 and its key gives only "int": 1, the event carries int 1 and float
                // 0.
                e.intValue = R::Int(k, "int", kpath, data->intValue);
                e.floatValue = R::Float(k, "float", kpath, data->floatValue);
                e.stringValue = R::String(k, "string", kpath, data->stringValue);
                last = std::max(last, e.time);
                a.events.push_back(std::move(e));
            }
            // Besides ordering playback, the sort lets the duration check below look at the last
            // event only. Events at the same time keep their file order.
            std::stable_sort(
                a.events.begin(), a.events.end(),
                [](const AnimationEvent& x, const AnimationEvent& y) { return x.time < y.time; });
        }
        if (R::Find(j, "duration")) {
            a.duration = R::Float(j, "duration", path, 0);
            if (a.duration < 0)
                R::Fail(R::Key(path, "duration"), "must not be negative");
            // An event after the end is refused rather than cut off: with a duration of 0.5 a key
            // at 0.25 passes and one at 0.6 fails. One exactly at the end is allowed.
            if (!a.events.empty() && a.events.back().time > a.duration)
                R::Fail(R::Key(path, "events"), "an event key lies after the duration");
        } else {
            // With the last bone key at 0.35 and an event at 0.25 the duration is 0.35; with no
            // keys at all it is 0.
            a.duration = last;
        }
        return a;
    }

    // Pose entries stand at the same index as their bone or slot. Each slot entry holds the
    // address of the SlotData's own attachment string, not a copy, so d.slots must not be changed
    // or reallocated once this has run.
    void BuildSetupPose() {
        SkeletonPose& pose = d.m_setupPose;
        for (const BoneData& b : d.bones)
            pose.bones.push_back({b.x, b.y, b.rotation, b.scaleX, b.scaleY});
        for (const SlotData& s : d.slots)
            pose.slots.push_back({s.color, &s.attachment});
    }
};

// The object is created on the heap before loading and is returned as the same object, so the
// setup pose's pointers into it stay valid. Callers get it as const.
std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view json, std::string_view source) {
    auto data = std::make_shared<SkeletonData>();
    // Guard runs the whole load and returns false if the text does not parse or a check fails.
    bool ok = JsonReader::Guard("anim", source, [&] {
        JsonReader::Json root = JsonReader::ParseText(json);
        SkeletonDataLoader(*data).Load(root);
    });
    if (!ok)
        return nullptr;
    if (data->name.empty())
        data->name = std::string(source); // log lines name the kind by its file then
    return data;
}

} // namespace platform
