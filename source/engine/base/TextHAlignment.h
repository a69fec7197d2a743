#pragma once

namespace engine {

// Horizontal alignment of text lines within a label.
enum class TextHAlignment { LEFT, CENTER, RIGHT };

} // namespace engine
