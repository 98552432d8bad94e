/*
 * Turns JSON values into typed fields, writes object references back, and builds behaviours by
 * type name. The readers share one convention: an empty string means success and other text
 * describes the problem, so callers test the result before using the output. Points and colour
 * lists pass each number through readNumber and so share its limit, while object and prefab names
 * are handed to the LoadContext to resolve.
 */
#include "platform/core/registry.h"

#include <cmath>
#include <cstdio>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace ew {

// Sets out only on success, so a caller's default survives a refused value.
std::string readNumber(const Json& j, double& out) {
    if (!j.is_number()) return "expected a number";
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > kMaxFileNumber)
        return j.dump() + " is beyond the range of numbers (-1000000 to 1000000)";
    out = v;
    return {};
}

std::string readWhole(const Json& j, long long lo, long long hi, long long& out) {
    if (!j.is_number_integer()) return "expected a whole number";
    bool fits = j.is_number_unsigned() ? j.get<unsigned long long>() <= (unsigned long long)hi
                                       : j.get<long long>() >= lo && j.get<long long>() <= hi;
    if (!fits)
        return j.dump() + " is beyond the range of whole numbers here (" + std::to_string(lo) + " to " +
               std::to_string(hi) + ")";
    out = j.get<long long>();
    return {};
}

// With n = 3 a two-number point is accepted and out[2] keeps what the caller put there: [4, 5]
// over {0, 0, 9} gives {4, 5, 9}. A bad number stops the loop after earlier elements were already
// stored.
std::string readVec(const Json& j, float* out, int n) {
    if (!j.is_array() || (j.size() != size_t(n) && !(n == 3 && j.size() == 2)))
        return n == 2 ? "expected a point [x, y]" : "expected a point [x, y] or [x, y, z]";
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return "expected numbers in the point";
        double v = 0;
        if (std::string e = readNumber(j[i], v); !e.empty()) return e;
        out[i] = float(v);
    }
    return {};
}

std::string FieldCodec<Color>::read(const Json& j, Color& out, LoadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        int n = 0;
        if (s.size() == 7 && s[0] == '#')
            n = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b);
        else if (s.size() == 9 && s[0] == '#')
            n = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a);
        if (n < 3) return "expected a colour \"#rrggbb\" or [r, g, b, a]";
        // Hex pairs scale from 0..255 to 0..1, so "#ff8000" gives about (1, 0.502, 0) with alpha
        // 1. The list form below takes its numbers unscaled.
        out = {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
        return {};
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return "expected a colour \"#rrggbb\" or [r, g, b, a]";
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return "expected numbers in the colour";
        double c = 0;
        if (std::string e = readNumber(j[i], c); !e.empty()) return e;
        v[i] = float(c);
    }
    out = {v[0], v[1], v[2], v[3]};
    return {};
}

std::string FieldCodec<ObjectRef>::read(const Json& j, ObjectRef& out, LoadContext& ctx) {
    if (j.is_null()) { out = ObjectRef(); return {}; }
    if (!j.is_string()) return "expected an object name or path";
    // The callback keeps the address of the field, so the field must stay in place until the
    // callback has run.
    ObjectRef* target = &out;
    ctx.resolveObject(j.get<std::string>(), [target](GameObject* o) { *target = ObjectRef(o); });
    return {};
}

Json FieldCodec<ObjectRef>::write(const ObjectRef& v) {
    // An object that is gone is written as null, which read() takes back as an empty reference.
    if (GameObject* o = v.get()) return o->path();
    return nullptr;
}

void FieldCodec<ObjectRef>::remap(ObjectRef& v, const RemapFn& fn) {
    // When fn gives no copy, the reference keeps pointing at the object it had.
    if (GameObject* o = v.get())
        if (GameObject* copy = fn(o)) v = ObjectRef(copy);
}

std::string FieldCodec<PrefabRef>::read(const Json& j, PrefabRef& out, LoadContext& ctx) {
    if (j.is_null()) { out = PrefabRef(); return {}; }
    if (!j.is_string()) return "expected a prefab name";
    out.name = j.get<std::string>();
    ctx.resolvePrefab(out.name, out);
    return {};
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    auto it = ops.find(n);
    return it == ops.end() ? nullptr : &it->second;
}

// Numbers convert both ways, with a float losing its fraction toward zero (2.9 gives 2, -2.9 gives
// -2); text and numbers never convert into each other. On false, out is unchanged.
bool convertArg(ArgKind kind, const OpArg& in, OpArg& out) {
    switch (kind) {
    case ArgKind::None:
        out = std::monostate{};
        return true;  // an argument given to an operation that takes none is ignored
    case ArgKind::Int:
        if (auto* i = std::get_if<int>(&in)) { out = *i; return true; }
        if (auto* f = std::get_if<float>(&in)) { out = int(*f); return true; }
        return false;
    case ArgKind::Float:
        if (auto* f = std::get_if<float>(&in)) { out = *f; return true; }
        if (auto* i = std::get_if<int>(&in)) { out = float(*i); return true; }
        return false;
    case ArgKind::Text:
        if (auto* s = std::get_if<std::string>(&in)) { out = *s; return true; }
        return false;
    }
    return false;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

std::unique_ptr<Behaviour> Registry::create(std::string_view name) const {
    const TypeInfo* info = find(name);
    if (!info) return nullptr;
    std::unique_ptr<Behaviour> b = info->create();
    // Points at the entry inside types_, not at a copy, so that entry must outlive the behaviour.
    b->type_ = info;
    return b;
}

}  // namespace ew
