#pragma once
// The behaviour registry. Every behaviour declares its fields (defaults live in
// the member initialisers) and its operations by name, once:
//
//   void PlayerMovement::declare(TypeBuilder<PlayerMovement>& t) {
//       t.field("speed", &PlayerMovement::speed);
//       t.op("Jump", &PlayerMovement::Jump);
//   }
//   registry.add<PlayerMovement>("PlayerMovement");
//
// The same table fills fields from room data, copies them when a template is
// spawned, writes them into state dumps and reports unknown names.
#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/core/prefs.h"

namespace ew {

class Behaviour;
class GameObject;
using Json = nlohmann::json;

// What the room loader offers a field while it fills it.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Resolves a name or "Parent/Child" path once every object of the room exists.
    virtual void resolveObject(const std::string& path, std::function<void(GameObject*)> set) = 0;
    // Finds a prefab by name, or an object of the room used as a template.
    virtual void resolvePrefab(const std::string& name, PrefabRef& out) = 0;
};

// Maps an object of the copied subtree to its copy (nullptr: keep as is).
using RemapFn = std::function<GameObject*(GameObject*)>;

// How one field type reads from and writes to JSON. Returns an error text, or "" on success.
template <class T, class Enable = void>
struct FieldCodec;

// The largest magnitude of a number in a data file, whole or not. Positions,
// sizes, speeds, times and counts of rooms stay far below it, the physics and
// the renderer stay exact up to it, and game code counting on from it cannot
// overflow; beyond it (1e39 turns into infinity as a float) a value is refused.
inline constexpr double kMaxFileNumber = 1e6;

// Reads a finite number within +-kMaxFileNumber; the error text, or "".
std::string readNumber(const Json& j, double& out);
// Reads a whole number within [lo, hi]; the error text, or "".
std::string readWhole(const Json& j, long long lo, long long hi, long long& out);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
    static std::string read(const Json& j, T& out, LoadContext&) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return "expected true or false";
            out = j.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            // Within the field's type and within +-kMaxFileNumber, so that counting on from a value never overflows.
            constexpr long long bound = (long long)kMaxFileNumber;
            constexpr long long lo = std::max<long long>((long long)std::numeric_limits<T>::min(), -bound);
            constexpr long long hi = (long long)std::min<unsigned long long>(std::numeric_limits<T>::max(), bound);
            long long v = 0;
            if (std::string e = readWhole(j, lo, hi, v); !e.empty()) return e;
            out = T(v);
        } else {
            double v = 0;
            if (std::string e = readNumber(j, v); !e.empty()) return e;
            out = T(v);
        }
        return {};
    }
    static Json write(const T& v) { return v; }
    static void remap(T&, const RemapFn&) {}
};

template <>
struct FieldCodec<std::string> {
    static std::string read(const Json& j, std::string& out, LoadContext&) {
        if (!j.is_string()) return "expected text";
        out = j.get<std::string>();
        return {};
    }
    static Json write(const std::string& v) { return v; }
    static void remap(std::string&, const RemapFn&) {}
};

// Reads [x, y] (n 2) or [x, y] / [x, y, z] (n 3) of numbers as readNumber takes them.
std::string readVec(const Json& j, float* out, int n);

template <>
struct FieldCodec<Vec2> {
    static std::string read(const Json& j, Vec2& out, LoadContext&) { return readVec(j, &out.x, 2); }
    static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
    static void remap(Vec2&, const RemapFn&) {}
};
template <>
struct FieldCodec<Vec3> {
    static std::string read(const Json& j, Vec3& out, LoadContext&) { return readVec(j, &out.x, 3); }
    static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static void remap(Vec3&, const RemapFn&) {}
};
template <>
struct FieldCodec<Color> {
    static std::string read(const Json& j, Color& out, LoadContext&);
    static Json write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void remap(Color&, const RemapFn&) {}
};

template <class R>
struct PathCodec {
    static std::string read(const Json& j, R& out, LoadContext&) {
        if (!j.is_string()) return "expected a file name";
        out.path = j.get<std::string>();
        return {};
    }
    static Json write(const R& v) { return v.path; }
    static void remap(R&, const RemapFn&) {}
};
template <> struct FieldCodec<PictureRef> : PathCodec<PictureRef> {};
template <> struct FieldCodec<ClipRef> : PathCodec<ClipRef> {};
template <> struct FieldCodec<AnimationRef> : PathCodec<AnimationRef> {};

template <>
struct FieldCodec<ObjectRef> {
    static std::string read(const Json& j, ObjectRef& out, LoadContext& ctx);
    static Json write(const ObjectRef& v);
    static void remap(ObjectRef& v, const RemapFn& fn);
};

template <>
struct FieldCodec<PrefabRef> {
    static std::string read(const Json& j, PrefabRef& out, LoadContext& ctx);
    static Json write(const PrefabRef& v) { return v.name; }
    static void remap(PrefabRef&, const RemapFn&) {}
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static std::string read(const Json& j, std::vector<E>& out, LoadContext& ctx) {
        if (!j.is_array()) return "expected a list";
        out.clear();
        out.resize(j.size());  // sized first: deferred references point into it
        for (size_t i = 0; i < j.size(); ++i) {
            std::string err = FieldCodec<E>::read(j[i], out[i], ctx);
            if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
        }
        return {};
    }
    static Json write(const std::vector<E>& v) {
        Json a = Json::array();
        for (const E& e : v) a.push_back(FieldCodec<E>::write(e));
        return a;
    }
    static void remap(std::vector<E>& v, const RemapFn& fn) {
        for (E& e : v) FieldCodec<E>::remap(e, fn);
    }
};

struct FieldInfo {
    std::string name;
    std::function<std::string(Behaviour&, const Json&, LoadContext&)> read;
    std::function<Json(const Behaviour&)> write;
    std::function<void(const Behaviour& from, Behaviour& to)> copy;
    std::function<void(Behaviour&, const RemapFn&)> remap;
};

// An operation's single optional argument.
using OpArg = std::variant<std::monostate, int, float, std::string>;
enum class ArgKind { None, Int, Float, Text };

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Behaviour&, const OpArg&)> call;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> create;
    std::vector<FieldInfo> fields;
    std::map<std::string, OpInfo, std::less<>> ops;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
};

// Converts an argument to what the operation takes; returns false when it cannot.
bool convertArg(ArgKind kind, const OpArg& in, OpArg& out);

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& field(std::string name, F T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](Behaviour& b, const Json& j, LoadContext& ctx) {
            return FieldCodec<F>::read(j, static_cast<T&>(b).*member, ctx);
        };
        f.write = [member](const Behaviour& b) { return FieldCodec<F>::write(static_cast<const T&>(b).*member); };
        f.copy = [member](const Behaviour& from, Behaviour& to) {
            static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        };
        f.remap = [member](Behaviour& b, const RemapFn& fn) { FieldCodec<F>::remap(static_cast<T&>(b).*member, fn); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field stored as an enum or int but written in data as one of the given names.
    template <class F>
    TypeBuilder& choice(std::string name, F T::*member, std::vector<std::pair<std::string, F>> names) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member, names](Behaviour& b, const Json& j, LoadContext&) -> std::string {
            if (!j.is_string()) return "expected one of " + joinNames(names);
            for (auto& [n, v] : names)
                if (n == j.get<std::string>()) { static_cast<T&>(b).*member = v; return {}; }
            return "expected one of " + joinNames(names);
        };
        f.write = [member, names](const Behaviour& b) -> Json {
            for (auto& [n, v] : names)
                if (v == static_cast<const T&>(b).*member) return n;
            return nullptr;
        };
        f.copy = [member](const Behaviour& from, Behaviour& to) {
            static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        };
        f.remap = [](Behaviour&, const RemapFn&) {};
        info_.fields.push_back(std::move(f));
        return *this;
    }

    TypeBuilder& op(std::string name, void (T::*fn)()) {
        return add(std::move(name), ArgKind::None, [fn](T& b, const OpArg&) { (b.*fn)(); });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(int)) {
        return add(std::move(name), ArgKind::Int, [fn](T& b, const OpArg& a) { (b.*fn)(std::get<int>(a)); });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(float)) {
        return add(std::move(name), ArgKind::Float, [fn](T& b, const OpArg& a) { (b.*fn)(std::get<float>(a)); });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(const std::string&)) {
        return add(std::move(name), ArgKind::Text,
                   [fn](T& b, const OpArg& a) { (b.*fn)(std::get<std::string>(a)); });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(std::string)) {
        return add(std::move(name), ArgKind::Text,
                   [fn](T& b, const OpArg& a) { (b.*fn)(std::get<std::string>(a)); });
    }

    // Includes the fields and operations of a base behaviour.
    template <class Base>
    TypeBuilder& inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        TypeBuilder<Base> base(info_);
        Base::declare(base);
        return *this;
    }

private:
    template <class Fn>
    TypeBuilder& add(std::string name, ArgKind kind, Fn fn) {
        OpInfo o;
        o.name = name;
        o.arg = kind;
        o.call = [fn](Behaviour& b, const OpArg& a) { fn(static_cast<T&>(b), a); };
        info_.ops[std::move(name)] = std::move(o);
        return *this;
    }
    template <class F>
    static std::string joinNames(const std::vector<std::pair<std::string, F>>& names) {
        std::string s;
        for (auto& [n, v] : names) s += (s.empty() ? "\"" : ", \"") + n + "\"";
        return s;
    }
    TypeInfo& info_;
};

class Registry {
public:
    // Registers a behaviour type that has `static void declare(TypeBuilder<T>&)`.
    template <class T>
    void add(const std::string& name) {
        TypeInfo& info = types_[name];
        info = TypeInfo{};
        info.name = name;
        info.create = [] { return std::unique_ptr<Behaviour>(new T()); };
        TypeBuilder<T> b(info);
        T::declare(b);
    }
    const TypeInfo* find(std::string_view name) const;
    const std::map<std::string, TypeInfo, std::less<>>& types() const { return types_; }
    // Makes a behaviour of the named type, with its defaults, not attached to anything.
    std::unique_ptr<Behaviour> create(std::string_view name) const;

    // The keys of the save the game keeps and what each holds, declared once by
    // the game; the engine checks the save read against them before the first room.
    void saveKey(const std::string& key, Prefs::Kind kind) { saveFormat_[key] = kind; }
    const Prefs::Format& saveFormat() const { return saveFormat_; }

private:
    std::map<std::string, TypeInfo, std::less<>> types_;
    Prefs::Format saveFormat_;
};

}  // namespace ew
