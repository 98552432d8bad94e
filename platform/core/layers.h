#pragma once
// Layer names to indices and bit masks, and which layers meet which. Layer 0
// is "Default".
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ew {

class Layers {
public:
    Layers() : names_{"Default"} { apart_.fill(0); }
    // Adds unknown names, up to 32; returns -1 when full.
    int index(const std::string& name);
    int find(const std::string& name) const;  // -1 when unknown
    const std::string& name(int index) const;  // empty for an index with no layer
    // The bits of the named layers. Names not seen yet are added as index()
    // does, so a mask made before a room names its layers still matches them.
    uint32_t mask(std::initializer_list<const char*> names);

    // Whether colliders on these two layers meet (touch, collide, trigger).
    // Every pair meets unless set apart; an index with no layer meets all.
    bool meet(int a, int b) const {
        if (a < 0 || b < 0 || a >= kMax || b >= kMax) return true;
        return (apart_[size_t(a)] & (uint32_t(1) << b)) == 0;
    }
    void setApart(int a, int b);
    // Reads the rules of a layers file: {"passThrough": [["Debris", "Player"], ...]}.
    // Returns the problems, each naming `file` and the entry; good entries still count.
    std::vector<std::string> readRules(const nlohmann::json& rules, const std::string& file);

private:
    static constexpr int kMax = 32;  // one bit each in a mask
    std::vector<std::string> names_;
    std::array<uint32_t, kMax> apart_;  // per layer: the layers it passes through
};

}  // namespace ew
