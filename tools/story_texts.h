// The texts of the pack: novel scripts and the card texts, written in
// UTF-8 here and stored as cp932 with CR LF line ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace packtool {

// UTF-8 to cp932; false (and an empty result) when a character has no
// cp932 form.
bool ToCp932(const std::string& utf8, std::string& out);

// n in full-width digits.
std::string FullWidthNumber(int n);
// The heroines' names, 1 to 3.
extern const char* const kHeroineNames[3];

// Text line and ruby line from a marked-up line: "[漢字|かんじ]" puts the
// reading over its characters (two ruby characters stand over one text
// character); everything is full-width.
struct RubyLine {
  std::string text;  // UTF-8
  std::string ruby;  // UTF-8, full-width spaces before each reading
};
RubyLine ParseRubyMarkup(const std::string& markup);

// Script kinds by file name; `heroine` 1..3 (0 for the interlude), `stage`
// 1..6 (7 for the ending).
enum class SceneKind { Stage, BeforeBoss, AfterBoss, BeforeMidBoss, AfterMidBoss, Interlude, Ending };

// The script of a scene in cp932 (a few pages, stands and backdrops that
// the scene loader loads for the stage).
std::string MakeNovelScript(SceneKind kind, int heroine, int stage);

// The kind, heroine and stage of a script file name; false for another name.
bool SceneOfFileName(const std::string& name, SceneKind& kind, int& heroine, int& stage);

// "MinorArcanaPageData.txt": 57 blocks of a header line and four lines.
std::string MakeCardTexts();

}  // namespace packtool
