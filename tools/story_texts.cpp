/*
 * Builds the novel scripts and card texts in UTF-8 and converts each finished text to cp932 in one
 * go. A script file name is first split into scene kind, heroine and stage; these select a list of
 * pages, which is then written out as fixed-width parameter rows followed by text and ruby blocks.
 * Page lines are kept as ruby markup until that last step, where each one yields a text line and a
 * matching ruby line. Small per-stage tables choose the guests and backdrops, so that a page asks
 * for pictures the scene loader has for that stage. Nothing is remembered between calls.
 */
#include "tools/story_texts.h"

#include <iconv.h>

#include <cstdio>

#include "tools/asset_table.h"
#include "tools/card_rules.h"
#include "tools/text_painter.h"

namespace packtool {

const char* const kHeroineNames[3] = {"シオラ", "ラピス", "トレーズ"};

// Maps each decimal digit to its full-width form, so 14 gives １４. n must not be negative: every
// character of the number is used as an index into kDigits, and a minus sign would fall outside
// it.
std::string FullWidthNumber(int n) {
  static const char* const kDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
  std::string digits = std::to_string(n);
  std::string out;
  for (char c : digits) out += kDigits[c - '0'];
  return out;
}

namespace {

// Chooses one to four bytes by the size of the code point: a lead byte with the high bits, then
// six bits per following byte. U+3042 (あ) gives 0xE0 | 3, 0x80 | 1 and 0x80 | 2, that is E3 81 82.
std::string EncodeUtf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// One stand row: eight two-digit fields.
struct Stand {
  int character = 0, picture = 0, speaking = 0, motion = 0, side = 0, slide = 0, xoff = 0;
};

// A row must come out as exactly 25 bytes: eight two-digit fields, seven commas and CR LF (16 + 7
// + 2), because the parser finds rows by fixed offset. The remainder by 100 holds larger values to
// two digits; fields are expected not to be negative, as a sign would take up a place.
std::string Row(const int (&fields)[8]) {
  std::string row;
  for (int f = 0; f < 8; ++f) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02d", fields[f] % 100);
    if (f > 0) row += ',';
    row += buf;
  }
  return row + "\r\n";
}

// Script writes five stand rows whatever the page holds, so a sixth stand would be dropped and a
// missing one becomes a row of zeros.
struct Page {
  std::vector<Stand> stands;  // rows 1.. (at most five)
  int backdrop = 1, window = 0, music = 0, effect = 0;
  std::vector<std::string> lines;  // ruby markup, up to three
};

// Motions of a stand row.
enum Motion { kStill = 0, kHop = 2, kLeaveLeft = 3, kLeaveRight = 4, kEnterLeft = 5, kEnterRight = 6 };

// The guests the scene loader loads for a stage (1..7): character slot
// and picture count, the first the stage's host, the second a companion
// (character 0 when the stage has none).
struct Guest {
  int character;
  int pictures;
};
// The stage is clamped, so a number outside the table takes the nearest entry; entry 0 repeats
// that of stage 1. Each host has at least two pictures, so pictures 0 and 1, the two the scenes
// ask for, stay distinct.
Guest HostOf(int stage) {
  static const Guest kHosts[8] = {{5, 2}, {5, 2}, {5, 4}, {5, 2}, {5, 3}, {5, 2}, {6, 4}, {6, 4}};
  return kHosts[std::clamp(stage, 0, 7)];
}
// Companions begin at stage 3. Below that the entry is {0, 0}, and a caller that adds the
// companion as an extra stand has to test for character 0 first.
Guest CompanionOf(int stage) {
  static const Guest kCompanions[8] = {{0, 0}, {0, 0}, {0, 0}, {6, 2}, {6, 3}, {7, 3}, {7, 4}, {7, 4}};
  return kCompanions[std::clamp(stage, 0, 7)];
}

// Backdrop slots the scene loader fills for a stage: a second and a third
// picture where the stage has them.
int Backdrop(int stage, int wanted) {
  static const bool kFilled[8][4] = {{}, {1, 1, 1, 1}, {1, 1, 1, 0}, {1, 1, 1, 1},
                                     {1, 1, 0, 1}, {1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}};
  // Steps down from the wanted slot to the nearest filled one: in stage 2, slot 3 is empty and
  // gives 2; in stage 4, slot 2 is empty and gives 1, while 3 is kept. Slot 1 is filled in every
  // stage, so the search ends there at the latest. wanted may be at most 3, the last column.
  const int s = std::clamp(stage, 1, 7);
  for (int b = wanted; b >= 1; --b) {
    if (kFilled[s][b]) return b;
  }
  return 1;
}

// Picture counts by character: the heroines are 1 to 3 and the keeper is 4. No count is zero,
// which Heroine relies on when it takes a remainder by it.
int PicturesOf(int character) {
  static const int kCounts[5] = {1, 3, 6, 5, 1};
  return kCounts[std::clamp(character, 0, 4)];
}

Stand Heroine(int heroine, int picture, bool speaking, int motion = kStill) {
  Stand s;
  s.character = heroine;
  s.picture = picture % PicturesOf(heroine);
  s.speaking = speaking ? 1 : 0;
  s.motion = motion;
  s.side = 0;
  return s;
}

Stand GuestStand(Guest g, int picture, bool speaking, int motion = kStill, int xoff = 0) {
  Stand s;
  s.character = g.character;
  // A stage without a companion has a picture count of 0, and the lower bound of 1 keeps the
  // remainder from dividing by zero. Otherwise the picture wraps into the guest's range, so
  // picture 3 of a guest with two becomes 1.
  s.picture = picture % std::max(g.pictures, 1);
  s.speaking = speaking ? 1 : 0;
  s.motion = motion;
  s.side = 1;
  s.xoff = xoff;
  return s;
}

// The fourth character, who keeps the story's record.
Stand Keeper(bool speaking, int side) {
  Stand s;
  s.character = 4;
  s.speaking = speaking ? 1 : 0;
  s.side = side;
  return s;
}

// Each page becomes a number line counted from 1, five stand rows, one row of page settings, then
// the text and ruby blocks. The order of the fields is the file format, so a new field has to take
// over one of the constant zeros rather than be inserted.
std::string Script(const std::vector<Page>& pages) {
  std::string out;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const Page& page = pages[p];
    const bool last = p + 1 == pages.size();
    out += std::string("#PageNumber") + std::to_string(p + 1) + "\r\n";
    out += "#Parameta\r\n";
    for (std::size_t r = 0; r < 5; ++r) {
      Stand s;
      if (r < page.stands.size()) s = page.stands[r];
      const int fields[8] = {s.character, s.picture, s.speaking, s.motion, s.side, s.slide, s.xoff, 0};
      out += Row(fields);
    }
    const int last6[8] = {page.effect, page.backdrop, page.window, 0, 0, 0, page.music, 0};
    out += Row(last6);
    // Text and ruby grow together, one line each per markup line, so a line without readings still
    // adds an empty ruby line and later readings stay beside their own text.
    std::string text, ruby;
    for (const std::string& markup : page.lines) {
      const RubyLine line = ParseRubyMarkup(markup);
      text += line.text + "\r\n";
      ruby += line.ruby + "\r\n";
    }
    out += "#Text\r\n" + text;
    // The last page shows no ruby; its block stays empty.
    out += std::string("#Ruby\r\n") + (last ? std::string() : ruby);
  }
  out += "#End\r\n";
  return out;
}

// A line in each heroine's own words: heroine 1..3 picks one of three.
std::string Says(int heroine, const char* siora, const char* lapis, const char* thorez) {
  // Any heroine other than 2 or 3 gets the first wording, including the 0 used for the interlude.
  return heroine == 2 ? lapis : heroine == 3 ? thorez : siora;
}

// Effect and music stay at 0 here; a scene that wants them sets them on the returned page before
// adding it to the list.
Page MakePage(std::vector<Stand> stands, int backdrop, int window, std::vector<std::string> lines) {
  Page p;
  p.stands = std::move(stands);
  p.backdrop = backdrop;
  p.window = window;
  p.lines = std::move(lines);
  return p;
}

// Stage numbers go into displayed lines, which may hold double-byte characters only, so ASCII
// digits cannot be used.
std::string Stage(int stage) { return FullWidthNumber(stage); }

// The pages of one scene. Every scene shows stands, ruby, more than one
// window style and backdrop, and at least one screen effect and music
// number, so that each can be seen in play.
std::vector<Page> ScenePages(SceneKind kind, int h, int stage) {
  const std::string st = Stage(stage);
  // The range check matters for the interlude, whose heroine is 0: without it the index would be
  // -1.
  const std::string name = h >= 1 && h <= 3 ? kHeroineNames[h - 1] : "";
  const Guest host = HostOf(stage);
  const Guest companion = CompanionOf(stage);
  std::vector<Page> pages;
  switch (kind) {
    case SceneKind::Stage: {
      Page arrive = MakePage({Heroine(h, 0, true, kEnterLeft)}, Backdrop(stage, 1), 0,
                             {"第" + st + "の[塔|とう]が見えてきた。",
                              Says(h, "よーし、一気に[登|のぼ]るよ！", "[魔導書|まどうしょ]の[頁|ページ]が[騒|さわ]ぐ……。",
                                   "わたくしの[出番|でばん]ですわね。")});
      arrive.effect = 4;
      arrive.music = 3;
      pages.push_back(arrive);
      pages.push_back(MakePage({Heroine(h, 1, false), Keeper(true, 1)}, Backdrop(stage, 2), 2,
                               {"[頁|ページ]を[集|あつ]めるのだ、" + name + "。", "[物語|ものがたり]の[続|つづ]きは[上|うえ]にある。"}));
      pages.push_back(MakePage({Heroine(h, 2, true, kHop), Keeper(false, 1)}, Backdrop(stage, 2), 1,
                               {Says(h, "まかせて！", "[承知|しょうち]しました。", "[当然|とうぜん]ですわ。"),
                                "第" + st + "ステージ、[開始|かいし]！"}));
      break;
    }
    case SceneKind::BeforeBoss: {
      Page meet = MakePage({Heroine(h, 0, false), GuestStand(host, 0, true, kEnterRight)}, Backdrop(stage, 3), 0,
                           {"よく[来|き]たね、" + name + "。", "この[階層|かいそう]の[主|あるじ]が[相手|あいて]だ。"});
      meet.music = 2;
      pages.push_back(meet);
      std::vector<Stand> both = {Heroine(h, 1, true, kHop), GuestStand(host, 1, false)};
      // Host and companion both stand on side 1, so the companion gets an xoff of 12 where the
      // host has 0. In stages 1 and 2 no third stand is added.
      if (companion.character != 0) both.push_back(GuestStand(companion, 0, false, kStill, 12));
      pages.push_back(MakePage(both, Backdrop(stage, 3), 2,
                               {Says(h, "[負|ま]けないから！", "[道|みち]を[開|ひら]けてください。", "[退|ど]きなさい。")}));
      Page threat = MakePage({Heroine(h, 2, false), GuestStand(host, 1, true)}, Backdrop(stage, 3), 0,
                             {"ならば[力|ちから]ずくで[試|ため]そう！"});
      threat.effect = 3;
      pages.push_back(threat);
      // As the last page of its scene this one loses its ruby in Script. The readings in the
      // markup are still parsed there, since that is also how the brackets are removed from the
      // text.
      Page go = MakePage({Heroine(h, 0, true), GuestStand(host, 0, false)}, Backdrop(stage, 3), 1, {"[勝負|しょうぶ]！"});
      go.effect = 1;
      go.music = 99;
      pages.push_back(go);
      break;
    }
    case SceneKind::AfterBoss: {
      Page down = MakePage({Heroine(h, 1, false), GuestStand(host, 1, true)}, Backdrop(stage, 3), 0,
                           {"[見事|みごと]だ……。", "[扉|とびら]はきみに[開|ひら]かれた。"});
      down.effect = 6;
      down.music = 4;
      pages.push_back(down);
      Page won = MakePage({Heroine(h, 2, true, kHop), GuestStand(host, 0, false)}, Backdrop(stage, 1), 2,
                          {Says(h, "やったあ！", "[一頁|いちページ]、[取|と]り[戻|もど]しました。",
                                "[当然|とうぜん]の[結果|けっか]ですわ。")});
      won.music = 1;
      pages.push_back(won);
      // The host leaves on this page, so the next one lists the heroine alone.
      pages.push_back(MakePage({Heroine(h, 0, false), GuestStand(host, 0, true, kLeaveRight)}, Backdrop(stage, 1), 0,
                               {"[上|うえ]で[待|ま]っているよ。"}));
      Page on = MakePage({Heroine(h, 1, true, kLeaveLeft)}, Backdrop(stage, 1), 3,
                         {"第" + st + "ステージ、[突破|とっぱ]！", "[次|つぎ]の[階層|かいそう]へ。"});
      on.effect = 2;
      pages.push_back(on);
      break;
    }
    case SceneKind::BeforeMidBoss: {
      // The guest here is the companion, not the host, so this scene and the one after the fight
      // suit stages from 3 on; below that the guest row would carry character 0.
      Page gate = MakePage({Heroine(h, 0, false), GuestStand(companion, 0, true, kEnterRight)}, Backdrop(stage, 2), 0,
                           {"ここは[番人|ばんにん]の[間|ま]。", "[先|さき]へは[行|い]かせない。"});
      gate.music = 2;
      gate.effect = 3;
      pages.push_back(gate);
      pages.push_back(MakePage({Heroine(h, 2, true, kHop), GuestStand(companion, 1, false)}, Backdrop(stage, 2), 1,
                               {Says(h, "[押|お]し[通|とお]るまで！", "[通|とお]していただきます。", "[邪魔|じゃま]ですわ！")}));
      break;
    }
    case SceneKind::AfterMidBoss: {
      pages.push_back(MakePage({Heroine(h, 1, false), GuestStand(companion, 1, true, kLeaveRight)}, Backdrop(stage, 2),
                               0, {"[見事|みごと]……[通|とお]るがいい。"}));
      Page climb = MakePage({Heroine(h, 0, true)}, Backdrop(stage, 3), 2,
                            {"もう[少|すこ]しで[頂上|ちょうじょう]だ。"});
      climb.music = 3;
      pages.push_back(climb);
      break;
    }
    case SceneKind::Interlude: {
      Page open = MakePage({Keeper(true, 0)}, Backdrop(stage, 1), 3,
                           {"[塔|とう]の第" + st + "[層|そう]。", "[少女|しょうじょ]たちは[空|そら]を[往|ゆ]く。"});
      open.effect = 6;
      open.music = 5;
      pages.push_back(open);
      // The three heroines side by side; the keeper speaks unseen (a
      // hidden picture keeps its name plate).
      Stand second = Heroine(2, 0, false);
      second.side = 1;
      second.xoff = 5;
      Stand third = Heroine(3, 0, false);
      third.xoff = 25;
      Stand voice = Keeper(true, 1);
      // Set directly on the stand, because the remainder used for heroines would turn 10 into 0:
      // PicturesOf(4) is 1.
      voice.picture = 10;
      pages.push_back(MakePage({Heroine(1, 0, false), second, third, voice}, Backdrop(stage, 2), 2,
                               {"[頁|ページ]はまだ[白|しろ]いまま。"}));
      Page on = MakePage({Keeper(true, 0)}, Backdrop(stage, 2), 0, {"[物語|ものがたり]は[続|つづ]く。"});
      on.effect = 5;
      pages.push_back(on);
      break;
    }
    case SceneKind::Ending: {
      // Backdrops are taken from entry 7 by number, while host and companion follow the stage
      // argument; MakeNovelScript passes 7 for the ending, which keeps them in step.
      Page top = MakePage({Heroine(h, 0, true), GuestStand(host, 0, false)}, Backdrop(7, 1), 0,
                          {"すべての[頁|ページ]が[埋|う]まった。", "[長|なが]い[旅|たび]だったね。"});
      top.effect = 4;
      top.music = 5;
      pages.push_back(top);
      pages.push_back(MakePage({Heroine(h, 1, false), GuestStand(host, 1, true), GuestStand(companion, 0, false, kStill, 12)},
                               Backdrop(7, 2), 2,
                               {"ありがとう、" + name + "。", "[物語|ものがたり]はここで[終|お]わる。"}));
      pages.push_back(MakePage({Heroine(h, 2, true, kHop), GuestStand(companion, 1, true)}, Backdrop(7, 3), 1,
                               {Says(h, "また、いつか！", "この[本|ほん]は[閉|と]じません。", "[忘|わす]れませんわ。")}));
      Page end = MakePage({Heroine(h, 0, true)}, Backdrop(7, 3), 3, {"[完|かん]"});
      end.effect = 2;
      pages.push_back(end);
      break;
    }
  }
  return pages;
}

}  // namespace

bool ToCp932(const std::string& utf8, std::string& out) {
  // The result is cleared before the input is copied, so out must not be the same string as utf8.
  // It is filled again only after the whole input has converted, so a failure leaves it empty and
  // never half written.
  out.clear();
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = utf8;
  // A cp932 character takes at most two bytes and comes from at least one byte of UTF-8, so twice
  // the input length is enough and a single iconv call can finish the job.
  std::vector<char> buffer(in.size() * 2 + 16);
  char* src = in.data();
  std::size_t srcLeft = in.size();
  char* dst = buffer.data();
  std::size_t dstLeft = buffer.size();
  const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1) || srcLeft != 0) return false;
  out.assign(buffer.data(), buffer.size() - dstLeft);
  return true;
}

// Lengths are counted in decoded characters, not bytes, because the layout works in character
// cells. If '|' is missing, the rest of the line becomes base text; if ']' is missing, the rest
// becomes the reading.
RubyLine ParseRubyMarkup(const std::string& markup) {
  RubyLine line;
  const std::vector<char32_t> chars = DecodeUtf8(markup);
  int textChars = 0;  // full-width characters written so far
  int rubySlots = 0;  // ruby characters written so far
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] == U'[') {
      std::u32string base, reading;
      std::size_t j = i + 1;
      for (; j < chars.size() && chars[j] != U'|'; ++j) base += chars[j];
      for (++j; j < chars.size() && chars[j] != U']'; ++j) reading += chars[j];
      const int len = static_cast<int>(base.size());
      const int m = static_cast<int>(reading.size());
      // Centre the reading over its characters (two slots per character).
      const int start = std::max(rubySlots, 2 * textChars + (2 * len - m) / 2);
      // For あ[空|そら] one character precedes the base, so the start is 2 + (2 - 2) / 2 = 2 and two
      // spaces are written. The maximum with rubySlots keeps readings from overlapping: in
      // [頁|ページ][空|そら] the first fills three slots, so the second starts at 3 instead of 2.
      for (; rubySlots < start; ++rubySlots) line.ruby += "　";
      for (char32_t c : reading) line.ruby += EncodeUtf8(c);
      rubySlots += m;
      for (char32_t c : base) line.text += EncodeUtf8(c);
      textChars += len;
      // Leaves i on the closing bracket, and the loop's own increment steps past it.
      i = j;
      continue;
    }
    line.text += EncodeUtf8(chars[i]);
    ++textChars;
  }
  return line;
}

// The ending is built as stage 7 whatever stage is passed in. A single character without a cp932
// form makes the whole script come back empty.
std::string MakeNovelScript(SceneKind kind, int heroine, int stage) {
  std::string cp932;
  ToCp932(Script(ScenePages(kind, heroine, kind == SceneKind::Ending ? 7 : stage)), cp932);
  return cp932;
}

// The outputs count only when the result is true, since a rejected name may already have changed
// kind or heroine.
bool SceneOfFileName(const std::string& name, SceneKind& kind, int& heroine, int& stage) {
  const std::string ext = ".txt";
  if (name.size() < ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) {
    return false;
  }
  const std::string stem = name.substr(0, name.size() - ext.size());
  // Accepts exactly "Stage" and one digit from 1 to 6, so "Stage12" fails on length and "Stage9"
  // on range; out is written only on success.
  auto stageOf = [](const std::string& tail, int& out) {
    const std::string word = "Stage";
    if (tail.rfind(word, 0) != 0 || tail.size() != word.size() + 1) return false;
    const char d = tail.back();
    if (d < '1' || d > '6') return false;
    out = d - '0';
    return true;
  };
  if (stem.rfind("Interlude_", 0) == 0) {
    kind = SceneKind::Interlude;
    heroine = 0;
    return stageOf(stem.substr(10), stage);
  }
  const std::pair<const char*, SceneKind> prefixes[] = {
      {"Novel_", SceneKind::Stage},           {"BeforeBoss_", SceneKind::BeforeBoss},
      {"AfterBoss_", SceneKind::AfterBoss},   {"BeforeMBoss_", SceneKind::BeforeMidBoss},
      {"AfterMBoss_", SceneKind::AfterMidBoss}};
  // No prefix is the beginning of another, so their order does not matter, and a name that matches
  // one but fails later is rejected without trying the rest.
  for (const auto& [prefix, k] : prefixes) {
    const std::string p = prefix;
    if (stem.rfind(p, 0) != 0) continue;
    const std::string rest = stem.substr(p.size());
    const std::size_t underscore = rest.find('_');
    if (underscore == std::string::npos) return false;
    const std::string word = rest.substr(0, underscore);
    const std::string tail = rest.substr(underscore + 1);
    heroine = 0;
    for (int h = 0; h < 3; ++h) {
      if (word == kHeroineScriptWords[h]) heroine = h + 1;
    }
    if (heroine == 0) return false;
    // Has to come before stageOf, which would refuse the word "Ending". Only the "Novel_" prefix
    // allows it.
    if (k == SceneKind::Stage && tail == "Ending") {
      kind = SceneKind::Ending;
      stage = 7;
      return true;
    }
    kind = k;
    return stageOf(tail, stage);
  }
  return false;
}

std::string MakeCardTexts() {
  static const char* const kSuits[4] = {"ワンド", "カップ", "ソード", "ペンタクル"};
  static const char* const kRanks[14] = {"エース", "２", "３", "４", "５", "６", "７",
                                         "８", "９", "１０", "ペイジ", "ナイト", "クイーン", "キング"};
  std::string text;
  for (int card = 0; card < 57; ++card) {
    text += std::string("#") + std::to_string(card) + "\r\n";
    // Card 56 must leave the loop body here: 56 / 14 is 4, one past the last suit.
    if (card == 56) {
      // Shown in place of a card that is not complete yet.
      text += "？？？？\r\n？？？？？？\r\n？？？？？？\r\n？？？？\r\n";
      continue;
    }
    // Cards run through the suits fourteen at a time: card 17 is suit 1, rank 3, hence カップの４, and
    // its last line shows the number 18 because numbering starts at 1.
    const int suit = card / 14;
    const int rank = card % 14;
    text += std::string(kSuits[suit]) + "の" + kRanks[rank] + "\r\n";
    const CardRule& rule = CardRules()[static_cast<std::size_t>(card)];
    text += CardEffectText(rule) + "\r\n";
    text += CardConditionText(rule) + "\r\n";
    text += std::string("小アルカナ　第") + FullWidthNumber(card + 1) + "番\r\n";
  }
  std::string cp932;
  ToCp932(text, cp932);
  return cp932;
}

}  // namespace packtool
