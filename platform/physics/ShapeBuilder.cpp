/*
 * Cuts outlines into convex pieces and turns checked shapes into Box2D fixtures. DecomposeConvex
 * cleans an outline, clips it into triangles of corner indices, then merges neighbours while they
 * stay convex and small enough. The ShapeBuilder methods reject degenerate shapes and pass the
 * others to Add, which creates a fixture or, when reshaping, hands over to Overwrite. Overwrite
 * walks the existing fixtures with one cursor, so shapes must arrive in the order in which those
 * fixtures were created.
 */
#include "platform/physics/ShapeBuilder.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Shoelace sum, positive for counter-clockwise corners: the unit square from (0,0) has cross
// products 0, 1, 1, 0, giving an area of 1.
float SignedArea(std::span<const Vec2> p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i)
        a += Cross(p[i], p[(i + 1) % n]);
    return a * 0.5f;
}

// Removes repeated and collinear corners; keeps the order.
std::vector<Vec2> Clean(std::span<const Vec2> in, float tolerance) {
    std::vector<Vec2> p;
    for (Vec2 v : in)
        if (p.empty() || (v - p.back()).SqrMagnitude() > tolerance * tolerance)
            p.push_back(v);
    // An outline that repeats its first corner at the end is closed here, since the loop above
    // compares only successive corners.
    while (p.size() > 1 && (p.front() - p.back()).SqrMagnitude() <= tolerance * tolerance)
        p.pop_back();
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            // Dividing by both edge lengths leaves the sine of the turn, so the test does not
            // depend on the outline's size. Spikes that double back have sine 0 and go too.
            float scale = std::max((b - a).Magnitude() * (c - b).Magnitude(), 1e-12f);
            if (std::fabs(Cross(b - a, c - b)) / scale < 1e-5f) {
                // The next corner slides into slot i and is skipped in this pass; the outer loop
                // repeats until a pass removes nothing.
                p.erase(p.begin() + long(i));
                changed = true;
            }
        }
    }
    return p;
}

bool IsConvex(const std::vector<Vec2>& p, const std::vector<int>& idx) {
    size_t n = idx.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = p[size_t(idx[(i + n - 1) % n])], b = p[size_t(idx[i])], c = p[size_t(idx[(i + 1) % n])];
        // The small negative margin lets nearly straight corners pass despite rounding. Corners
        // must run counter-clockwise.
        if (Cross(b - a, c - b) < -1e-7f)
            return false;
    }
    return true;
}

// Expects a counter-clockwise triangle; points on its border count as inside and so block an ear.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Index of the directed edge u->v in a piece, or -1.
int FindEdge(const std::vector<int>& piece, int u, int v) {
    for (size_t i = 0, n = piece.size(); i < n; ++i)
        if (piece[i] == u && piece[(i + 1) % n] == v)
            return int(i);
    return -1;
}

// Piece rotated so that it starts at position `start`.
std::vector<int> Rotated(const std::vector<int>& piece, size_t start) {
    std::vector<int> r;
    for (size_t i = 0; i < piece.size(); ++i)
        r.push_back(piece[(start + i) % piece.size()]);
    return r;
}

} // namespace

std::vector<std::vector<Vec2>> DecomposeConvex(std::span<const Vec2> outline, int maxCorners) {
    std::vector<Vec2> p = Clean(outline, 1e-6f);
    if (p.size() < 3)
        return {};
    float area = SignedArea(p);
    if (std::fabs(area) < 1e-12f)
        return {};
    if (area < 0)
        std::reverse(p.begin(), p.end());

    std::vector<int> all(p.size());
    for (size_t i = 0; i < p.size(); ++i)
        all[i] = int(i);
    if (int(p.size()) <= maxCorners && IsConvex(p, all))
        return {p};

    // Ear clipping into triangles.
    std::vector<std::vector<int>> pieces;
    std::vector<int> ring = all;
    size_t guard = ring.size() * ring.size() + 8;
    while (ring.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0, n = ring.size(); i < n; ++i) {
            int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
            Vec2 a = p[size_t(ia)], b = p[size_t(ib)], c = p[size_t(ic)];
            // In a counter-clockwise ring, a corner that turns right or runs straight cannot be an
            // ear.
            if (Cross(b - a, c - b) <= 0)
                continue;
            bool blocked = false;
            for (int j : ring) {
                if (j == ia || j == ib || j == ic)
                    continue;
                if (InTriangle(p[size_t(j)], a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked)
                continue;
            pieces.push_back({ia, ib, ic});
            ring.erase(ring.begin() + long(i));
            clipped = true;
            break;
        }
        // A self-touching outline can leave no clean ear: drop a corner and go on.
        if (!clipped)
            ring.erase(ring.begin());
    }
    // Dropped corners may leave a flat or clockwise remainder, which is discarded.
    if (ring.size() == 3 &&
        SignedArea(std::vector<Vec2>{p[size_t(ring[0])], p[size_t(ring[1])], p[size_t(ring[2])]}) > 0)
        pieces.push_back(ring);

    // Merge neighbours across shared diagonals while the result stays convex and small enough.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                auto& P = pieces[i];
                auto& Q = pieces[j];
                // The two shared corners are counted in both pieces: two triangles merge into 3 +
                // 3 - 2 = 4 corners.
                if (int(P.size() + Q.size()) - 2 > maxCorners)
                    continue;
                for (size_t e = 0; e < P.size() && !merged; ++e) {
                    int u = P[e], v = P[(e + 1) % P.size()];
                    // Both pieces run counter-clockwise, so the neighbour holds the shared edge in
                    // the opposite direction.
                    int q = FindEdge(Q, v, u);
                    if (q < 0)
                        continue;
                    // P from v round to u, then Q's corners strictly between u and v.
                    std::vector<int> m = Rotated(P, (e + 1) % P.size());
                    // With P = 0,1,2 and Q = 0,2,3 the shared edge is 2 to 0: P stays 0,1,2, Q
                    // turns into 2,3,0, and adding 3 gives 0,1,2,3.
                    std::vector<int> qr = Rotated(Q, size_t(q + 1) % Q.size()); // starts at u, ends at v
                    for (size_t k = 1; k + 1 < qr.size(); ++k)
                        m.push_back(qr[k]);
                    if (!IsConvex(p, m))
                        continue;
                    P = std::move(m);
                    pieces.erase(pieces.begin() + long(j));
                    // Ends all three loops, because the erase shifted the pieces behind j; the
                    // search then restarts from the first pair.
                    merged = true;
                }
            }
        }
    }

    std::vector<std::vector<Vec2>> out;
    for (auto& piece : pieces) {
        std::vector<Vec2> corners;
        for (int i : piece)
            corners.push_back(p[size_t(i)]);
        // Merging can leave a corner in the middle of a straight side; it is dropped here.
        corners = Clean(corners, 1e-6f);
        if (corners.size() >= 3 && int(corners.size()) <= maxCorners)
            out.push_back(std::move(corners));
    }
    return out;
}

b2Fixture* ShapeBuilder::Overwrite(const b2Shape& shape) {
    // A failure latches: after one missing fixture or differing kind, every later shape is refused
    // and reshaped() stays false. Fixtures already overwritten keep their new shape.
    if (!m_ok || m_next >= m_out.size() || m_out[m_next]->GetType() != shape.GetType()) {
        m_ok = false;
        return nullptr;
    }
    b2Fixture* f = m_out[m_next++];
    switch (shape.GetType()) {
    case b2Shape::e_polygon:
        *static_cast<b2PolygonShape*>(f->GetShape()) = static_cast<const b2PolygonShape&>(shape);
        break;
    case b2Shape::e_circle:
        *static_cast<b2CircleShape*>(f->GetShape()) = static_cast<const b2CircleShape&>(shape);
        break;
    case b2Shape::e_edge:
        *static_cast<b2EdgeShape*>(f->GetShape()) = static_cast<const b2EdgeShape&>(shape);
        break;
    default:
        m_ok = false;
        return nullptr;
    }
    return f;
}

b2Fixture* ShapeBuilder::Add(const b2Shape& shape) {
    if (m_reshape)
        return Overwrite(shape);
    // The copy keeps m_def free of a pointer to the caller's short-lived shape; CreateFixture
    // clones the shape itself.
    b2FixtureDef def = m_def;
    def.shape = &shape;
    b2Fixture* f = m_body.CreateFixture(&def);
    m_out.push_back(f);
    return f;
}

// Convexity is not tested, so the caller must supply it. True means that the outline was accepted;
// whether a reshape matched is told by reshaped().
bool ShapeBuilder::Polygon(std::span<const Vec2> corners) {
    if (corners.size() < 3 || corners.size() > b2_maxPolygonVertices)
        return false;
    std::array<Vec2, b2_maxPolygonVertices> v{};
    int n = 0;
    for (Vec2 c : corners) {
        if (!std::isfinite(c.x) || !std::isfinite(c.y))
            return false;
        // Corners within 1e-7 metres of the previous one are skipped, as a zero-length edge has no
        // normal.
        if (n > 0 && (c - v[size_t(n - 1)]).SqrMagnitude() < 1e-14f)
            continue;
        v[size_t(n++)] = c;
    }
    if (n >= 2 && (v[0] - v[size_t(n - 1)]).SqrMagnitude() < 1e-14f)
        --n;
    if (n < 3)
        return false;
    std::span<const Vec2> pts(v.data(), size_t(n));
    float area = SignedArea(pts);
    if (area < 0) {
        std::reverse(v.begin(), v.begin() + n);
        area = -area;
    }
    // Twice the area over the longest edge measures thickness: a 1 by 0.00001 rectangle gives
    // 0.00002, below MIN_SHAPE_SIZE, and is refused.
    float longest = 0;
    for (int i = 0; i < n; ++i)
        longest = std::max(longest, (v[size_t((i + 1) % n)] - v[size_t(i)]).Magnitude());
    // Too thin to simulate (a collapsed scale).
    if (longest < MIN_SHAPE_SIZE || 2 * area / longest < MIN_SHAPE_SIZE)
        return false;

    // Filled by hand: Box2D's own Set() welds corners closer than its slop and would distort small shapes.
    b2PolygonShape s;
    s.m_count = n;
    b2Vec2 c(0, 0);
    float a6 = 0;
    for (int i = 0; i < n; ++i) {
        b2Vec2 p0 = ToB2(v[size_t(i)]), p1 = ToB2(v[size_t((i + 1) % n)]);
        s.m_vertices[i] = p0;
        b2Vec2 e = p1 - p0;
        // Turning the edge clockwise by 90 degrees points outward only for counter-clockwise
        // corners, hence the reversal above: a bottom edge (1,0) gives (0,-1).
        b2Vec2 normal(e.y, -e.x);
        normal.Normalize();
        s.m_normals[i] = normal;
        float cr = b2Cross(p0, p1);
        a6 += cr;
        c += cr * (p0 + p1);
    }
    // a6 is twice the area. For the unit square it is 2 and c is (3,3), so the centroid is (3,3) /
    // 6 = (0.5,0.5).
    s.m_centroid = (1.f / (3.f * a6)) * c;
    m_area += area;
    Add(s);
    return true;
}

bool ShapeBuilder::Circle(Vec2 center, float radius) {
    // The negated comparison also refuses a NaN radius.
    if (!(radius >= MIN_SHAPE_SIZE) || !std::isfinite(center.x) || !std::isfinite(center.y))
        return false;
    b2CircleShape s;
    s.m_p = ToB2(center);
    s.m_radius = radius;
    m_area += b2_pi * radius * radius;
    Add(s);
    return true;
}

bool ShapeBuilder::Edge(Vec2 a, Vec2 b) {
    // NaN or coinciding ends fail here. Edges enclose nothing, so area() is unchanged.
    if (!((b - a).Magnitude() >= MIN_SHAPE_SIZE))
        return false;
    b2EdgeShape s;
    s.SetTwoSided(ToB2(a), ToB2(b));
    Add(s);
    return true;
}

} // namespace platform
