/*
 * Keeps a sorted list of covered spans for each pixel row and reports which parts of a rectangle
 * are still open. Add merges spans into the rows, Gaps lists the holes of one row, and Covers and
 * Uncovered are built on Gaps. Reset must set the size first: a new mask is 0 x 0, where Add does
 * nothing and Covers is true. The const queries write to shared scratch lists, so one mask cannot
 * be queried from two threads at once. OpaqueRects works apart from the mask and finds solid
 * rectangles in a raster.
 */
#include "platform/render/CoverageMask.h"

#include <algorithm>
#include <cstring>

namespace platform {

// Rows are emptied rather than freed, so their storage is reused by the next frame. Negative sizes
// count as zero.
void CoverageMask::Reset(int width, int height) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_rows.resize(size_t(m_height));
    for (auto& row : m_rows)
        row.clear();
}

PixelRect Intersect(PixelRect a, PixelRect b) {
    if (a.Empty() || b.Empty())
        return {};
    // The far edges are summed in 64 bits because x + width may exceed int; the result fits again,
    // as it is no larger than either input.
    const long long left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const long long right = std::min((long long)a.x + a.width, (long long)b.x + b.width);
    const long long bottom = std::min((long long)a.y + a.height, (long long)b.y + b.height);
    if (right <= left || bottom <= top)
        return {};
    return {int(left), int(top), int(right - left), int(bottom - top)};
}

// Row loops depend on this cut: each y they visit is a valid index into m_rows, and an empty
// result makes them run zero times.
PixelRect CoverageMask::Clip(PixelRect r) const {
    return Intersect(r, {0, 0, m_width, m_height});
}

void CoverageMask::Add(PixelRect r) {
    const PixelRect c = Clip(r);
    if (c.Empty())
        return;
    const int begin = c.x, end = c.x + c.width;
    for (int y = c.y; y < c.y + c.height; ++y) {
        auto& row = m_rows[size_t(y)];
        // The spans the new one touches or overlaps become one.
        auto first = std::find_if(row.begin(), row.end(), [&](const Span& s) { return s.end >= begin; });
        // Touching counts as overlapping, which keeps the spans of a row apart. With [0, 10) and
        // [20, 30) in the row, adding [10, 20) absorbs both and leaves [0, 30).
        auto last = first;
        Span merged{begin, end};
        while (last != row.end() && last->begin <= end) {
            merged.begin = std::min(merged.begin, last->begin);
            merged.end = std::max(merged.end, last->end);
            ++last;
        }
        // Nothing was absorbed, so inserting before the first span further right keeps the row in
        // order.
        if (first == last) {
            row.insert(first, merged);
        } else {
            *first = merged;
            row.erase(first + 1, last);
        }
    }
}

// Moves `at` rightwards past each covered span and emits what it skips. With [2, 4) and [6, 9)
// covered, asking for [0, 8) gives [0, 2) and [4, 6). The row must exist; y is not checked here.
void CoverageMask::Gaps(int y, int begin, int end, std::vector<Span>& out) const {
    out.clear();
    int at = begin;
    for (const Span& s : m_rows[size_t(y)]) {
        if (s.end <= at)
            continue;
        if (s.begin >= end)
            break;
        if (s.begin > at)
            out.push_back({at, s.begin});
        at = std::max(at, s.end);
        if (at >= end)
            return;
    }
    if (at < end)
        out.push_back({at, end});
}

bool CoverageMask::Covers(PixelRect r) const {
    const PixelRect c = Clip(r);
    for (int y = c.y; y < c.y + c.height; ++y) {
        Gaps(y, c.x, c.x + c.width, m_gaps);
        if (!m_gaps.empty())
            return false;
    }
    return true;
}

// Rows whose gaps equal those of the row above make its rectangles taller; any other row starts
// new ones. For a 10x4 area with columns 4 to 9 covered in rows 1 and 2, the result is a
// full-width row, a 4x2 block and another full-width row, so a limit of 2 returns false.
bool CoverageMask::Uncovered(PixelRect r, std::vector<PixelRect>& out, int maxRects) const {
    out.clear();
    const PixelRect c = Clip(r);
    m_previous.clear();
    // The rectangles still growing downwards start here in `out`, one per span of the row above.
    size_t open = 0;
    for (int y = c.y; y < c.y + c.height; ++y) {
        Gaps(y, c.x, c.x + c.width, m_gaps);
        if (y > c.y && m_gaps == m_previous) {
            for (size_t i = open; i < out.size(); ++i)
                ++out[i].height;
            continue;
        }
        // Rectangles before this index are finished. A fully covered row adds none, which also
        // stops those above it from growing.
        open = out.size();
        if (open + m_gaps.size() > size_t(std::max(maxRects, 0)))
            return false;
        for (const Span& s : m_gaps)
            out.push_back({s.begin, y, s.end - s.begin, 1});
        // Swapping saves a copy; the old contents left in m_gaps are cleared by the next Gaps
        // call.
        std::swap(m_gaps, m_previous);
    }
    return true;
}

// With 40 rows and a band of 16, the bands are 16, 16 and 8 rows high. A run of columns solid in
// all three starts as one rectangle and grows to a height of 16, 32 and then 40.
std::vector<PixelRect> OpaqueRects(const void* pixels, int width, int height, int pitch, int band,
                                   int minWidth) {
    std::vector<PixelRect> rects;
    if (!pixels || width <= 0 || height <= 0 || band <= 0)
        return rects;
    minWidth = std::max(minWidth, 1);
    std::vector<char> opaque(static_cast<size_t>(width));
    // The rectangles of the band above, which a band with the same runs extends downwards.
    size_t open = 0;
    std::vector<PixelRect> runs;
    for (int y0 = 0; y0 < height; y0 += band) {
        const int rows = std::min(band, height - y0);
        std::fill(opaque.begin(), opaque.end(), char(1));
        for (int y = y0; y < y0 + rows; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(pixels) + std::ptrdiff_t(y) * pitch;
            for (int x = 0; x < width; ++x) {
                std::uint32_t p;
                std::memcpy(&p, row + std::ptrdiff_t(x) * 4, 4);
                // One pixel with alpha below 255 rules out its column for the whole band, so the
                // result may miss solid pixels but never includes a translucent one.
                opaque[size_t(x)] &= char((p >> 24) == 0xFF);
            }
        }
        runs.clear();
        // The loop header has no step: the branch for a clear column and the scan over a run each
        // advance x.
        for (int x = 0; x < width;) {
            if (!opaque[size_t(x)]) {
                ++x;
                continue;
            }
            const int begin = x;
            while (x < width && opaque[size_t(x)])
                ++x;
            if (x - begin >= minWidth)
                runs.push_back({begin, y0, x - begin, rows});
        }
        const bool same = !runs.empty() && runs.size() == rects.size() - open &&
                          std::equal(runs.begin(), runs.end(), rects.begin() + std::ptrdiff_t(open),
                                     [&](const PixelRect& a, const PixelRect& b) {
                                         return a.x == b.x && a.width == b.width && b.y + b.height == y0;
                                     });
        if (same) {
            for (size_t i = open; i < rects.size(); ++i)
                rects[i].height += rows;
        } else {
            // After a band without runs this points past the last rectangle, so runs further down
            // start afresh instead of bridging the gap.
            open = rects.size();
            rects.insert(rects.end(), runs.begin(), runs.end());
        }
    }
    return rects;
}

} // namespace platform
