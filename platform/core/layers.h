#pragma once
// Layer names to indices and bit masks. Layer 0 is "Default".
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace ew {

class Layers {
public:
    Layers() : names_{"Default"} {}
    // Adds unknown names, up to 32; returns -1 when full.
    int index(const std::string& name);
    int find(const std::string& name) const;  // -1 when unknown
    const std::string& name(int index) const;  // empty for an index with no layer
    // The bits of the named layers. Names not seen yet are added as index()
    // does, so a mask made before a room names its layers still matches them.
    uint32_t mask(std::initializer_list<const char*> names);

private:
    std::vector<std::string> names_;
};

}  // namespace ew
