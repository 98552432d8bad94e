/*
 * Reads and writes rectangles and operation bindings as JSON, and calls the bindings. A read
 * returns an error text, empty on success. A binding's target arrives later through a callback
 * from the load context, so read() fixes the list's size before handing out pointers into it. The
 * written path stays beside the resolved reference, and write() and call() both rely on it when
 * the object is gone.
 */
#include "platform/render/fields.h"

#include "platform/core/game_object.h"

namespace ew {

std::string FieldCodec<Rect>::read(const Json& j, Rect& out, LoadContext&) {
    if (!j.is_array() || j.size() != 4) return "expected a rectangle [x, y, width, height]";
    for (auto& v : j)
        if (!v.is_number()) return "expected numbers in the rectangle";
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    return {};
}

namespace {

std::string readOne(const Json& j, OpBinding& out, LoadContext& ctx) {
    if (!j.is_object()) return "expected {\"target\": name, \"op\": name, \"arg\": value}";
    // Refuses stray keys, so a misspelt "target" is reported instead of quietly binding to the
    // object itself.
    for (auto& [k, v] : j.items())
        if (k != "target" && k != "op" && k != "arg") return "unknown key \"" + k + "\" (target, op, arg)";
    if (!j.contains("op") || !j["op"].is_string() || j["op"].get<std::string>().empty())
        return "op: expected an operation name";
    out.op = j["op"].get<std::string>();
    if (j.contains("target") && !j["target"].is_null()) {
        if (!j["target"].is_string()) return "target: expected an object name or path";
        out.targetPath = j["target"].get<std::string>();
        // The callback holds this address, so the binding must stay where it is until the
        // reference has been resolved.
        OpBinding* self = &out;
        ctx.resolveObject(out.targetPath, [self](GameObject* o) { self->target = ObjectRef(o); });
    }
    if (j.contains("arg")) {
        const Json& a = j["arg"];
        // Integers are tested first because is_number() also accepts them: 2 stays an int and 2.5
        // becomes a float. true and false become 1 and 0, and null leaves the argument unset.
        if (a.is_number_integer()) out.arg = a.get<int>();
        else if (a.is_number()) out.arg = a.get<float>();
        else if (a.is_string()) out.arg = a.get<std::string>();
        else if (a.is_boolean()) out.arg = a.get<bool>() ? 1 : 0;
        else if (!a.is_null()) return "arg: expected a number or text";
    }
    return {};
}

}  // namespace

std::string FieldCodec<OpBindings>::read(const Json& j, OpBindings& out, LoadContext& ctx) {
    out.list.clear();
    if (j.is_null()) return {};
    if (j.is_object()) {
        out.list.resize(1);
        return readOne(j, out.list[0], ctx);
    }
    if (!j.is_array()) return "expected {\"target\": name, \"op\": name} or a list of them";
    out.list.resize(j.size());  // sized first: deferred references point into it
    for (size_t i = 0; i < j.size(); ++i) {
        std::string e = readOne(j[i], out.list[i], ctx);
        if (!e.empty()) return "item " + std::to_string(i) + ": " + e;
    }
    return {};
}

Json FieldCodec<OpBindings>::write(const OpBindings& v) {
    Json a = Json::array();
    for (const OpBinding& b : v.list) {
        Json o;
        // Prefers the path the object has now, so a moved or renamed target is written correctly;
        // the text first read serves when there is no object. With neither, the key is left out,
        // which reads back as the binding's own object.
        if (GameObject* t = b.target.get()) o["target"] = t->path();
        else if (!b.targetPath.empty()) o["target"] = b.targetPath;
        o["op"] = b.op;
        // When the argument holds none of these three types, no "arg" is written.
        if (auto* i = std::get_if<int>(&b.arg)) o["arg"] = *i;
        else if (auto* f = std::get_if<float>(&b.arg)) o["arg"] = *f;
        else if (auto* s = std::get_if<std::string>(&b.arg)) o["arg"] = *s;
        a.push_back(o);
    }
    return a;
}

// Points bindings at the copies of their targets. Where `fn` gives no copy, the binding keeps the
// original object.
void FieldCodec<OpBindings>::remap(OpBindings& v, const RemapFn& fn) {
    for (OpBinding& b : v.list)
        if (GameObject* o = b.target.get())
            if (GameObject* copy = fn(o)) b.target = ObjectRef(copy);
}

std::vector<std::string> OpBindings::call(GameObject& self) const {
    std::vector<std::string> missing;
    for (const OpBinding& b : list) {
        // Decided by the written path, not by the reference: a named target that has gone is
        // reported and never replaced by `self`. A failure does not stop the bindings after it.
        GameObject* target = b.targetPath.empty() ? &self : b.target.get();
        if (!target) {
            missing.push_back(b.op + " on \"" + b.targetPath + "\" (no such object now)");
            continue;
        }
        if (!target->call(b.op, b.arg)) missing.push_back(b.op + " on \"" + target->path() + "\"");
    }
    return missing;
}

}  // namespace ew
