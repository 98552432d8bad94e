#include "platform/core/layers.h"

namespace ew {

namespace {
constexpr size_t kMaxLayers = 32;  // one bit each in a mask
}

int Layers::index(const std::string& name) {
    int found = find(name);
    if (found >= 0) return found;
    if (names_.size() >= kMaxLayers) return -1;
    names_.push_back(name);
    return int(names_.size()) - 1;
}

int Layers::find(const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return int(i);
    return -1;
}

const std::string& Layers::name(int index) const {
    static const std::string kNone;
    if (index < 0 || size_t(index) >= names_.size()) return kNone;
    return names_[size_t(index)];
}

uint32_t Layers::mask(std::initializer_list<const char*> names) {
    uint32_t bits = 0;
    for (const char* n : names) {
        if (!n) continue;
        int i = index(n);
        if (i >= 0) bits |= uint32_t(1) << i;
    }
    return bits;
}

}  // namespace ew
