#pragma once
// Small physics scenes for the tests: a clean engine with the physics components registered, one fixed step
// per frame, and a component that records every contact callback of its object.
#include <string>
#include <vector>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

// Records "<object>.<Callback>(<other object>)" for every contact callback it receives.
class ContactLog : public platform::Component {
public:
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    void OnTriggerEnter2D(platform::Collider2D& other) override { Add("TriggerEnter", other); }
    void OnTriggerStay2D(platform::Collider2D& other) override { Add("TriggerStay", other); }
    void OnTriggerExit2D(platform::Collider2D& other) override { Add("TriggerExit", other); }
    void OnCollisionEnter2D(const platform::Collision2D& c) override {
        last = c;
        Add("CollisionEnter", *c.otherCollider);
    }
    void OnCollisionStay2D(const platform::Collision2D& c) override {
        last = c;
        Add("CollisionStay", *c.otherCollider);
    }
    void OnCollisionExit2D(const platform::Collision2D& c) override {
        Add("CollisionExit", *c.otherCollider);
    }
    platform::Collision2D last;

private:
    void Add(const char* what, platform::Collider2D& other) {
        Lines().push_back(gameObject().name() + "." + what + "(" + other.gameObject().name() + ")");
    }
};

class PhysicsScene : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        platform::RegisterPhysicsComponents();
        ContactLog::Lines().clear();
    }
    // Frames of exactly one fixed step each.
    static void Tick(int steps = 1) { Step(steps, platform::Time::kFixedStep); }
    static std::vector<std::string> TakeLines() {
        std::vector<std::string> out;
        out.swap(ContactLog::Lines());
        return out;
    }

    // A box object with a collider, a body of the given type unless `bodyless`, and a contact log.
    platform::GameObject* Box(const std::string& name, platform::Vec2 position, platform::Vec2 size,
                              platform::BodyType type = platform::BodyType::Static, bool bodyless = false) {
        platform::GameObject* g = scene().CreateObject(name);
        g->transform().SetPosition({position.x, position.y, 0});
        if (!bodyless)
            g->AddComponent<platform::Rigidbody2D>()->SetBodyType(type);
        g->AddComponent<platform::BoxCollider2D>()->SetSize(size);
        g->AddComponent<ContactLog>();
        return g;
    }
    static platform::Rigidbody2D* Body(platform::GameObject* g) {
        return g->GetComponent<platform::Rigidbody2D>();
    }
    static platform::BoxCollider2D* BoxOf(platform::GameObject* g) {
        return g->GetComponent<platform::BoxCollider2D>();
    }
};
