#pragma once
// Throws the items of its rows out of a rewarded-video bubble; Dropable is the base of the items it throws.
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class Dropable : public platform::Component {
public:
    std::string keyTrigger;
    std::string secondKeyTrigger;
    bool hasAds = true;
    platform::Ref<platform::GameObject> collector;

    void VisitFields(platform::FieldVisitor& v) override;
    void SetKey(std::string key, std::string secondKey) {
        keyTrigger = std::move(key);
        secondKeyTrigger = std::move(secondKey);
    }
};

struct ItemToDrop {
    platform::AssetRef itemTemplate;
    float xForce = 0, yForce = 0;
    std::string keyTrigger, secondKeyTrigger;
    bool hasAds = false;

    void VisitFields(platform::FieldVisitor& v) {
        v.Field("itemTemplate", itemTemplate);
        v.Field("xForce", xForce);
        v.Field("yForce", yForce);
        v.Field("keyTrigger", keyTrigger);
        v.Field("secondKeyTrigger", secondKeyTrigger);
        v.Field("hasAds", hasAds);
    }
};

class ItemDropper : public platform::Component {
public:
    std::vector<ItemToDrop> itemList;

    void VisitFields(platform::FieldVisitor& v) override { v.Field("itemList", itemList); }
    // One item per row, from `start` plus 1 up, under the dropper's parent; `collector` may be null.
    void Drop(platform::Vec3 start, platform::GameObject* collector);
};
