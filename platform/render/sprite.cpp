/*
 * Binds the members of the sprite and parallax behaviours to text names through the type builder.
 */
#include "platform/render/sprite.h"

namespace ew {

void SpriteRenderer::declare(TypeBuilder<SpriteRenderer>& t) {
    t.field("picture", &SpriteRenderer::picture);
    t.field("color", &SpriteRenderer::color);
    t.field("flipX", &SpriteRenderer::flipX);
    t.field("flipY", &SpriteRenderer::flipY);
    // Layers are chosen by these names, so a value added to SortingLayer needs its own entry to be
    // selectable.
    t.choice("sortingLayer", &SpriteRenderer::sortingLayer,
             {{"Sky", SortingLayer::Sky},
              {"Background", SortingLayer::Background},
              {"Default", SortingLayer::Default},
              {"Foreground", SortingLayer::Foreground},
              {"Overlay", SortingLayer::Overlay}});
    t.field("order", &SpriteRenderer::order);
    // UIImage lists the same three blend names in its own declare; a new mode has to be added in
    // both.
    t.choice("blend", &SpriteRenderer::blend,
             {{"Alpha", BlendMode::Alpha}, {"Additive", BlendMode::Additive}, {"Multiply", BlendMode::Multiply}});
    t.field("size", &SpriteRenderer::size);
    t.field("textureOffset", &SpriteRenderer::textureOffset);
}

void Parallax::declare(TypeBuilder<Parallax>& t) {
    t.field("scroll", &Parallax::scroll);
    t.field("repeatX", &Parallax::repeatX);
    t.field("spacing", &Parallax::spacing);
}

}  // namespace ew
