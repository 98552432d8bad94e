/*
 * Turns the scene into the lists of draw commands for one frame. buildFrame() sets up the view
 * from the main camera, then walks the object tree twice: once for world objects, collected with
 * their layer and order and sorted before output, and once for UI trees, written straight to the
 * UI list in drawing order. World and UI coordinates both run y up and are flipped to a screen
 * that runs y down. fitScreen() and rippleOffset() stand apart as plain calculations.
 */
#include "platform/render/frame.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/tile_grid.h"
#include "platform/render/beam.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/ui.h"
#include "platform/services.h"

namespace ew {

// The height in units is fixed and the width follows the window's shape within limits. When a
// limit bites, the picture no longer fills the window and is centred between bars. A window
// without area is treated as 640 by 360, which avoids dividing by zero.
ScreenFit fitScreen(int pw, int ph) {
    ScreenFit f;
    if (pw <= 0 || ph <= 0) pw = 640, ph = 360;
    float aspect = float(pw) / float(ph);
    f.units = {std::clamp(kScreenHeight * aspect, kScreenMinWidth, kScreenMaxWidth), kScreenHeight};
    // The smaller of the two scales, so the whole picture fits both ways.
    f.scale = std::min(float(pw) / f.units.x, float(ph) / f.units.y);
    f.w = f.units.x * f.scale;
    f.h = f.units.y * f.scale;
    // The 0.01 absorbs rounding: a margin computed as 99.9999 would otherwise floor to 99 instead
    // of 100.
    f.x = std::max(0.f, std::floor((float(pw) - f.w) / 2 + 0.01f));
    f.y = std::max(0.f, std::floor((float(ph) - f.h) / 2 + 0.01f));
    return f;
}

// Sums the push of the ripples at point p, along the line from each centre. Duration, ringWidth
// and waveLength are divisors and must not be zero; buildFrame() puts lower limits on them.
Vec2 rippleOffset(const std::vector<RippleDraw>& ripples, Vec2 p) {
    Vec2 sum;
    for (const RippleDraw& r : ripples) {
        Vec2 d = p - r.center;
        float dist = d.length();
        // At the centre itself there is no direction to push in, and dividing by the distance
        // would fail.
        if (dist < 1e-3f) continue;
        float x = dist - r.speed * r.age;  // distance behind the ring
        // Strongest on the ring and fading to both sides and with age. With a ringWidth of 60, a
        // point 60 off the ring halfway through the ripple's life gets 0.37 * 0.5, about 0.18.
        float env = std::exp(-(x * x) / (r.ringWidth * r.ringWidth)) * (1.f - r.age / r.duration);
        if (env < 1e-3f) continue;
        float push = r.amplitude * env * std::sin(2 * kPi * x / r.waveLength);
        sum += d * (push / dist);
    }
    return sum;
}

namespace {

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// Floors rather than truncates, so negative offsets wrap too: -0.25 gives 0.75.
float frac(float v) { return v - std::floor(v); }

// A command with its sorting keys, which are dropped once the world list is in order.
struct WorldItem {
    int layer = 0, order = 0;
    DrawCmd cmd;
};

// Holds the view and the output while the trees are walked. The camera fields must be set before
// world() runs, since parallax, culling and toScreen() read them.
struct Builder {
    Engine& engine;
    PictureLibrary& pictures;
    Vec2 screen;
    Frame& out;
    // View of the main camera, world units.
    Vec2 camCenter{kScreenDefaultWidth / 2, kScreenHeight / 2};
    Vec2 half{kScreenDefaultWidth / 2, kScreenHeight / 2};
    float k = 1;  // screen units per world unit
    std::vector<WorldItem> items;

    // Measures from the view's top left corner. With centre (320, 180), half view (160, 90) and k
    // = 2, world (400, 200) lands at (480, 140).
    Vec2 toScreen(Vec2 w) const { return {(w.x - (camCenter.x - half.x)) * k, ((camCenter.y + half.y) - w.y) * k}; }

    // Draws an object and then its children, passing the parallax shift down. A UI object ends the
    // walk with its whole subtree, because uiTree() draws that.
    void world(GameObject& obj, Vec2 parallax, const Parallax* px) {
        if (!obj.activeInHierarchy() || obj.get<UIRect>()) return;
        const Parallax* own = obj.get<Parallax>();
        if (own && own->enabled) {
            px = own;
            // Replaces an inherited shift instead of adding to it. Scroll 1 gives no shift; scroll
            // 0 follows the camera, so the object stands still on screen. With scroll 0.25 and the
            // camera at x 400 the shift is 300.
            parallax = {camCenter.x * (1 - own->scroll.x), camCenter.y * (1 - own->scroll.y)};
        }
        if (auto* grid = obj.get<TileGrid>(); grid && grid->enabled) tiles(obj, *grid);
        // Repeating applies to the object that carries the Parallax itself; children that merely
        // inherit its shift are drawn once.
        if (auto* sr = obj.get<SpriteRenderer>(); sr && sr->enabled && !sr->picture.empty())
            sprite(obj, *sr, parallax, px && px == own && px->repeatX ? px : nullptr);
        if (auto* bm = obj.get<BeamRenderer>(); bm && bm->enabled) beam(obj, *bm);
        for (auto& c : obj.children()) world(*c, parallax, px);
    }

    void sprite(GameObject& obj, const SpriteRenderer& sr, Vec2 parallax, const Parallax* repeat) {
        const Picture* pic = pictures.find(sr.picture.path);
        if (!pic || sr.color.a <= 0) return;
        Vec2 P = obj.drawnPosition() + parallax;
        Vec2 s = obj.lossyScale();
        // The sprite's own size counts when both sides are positive; otherwise the picture's size
        // is used.
        Vec2 base = sr.size.x > 0 && sr.size.y > 0 ? sr.size : pic->size;
        float w = std::fabs(s.x) * base.x, h = std::fabs(s.y) * base.y;
        if (w <= 0 || h <= 0) return;
        // A negative scale and a flip cancel each other out.
        bool fx = (s.x < 0) != sr.flipX, fy = (s.y < 0) != sr.flipY;
        // Mirrors the pivot with the picture, 0.25 becoming 0.75, so the same spot of the picture
        // stays on the object's position.
        float pvx = fx ? 1 - pic->pivot.x : pic->pivot.x, pvy = fy ? 1 - pic->pivot.y : pic->pivot.y;
        float rot = obj.rotation();
        int first = 0, last = 0;
        float step = w + (repeat ? repeat->spacing : 0);
        if (repeat && step > 0) {
            float left0 = P.x - pvx * w;  // left edge of copy 0
            float viewL = camCenter.x - half.x, viewR = camCenter.x + half.x;
            // Picks the copies that touch the view. With copies 100 wide and no spacing, copy 0
            // starting at 30 and a view of 0..320, first is ceil(-1.3) = -1 and last is floor(2.9)
            // = 2, covering -70..330.
            first = int(std::ceil((viewL - left0 - w) / step));
            last = int(std::floor((viewR - left0) / step));
        }
        for (int i = first; i <= last; ++i) {
            Vec2 at = toScreen({P.x + float(i) * step, P.y});
            float dw = w * k, dh = h * k;
            // The diagonal: with the pivot inside the picture no corner lies farther from it at
            // any angle, so the test below never drops a visible sprite. It may keep one just
            // outside.
            float reach = std::sqrt(dw * dw + dh * dh);
            if (at.x + reach < 0 || at.x - reach > screen.x || at.y + reach < 0 || at.y - reach > screen.y) {
                ++out.culled;
                continue;
            }
            WorldItem it;
            it.layer = int(sr.sortingLayer);
            it.order = sr.order;
            DrawCmd& c = it.cmd;
            c.kind = DrawCmd::Kind::Image;
            c.picture = pic;
            c.src = pic->src;
            // The picture's pivot counts up from the bottom, the screen's from the top, hence 1 -
            // pvy.
            c.center = {pvx * dw, (1 - pvy) * dh};
            c.pos = at - c.center;
            c.size = {dw, dh};
            c.angle = -rot;
            c.flipX = fx;
            c.flipY = fy;
            c.color = sr.color;
            c.blend = sr.blend;
            // The wrapped pieces take the place of the whole picture, so the whole one must not be
            // added as well.
            if (sr.textureOffset != Vec2{}) {
                scrolled(it, sr.textureOffset);
                continue;
            }
            items.push_back(std::move(it));
        }
    }

    void beam(GameObject& obj, const BeamRenderer& b) {
        const Picture* pic = b.picture.empty() ? nullptr : pictures.find(b.picture.path);
        if (!pic) return;
        std::vector<DrawCmd> cmds;
        beamCommands(b, obj, engine.time().gameTime, *pic, [this](Vec2 w) { return toScreen(w); }, k, cmds);
        // Glow and core get the same layer and order; the stable sort in buildFrame() keeps the
        // glow underneath.
        for (DrawCmd& c : cmds) items.push_back({int(b.sortingLayer), b.order, std::move(c)});
    }

    // A tile grid: one command; the device picks the cells in view.
    void tiles(GameObject& obj, const TileGrid& g) {
        if (g.tileSize <= 0 || g.rows.empty()) return;
        WorldItem it;
        it.layer = int(SortingLayer::Default);
        it.order = g.order;
        it.cmd.kind = DrawCmd::Kind::Tiles;
        it.cmd.grid = &g;
        // `grid` is a bare pointer into the object, so the command also carries a handle to its
        // owner.
        it.cmd.gridOwner = obj.shared_from_this();
        // The grid's top left corner: the origin is its bottom, and the rows reach tileSize times
        // their number above it. The size carries the scale, not an extent.
        it.cmd.pos = toScreen({g.origin.x, g.origin.y + g.tileSize * float(g.rows.size())});
        it.cmd.size = {k, k};
        items.push_back(std::move(it));
    }

    // A picture whose texture offset scrolls: up to four pieces, unrotated.
    void scrolled(const WorldItem& whole, Vec2 offset) {
        float ox = frac(offset.x), oy = frac(offset.y);
        const DrawCmd& c = whole.cmd;
        struct Span { float d0, d1, s0, s1; };
        // Each span maps a stretch of the target (d0..d1) to a stretch of the source (s0..s1).
        // With ox = 0.25 the first 75% shows source 0.25..1 and the remaining 25% wraps round to
        // 0..0.25.
        Span xs[2] = {{0, 1 - ox, ox, 1}, {1 - ox, 1, 0, ox}};
        Span ys[2] = {{oy, 1, 0, 1 - oy}, {0, oy, 1 - oy, 1}};  // from the top
        for (auto& sx : xs)
            for (auto& sy : ys) {
                // An axis without an offset has one empty span, so scrolling along x alone gives
                // two pieces, not four.
                if (sx.d1 - sx.d0 <= 1e-5f || sy.d1 - sy.d0 <= 1e-5f) continue;
                WorldItem piece = whole;
                DrawCmd& p = piece.cmd;
                p.pos = {c.pos.x + sx.d0 * c.size.x, c.pos.y + sy.d0 * c.size.y};
                p.size = {(sx.d1 - sx.d0) * c.size.x, (sy.d1 - sy.d0) * c.size.y};
                p.src = {c.src.x + sx.s0 * c.src.w, c.src.y + sy.s0 * c.src.h, (sx.s1 - sx.s0) * c.src.w,
                         (sy.s1 - sy.s0) * c.src.h};
                p.angle = 0;
                p.flipX = p.flipY = false;
                items.push_back(std::move(piece));
            }
    }

    // --- UI ---
    Rect uiToScreen(const Rect& r) const { return {r.x, screen.y - (r.y + r.h), r.w, r.h}; }

    void solid(Rect r, Color c) {
        // Nothing to see or no area: callers can pass faded colours and emptied fills without
        // checking.
        if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
        DrawCmd d;
        d.kind = DrawCmd::Kind::Solid;
        d.pos = {r.x, r.y};
        d.size = {r.w, r.h};
        d.color = c;
        out.ui.push_back(std::move(d));
    }

    // Approximates a circle with 40 segments. With no inner radius each is one triangle from the
    // centre; otherwise it is two triangles spanning the band of a ring.
    void disc(Vec2 centre, float radius, float inner, Color c) {
        DrawCmd d;
        d.kind = DrawCmd::Kind::Mesh;
        d.color = c;
        const int n = 40;
        for (int i = 0; i < n; ++i) {
            float a0 = 2 * kPi * float(i) / n, a1 = 2 * kPi * float(i + 1) / n;
            Vec2 o0{std::cos(a0), std::sin(a0)}, o1{std::cos(a1), std::sin(a1)};
            if (inner <= 0) {
                d.vertices.push_back({centre, {}, c});
                d.vertices.push_back({centre + o0 * radius, {}, c});
                d.vertices.push_back({centre + o1 * radius, {}, c});
            } else {
                Vec2 a = centre + o0 * inner, b = centre + o0 * radius, e = centre + o1 * radius, f = centre + o1 * inner;
                for (Vec2 v : {a, b, e, a, e, f}) d.vertices.push_back({v, {}, c});
            }
        }
        out.ui.push_back(std::move(d));
    }

    void image(const Rect& r, const UIImage& img, Color tint) {
        Color col = mul(img.color, tint);
        // A picture of its own that is clear for now goes to the frame's
        // `ahead` list (made, not drawn); anything else clear is left out.
        if (col.a <= 0 && (tint.a <= 0 || img.picture.empty() || img.pixels)) return;
        float fill = std::clamp(img.fillAmount, 0.f, 1.f);
        // An empty fill draws nothing, but fillAmount has no say when the method is None.
        if (img.fillMethod != FillMethod::None && fill <= 0) return;
        // Live pixels take precedence over a named picture.
        if (img.pixels && img.pixels->width > 0 && img.pixels->height > 0) return pixelImage(r, img, col);
        const Picture* pic = img.picture.empty() ? nullptr : pictures.find(img.picture.path);
        if (col.a <= 0 && !pic) return;
        Rect dst = r;
        if (pic && img.preserveAspect && pic->size.x > 0 && pic->size.y > 0) {
            // The smaller ratio fits the whole picture, centred: a 50 by 50 picture in a 200 by
            // 100 rectangle gets s = 2, becomes 100 by 100 and sits 50 in from the left.
            float s = std::min(r.w / pic->size.x, r.h / pic->size.y);
            dst = {r.x + (r.w - pic->size.x * s) / 2, r.y + (r.h - pic->size.y * s) / 2, pic->size.x * s,
                   pic->size.y * s};
        }
        Rect src = pic ? pic->src : Rect{};
        // A full radial fill covers the whole rectangle, so it goes on as an ordinary image.
        if (img.fillMethod == FillMethod::Radial && fill < 1) {
            if (col.a > 0) radial(dst, pic, src, fill, img.fillReverse, col);
            return;
        }
        if (img.fillMethod == FillMethod::Horizontal) {
            // Target and source lose the same share, so the picture is uncovered rather than
            // squeezed. At 0.25 a 200 wide image keeps its left 50, or its right 50 when reversed.
            float cut = dst.w * (1 - fill), scut = src.w * (1 - fill);
            dst.w -= cut;
            src.w -= scut;
            if (img.fillReverse) dst.x += cut, src.x += scut;
        } else if (img.fillMethod == FillMethod::Vertical) {
            // From the bottom of the screen rectangle (y down here): keep the lower part.
            float cut = dst.h * (1 - fill), scut = src.h * (1 - fill);
            dst.h -= cut;
            src.h -= scut;
            if (!img.fillReverse) dst.y += cut, src.y += scut;
        }
        // Without a picture, what the fill left over is drawn as plain colour.
        if (!pic) return solid(dst, col);
        DrawCmd d;
        d.kind = DrawCmd::Kind::Image;
        d.picture = pic;
        d.src = src;
        d.pos = {dst.x, dst.y};
        d.size = {dst.w, dst.h};
        d.color = col;
        d.blend = img.blend;
        (col.a <= 0 ? out.ahead : out.ui).push_back(std::move(d));
    }

    void pixelImage(const Rect& r, const UIImage& img, Color col) {
        const Image& px = *img.pixels;
        Rect dst = r;
        if (img.preserveAspect) {
            float s = std::min(r.w / float(px.width), r.h / float(px.height));
            dst = {r.x + (r.w - px.width * s) / 2, r.y + (r.h - px.height * s) / 2, px.width * s, px.height * s};
        }
        DrawCmd d;
        d.kind = DrawCmd::Kind::Image;
        d.pixels = img.pixels;
        d.pixelsSerial = img.pixelsSerial;
        d.pixelsOwner = &img;
        d.src = {0, 0, float(px.width), float(px.height)};
        d.pos = {dst.x, dst.y};
        d.size = {dst.w, dst.h};
        d.color = col;
        out.ui.push_back(std::move(d));
    }

    // Clockwise from the top (anticlockwise when reversed), a fan of triangles.
    void radial(const Rect& r, const Picture* pic, const Rect& src, float fill, bool reverse, Color col) {
        DrawCmd d;
        d.kind = DrawCmd::Kind::Mesh;
        d.picture = pic;
        d.color = col;
        Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        auto edge = [&](float a) {  // a: radians clockwise from the top, screen y down
            Vec2 dir{std::sin(a), -std::cos(a)};
            float tx = std::fabs(dir.x) > 1e-6f ? (r.w / 2) / std::fabs(dir.x) : 1e9f;
            float ty = std::fabs(dir.y) > 1e-6f ? (r.h / 2) / std::fabs(dir.y) : 1e9f;
            return c + dir * std::min(tx, ty);
        };
        // Maps a point of the rectangle to the matching point of the source area, so the picture
        // stays in place while the fan opens over it.
        auto uv = [&](Vec2 p) {
            return Vec2{src.x + (p.x - r.x) / r.w * src.w, src.y + (p.y - r.y) / r.h * src.h};
        };
        // 64 slices to a full turn, so a quarter fill uses 16; never fewer than 2.
        const int steps = std::max(2, int(std::ceil(fill * 64)));
        float total = fill * 2 * kPi * (reverse ? -1.f : 1.f);
        for (int i = 0; i < steps; ++i) {
            Vec2 a = edge(total * float(i) / steps), b = edge(total * float(i + 1) / steps);
            d.vertices.push_back({c, uv(c), col});
            d.vertices.push_back({a, uv(a), col});
            d.vertices.push_back({b, uv(b), col});
        }
        out.ui.push_back(std::move(d));
    }

    // Draws an object before its children, so children lie on top. Alpha multiplies down the tree,
    // and a practically invisible branch is cut off whole.
    void uiTree(GameObject& obj, float alpha) {
        if (!obj.activeInHierarchy()) return;
        if (auto* g = obj.get<UIGroup>(); g && g->enabled) alpha *= std::clamp(g->alpha, 0.f, 1.f);
        if (alpha <= 0.002f) return;
        auto* rect = obj.get<UIRect>();
        // A disabled rectangle hides the object's own parts, but its children are still visited.
        if (rect && rect->enabled) {
            Rect r = uiToScreen(rect->screenRect());
            auto* btn = obj.get<UIButton>();
            Color tint{1, 1, 1, alpha};
            if (btn && btn->enabled) tint = mul(tint, btn->stateColor());
            // The order here is the stacking order: image, joystick, text, then the selection
            // outline.
            if (auto* img = obj.get<UIImage>(); img && img->enabled) image(r, *img, tint);
            if (auto* js = obj.get<UIJoystick>(); js && js->enabled) joystick(r, *js, alpha);
            if (auto* t = obj.get<UIText>(); t && t->enabled && !t->text.empty()) text(r, *t, alpha);
            if (btn && btn->enabled && btn->showSelection && btn->selected()) outline(r, btn->selectedColor, alpha);
        }
        for (auto& c : obj.children()) uiTree(*c, alpha);
    }

    void outline(Rect r, Color c, float alpha) {
        c.a *= alpha;
        const float t = 2;
        // The bars lie outside the rectangle. Top and bottom reach over the corners and the sides
        // stop short of them, so a translucent colour is not laid on twice there.
        solid({r.x - t, r.y - t, r.w + 2 * t, t}, c);
        solid({r.x - t, r.y + r.h, r.w + 2 * t, t}, c);
        solid({r.x - t, r.y, t, r.h}, c);
        solid({r.x + r.w, r.y, t, r.h}, c);
    }

    void joystick(const Rect& r, const UIJoystick& js, float alpha) {
        Color col = js.color;
        col.a *= alpha;
        Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        float rad = r.w / 2;
        const Picture* basePic = js.base.empty() ? nullptr : pictures.find(js.base.path);
        const Picture* knobPic = js.knob.empty() ? nullptr : pictures.find(js.knob.path);
        auto pictureAt = [&](const Picture* p, Vec2 centre, float size) {
            DrawCmd d;
            d.kind = DrawCmd::Kind::Image;
            d.picture = p;
            d.src = p->src;
            d.pos = {centre.x - size / 2, centre.y - size / 2};
            d.size = {size, size};
            d.color = col;
            out.ui.push_back(std::move(d));
        };
        if (basePic) pictureAt(basePic, c, r.w);
        else disc(c, rad, rad - 3, col);
        float ks = js.knobSize > 0 ? js.knobSize : r.w * 0.45f;
        // The knob's offset runs y up, so it is subtracted on the screen. A knob without a size
        // gets 45% of the base's width.
        Vec2 kc{c.x + js.knobOffset().x, c.y - js.knobOffset().y};
        if (knobPic) pictureAt(knobPic, kc, ks);
        else disc(kc, ks / 2, 0, col);
    }

    void text(const Rect& r, const UIText& t, float alpha) {
        DrawCmd d;
        d.kind = DrawCmd::Kind::Text;
        d.pos = {r.x, r.y};
        d.size = {r.w, r.h};
        d.color = t.color;
        d.color.a *= alpha;
        d.text = t.text;
        d.font = t.font;
        d.fontSize = t.fontSize;
        d.align = int(t.align);
        d.valign = int(t.valign);
        d.wrap = t.wrap;
        out.ui.push_back(std::move(d));
    }

    void notice() {
        const std::string& n = engine.achievements().notice();
        if (n.empty()) return;
        float left = engine.achievements().noticeTimeLeft();
        // Fades over a quarter second at both ends: with 0.1 s left the alpha is 0.4, and from
        // 0.25 s on it is full.
        float a = std::clamp(std::min(left, Achievements::kNoticeSeconds - left) * 4, 0.f, 1.f);
        Rect box{screen.x / 2 - 150, 12, 300, 34};
        solid(box, {0.08f, 0.06f, 0.1f, 0.85f * a});
        solid({box.x, box.y + box.h - 3, box.w, 3}, {1.f, 0.75f, 0.3f, a});
        DrawCmd d;
        d.kind = DrawCmd::Kind::Text;
        d.pos = {box.x + 8, box.y};
        d.size = {box.w - 16, box.h};
        d.color = {1, 0.93f, 0.8f, a};
        d.text = n;
        d.fontSize = 15;
        d.align = 1;
        d.valign = 1;
        out.ui.push_back(std::move(d));
    }
};

// Stops at the topmost rectangle of each branch. uiTree() reaches the ones nested below it, which
// would be drawn twice if they were listed too.
void collectUiRoots(GameObject& obj, std::vector<GameObject*>& roots) {
    if (!obj.activeInHierarchy()) return;
    if (obj.get<UIRect>()) {
        roots.push_back(&obj);
        return;
    }
    for (auto& c : obj.children()) collectUiRoots(*c, roots);
}

}  // namespace

void buildFrame(Engine& engine, PictureLibrary& pictures, Vec2 screen, Frame& out) {
    out.screen = screen;
    out.world.clear();
    out.ripples.clear();
    out.ui.clear();
    out.ahead.clear();
    out.culled = 0;
    // Filled by position, so these values must follow the order of the fields in Builder. The view
    // fields are placeholders until the lines below set them.
    Builder b{engine, pictures, screen, out, {}, {}, 1, {}};
    Camera* cam = mainCamera(engine);
    float ortho = cam && cam->orthographicSize > 0 ? cam->orthographicSize : kScreenHeight / 2;
    b.half = {ortho * screen.x / screen.y, ortho};
    // With no camera, the view's lower left corner sits at the world's origin.
    b.camCenter = cam ? cam->center() : Vec2{b.half.x, b.half.y};
    // The visible height spans the screen: 360 screen units with an orthographicSize of 90 give k
    // = 2. The screen's height must not be zero, as the line for `half` divides by it.
    b.k = screen.y / (2 * ortho);
    out.worldScale = b.k;
    out.background = cam ? cam->backgroundColor : Color{0, 0, 0, 1};

    const auto& roots = engine.scene().roots();
    for (size_t i = 0; i < roots.size(); ++i) b.world(*roots[i], {}, nullptr);
    std::vector<size_t> idx(b.items.size());
    std::iota(idx.begin(), idx.end(), 0);
    // Sorts indices, which are cheaper to move than whole commands. Being stable, it keeps tree
    // order between items of equal layer and order.
    std::stable_sort(idx.begin(), idx.end(), [&](size_t x, size_t y) {
        const WorldItem &a = b.items[x], &c = b.items[y];
        return a.layer != c.layer ? a.layer < c.layer : a.order < c.order;
    });
    out.world.reserve(idx.size());
    for (size_t i : idx) out.world.push_back(std::move(b.items[i].cmd));

    // Viewport points run y up, hence 1 - y. The lower limits keep rippleOffset() from dividing by
    // zero.
    if (cam)
        if (auto* rip = cam->object().get<RippleEffect>(); rip && rip->enabled)
            for (const auto& r : rip->ripples())
                out.ripples.push_back({{r.viewport.x * screen.x, (1 - r.viewport.y) * screen.y}, r.age,
                                       std::max(0.05f, rip->duration), rip->amplitude, std::max(1.f, rip->waveLength),
                                       rip->speed, std::max(1.f, rip->ringWidth)});

    std::vector<GameObject*> uiRoots;
    for (size_t i = 0; i < roots.size(); ++i) collectUiRoots(*roots[i], uiRoots);
    // Equal sortOrder keeps scene order, so later roots are drawn on top.
    std::stable_sort(uiRoots.begin(), uiRoots.end(), [](GameObject* x, GameObject* y) {
        return x->get<UIRect>()->sortOrder < y->get<UIRect>()->sortOrder;
    });
    for (GameObject* r : uiRoots) {
        float alpha = 1;
        // Groups above the root were not visited by uiTree(), so their alpha is gathered here. It
        // starts at the parent because uiTree() applies the root's own group.
        for (GameObject* p = r->parent(); p; p = p->parent())
            if (auto* g = p->get<UIGroup>(); g && g->enabled) alpha *= std::clamp(g->alpha, 0.f, 1.f);
        b.uiTree(*r, alpha);
    }
    // Added last, so the notice lies over the rest of the UI.
    b.notice();
}

}  // namespace ew
