#pragma once
// Field types of the presentation behaviours that room data writes:
// rectangles [x, y, w, h] and operation bindings {target, op, arg}.
#include <string>
#include <vector>

#include "platform/core/registry.h"

namespace ew {

template <>
struct FieldCodec<Rect> {
    static std::string read(const Json& j, Rect& out, LoadContext&);
    static Json write(const Rect& r) { return Json::array({r.x, r.y, r.w, r.h}); }
    static void remap(Rect&, const RemapFn&) {}
};

// An operation called by name on a target object, with at most one argument:
// {"target": "HeroVariables", "op": "StartNewGame", "arg": 2}.
// No target: the object the binding sits on.
struct OpBinding {
    ObjectRef target;
    std::string targetPath;  // as written, for messages
    std::string op;
    OpArg arg;
};

// One binding or a list of them; called in order.
struct OpBindings {
    std::vector<OpBinding> list;
    bool empty() const { return list.empty(); }
    // Calls each binding; `self` stands in for a binding without a target.
    // Returns the bindings that found no behaviour with the operation (for the log).
    std::vector<std::string> call(GameObject& self) const;
};

template <>
struct FieldCodec<OpBindings> {
    static std::string read(const Json& j, OpBindings& out, LoadContext& ctx);
    static Json write(const OpBindings& v);
    static void remap(OpBindings& v, const RemapFn& fn);
};

}  // namespace ew
