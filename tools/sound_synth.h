// Placeholder sounds: music whose looped part is marked by a bell so the
// loop is heard, short distinct effects, and voice-like syllables. All
// deterministic from their key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace packtool {

// Mono samples in -1..1 at `rate` Hz. `key` makes each track differ.
std::vector<float> SynthMusic(std::uint32_t key, float seconds, float loopSeconds, int rate);
std::vector<float> SynthEffect(std::uint32_t key, float seconds, int rate);
// `pitch` in Hz sets the speaker; `key` the syllables.
std::vector<float> SynthVoice(std::uint32_t key, float pitch, float seconds, int rate);

// A stable number from a text (FNV-1a), to key sounds by their names.
std::uint32_t KeyOf(const std::string& text);

}  // namespace packtool
