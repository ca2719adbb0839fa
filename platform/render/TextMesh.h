#pragma once
// World text placed in level data and templates (coin "+N", star texts, level titles): the text renderer
// under the name the data uses, sharing its glyph cache.
#include "platform/render/ShapeRenderer.h"

namespace platform {

class TextMesh : public TextRenderer {};

} // namespace platform
