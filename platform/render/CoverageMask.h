#pragma once
// Which pixels of the screen are already overwritten by opaque rectangles drawn later in the frame. The
// software renderer walks a frame's drawing backwards through it to leave out what nobody would see.
#include <cstdint>
#include <vector>

namespace platform {

// Whole pixels: x, y of the top-left pixel, width and height in pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// The pixels both rectangles hold; empty when they share none.
PixelRect Intersect(PixelRect a, PixelRect b);

// The large fully opaque parts of a raster of 32-bit pixels whose alpha is the top byte (ARGB8888), `pitch`
// bytes a row: rectangles at least `minWidth` pixels wide, found in bands of `band` rows and joined where
// bands line up. Drawn with alpha blending, these pixels overwrite whatever lies below them.
std::vector<PixelRect> OpaqueRects(const void* pixels, int width, int height, int pitch, int band = 16,
                                   int minWidth = 32);

class CoverageMask {
public:
    // Forgets every rectangle; the mask spans `width` x `height` pixels from (0, 0).
    void Reset(int width, int height);
    // Marks the pixels of `r` (cut to the mask) as covered.
    void Add(PixelRect r);
    // True when every pixel of `r` inside the mask is covered (an empty or outside rectangle is).
    bool Covers(PixelRect r) const;
    // The pixels of `r` inside the mask that are not covered, as rectangles that do not overlap (rows with
    // the same uncovered spans are joined). False, with `out` unspecified, when it takes more than
    // `maxRects` rectangles.
    bool Uncovered(PixelRect r, std::vector<PixelRect>& out, int maxRects) const;

private:
    struct Span {
        int begin = 0, end = 0; // pixels begin..end-1
        bool operator==(const Span&) const = default;
    };
    // `r` cut to the mask.
    PixelRect Clip(PixelRect r) const;
    // The spans of [begin, end) row `y` leaves uncovered.
    void Gaps(int y, int begin, int end, std::vector<Span>& out) const;

    int m_width = 0, m_height = 0;
    // Per row, the covered spans in order, none touching another.
    std::vector<std::vector<Span>> m_rows;
    mutable std::vector<Span> m_gaps, m_previous;
};

} // namespace platform
