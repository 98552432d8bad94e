/*
 * Resolves picture names to image rectangles on demand, keeping each outcome so that files are not
 * read again for a known name. find() splits the name at '#' and turns to sheet(), atlas() or
 * image(). The two loaders read their JSON through readDescription(), take the image size from
 * image(), and for SVG images record their cuts with addFrame(), so framesOf() knows just the
 * frames of descriptions loaded so far. Errors travel up as strings until fail() logs them and
 * stores the name as failed. The caches are plain maps without a lock, so calls that fill them
 * must not overlap between threads.
 */
#include "platform/render/pictures.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace ew {

using Json = nlohmann::json;

std::string siblingPath(const std::string& of, const std::string& name) {
    // The slash is kept with the folder, so "art/hero.sheet.json" and "hero.svg" give
    // "art/hero.svg". Without a slash the file lies at the data root and the name stands alone.
    size_t slash = of.find_last_of('/');
    return slash == std::string::npos ? name : of.substr(0, slash + 1) + name;
}

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap around for a string
    // shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The test is case-sensitive: a file ending in ".SVG" counts as a raster image and goes to the PNG
// reader.
bool isVectorImage(const std::string& path) { return endsWith(path, ".svg"); }

// The value of attribute `name` inside the tag text, or "".
std::string attribute(const std::string& tag, const std::string& name) {
    size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string::npos) {
        // A match counts only at the start of an attribute name. In `<svg stroke-width="2"
        // width="48">` the first "width" follows a '-' and is passed over, and the second gives
        // "48".
        bool startOk = pos == 0 || tag[pos - 1] == ' ' || tag[pos - 1] == '\n' || tag[pos - 1] == '\t' ||
                       tag[pos - 1] == '\r';
        size_t eq = pos + name.size();
        while (eq < tag.size() && tag[eq] == ' ') ++eq;
        if (startOk && eq < tag.size() && tag[eq] == '=') {
            size_t q = eq + 1;
            while (q < tag.size() && tag[q] == ' ') ++q;
            if (q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
                // The value ends at the same kind of quote that opened it, so the other kind may
                // occur inside.
                size_t end = tag.find(tag[q], q + 1);
                if (end != std::string::npos) return tag.substr(q + 1, end - q - 1);
            }
        }
        pos += name.size();
    }
    return {};
}

// A length such as "48", "48px" or "48.5"; 0 for percentages or other units.
float svgLength(const std::string& v) {
    // Zero means "no usable length" and sends svgSize() on to the viewBox.
    if (v.empty() || v.find('%') != std::string::npos) return 0;
    char* end = nullptr;
    float f = std::strtof(v.c_str(), &end);
    // Whatever strtof left unread is the unit. "48px" leaves "px" and gives 48, "3em" leaves "em"
    // and gives 0, and text without a number is left whole and gives 0 too.
    std::string unit = end ? std::string(end) : "";
    if (!unit.empty() && unit != "px") return 0;
    return f;
}

// The largest picture side, in pixels (or SVG units), the game takes.
constexpr float kMaxPictureSide = 16384;

// Written so that NaN fails as well, since `v > 0` is false for it.
bool sideOk(float v) { return v > 0 && v <= kMaxPictureSide; }

// Looks at the opening svg tag alone. `out` may be written even when the result is false, so
// callers must go by the return value.
bool svgSize(const std::string& text, Vec2& out) {
    size_t start = text.find("<svg");
    if (start == std::string::npos) return false;
    size_t end = text.find('>', start);
    if (end == std::string::npos) return false;
    std::string tag = text.substr(start, end - start);
    float w = svgLength(attribute(tag, "width")), h = svgLength(attribute(tag, "height"));
    // Width and height win over the viewBox when both are usable. If one of them is then too
    // large, the picture is refused without trying the viewBox.
    if (w > 0 && h > 0) {
        out = {w, h};
        return sideOk(w) && sideOk(h);
    }
    std::string vb = attribute(tag, "viewBox");
    float v[4] = {0, 0, 0, 0};
    std::istringstream is(vb);
    // Numbers may be parted by spaces or commas: "0 0 64 32" and "0,0,64,32" both give 64 x 32.
    // Values that are missing stay 0, so a short or absent viewBox fails the test below.
    for (float& f : v) {
        is >> f;
        if (is.peek() == ',') is.get();
    }
    if (v[2] > 0 && v[3] > 0) {
        out = {v[2], v[3]};
        return sideOk(v[2]) && sideOk(v[3]);
    }
    return false;
}

bool pngSize(const std::string& bytes, Vec2& out) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    // 24 bytes reach just past the width at offset 16 and the height at offset 20, so the reads
    // below stay inside the string.
    if (bytes.size() < 24 || bytes.compare(0, 8, std::string(reinterpret_cast<const char*>(sig), 8)) != 0)
        return false;
    // Big-endian read. Each char goes through uint8_t first, because a signed char of 0x80 or more
    // would otherwise spread ones into the higher bytes. Bytes 00 00 02 80 give 640.
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    out = {float(be32(16)), float(be32(20))};
    return sideOk(out.x) && sideOk(out.y);
}

// Returns an empty string on success, otherwise the reason, which callers prefix with the file and
// key.
std::string readPair(const Json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return "expected [x, y]";
    return readVec(j, &out.x, 2);
}

// Opens a sheet or atlas file: a JSON object whose "image" names an image file
// beside it, which `image` receives as a data-relative path.
bool readDescription(const std::string& dataDir, const std::string& path, Json& j, std::string& image,
                     std::string& error) {
    std::optional<std::string> text = readFile(dataDir + "/" + path);
    if (!text) {
        error = path + ": cannot read";
        return false;
    }
    std::string why;
    std::optional<Json> parsed = parseJson(*text, why);
    if (!parsed || !parsed->is_object()) {
        error = path + ": " + (parsed ? "expected an object" : why);
        return false;
    }
    j = std::move(*parsed);
    if (!j.contains("image") || !j["image"].is_string()) {
        error = path + ": image: expected a file name";
        return false;
    }
    // The image name is relative to the description file, not to the data root.
    image = siblingPath(path, j["image"].get<std::string>());
    return true;
}

// Whether a data file is there, without reading it.
bool canOpen(const std::string& path) { return bool(std::ifstream(path, std::ios::binary)); }

bool isIndex(const std::string& s) {
    // At most six digits, so the largest index is 999999 and the later atoi() cannot overflow an
    // int.
    if (s.empty() || s.size() > 6) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

PictureLibrary::PictureLibrary(std::string dataDir, Log* log) : dataDir_(std::move(dataDir)), log_(log) {}

// Takes a path that can be opened as it stands, unlike image(), which takes a data-relative one.
// The error does not name the file; image() adds that.
bool PictureLibrary::imageSize(const std::string& file, Vec2& out, std::string& error) {
    std::optional<std::string> bytes = readFile(file);
    if (!bytes) {
        error = "cannot read the image";
        return false;
    }
    if (isVectorImage(file) ? svgSize(*bytes, out) : pngSize(*bytes, out)) return true;
    error = isVectorImage(file) ? "SVG without width and height or viewBox of at most 16384"
                                : "not a PNG image of at most 16384 x 16384 pixels";
    return false;
}

// Only successes are remembered here. Failures are held further up, as null entries for the sheet,
// atlas or picture that asked.
bool PictureLibrary::image(const std::string& path, Vec2& size, std::string& error) {
    if (auto it = images_.find(path); it != images_.end()) {
        size = it->second;
        return true;
    }
    if (!imageSize(dataDir_ + "/" + path, size, error)) {
        error = path + ": " + error;
        return false;
    }
    images_[path] = size;
    return true;
}

// A sheet and an atlas may cut the same rectangle from one image, and it is listed once. The
// comparison is exact, without tolerance.
void PictureLibrary::addFrame(const std::string& image, const Rect& r) {
    std::vector<Rect>& list = frames_[image];
    for (const Rect& f : list)
        if (f.x == r.x && f.y == r.y && f.w == r.w && f.h == r.h) return;
    list.push_back(r);
}

const std::vector<Rect>& PictureLibrary::framesOf(const std::string& image) const {
    // A shared empty list lets the function return a reference without adding an entry for an
    // unknown image.
    static const std::vector<Rect> none;
    auto it = frames_.find(image);
    return it == frames_.end() ? none : it->second;
}

void PictureLibrary::fail(const std::string& name, const std::string& error) {
    // The null entry is what makes later find() calls for this name return at once, without new
    // file access or a second log line. It is stored even when there is no log.
    pictures_[name] = nullptr;
    if (log_) log_->error("picture \"" + name + "\": " + error);
}

const PictureLibrary::Sheet* PictureLibrary::sheet(const std::string& path, std::string& error) {
    if (auto it = sheets_.find(path); it != sheets_.end()) {
        // The detailed reason went out with the first name that needed this sheet; later names get
        // this short pointer to it.
        if (!it->second) error = path + ": unusable sheet (see above)";
        return it->second.get();
    }
    // Creates a null entry before any loading, so every early return below leaves the sheet marked
    // as failed. The reference stays valid because unordered_map does not move its elements.
    auto& slot = sheets_[path];
    auto s = std::make_unique<Sheet>();
    Json j;
    if (!readDescription(dataDir_, path, j, s->image, error)) return nullptr;
    // Returns false only for a missing required key or a bad value. A missing optional key leaves
    // `out` at its default.
    auto num = [&](const char* key, float& out, bool required) -> bool {
        if (!j.contains(key)) {
            if (required) error = path + ": " + key + ": missing";
            return !required;
        }
        double v = 0;
        if (std::string e = readNumber(j[key], v); !e.empty()) {
            error = path + ": " + key + ": " + e;
            return false;
        }
        out = float(v);
        return true;
    };
    // Zero, or leaving the key out, means "work it out from the image size".
    float columns = 0, count = 0;
    if (!num("frameWidth", s->frameW, true) || !num("frameHeight", s->frameH, true) ||
        !num("columns", columns, false) || !num("count", count, false) ||
        !num("unitsPerPixel", s->unitsPerPixel, false) || !num("spacing", s->spacing, false))
        return nullptr;
    if (j.contains("pivot")) {
        std::string e = readPair(j["pivot"], s->pivot);
        if (!e.empty()) {
            error = path + ": pivot: " + e;
            return nullptr;
        }
    }
    if (s->frameW < 1 || s->frameH < 1 || columns < 0 || count < 0 || s->spacing < 0 || s->spacing > kMaxPictureSide) {
        error = path + ": frameWidth and frameHeight must be at least 1, columns, count and spacing not below 0";
        return nullptr;
    }
    if (!image(s->image, s->imageSize, error)) return nullptr;
    const float pitchX = s->frameW + s->spacing, pitchY = s->frameH + s->spacing;
    // The last frame in a row needs no spacing after it, hence the added spacing. With frames of
    // 40, spacing 4 and an image 216 wide, (216 + 4) / 44 gives 5 columns, where 216 / 44 would
    // give 4. An image smaller than one frame still counts as one column.
    s->columns = columns > 0 ? int(columns) : std::max(1, int((s->imageSize.x + s->spacing) / pitchX));
    int rows = std::max(1, int((s->imageSize.y + s->spacing) / pitchY));
    s->count = count > 0 ? int(count) : s->columns * rows;
    s->vector = isVectorImage(s->image);
    // These rectangles must be computed exactly as in fromSheet() in find(), since framesOf()
    // promises the same values as the pictures' `src`.
    if (s->vector)
        for (int i = 0; i < s->count; ++i)
            addFrame(s->image, {float(i % s->columns) * pitchX, float(i / s->columns) * pitchY, s->frameW, s->frameH});
    slot = std::move(s);
    return slot.get();
}

const PictureLibrary::Atlas* PictureLibrary::atlas(const std::string& path, std::string& error) {
    if (auto it = atlases_.find(path); it != atlases_.end()) {
        if (!it->second) error = path + ": unusable atlas (see above)";
        return it->second.get();
    }
    // As in sheet(), the null entry stands for failure until the finished atlas replaces it, so
    // one bad region makes the whole atlas unusable.
    auto& slot = atlases_[path];
    auto a = std::make_unique<Atlas>();
    Json j;
    if (!readDescription(dataDir_, path, j, a->image, error)) return nullptr;
    a->vector = isVectorImage(a->image);
    if (!image(a->image, a->imageSize, error)) return nullptr;
    double upp = 1;
    if (j.contains("unitsPerPixel"))
        if (std::string e = readNumber(j["unitsPerPixel"], upp); !e.empty()) {
            error = path + ": unitsPerPixel: " + e;
            return nullptr;
        }
    if (!j.contains("regions") || !j["regions"].is_object()) {
        error = path + ": regions: expected {name: [x, y, w, h]}";
        return nullptr;
    }
    for (auto& [name, r] : j["regions"].items()) {
        // [x, y, w, h], [x, y, w, h, pivotX, pivotY] or {"rect": [...], "pivot": [...]}
        Json rect = r.is_object() ? r.value("rect", Json()) : r;
        // Atlas regions pivot at their centre by default, while sheet frames pivot at the middle
        // of their lower edge.
        Vec2 pivot{0.5f, 0.5f};
        if (r.is_object() && r.contains("pivot")) {
            std::string e = readPair(r["pivot"], pivot);
            if (!e.empty()) {
                error = path + ": regions." + name + ".pivot: " + e;
                return nullptr;
            }
        }
        // An object without "rect" yields a null value here and is refused like a list of the
        // wrong length.
        bool ok = rect.is_array() && (rect.size() == 4 || rect.size() == 6);
        double v[6] = {0, 0, 0, 0, 0, 0};
        std::string bad;
        // Stops at the first bad entry. `bad` holds a reason only if readNumber() gave one; an
        // entry that is no number leaves it empty.
        for (size_t i = 0; ok && i < rect.size(); ++i) ok = rect[i].is_number() && (bad = readNumber(rect[i], v[i])).empty();
        if (!ok) {
            error = path + ": regions." + name + ": expected [x, y, w, h]" + (bad.empty() ? "" : ": " + bad);
            return nullptr;
        }
        // Six numbers carry their own pivot, which overrides a separate "pivot" key.
        if (rect.size() == 6) pivot = {float(v[4]), float(v[5])};
        Picture p;
        p.image = a->image;
        p.imageSize = a->imageSize;
        p.src = {float(v[0]), float(v[1]), float(v[2]), float(v[3])};
        // Only the world size is scaled: a 30 x 40 region at 0.5 units per pixel keeps its `src`
        // and gets a size of 15 x 20.
        p.size = {float(p.src.w * upp), float(p.src.h * upp)};
        p.pivot = pivot;
        p.vector = a->vector;
        p.framed = a->vector;
        if (p.framed) addFrame(a->image, p.src);
        a->regions[name] = p;
    }
    slot = std::move(a);
    return slot.get();
}

const Picture* PictureLibrary::find(const std::string& name) {
    // A hit may be null, meaning the name failed before; it is not tried again.
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second.get();
    std::string error;
    size_t hash = name.find('#');
    // Without a '#', `hash` is npos and substr() takes the whole name.
    std::string file = name.substr(0, hash);
    std::string part = hash == std::string::npos ? "" : name.substr(hash + 1);
    auto pic = std::make_unique<Picture>();

    // Fills `pic` from the frame number in `part`, and touches it only after the number has passed
    // both checks.
    auto fromSheet = [&](const Sheet& s, const std::string& sheetPath) -> bool {
        if (!isIndex(part)) {
            error = "frame \"" + part + "\" of " + sheetPath + ": expected a frame number";
            return false;
        }
        int index = std::atoi(part.c_str());
        if (index >= s.count) {
            error = sheetPath + " has " + std::to_string(s.count) + " frames, no frame " + part;
            return false;
        }
        pic->image = s.image;
        pic->imageSize = s.imageSize;
        // Frames run left to right, then down. With 5 columns and a step of 44 both ways, frame 7
        // is column 2, row 1, at (88, 44).
        pic->src = {float(index % s.columns) * (s.frameW + s.spacing), float(index / s.columns) * (s.frameH + s.spacing),
                    s.frameW, s.frameH};
        pic->size = {s.frameW * s.unitsPerPixel, s.frameH * s.unitsPerPixel};
        pic->pivot = s.pivot;
        pic->vector = s.vector;
        pic->framed = s.vector;
        return true;
    };

    if (endsWith(file, ".sheet.json")) {
        const Sheet* s = sheet(file, error);
        // fail() returns nothing, so the comma expression records the failure and then yields the
        // nullptr to return.
        if (!s || !fromSheet(*s, file)) return fail(name, error), nullptr;
    } else if (part.empty()) {
        if (!endsWith(file, ".png") && !endsWith(file, ".svg"))
            return fail(name, "expected a .png or .svg image, a sheet frame or an atlas region"), nullptr;
        if (!image(file, pic->imageSize, error)) return fail(name, error), nullptr;
        pic->image = file;
        pic->src = {0, 0, pic->imageSize.x, pic->imageSize.y};
        pic->size = pic->imageSize;
        pic->vector = isVectorImage(file);
    } else {
        // For "art/hero.svg#12" the stem is "art/hero", and the candidates are
        // "art/hero.atlas.json" and "art/hero.sheet.json".
        size_t dot = file.find_last_of('.');
        std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
        std::string atlasPath = stem + ".atlas.json", sheetPath = stem + ".sheet.json";
        // The atlas is tried first. Once its file exists there is no falling back to the sheet,
        // even if the atlas is unusable or lacks the region.
        if (canOpen(dataDir_ + "/" + atlasPath)) {
            const Atlas* a = atlas(atlasPath, error);
            if (!a) return fail(name, error), nullptr;
            auto it = a->regions.find(part);
            if (it == a->regions.end()) return fail(name, atlasPath + " has no region \"" + part + "\""), nullptr;
            *pic = it->second;
        } else if (isIndex(part) && canOpen(dataDir_ + "/" + sheetPath)) {
            const Sheet* s = sheet(sheetPath, error);
            if (!s || !fromSheet(*s, sheetPath)) return fail(name, error), nullptr;
        } else {
            return fail(name, "no " + atlasPath + " to find region \"" + part + "\" in"), nullptr;
        }
    }
    // Stored only when complete. The Picture lives on the heap and its entry is not replaced
    // later, so the returned pointer holds as long as the library does.
    auto& slot = pictures_[name];
    slot = std::move(pic);
    return slot.get();
}

}  // namespace ew
