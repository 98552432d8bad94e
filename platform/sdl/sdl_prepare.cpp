#include "platform/sdl/sdl_prepare.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <thread>

#include "platform/core/files.h"

namespace ew {

namespace {

bool whole(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

// One channel pass of an area-averaging resample: `n` output samples from the
// source span [from, from + length), each the mean of the source it covers.
struct Taps {
    std::vector<int> first, count;
    std::vector<float> weight;  // count[i] weights from first[i] on, per output sample
};
Taps taps(float from, float length, int n, int limit) {
    Taps t;
    const float k = length / float(n);
    for (int i = 0; i < n; ++i) {
        float a = from + float(i) * k, b = a + k;
        int i0 = std::clamp(int(std::floor(a)), 0, limit - 1), i1 = std::clamp(int(std::ceil(b)) - 1, i0, limit - 1);
        t.first.push_back(i0);
        t.count.push_back(i1 - i0 + 1);
        float sum = 0;
        size_t at = t.weight.size();
        for (int j = i0; j <= i1; ++j) {
            float w = std::max(0.f, std::min(b, float(j + 1)) - std::max(a, float(j)));
            t.weight.push_back(w);
            sum += w;
        }
        for (size_t j = at; j < t.weight.size(); ++j) t.weight[j] = sum > 0 ? t.weight[j] / sum : 1.f / float(t.count.back());
    }
    return t;
}

Uint32* rowOf(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch));
}

// The part [x, x + w) x [y, y + h) of `from` (pixels, possibly between them)
// made tw x th pixels at (ox, oy) of `to`, averaging with alpha weighed in so
// that clear pixels lend no colour.
void resample(SDL_Surface* from, float x, float y, float w, float h, SDL_Surface* to, int ox, int oy, int tw, int th) {
    if (whole(x) && whole(y) && whole(w) && whole(h) && int(std::round(w)) == tw && int(std::round(h)) == th) {
        int x0 = int(std::round(x)), y0 = int(std::round(y));
        for (int j = 0; j < th; ++j) {
            int sy = std::clamp(y0 + j, 0, from->h - 1);
            for (int i = 0; i < tw; ++i) rowOf(to, oy + j)[ox + i] = rowOf(from, sy)[std::clamp(x0 + i, 0, from->w - 1)];
        }
        return;
    }
    const Taps hx = taps(x, w, tw, from->w), vy = taps(y, h, th, from->h);
    // Across first: premultiplied rows of the source span, tw wide.
    const int y0 = vy.first.front(), y1 = vy.first.back() + vy.count.back();
    std::vector<float> across(size_t(y1 - y0) * size_t(tw) * 4);
    for (int sy = y0; sy < y1; ++sy) {
        const Uint32* row = rowOf(from, sy);
        float* out = across.data() + size_t(sy - y0) * size_t(tw) * 4;
        size_t wi = 0;
        for (int i = 0; i < tw; ++i) {
            float a = 0, r = 0, g = 0, b = 0;
            for (int j = 0; j < hx.count[size_t(i)]; ++j) {
                Uint32 p = row[hx.first[size_t(i)] + j];
                float wgt = hx.weight[wi + size_t(j)], pa = float(p >> 24) * wgt;
                a += pa;
                r += float((p >> 16) & 0xff) * pa;
                g += float((p >> 8) & 0xff) * pa;
                b += float(p & 0xff) * pa;
            }
            wi += size_t(hx.count[size_t(i)]);
            out[i * 4] = a, out[i * 4 + 1] = r, out[i * 4 + 2] = g, out[i * 4 + 3] = b;
        }
    }
    size_t wi = 0;
    for (int j = 0; j < th; ++j) {
        Uint32* row = rowOf(to, oy + j) + ox;
        for (int i = 0; i < tw; ++i) {
            float a = 0, r = 0, g = 0, b = 0;
            for (int k = 0; k < vy.count[size_t(j)]; ++k) {
                const float* in = across.data() + (size_t(vy.first[size_t(j)] + k - y0) * size_t(tw) + size_t(i)) * 4;
                float wgt = vy.weight[wi + size_t(k)];
                a += in[0] * wgt, r += in[1] * wgt, g += in[2] * wgt, b += in[3] * wgt;
            }
            auto ch = [&](float v) { return Uint32(std::clamp(a > 0 ? v / a : 0.f, 0.f, 255.f) + 0.5f); };
            Uint32 A = Uint32(std::clamp(a, 0.f, 255.f) + 0.5f);
            row[i] = A >= 255 ? 0xff000000u | (ch(r) << 16) | (ch(g) << 8) | ch(b)
                              : (A << 24) | (ch(r) << 16) | (ch(g) << 8) | ch(b);
        }
        wi += size_t(vy.count[size_t(j)]);
    }
}

// Where a frame's pixels are: a part of a surface (none: the frame is clear).
struct Source {
    SDL_Surface* from;
    float x, y, w, h;
};

// The frames each made at the job's scale from their `source`, cut to what
// shows of them (with a clear pixel round it) and packed in rows, one pixel
// apart from the next, the pixel between repeating the frame's own edge.
// `placed`: where each frame's part is in the pixels; `within`: where that
// part is in the frame's whole box, and the box's size.
SDL_Surface* layOut(const std::function<Source(size_t)>& source, const RasterJob& job, std::vector<SDL_Rect>& placed,
                    std::vector<SDL_Rect>& within, std::vector<uint8_t>& empty) {
    const size_t n = job.frames.size();
    std::vector<SDL_Surface*> made(n, nullptr);
    within.assign(n, SDL_Rect{});
    empty.assign(n, 1);
    auto freeAll = [&] {
        for (SDL_Surface* s : made)
            if (s) SDL_FreeSurface(s);
    };
    double area = 0;
    int widest = 1;
    std::vector<SDL_Rect> part(n);
    for (size_t i = 0; i < n; ++i) {
        const int tw = std::max(1, int(std::lround(job.frames[i].w * job.scale)));
        const int th = std::max(1, int(std::lround(job.frames[i].h * job.scale)));
        made[i] = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!made[i]) {
            freeAll();
            return nullptr;
        }
        SDL_memset(made[i]->pixels, 0, size_t(made[i]->pitch) * size_t(th));
        const Source src = source(i);
        if (src.from) resample(src.from, src.x, src.y, src.w, src.h, made[i], 0, 0, tw, th);
        int x0 = tw, y0 = th, x1 = -1, y1 = -1;
        for (int j = 0; j < th; ++j) {
            const Uint32* row = rowOf(made[i], j);
            for (int k = 0; k < tw; ++k)
                if (row[k] >> 24) x0 = std::min(x0, k), x1 = std::max(x1, k), y0 = std::min(y0, j), y1 = std::max(y1, j);
        }
        empty[i] = x1 < 0;
        // What shows and a clear pixel round it (a smoothed sample at its edge
        // finds clear there, as it would in the whole frame); a clear frame keeps one pixel.
        part[i] = empty[i] ? SDL_Rect{0, 0, 1, 1}
                           : SDL_Rect{std::max(0, x0 - 1), std::max(0, y0 - 1), std::min(tw, x1 + 2) - std::max(0, x0 - 1),
                                      std::min(th, y1 + 2) - std::max(0, y0 - 1)};
        within[i] = {part[i].x, part[i].y, tw, th};
        area += double(part[i].w + 2) * double(part[i].h + 2);
        widest = std::max(widest, part[i].w + 2);
    }
    // Shelves of frames in the order the image has them; rows about as long as the image is wide.
    const int limit = std::max(widest, std::max(int(std::lround(job.imageW * job.scale)), int(std::sqrt(area))));
    placed.assign(n, SDL_Rect{});
    int x = 0, y = 0, shelf = 0, width = 0;
    for (size_t i = 0; i < n; ++i) {
        if (x + part[i].w + 2 > limit) x = 0, y += shelf, shelf = 0;
        placed[i] = {x + 1, y + 1, part[i].w, part[i].h};
        x += part[i].w + 2;
        shelf = std::max(shelf, part[i].h + 2);
        width = std::max(width, x);
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, y + shelf), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        freeAll();
        return nullptr;
    }
    SDL_memset(out->pixels, 0, size_t(out->pitch) * size_t(out->h));
    for (size_t i = 0; i < n; ++i) {
        const SDL_Rect& p = placed[i];
        for (int j = 0; j < p.h; ++j)
            std::memcpy(rowOf(out, p.y + j) + p.x, rowOf(made[i], part[i].y + j) + part[i].x, size_t(p.w) * 4);
        // The border: the edge pixels once more, so that a smoothed or rounded
        // sample at the edge finds the frame's own colour.
        for (int j = 0; j < p.h; ++j) {
            Uint32* row = rowOf(out, p.y + j);
            row[p.x - 1] = row[p.x];
            row[p.x + p.w] = row[p.x + p.w - 1];
        }
        std::memcpy(rowOf(out, p.y - 1) + p.x - 1, rowOf(out, p.y) + p.x - 1, size_t(p.w + 2) * 4);
        std::memcpy(rowOf(out, p.y + p.h) + p.x - 1, rowOf(out, p.y + p.h - 1) + p.x - 1, size_t(p.w + 2) * 4);
    }
    freeAll();
    return out;
}

// The root tag of an SVG document, and its viewBox (its width and height when it has none).
bool rootOf(const std::string& text, size_t& start, size_t& end, float box[4]) {
    start = text.find("<svg");
    end = start == std::string::npos ? start : text.find('>', start);
    if (end == std::string::npos) return false;
    const std::string tag = text.substr(start, end - start);
    auto attr = [&](const char* name) -> std::string {
        for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
            size_t eq = at + std::strlen(name);
            if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1])) || eq + 1 >= tag.size() || tag[eq] != '=')
                continue;
            char q = tag[eq + 1];
            size_t close = tag.find(q, eq + 2);
            if ((q == '"' || q == '\'') && close != std::string::npos) return tag.substr(eq + 2, close - eq - 2);
        }
        return {};
    };
    std::string vb = attr("viewBox");
    for (char& c : vb)
        if (c == ',') c = ' ';
    if (std::sscanf(vb.c_str(), "%f %f %f %f", &box[0], &box[1], &box[2], &box[3]) == 4 && box[2] > 0 && box[3] > 0)
        return true;
    box[0] = box[1] = 0;
    box[2] = std::strtof(attr("width").c_str(), nullptr);
    box[3] = std::strtof(attr("height").c_str(), nullptr);
    return box[2] > 0 && box[3] > 0;
}

SDL_Surface* svgAt(const std::string& text, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, std::max(1, width), std::max(1, height));
    SDL_RWclose(rw);  // the sized loader leaves its source open
    return s;
}

// A large picture is rasterised in bands side by side on several threads:
// each band is the document with its view cut to the band's rows.
constexpr double kBandPixels = 512.0 * 1024;

SDL_Surface* loadSvg(const std::string& file, int width, int height) {
    std::optional<std::string> text = readFile(file);
    if (!text) {
        IMG_SetError("cannot read %s", file.c_str());
        return nullptr;
    }
    size_t start = 0, end = 0;
    float box[4];
    if (!rootOf(*text, start, end, box) || (*text)[end - 1] == '/') return svgAt(*text, width, height);
    // Made exactly width x height, its view stretched to that (by less than a
    // pixel) rather than fitted inside it a row or a column short, which
    // would have the picture stretched again at every copy.
    const float sy = float(height) / box[3];
    const std::string head = text->substr(0, start), tail = text->substr(end + 1);
    auto rows = [&](int y0, int y1) {  // the document viewing the rows [y0, y1) of the picture
        char tag[320];
        std::snprintf(tag, sizeof tag,
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"%.6f %.6f %.6f %.6f\" "
                      "preserveAspectRatio=\"none\">",
                      width, y1 - y0, double(box[0]), double(box[1] + float(y0) / sy), double(box[2]), double(float(y1 - y0) / sy));
        return head + tag + tail;
    };
    // A small document is read again for each band at little cost: more of them.
    const double perBand = text->size() < 64 * 1024 ? kBandPixels / 2 : kBandPixels;
    const int most = int(std::clamp(std::thread::hardware_concurrency(), 2u, 16u));  // a band per core
    const int bands = std::min(most, int(double(width) * height / perBand));
    if (bands < 2) return svgAt(rows(0, height), width, height);
    const int fullW = width, fullH = height;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, fullW, fullH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    auto band = [&](int i) -> bool {
        const int y0 = fullH * i / bands, y1 = fullH * (i + 1) / bands;
        if (y1 <= y0) return true;
        SDL_Surface* s = svgAt(rows(y0, y1), fullW, y1 - y0);
        if (!s) return false;
        SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb != s) SDL_FreeSurface(s);
        if (!argb) return false;
        for (int y = y0; y < y1; ++y) {  // a row short of the band (rounding in the loader) repeats the last
            const Uint32* from = rowOf(argb, std::min(y - y0, argb->h - 1));
            std::memcpy(rowOf(out, y), from, size_t(std::min(fullW, argb->w)) * 4);
        }
        SDL_FreeSurface(argb);
        return true;
    };
    std::vector<std::thread> pool;
    std::vector<char> ok(size_t(bands), 0);
    for (int i = 1; i < bands; ++i) pool.emplace_back([&, i] { ok[size_t(i)] = band(i); });
    ok[0] = band(0);
    for (std::thread& t : pool) t.join();
    if (std::find(ok.begin(), ok.end(), 0) != ok.end()) {
        SDL_FreeSurface(out);
        return svgAt(*text, width, height);
    }
    return out;
}

// Our sheets and atlases have each frame in a group of its own at the top of
// the document, moved to the frame's corner (`<g transform="translate(x,y)">`).
// Such a document is cut into one small document per frame: its top-level
// parts that are not a frame's (gradients), and that frame's groups, viewed
// through the frame. Each is read and rasterised alone, the frames side by
// side on several threads, and none is read for the pixels of another.
struct FrameDocuments {
    std::string before;                // up to the root tag, and the root tag without its size
    std::string common;                // what every frame's document has (definitions)
    std::vector<std::string> groups;   // per frame (empty: nothing drawn in it)
};

bool translateOf(const std::string& tag, float& x, float& y) {
    size_t at = tag.find("transform=");
    if (at == std::string::npos || at + 11 >= tag.size()) return false;
    const char q = tag[at + 10];
    size_t end = tag.find(q, at + 11);
    if ((q != '"' && q != '\'') || end == std::string::npos) return false;
    std::string v = tag.substr(at + 11, end - at - 11);
    for (char& c : v)
        if (c == ',') c = ' ';
    x = y = 0;
    int used = 0;
    if (std::sscanf(v.c_str(), " translate( %f %f ) %n", &x, &y, &used) == 2 && size_t(used) == v.size()) return true;
    used = 0;
    y = 0;
    return std::sscanf(v.c_str(), " translate( %f ) %n", &x, &used) == 1 && size_t(used) == v.size();
}

bool splitFrames(const std::string& text, const std::vector<Rect>& frames, FrameDocuments& out) {
    size_t start = 0, end = 0;
    float box[4];
    if (!rootOf(text, start, end, box) || text[end - 1] == '/') return false;
    // The root tag without its size: each frame's document has its own.
    std::string root = text.substr(start, end - start);
    for (const char* name : {" width=", " height=", " viewBox="}) {
        size_t at = root.find(name);
        if (at == std::string::npos) continue;
        size_t v = at + std::strlen(name);
        if (v >= root.size() || (root[v] != '"' && root[v] != '\'')) return false;
        size_t close = root.find(root[v], v + 1);
        if (close == std::string::npos) return false;
        root.erase(at, close + 1 - at);
    }
    out.before = text.substr(0, start) + root;
    out.common.clear();
    out.groups.assign(frames.size(), {});
    const size_t close = text.rfind("</svg>");
    if (close == std::string::npos || close < end) return false;
    // The top-level elements, one by one: a tag (quotes minded), its children, its end tag.
    size_t at = end + 1;
    while (at < close) {
        size_t lt = text.find('<', at);
        if (lt == std::string::npos || lt >= close) break;
        if (text.compare(lt, 4, "<!--") == 0) {
            size_t e = text.find("-->", lt);
            if (e == std::string::npos) return false;
            at = e + 3;
            continue;
        }
        size_t elementStart = lt, pos = lt;
        int depth = 0;
        std::string firstTag;
        do {
            size_t t = text.find('<', pos);
            if (t == std::string::npos || t >= close) return false;
            if (text.compare(t, 4, "<!--") == 0) {
                size_t e = text.find("-->", t);
                if (e == std::string::npos) return false;
                pos = e + 3;
                continue;
            }
            size_t g = t + 1;
            char quote = 0;
            for (; g < text.size(); ++g) {
                char c = text[g];
                if (quote) quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'') quote = c;
                else if (c == '>') break;
            }
            if (g >= text.size()) return false;
            const bool closing = text[t + 1] == '/', selfClosing = text[g - 1] == '/';
            if (firstTag.empty()) firstTag = text.substr(t, g + 1 - t);
            if (closing) --depth;
            else if (!selfClosing && text[t + 1] != '?' && text[t + 1] != '!') ++depth;
            pos = g + 1;
        } while (depth > 0);
        const std::string element = text.substr(elementStart, pos - elementStart);
        at = pos;
        float x = 0, y = 0;
        if (firstTag.compare(0, 3, "<g ") == 0 && translateOf(firstTag, x, y)) {
            size_t f = 0;
            while (f < frames.size() && !(std::fabs(frames[f].x - x) < 0.01f && std::fabs(frames[f].y - y) < 0.01f)) ++f;
            if (f == frames.size()) return false;  // a group that is no frame's: not such a document
            out.groups[f] += element;
        } else if (firstTag.compare(0, 2, "<g") == 0 || firstTag.compare(0, 5, "<path") == 0 ||
                   firstTag.compare(0, 5, "<rect") == 0 || firstTag.compare(0, 4, "<use") == 0) {
            return false;  // drawing outside the frames' groups
        } else {
            out.common += element;
        }
    }
    return std::any_of(out.groups.begin(), out.groups.end(), [](const std::string& g) { return !g.empty(); });
}

// The frames of the job each rasterised at `S` pixels per unit from its own
// document, then laid out as `layOut` does.
SDL_Surface* framesApart(const FrameDocuments& docs, float S, const RasterJob& job, std::vector<SDL_Rect>& placed,
                         std::vector<SDL_Rect>& within, std::vector<uint8_t>& empty) {
    const size_t n = job.frames.size();
    std::vector<SDL_Surface*> made(n, nullptr);
    std::vector<char> failed(n, 0);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < n;) {
            const Rect& f = job.frames[i];
            if (docs.groups[i].empty()) continue;
            const int pw = std::max(1, int(std::lround(f.w * S))), ph = std::max(1, int(std::lround(f.h * S)));
            char tag[256];
            std::snprintf(tag, sizeof tag, " width=\"%d\" height=\"%d\" viewBox=\"%.6f %.6f %.6f %.6f\" preserveAspectRatio=\"none\">",
                          pw, ph, double(f.x), double(f.y), double(f.w), double(f.h));
            SDL_Surface* s = svgAt(docs.before + tag + docs.common + docs.groups[i] + "</svg>", pw, ph);
            if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
                SDL_Surface* a = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(s);
                s = a;
            }
            made[i] = s;
            failed[i] = !s;
        }
    };
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> pool;
    for (size_t t = 1; t < std::min(threads, n); ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    SDL_Surface* out = nullptr;
    if (std::find(failed.begin(), failed.end(), 1) == failed.end())
        out = layOut([&](size_t i) -> Source {
            const Rect& f = job.frames[i];
            return {made[i], 0, 0, f.w * S, f.h * S};
        }, job, placed, within, empty);
    for (SDL_Surface* s : made)
        if (s) SDL_FreeSurface(s);
    return out;
}

SDL_Surface* load(const std::string& file, bool vector, int width, int height) {
    SDL_Surface* surf = vector ? loadSvg(file, width, height) : IMG_Load(file.c_str());
    if (!surf || surf->format->format == SDL_PIXELFORMAT_ARGB8888) return surf;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surf);
    return argb;
}

}  // namespace

Raster rasterise(const RasterJob& job) {
    Raster r;
    if (job.vector && !job.frames.empty()) {
        // Frames whose edges fall on whole pixels at this scale are cut out of
        // the image rasterised at it; else the image is rasterised at the next
        // whole number of pixels per unit, where they do, and each frame is
        // averaged down to its size.
        float S = job.scale;
        bool aligned = whole(job.imageW * S) && whole(job.imageH * S);
        for (const Rect& f : job.frames)
            aligned = aligned && whole(f.x * S) && whole(f.y * S) && whole(f.w * S) && whole(f.h * S);
        if (!aligned) S = std::max(1.f, std::ceil(job.scale - 1e-3f));
        FrameDocuments docs;
        std::optional<std::string> text = readFile(job.file);
        if (text && splitFrames(*text, job.frames, docs)) {
            r.argb = framesApart(docs, S, job, r.frames, r.within, r.emptyFrames);
        } else if (SDL_Surface* all = load(job.file, true, int(std::lround(job.imageW * S)), int(std::lround(job.imageH * S)))) {
            r.argb = layOut([&](size_t i) -> Source {
                const Rect& f = job.frames[i];
                return {all, f.x * S, f.y * S, f.w * S, f.h * S};
            }, job, r.frames, r.within, r.emptyFrames);
            SDL_FreeSurface(all);
        }
        if (!r.argb && !text) IMG_SetError("cannot read %s", job.file.c_str());
    } else {
        // A large picture is looked at small first: one of a single colour
        // (a fade stretched over the screen) is kept as one pixel of it.
        constexpr double kLarge = 256.0 * 1024;
        if (job.vector && double(job.width) * job.height >= kLarge) {
            const float k = 16.f / float(std::max(job.width, job.height));
            if (SDL_Surface* small = load(job.file, true, std::max(1, int(std::lround(float(job.width) * k))),
                                          std::max(1, int(std::lround(float(job.height) * k))))) {
                const Uint32 first = rowOf(small, 0)[0];
                bool same = true;
                for (int y = 0; same && y < small->h; ++y)
                    for (int x = 0; same && x < small->w; ++x) same = rowOf(small, y)[x] == first;
                if (same) {
                    r.flat = true;
                    r.argb = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
                    if (r.argb) rowOf(r.argb, 0)[0] = first;
                }
                SDL_FreeSurface(small);
            }
        }
        if (!r.argb) r.argb = load(job.file, job.vector, job.width, job.height);
    }
    if (!r.argb) {
        r.error = IMG_GetError();
        return r;
    }
    r.clearStride = (r.argb->w + 63) / 64;
    r.clear.assign(size_t(r.clearStride) * size_t(r.argb->h), 0);
    bool anyClear = false;
    for (int y = 0; y < r.argb->h; ++y) {
        const Uint32* row = rowOf(r.argb, y);
        uint64_t* bits = r.clear.data() + size_t(y) * size_t(r.clearStride);
        for (int x = 0; x < r.argb->w; ++x)
            if ((row[x] >> 24) != 0xff) {
                bits[x >> 6] |= uint64_t(1) << (x & 63);
                anyClear = true;
            }
    }
    r.opaque = !anyClear;
    if (r.opaque) r.clear.clear();
    return r;
}

PicturePreparer::~PicturePreparer() {
    {
        std::lock_guard<std::mutex> lock(m_);
        stop_ = true;
        queue_.clear();
    }
    cv_.notify_all();
    if (worker_.joinable()) worker_.join();
    for (auto& [k, r] : done_) release(r);
}

void PicturePreparer::release(Raster& r) {
    if (r.argb) SDL_FreeSurface(r.argb);
    r.argb = nullptr;
}

void PicturePreparer::want(const std::vector<Job>& jobs) {
    std::set<std::string> keys;
    for (const Job& j : jobs) keys.insert(j.key);
    {
        std::lock_guard<std::mutex> lock(m_);
        std::erase_if(queue_, [&](const Job& j) { return !keys.count(j.key); });
        for (auto it = done_.begin(); it != done_.end();) {
            if (keys.count(it->first)) {
                ++it;
                continue;
            }
            release(it->second);
            doneJobs_.erase(it->first);
            it = done_.erase(it);
        }
        if (!busy_.empty() && !keys.count(busy_)) dropBusy_.push_back(busy_);
        std::erase_if(dropBusy_, [&](const std::string& k) { return keys.count(k) && k != busy_; });
        for (const Job& j : jobs) {
            bool known = j.key == busy_ || done_.count(j.key) ||
                         std::any_of(queue_.begin(), queue_.end(), [&](const Job& q) { return q.key == j.key; });
            if (!known) queue_.push_back(j);
        }
        if (queue_.empty()) return;
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    cv_.notify_one();
}

bool PicturePreparer::take(const std::string& key, Raster& out) {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
        if (auto it = done_.find(key); it != done_.end()) {
            out = std::move(it->second);
            doneJobs_.erase(key);
            done_.erase(it);
            return true;
        }
        if (busy_ == key) {
            doneCv_.wait(lock);
            continue;
        }
        auto q = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key == key; });
        if (q == queue_.end()) return false;
        Job job = *q;
        queue_.erase(q);
        lock.unlock();
        out = rasterise(job);
        return true;
    }
}

bool PicturePreparer::takeFinished(Job& job, Raster& out) {
    std::lock_guard<std::mutex> lock(m_);
    if (done_.empty()) return false;
    auto it = done_.begin();
    out = std::move(it->second);
    auto j = doneJobs_.find(it->first);
    if (j != doneJobs_.end()) {
        job = std::move(j->second);
        doneJobs_.erase(j);
    }
    done_.erase(it);
    return true;
}

size_t PicturePreparer::bytesWaiting() const {
    std::lock_guard<std::mutex> lock(m_);
    size_t n = 0;
    for (auto& [k, r] : done_)
        if (r.argb) n += size_t(r.argb->pitch) * size_t(r.argb->h);
    return n;
}

void PicturePreparer::work() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
        cv_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = job.key;
        lock.unlock();
        Raster r = rasterise(job);
        lock.lock();
        busy_.clear();
        auto dropped = std::find(dropBusy_.begin(), dropBusy_.end(), job.key);
        if (dropped != dropBusy_.end() || stop_) {
            if (dropped != dropBusy_.end()) dropBusy_.erase(dropped);
            release(r);
        } else {
            done_[job.key] = std::move(r);
            doneJobs_[job.key] = std::move(job);
        }
        doneCv_.notify_all();
    }
}

}  // namespace ew
