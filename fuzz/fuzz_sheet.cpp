// Feeds arbitrary bytes to the sprite sheet reader (.sheet.json).
#include "fuzz/fuzz_sheet_atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::describedPictures(data, size, "sheet", "1");
}
