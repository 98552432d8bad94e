/*
 * Gives layer names small numbers and records which pairs of layers are set apart. A layer's
 * number is its place in names_ and also its bit in the 32-bit masks, so names are added at the
 * end and keep their number. Rules read from JSON go through the same index() and setApart() as
 * calls from code.
 */
#include "platform/core/layers.h"

namespace ew {

// Registers an unknown name as a side effect, where find() just looks. A full list gives -1, which
// callers must check.
int Layers::index(const std::string& name) {
    int found = find(name);
    if (found >= 0) return found;
    if (names_.size() >= size_t(kMax)) return -1;
    names_.push_back(name);
    return int(names_.size()) - 1;
}

int Layers::find(const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return int(i);
    return -1;
}

const std::string& Layers::name(int index) const {
    // Static because a reference is returned and must outlive the call.
    static const std::string kNone;
    if (index < 0 || size_t(index) >= names_.size()) return kNone;
    return names_[size_t(index)];
}

uint32_t Layers::mask(std::initializer_list<const char*> names) {
    uint32_t bits = 0;
    for (const char* n : names) {
        if (!n) continue;
        int i = index(n);
        // Shifting by -1 would be undefined, so names without room are left out. Layers 0 and 3
        // give 1 | 8 = 9.
        if (i >= 0) bits |= uint32_t(1) << i;
    }
    return bits;
}

// Sets the bit on both sides so either layer can be asked: for 2 and 5, apart_[2] gains 32 and
// apart_[5] gains 4.
void Layers::setApart(int a, int b) {
    if (a < 0 || b < 0 || a >= kMax || b >= kMax) return;
    apart_[size_t(a)] |= uint32_t(1) << b;
    apart_[size_t(b)] |= uint32_t(1) << a;
}

std::vector<std::string> Layers::readRules(const nlohmann::json& rules, const std::string& file) {
    std::vector<std::string> problems;
    auto problem = [&](const std::string& where, const std::string& what) {
        problems.push_back(file + ": " + where + ": " + what);
    };
    if (!rules.is_object()) {
        problem("top", "expected an object");
        return problems;
    }
    for (auto& [key, value] : rules.items())
        if (key != "passThrough") problem(key, "unknown entry (known: passThrough)");
    // Needed before the lookup, since [] on a const JSON object requires the key to exist.
    if (!rules.contains("passThrough")) return problems;
    const nlohmann::json& pairs = rules["passThrough"];
    if (!pairs.is_array()) {
        problem("passThrough", "expected a list of layer pairs");
        return problems;
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
        const nlohmann::json& p = pairs[i];
        std::string where = "passThrough[" + std::to_string(i) + "]";
        // The order counts: the type and size tests guard p[0] and p[1], and the string tests
        // guard get.
        bool named = p.is_array() && p.size() == 2 && p[0].is_string() && p[1].is_string() &&
                     !p[0].get<std::string>().empty() && !p[1].get<std::string>().empty();
        if (!named) {
            problem(where, "expected two layer names, such as [\"Debris\", \"Player\"]");
            // A bad pair is reported and skipped, and the good ones still take effect.
            continue;
        }
        int a = index(p[0].get<std::string>()), b = index(p[1].get<std::string>());
        if (a < 0 || b < 0) {
            problem(where, "no room for more than 32 layers");
            continue;
        }
        setApart(a, b);
    }
    return problems;
}

}  // namespace ew
