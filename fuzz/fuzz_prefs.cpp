// Feeds arbitrary bytes to the preferences parser. Whatever it accepts must
// come back unchanged through serialize and parse again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto values = ew::FilePrefs::parse(text, error);
    if (!values) {
        if (error.empty()) std::abort();  // a refusal must say why
        return 0;
    }
    std::string again = ew::FilePrefs::serialize(*values);
    std::string error2;
    auto reread = ew::FilePrefs::parse(again, error2);
    if (!reread || *reread != *values) std::abort();
    return 0;
}
