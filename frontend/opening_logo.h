// The opening logo (state 11): the maker's logo fades in on white, holds
// and fades out, and calls the title voice of a speaker picked at random.
#pragma once

#include <cstdint>

struct DeviceContext;
struct RenderResources;

// Direction in which the logo moves its counter (+1 or -1; initial 1).
extern int g_LogoStep;
// Speaker of the title voices: 0 "siora", 1 "lapis", 2 "thorez",
// 3..7 "boss1".."boss5". Picked at the logo, used again at the title.
extern int g_TitleSpeaker;

// The speaker's folder word; indices outside 0..7 read as the last.
const char* TitleSpeakerName(int speaker);

// Fade of the logo at counter c: rises over 100 frames, then full.
float LogoFade(int counter);

// One frame of the logo's counter: returns true on the frame that picks
// the speaker (counter 1 on the way up). The counter runs 0 -> 130 -> -1.
bool AdvanceLogoCounter(int& counter, int& step);
// The logo's frame step for the frame shown last, taken by the update (it
// waits for the counter's end): the counter, and the voice it calls.
void StepOpeningLogoTimers();

// The speaker for a random draw: the heroines always, boss n only once
// stage n was reached (the highest stage is clamped to 0..5 here).
int PickTitleSpeaker(std::uint32_t draw, int highestStage);
// The fourth boss's two takes: "A" for an odd draw, "B" for an even one.
const char* Boss4VoiceSuffix(std::uint32_t draw);

void DrawOpeningLogo(DeviceContext& context, RenderResources& resources);
