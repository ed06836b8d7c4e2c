// The background layouts a new game folder starts with (system/stage.bin):
// each stage's layers run through their pictures and end on the stage's
// end picture, and stage 6's middle layer turns where the stage's scroll
// turns. The editor may save its own over them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace packtool {

// The whole file: seven slots of near, middle and far layouts.
std::vector<std::uint8_t> MakeStageLayoutFile();

// Where make_pack leaves it beside the pack; the game folder script copies
// it into a new folder's system/.
inline constexpr const char* kStageLayoutPath = "layouts/stage.bin";

// Writes it at `path`, making the folder; false when it cannot be written.
bool WriteStageLayoutFile(const std::string& path);

}  // namespace packtool
