/*
 * Answers ray, cast and overlap queries against the Box2D world and forwards the global settings
 * to PhysicsWorld. Overlaps and shape casts gather candidate fixtures from Box2D's broad phase,
 * drop those the filter rejects and test the rest exactly; rays do the filtering inside Box2D's
 * callback. Fixtures are reduced to colliders, so a collider made of several shapes appears once.
 * Rays and casts keep the nearest hit per collider and sort by distance, while overlaps sort by
 * instance id. Changing the layer matrix or an ignored pair sends the affected fixtures through
 * contact filtering again.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeBuilder.h"

namespace platform {

// Query helpers with access to the colliders' Box2D shapes.
class PhysicsQueries {
public:
    // A fixture carries its collider's address in its user data. The const_cast is there because
    // GetUserData is not a const method; nothing is changed through it.
    static Collider2D* Of(const b2Fixture* f) {
        return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }
    static int Layer(const Collider2D& c) { return c.m_layer; }
    static const std::vector<b2Fixture*>& Fixtures(const Collider2D& c) { return c.m_fixtures; }
    static b2Body* Body(const Collider2D& c) { return c.Body(); }

    // Takes the trigger choice as an argument so that a query asks the filter for it once instead
    // of once per fixture. A fixture without a collider in its user data is rejected before the
    // layer is read.
    static bool Accepts(const b2Fixture* f, const ContactFilter2D& filter, bool triggers) {
        Collider2D* c = Of(f);
        return c && filter.PassesLayer(c->m_layer) && (triggers || !f->IsSensor());
    }

    // A fixture child as a distance proxy without Box2D's polygon skin, so tests are against the exact
    // outline.
    static void Proxy(const b2Fixture* f, int child, b2DistanceProxy& proxy) {
        proxy.Set(f->GetShape(), child);
        // Set has just copied the shape's radius, which for polygons and edges is only the skin. A
        // circle's radius is its real size and must stay, or it would be tested as a point.
        proxy.m_radius = f->GetShape()->GetType() == b2Shape::e_circle ? f->GetShape()->m_radius : 0.f;
    }

    // Gap between a query shape and a fixture child (0 when they overlap or touch).
    static float Gap(const b2DistanceProxy& shape, const b2Transform& xf, const b2Fixture* f, int child) {
        b2DistanceInput in;
        Proxy(f, child, in.proxyA);
        in.proxyB = shape;
        in.transformA = f->GetBody()->GetTransform();
        in.transformB = xf;
        // Takes both radii off the distance, so a circle query counts as a full disc and not as
        // its centre.
        in.useRadii = true;
        b2SimplexCache cache;
        // An empty cache makes b2Distance start afresh; the other cache fields are uninitialised
        // and must not be read.
        cache.count = 0;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &in);
        return out.distance;
    }

    static bool Overlaps(const b2DistanceProxy& shape, const b2Transform& xf, const b2Fixture* f) {
        // One child within tolerance is enough. The tolerance is about 0.0000012 units, so shapes
        // that just touch still count as overlapping despite rounding.
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
            if (Gap(shape, xf, f, i) < 10 * b2_epsilon)
                return true;
        return false;
    }

    static b2AABB ShapeBox(const b2DistanceProxy& shape, const b2Transform& xf) {
        b2AABB box;
        // Starts inside out, so the first vertex sets both bounds and later ones can only widen
        // them.
        box.lowerBound.Set(b2_maxFloat, b2_maxFloat);
        box.upperBound.Set(-b2_maxFloat, -b2_maxFloat);
        for (int i = 0; i < shape.m_count; ++i) {
            b2Vec2 p = b2Mul(xf, shape.m_vertices[i]);
            box.lowerBound = b2Min(box.lowerBound, p);
            box.upperBound = b2Max(box.upperBound, p);
        }
        // A circle is a single vertex with a radius, so this step gives it its whole extent:
        // radius 2 at (5, 0) yields the box from (3, -2) to (7, 2).
        b2Vec2 r(shape.m_radius, shape.m_radius);
        box.lowerBound -= r;
        box.upperBound += r;
        return box;
    }

    // Broad phase only: Box2D compares enlarged boxes, so the list can hold fixtures that do not
    // really meet the query, and callers must test each one exactly. A fixture with several
    // children can be listed more than once.
    static void Collect(const b2AABB& box, std::vector<b2Fixture*>& out) {
        struct Q final : b2QueryCallback {
            std::vector<b2Fixture*>* out;
            bool ReportFixture(b2Fixture* f) override {
                out->push_back(f);
                // True tells Box2D to go on with the query; false would end it at the first
                // fixture.
                return true;
            }
        } q;
        q.out = &out;
        out.clear();
        PhysicsWorld::Get().world().QueryAABB(&q, box);
    }

    // Colliders of the fixtures accepted by `keep`, each once, in creation order.
    template <class Keep>
    static void Overlap(const b2AABB& box, const ContactFilter2D& filter, Keep&& keep,
                        std::vector<Collider2D*>& out) {
        // Kept between calls on the same thread to reuse its memory; Collect empties it first.
        static thread_local std::vector<b2Fixture*> candidates;
        Collect(box, candidates);
        out.clear();
        bool triggers = filter.HitsTriggers();
        for (b2Fixture* f : candidates) {
            if (!Accepts(f, filter, triggers) || !keep(f))
                continue;
            Collider2D* c = Of(f);
            if (std::find(out.begin(), out.end(), c) == out.end())
                out.push_back(c);
        }
        // Box2D reports fixtures in the order of its tree, which changes as bodies move, so
        // sorting by id makes the result repeatable.
        std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) {
            return a->GetInstanceID() < b->GetInstanceID();
        });
    }

    // Keeps one hit per collider, the nearest. If a collider is hit at 4 and then at 2.5, the
    // entry is replaced in place; a later hit at 3 changes nothing, and an equal distance keeps
    // the earlier one.
    static void Keep(std::vector<RaycastHit2D>& hits, const RaycastHit2D& hit) {
        for (RaycastHit2D& h : hits) {
            if (h.collider.Get() != hit.collider.Get())
                continue;
            if (hit.distance < h.distance)
                h = hit;
            return;
        }
        hits.push_back(hit);
    }

    static void SortHits(std::vector<RaycastHit2D>& hits) {
        // The stable sort leaves hits at equal distance in the order in which their colliders were
        // first found.
        std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
            return a.distance < b.distance;
        });
    }

    static int Ray(Vec2 origin, Vec2 direction, float distance, const ContactFilter2D& filter, bool firstOnly,
                   std::vector<RaycastHit2D>& out);
    static int Cast(const b2DistanceProxy& shape, Vec2 origin, float angle, Vec2 direction, float distance,
                    const ContactFilter2D& filter, bool firstOnly, std::vector<RaycastHit2D>& out);
};

namespace {

// Box2D needs a finite end point, so infinity and anything beyond WORLD_SPAN are cut to it. The
// fraction of a hit then refers to the shortened length, while its distance stays in world units.
float CastLength(float distance) {
    if (std::isinf(distance) && distance > 0)
        return Physics2D::WORLD_SPAN;
    return std::min(distance, Physics2D::WORLD_SPAN);
}

// Positive infinity is accepted because CastLength caps it; NaN, zero and negative distances give
// no hits. The limit applies to the squared length, so directions no longer than 0.000001 are
// turned away before they are normalized.
bool ValidCast(Vec2 origin, Vec2 direction, float distance) {
    return Finite(origin) && Finite(direction) && !std::isnan(distance) && distance > 0 &&
           direction.SqrMagnitude() > 1e-12f;
}

RaycastHit2D First(const std::vector<RaycastHit2D>& hits) {
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

// Box corners around the origin, counter-clockwise.
std::array<b2Vec2, 4> BoxCorners(Vec2 size) {
    // Signs are dropped, so a size of (-4, 2) gives the same corners as (4, 2), from (-2, -1) to
    // (2, 1). OverlapArea relies on this, since its size is one corner minus the other and can be
    // negative.
    float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    return {b2Vec2(-hx, -hy), b2Vec2(hx, -hy), b2Vec2(hx, hy), b2Vec2(-hx, hy)};
}

// One result list per thread, shared by the point, circle and box overlaps. The next such query on
// the thread overwrites it, so the variants that return a vector hand out a copy.
std::vector<Collider2D*>& Scratch() {
    static thread_local std::vector<Collider2D*> scratch;
    return scratch;
}

// Returns the number written, not the number found: five colliders and room for three give 3. As
// the overlap list is sorted, those are the three with the lowest instance ids.
int CopyOut(const std::vector<Collider2D*>& found, std::span<Collider2D*> results) {
    size_t n = std::min(found.size(), results.size());
    std::copy_n(found.begin(), n, results.begin());
    return int(n);
}

} // namespace

int PhysicsQueries::Ray(Vec2 origin, Vec2 direction, float distance, const ContactFilter2D& filter,
                        bool firstOnly, std::vector<RaycastHit2D>& out) {
    out.clear();
    if (!ValidCast(origin, direction, distance))
        return 0;
    float length = CastLength(distance);
    // With a unit direction the ray is exactly length units long, so fraction times length is the
    // distance of a hit.
    Vec2 dir = direction.Normalized();
    struct Q final : b2RayCastCallback {
        const ContactFilter2D* filter;
        bool triggers, firstOnly;
        Vec2 origin;
        float length;
        std::vector<RaycastHit2D>* out;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            // Minus one tells Box2D to go on as if this fixture were not there, so a rejected
            // collider does not block what lies behind it.
            if (!Accepts(f, *filter, triggers))
                return -1;
            Collider2D* c = Of(f);
            Vec2 n = FromB2(normal);
            // A collider containing the start is never reported (a split polygon's inner edges would be).
            if (!filter->PassesNormal(n) || c->OverlapPoint(origin))
                return -1;
            RaycastHit2D hit;
            hit.collider = c;
            hit.rigidbody = c->attachedRigidbody();
            hit.point = FromB2(point);
            // A ray has no extent, so its centre at the hit is the hit point itself.
            hit.centroid = hit.point;
            hit.normal = n;
            hit.fraction = fraction;
            hit.distance = fraction * length;
            Keep(*out, hit);
            // Returning the fraction shortens the ray to this hit, so only nearer fixtures are
            // still of interest. Returning 1 keeps the full length, so colliders behind it are
            // reported too.
            return firstOnly ? fraction : 1.f;
        }
    } q;
    q.filter = &filter;
    q.triggers = filter.HitsTriggers();
    q.firstOnly = firstOnly;
    q.origin = origin;
    q.length = length;
    q.out = &out;
    Vec2 end = origin + dir * length;
    PhysicsWorld::Get().world().RayCast(&q, ToB2(origin), ToB2(end));
    // Box2D reports fixtures in no order of distance, so the hits are sorted afterwards.
    SortHits(out);
    // A far collider can be reported before a near one shortens the ray, so several hits can
    // remain even here; after the sort the nearest is in front.
    if (firstOnly && out.size() > 1)
        out.resize(1);
    return int(out.size());
}

// Sweeps a shape in three stages: gather the fixtures near the whole path, note the colliders it
// already overlaps at the start, then cast against each child of the remaining ones. The angle is
// in degrees and stays fixed during the sweep.
int PhysicsQueries::Cast(const b2DistanceProxy& shape, Vec2 origin, float angle, Vec2 direction,
                         float distance, const ContactFilter2D& filter, bool firstOnly,
                         std::vector<RaycastHit2D>& out) {
    out.clear();
    if (!ValidCast(origin, direction, distance) || !std::isfinite(angle))
        return 0;
    float length = CastLength(distance);
    Vec2 dir = direction.Normalized();
    b2Transform start(ToB2(origin), b2Rot(angle * DEG_TO_RAD));
    b2Vec2 travel = length * ToB2(dir);
    b2AABB box = ShapeBox(shape, start);
    b2Transform end(start.p + travel, start.q);
    b2AABB endBox = ShapeBox(shape, end);
    // The shape moves straight and does not turn, so the box around its start and end boxes covers
    // everything in between.
    box.Combine(endBox);

    static thread_local std::vector<b2Fixture*> candidates;
    Collect(box, candidates);
    static thread_local std::vector<const Collider2D*> startInside;
    startInside.clear();
    bool triggers = filter.HitsTriggers();
    // This needs a full pass of its own. A collider is left out as a whole if one of its fixtures
    // overlaps the start, and that fixture can come after its siblings in the candidate list.
    for (b2Fixture* f : candidates)
        if (Accepts(f, filter, triggers) && Overlaps(shape, start, f))
            startInside.push_back(Of(f));

    for (b2Fixture* f : candidates) {
        if (!Accepts(f, filter, triggers))
            continue;
        Collider2D* c = Of(f);
        if (std::find(startInside.begin(), startInside.end(), c) != startInside.end())
            continue;
        // Children are cast separately, and Keep leaves the collider with its nearest result.
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2ShapeCastInput in;
            Proxy(f, child, in.proxyA);
            in.proxyB = shape;
            in.transformA = f->GetBody()->GetTransform();
            in.transformB = start;
            in.translationB = travel;
            b2ShapeCastOutput o;
            // False means that the shape does not reach this child within the travel.
            if (!b2ShapeCast(&o, &in))
                continue;
            // Box2D stops a slop short of the surface; close the remaining gap along the cast.
            float t = o.lambda * length;
            b2Transform at(start.p + t * ToB2(dir), start.q);
            float gap = Gap(shape, at, f, child);
            // This is the cosine between the path and the surface normal. A gap of 0.01 met at 60
            // degrees from the normal, where the cosine is 0.5, needs 0.02 more travel. Almost
            // parallel paths are left as they are, because dividing by nearly zero would give a
            // huge step, and the min keeps the result within the cast.
            float along = std::fabs(b2Dot(o.normal, ToB2(dir)));
            if (gap > 0 && along > 1e-3f)
                t = std::min(length, t + gap / along);
            Vec2 n = FromB2(o.normal);
            // Only this child is dropped for its normal; another child of the same collider can
            // still give a hit.
            if (!filter.PassesNormal(n))
                continue;
            RaycastHit2D hit;
            hit.collider = c;
            hit.rigidbody = c->attachedRigidbody();
            hit.point = FromB2(o.point);
            hit.normal = n;
            hit.distance = t;
            hit.fraction = t / length;
            // Where the shape's origin stands at the moment of contact, in contrast to point,
            // which lies on the surface.
            hit.centroid = origin + dir * t;
            Keep(out, hit);
        }
    }
    SortHits(out);
    if (firstOnly && out.size() > 1)
        out.resize(1);
    return int(out.size());
}

RaycastHit2D::operator bool() const {
    // The collider alone decides. A distance of zero is no sign of a miss.
    return collider.Get() != nullptr;
}

// --- settings
// -----------------------------------------------------------------------------------------------------

void Physics2D::Install() {
    PhysicsWorld::Install();
}

void Physics2D::Simulate(float dt) {
    PhysicsWorld::Get().Simulate(dt);
}

Vec2 Physics2D::gravity() {
    return PhysicsWorld::Get().gravity();
}
void Physics2D::SetGravity(Vec2 g) {
    PhysicsWorld::Get().SetGravity(g);
}
bool Physics2D::queriesHitTriggers() {
    return PhysicsWorld::Get().queriesHitTriggers();
}
void Physics2D::SetQueriesHitTriggers(bool on) {
    PhysicsWorld::Get().SetQueriesHitTriggers(on);
}
SimulationMode2D Physics2D::simulationMode() {
    return PhysicsWorld::Get().simulationMode();
}
void Physics2D::SetSimulationMode(SimulationMode2D mode) {
    PhysicsWorld::Get().SetSimulationMode(mode);
}
bool Physics2D::allowSleeping() {
    return PhysicsWorld::Get().allowSleeping();
}
void Physics2D::SetAllowSleeping(bool on) {
    PhysicsWorld::Get().SetAllowSleeping(on);
}

void Physics2D::SetLayerCollision(int layerA, int layerB, bool collide) {
    PhysicsWorld& w = PhysicsWorld::Get();
    // Without a change the walk over the colliders below is skipped. Layer numbers wrap at 32, as
    // in LayersCollide, so 33 means layer 1.
    if (w.contacts().LayersCollide(layerA, layerB) == collide)
        return;
    w.contacts().SetLayersCollide(layerA, layerB, collide);
    // Existing contacts between the layers end at the next step; new pairs are looked for again.
    for (Collider2D* c : w.colliders())
        if (PhysicsQueries::Layer(*c) == (layerA & 31) || PhysicsQueries::Layer(*c) == (layerB & 31)) {
            for (b2Fixture* f : PhysicsQueries::Fixtures(*c))
                f->Refilter();
            // A collider without a body or without fixtures has no pairs to look for.
            if (b2Body* body = PhysicsQueries::Body(*c); body && !PhysicsQueries::Fixtures(*c).empty())
                TouchBody(*body);
        }
}

bool Physics2D::GetLayerCollision(int layerA, int layerB) {
    return PhysicsWorld::Get().contacts().LayersCollide(layerA, layerB);
}

uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    return PhysicsWorld::Get().contacts().LayerMask(layer);
}

void Physics2D::IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore) {
    PhysicsWorld& w = PhysicsWorld::Get();
    // A collider cannot be ignored against itself, and an unchanged pair needs no new filtering.
    if (&a == &b || w.contacts().IsIgnored(a, b) == ignore)
        return;
    w.contacts().SetIgnored(a, b, ignore);
    // Refiltering one side is enough, because a contact between the two is attached to both bodies
    // and is found from either.
    for (b2Fixture* f : PhysicsQueries::Fixtures(a))
        f->Refilter();
    if (b2Body* body = PhysicsQueries::Body(a); body && !PhysicsQueries::Fixtures(a).empty())
        TouchBody(*body);
}

bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) {
    return PhysicsWorld::Get().contacts().IsIgnored(a, b);
}

bool Physics2D::IsTouching(const Collider2D& a, const Collider2D& b) {
    // Uses Installed rather than Get, so the question is simply answered with false when there is
    // no world.
    PhysicsWorld* w = PhysicsWorld::Installed();
    if (!w)
        return false;
    const ContactTracker::Record* r = w->contacts().Find(a, b);
    // Both tests are needed: the pair touched at the end of the last dispatch and its record still
    // stands now. A pair that began touching since then is not reported until the next dispatch.
    return r && r->wasTouching && w->contacts().StillTouching(*r);
}

// --- rays and casts
// --------------------------------------------------------------------------------------------------

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    return Raycast(origin, direction, ContactFilter2D::FromMask(layerMask), distance);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, const ContactFilter2D& filter, float distance) {
    std::vector<RaycastHit2D> hits;
    // The true asks for the nearest hit only, which lets Box2D shorten the ray as it goes.
    PhysicsQueries::Ray(origin, direction, distance, filter, true, hits);
    return First(hits);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                uint32_t layerMask) {
    std::vector<RaycastHit2D> hits;
    PhysicsQueries::Ray(origin, direction, distance, ContactFilter2D::FromMask(layerMask), false, hits);
    return hits;
}

int Physics2D::RaycastAll(Vec2 origin, Vec2 direction, const ContactFilter2D& filter, float distance,
                          std::vector<RaycastHit2D>& out) {
    return PhysicsQueries::Ray(origin, direction, distance, filter, false, out);
}

RaycastHit2D Physics2D::Linecast(Vec2 start, Vec2 end, uint32_t layerMask) {
    // The direction is normalized later, so the length has to be passed separately: from (0, 0) to
    // (3, 4) casts 5 units. Equal points give a length of zero and so no hit.
    return Raycast(start, end - start, (end - start).Magnitude(), layerMask);
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vec2 start, Vec2 end, uint32_t layerMask) {
    return RaycastAll(start, end - start, (end - start).Magnitude(), layerMask);
}

RaycastHit2D Physics2D::BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                                uint32_t layerMask) {
    std::vector<RaycastHit2D> hits;
    auto corners = BoxCorners(size);
    b2DistanceProxy proxy;
    // The proxy keeps a pointer to the corners and does not copy them, so the array must outlive
    // the cast. A radius of 0 leaves the box with sharp edges.
    proxy.Set(corners.data(), 4, 0);
    PhysicsQueries::Cast(proxy, origin, angle, direction, distance, ContactFilter2D::FromMask(layerMask),
                         true, hits);
    return First(hits);
}

int Physics2D::BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                          const ContactFilter2D& filter, std::vector<RaycastHit2D>& out) {
    auto corners = BoxCorners(size);
    b2DistanceProxy proxy;
    proxy.Set(corners.data(), 4, 0);
    return PhysicsQueries::Cast(proxy, origin, angle, direction, distance, filter, false, out);
}

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                   uint32_t layerMask) {
    std::vector<RaycastHit2D> hits;
    b2Vec2 center(0, 0);
    b2DistanceProxy proxy;
    // A circle is one point with a radius, and a negative radius counts by its size. The proxy
    // refers to center, which must stay alive until the cast is done.
    proxy.Set(&center, 1, std::fabs(radius));
    // The angle is 0 because turning a circle around its centre changes nothing.
    PhysicsQueries::Cast(proxy, origin, 0, direction, distance, ContactFilter2D::FromMask(layerMask), true,
                         hits);
    return First(hits);
}

int Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                             const ContactFilter2D& filter, std::vector<RaycastHit2D>& out) {
    b2Vec2 center(0, 0);
    b2DistanceProxy proxy;
    proxy.Set(&center, 1, std::fabs(radius));
    return PhysicsQueries::Cast(proxy, origin, 0, direction, distance, filter, false, out);
}

// --- overlaps
// ----------------------------------------------------------------------------------------------------------

int Physics2D::OverlapPoint(Vec2 point, const ContactFilter2D& filter, std::span<Collider2D*> results) {
    auto& found = Scratch();
    if (!Finite(point))
        return 0;
    b2AABB box;
    // The small margin only gives the broad phase a box with some area; TestPoint then decides on
    // the exact point.
    box.lowerBound = ToB2(point) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = ToB2(point) + b2Vec2(1e-4f, 1e-4f);
    // Edges have no inside, and Box2D's point test is false for them, so edge colliders are not
    // found by a point.
    PhysicsQueries::Overlap(
        box, filter, [&](const b2Fixture* f) { return f->TestPoint(ToB2(point)); }, found);
    return CopyOut(found, results);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
    Collider2D* first = nullptr;
    // With room for one result the span receives the match with the lowest instance id; first
    // stays null when nothing matches.
    OverlapPoint(point, ContactFilter2D::FromMask(layerMask), std::span<Collider2D*>(&first, 1));
    return first;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, uint32_t layerMask) {
    OverlapPoint(point, ContactFilter2D::FromMask(layerMask), {});
    return Scratch();
}

int Physics2D::OverlapCircle(Vec2 center, float radius, const ContactFilter2D& filter,
                             std::span<Collider2D*> results) {
    auto& found = Scratch();
    // Cleared before the checks, so that OverlapCircleAll returns an empty list when the input is
    // not finite.
    found.clear();
    if (!Finite(center) || !std::isfinite(radius))
        return 0;
    b2Vec2 origin(0, 0);
    b2DistanceProxy proxy;
    proxy.Set(&origin, 1, std::fabs(radius));
    b2Transform xf(ToB2(center), b2Rot(0));
    // The box around the circle picks the candidates, and the distance test removes those that
    // only meet its corners.
    PhysicsQueries::Overlap(
        PhysicsQueries::ShapeBox(proxy, xf), filter,
        [&](const b2Fixture* f) { return PhysicsQueries::Overlaps(proxy, xf, f); }, found);
    return CopyOut(found, results);
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
    Collider2D* first = nullptr;
    OverlapCircle(center, radius, ContactFilter2D::FromMask(layerMask), std::span<Collider2D*>(&first, 1));
    return first;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask) {
    // The empty span skips the copy into results; the full list is then taken from the scratch
    // list, so the returned count of 0 is ignored.
    OverlapCircle(center, radius, ContactFilter2D::FromMask(layerMask), {});
    return Scratch();
}

int Physics2D::OverlapBox(Vec2 center, Vec2 size, float angle, const ContactFilter2D& filter,
                          std::span<Collider2D*> results) {
    auto& found = Scratch();
    // Same order as in OverlapCircle: OverlapBoxAll reads this list even after an early return.
    found.clear();
    if (!Finite(center) || !Finite(size) || !std::isfinite(angle))
        return 0;
    auto corners = BoxCorners(size);
    b2DistanceProxy proxy;
    proxy.Set(corners.data(), 4, 0);
    // Placing the corners through the transform lets the box stay centred on the origin and turn
    // about its own centre.
    b2Transform xf(ToB2(center), b2Rot(angle * DEG_TO_RAD));
    PhysicsQueries::Overlap(
        PhysicsQueries::ShapeBox(proxy, xf), filter,
        [&](const b2Fixture* f) { return PhysicsQueries::Overlaps(proxy, xf, f); }, found);
    return CopyOut(found, results);
}

Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angle, uint32_t layerMask) {
    Collider2D* first = nullptr;
    OverlapBox(center, size, angle, ContactFilter2D::FromMask(layerMask), std::span<Collider2D*>(&first, 1));
    return first;
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angle, uint32_t layerMask) {
    OverlapBox(center, size, angle, ContactFilter2D::FromMask(layerMask), {});
    return Scratch();
}

Collider2D* Physics2D::OverlapArea(Vec2 cornerA, Vec2 cornerB, uint32_t layerMask) {
    // The corners can be given in either order: (1, 5) and (4, 1) give the centre (2.5, 3) and the
    // size (3, -4), whose sign BoxCorners removes.
    return OverlapBox((cornerA + cornerB) * 0.5f, cornerB - cornerA, 0, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapAreaAll(Vec2 cornerA, Vec2 cornerB, uint32_t layerMask) {
    return OverlapBoxAll((cornerA + cornerB) * 0.5f, cornerB - cornerA, 0, layerMask);
}

// Uses the collider's own shapes as the query, one fixture child at a time, and merges the partial
// results. A collider with no body or no fixtures has no shape to test and gives 0.
int Physics2D::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::vector<Collider2D*>& out) {
    out.clear();
    const auto& own = PhysicsQueries::Fixtures(collider);
    b2Body* body = PhysicsQueries::Body(collider);
    if (own.empty() || !body)
        return 0;
    std::vector<Collider2D*> part;
    for (const b2Fixture* mine : own) {
        for (int i = 0; i < mine->GetShape()->GetChildCount(); ++i) {
            b2DistanceProxy proxy;
            PhysicsQueries::Proxy(mine, i, proxy);
            const b2Transform& xf = body->GetTransform();
            PhysicsQueries::Overlap(
                mine->GetAABB(i), filter,
                [&](const b2Fixture* f) {
                    // Fixtures on the same body are left out, so the collider finds neither itself
                    // nor its siblings on that body.
                    return f->GetBody() != body && PhysicsQueries::Overlaps(proxy, xf, f);
                },
                part);
            // Another collider can meet several of these children but is added only once.
            for (Collider2D* c : part)
                if (std::find(out.begin(), out.end(), c) == out.end())
                    out.push_back(c);
        }
    }
    // Each part is sorted on its own, but the merged list is not, so it is sorted again.
    std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return int(out.size());
}

// --- debug overlay
// -------------------------------------------------------------------------------------------------------

void Physics2D::DebugDraw(const DebugDrawFn& draw) {
    PhysicsWorld* w = PhysicsWorld::Installed();
    if (!w || !draw)
        return;
    // One buffer serves all shapes. The points handed to the callback refer to it and are
    // overwritten by the next polygon or edge, so a callback that wants to keep them must copy
    // them.
    std::array<Vec2, b2_maxPolygonVertices> points{};
    for (Collider2D* c : w->colliders()) {
        b2Body* body = PhysicsQueries::Body(*c);
        if (!body)
            continue;
        const b2Transform& xf = body->GetTransform();
        PhysicsDebugShape shape;
        shape.isTrigger = c->isTrigger();
        shape.bodyType = body->GetType() == b2_dynamicBody     ? BodyType::Dynamic
                         : body->GetType() == b2_kinematicBody ? BodyType::Kinematic
                                                               : BodyType::Static;
        // Sleeping has no meaning for static bodies, so they are shown as awake.
        shape.awake = body->IsAwake() || body->GetType() == b2_staticBody;
        shape.angle = body->GetAngle() * RAD_TO_DEG;
        shape.collider = c;
        for (const b2Fixture* f : PhysicsQueries::Fixtures(*c)) {
            const b2Shape* s = f->GetShape();
            if (s->GetType() == b2Shape::e_circle) {
                auto* circle = static_cast<const b2CircleShape*>(s);
                shape.kind = PhysicsDebugShape::Kind::Circle;
                shape.center = FromB2(b2Mul(xf, circle->m_p));
                shape.radius = circle->m_radius;
                // The shape object is reused for the collider's next fixture, so points left by an
                // earlier polygon must be removed.
                shape.points = {};
            } else if (s->GetType() == b2Shape::e_polygon) {
                auto* poly = static_cast<const b2PolygonShape*>(s);
                for (int i = 0; i < poly->m_count; ++i)
                    points[size_t(i)] = FromB2(b2Mul(xf, poly->m_vertices[i]));
                shape.kind = PhysicsDebugShape::Kind::Polygon;
                shape.points = {points.data(), size_t(poly->m_count)};
                shape.center = FromB2(b2Mul(xf, poly->m_centroid));
            } else if (s->GetType() == b2Shape::e_edge) {
                auto* edge = static_cast<const b2EdgeShape*>(s);
                points[0] = FromB2(b2Mul(xf, edge->m_vertex1));
                points[1] = FromB2(b2Mul(xf, edge->m_vertex2));
                shape.kind = PhysicsDebugShape::Kind::Edge;
                shape.points = {points.data(), 2};
                shape.center = (points[0] + points[1]) * 0.5f;
            } else {
                // Other shape types, such as chains, are skipped without calling draw.
                continue;
            }
            draw(shape);
        }
    }
}

} // namespace platform
