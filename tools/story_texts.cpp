#include "tools/story_texts.h"

#include <iconv.h>

#include <cstdio>

#include "tools/asset_table.h"
#include "tools/text_painter.h"

namespace packtool {
namespace {

const char* const kNames[3] = {"シオラ", "ラピス", "トレーズ"};

std::string FullWidthNumber(int n) {
  static const char* const kDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
  std::string digits = std::to_string(n);
  std::string out;
  for (char c : digits) out += kDigits[c - '0'];
  return out;
}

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

struct Page {
  Stand stands[2];  // rows 1 and 2; rows 3 to 5 stay empty
  int backdrop = 1, window = 0, music = 0, effect = 0;
  std::vector<std::string> lines;  // ruby markup, up to three
};

// Guests the scene loader loads by stage: character slot and picture count.
struct Guest {
  int character;
  int pictures;
};
Guest GuestOf(int stage) {
  switch (stage) {
    case 1: return {5, 2};
    case 2: return {5, 4};
    case 3: return {5, 2};
    case 4: return {5, 3};
    case 5: return {5, 2};
    default: return {6, 4};  // stages 6 and 7
  }
}

// Backdrop slots the scene loader fills by stage.
int Backdrop(int stage, int page) {
  static const int kSlots[8][3] = {{1, 2, 3}, {1, 2, 3}, {1, 2, 1}, {1, 2, 3},
                                   {1, 3, 1}, {1, 2, 1}, {1, 2, 3}, {1, 2, 3}};
  return kSlots[std::clamp(stage, 0, 7)][page % 3];
}

int HeroinePictures(int heroine) {
  static const int kCounts[4] = {1, 3, 6, 5};
  return kCounts[std::clamp(heroine, 0, 3)];
}

std::string Script(const std::vector<Page>& pages) {
  std::string out;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const Page& page = pages[p];
    const bool last = p + 1 == pages.size();
    out += std::string("#PageNumber") + std::to_string(p + 1) + "\r\n";
    out += "#Parameta\r\n";
    for (int r = 0; r < 5; ++r) {
      Stand s;
      if (r < 2) s = page.stands[r];
      const int fields[8] = {s.character, s.picture, s.speaking, s.motion, s.side, s.slide, s.xoff, 0};
      out += Row(fields);
    }
    const int last6[8] = {page.effect, page.backdrop, page.window, 0, 0, 0, page.music, 0};
    out += Row(last6);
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

Page Speaking(int heroine, int stage, bool heroineSpeaks, int page, std::vector<std::string> lines) {
  Page p;
  const Guest guest = GuestOf(stage);
  Stand h;
  if (heroine >= 1) {
    h.character = heroine;
    h.picture = page % HeroinePictures(heroine);
  } else {
    h.character = 4;  // the fixed fourth character narrates the interludes
    h.picture = 0;
  }
  h.side = 0;
  h.motion = page == 1 ? 2 : 0;
  Stand g;
  g.character = guest.character;
  g.picture = page % guest.pictures;
  g.side = 1;
  h.speaking = heroineSpeaks ? 1 : 0;
  g.speaking = heroineSpeaks ? 0 : 1;
  p.stands[0] = h;
  p.stands[1] = g;
  p.backdrop = Backdrop(stage, page);
  p.window = page % 4;
  p.lines = std::move(lines);
  return p;
}

std::string Stage(int stage) { return FullWidthNumber(stage); }

}  // namespace

bool ToCp932(const std::string& utf8, std::string& out) {
  out.clear();
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = utf8;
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
      for (; rubySlots < start; ++rubySlots) line.ruby += "　";
      for (char32_t c : reading) line.ruby += EncodeUtf8(c);
      rubySlots += m;
      for (char32_t c : base) line.text += EncodeUtf8(c);
      textChars += len;
      i = j;
      continue;
    }
    line.text += EncodeUtf8(chars[i]);
    ++textChars;
  }
  return line;
}

std::string MakeNovelScript(SceneKind kind, int heroine, int stage) {
  const std::string name = heroine >= 1 && heroine <= 3 ? kNames[heroine - 1] : "";
  const std::string st = Stage(stage);
  std::vector<Page> pages;
  switch (kind) {
    case SceneKind::Stage:
      pages.push_back(Speaking(heroine, stage, true, 0,
                               {"第" + st + "の[塔|とう]が見えてきた。", "[魔導書|まどうしょ]の頁が風に鳴る。"}));
      pages.push_back(Speaking(heroine, stage, false, 1,
                               {"ここから先へは[通|とお]さないよ。", "[力|ちから]を見せてもらおうか。"}));
      pages.push_back(Speaking(heroine, stage, true, 2, {"行こう、" + name + "。", "第" + st + "ステージ、開始！"}));
      pages[0].music = 1;
      break;
    case SceneKind::BeforeBoss:
      pages.push_back(Speaking(heroine, stage, false, 0,
                               {"よく来たな、" + name + "。", "この[階層|かいそう]の[主|あるじ]が相手だ。"}));
      pages.push_back(Speaking(heroine, stage, true, 1, {"[負|ま]けないから！"}));
      pages.push_back(Speaking(heroine, stage, false, 2, {"では、勝負だ。"}));
      pages[0].music = 2;
      pages[2].music = 99;
      break;
    case SceneKind::AfterBoss:
      pages.push_back(Speaking(heroine, stage, false, 0, {"見事だ……。", "[扉|とびら]はお前に開かれた。"}));
      pages.push_back(Speaking(heroine, stage, true, 1, {"次の[階層|かいそう]へ進もう。"}));
      pages.push_back(Speaking(heroine, stage, true, 2, {"第" + st + "ステージ、突破！"}));
      pages[0].music = 3;
      break;
    case SceneKind::BeforeMidBoss:
      pages.push_back(Speaking(heroine, stage, false, 0, {"ここは[番人|ばんにん]の[間|ま]。", "先へは行かせない。"}));
      pages.push_back(Speaking(heroine, stage, true, 1, {"押し通るまで！"}));
      pages[0].music = 4;
      break;
    case SceneKind::AfterMidBoss:
      pages.push_back(Speaking(heroine, stage, false, 0, {"[見事|みごと]……[通|とお]るがいい。"}));
      pages.push_back(Speaking(heroine, stage, true, 1, {"もう少しで[頂上|ちょうじょう]だ。"}));
      break;
    case SceneKind::Interlude:
      pages.push_back(Speaking(0, stage, true, 0,
                               {"[塔|とう]の第" + st + "[層|そう]。", "[少女|しょうじょ]たちは[空|そら]を[往|ゆ]く。"}));
      pages.push_back(Speaking(0, stage, true, 1, {"[頁|ページ]はまだ[白|しろ]いまま。"}));
      pages.push_back(Speaking(0, stage, true, 2, {"物語は続く。"}));
      pages[0].music = 3;
      break;
    case SceneKind::Ending:
      pages.push_back(Speaking(heroine, 7, true, 0,
                               {"すべての[頁|ページ]が[埋|う]まった。", "[長|なが]い[旅|たび]だったね。"}));
      pages.push_back(Speaking(heroine, 7, false, 1, {"ありがとう、" + name + "。", "[物語|ものがたり]はここで[終|お]わる。"}));
      pages.push_back(Speaking(heroine, 7, true, 2, {"また、いつか。"}));
      pages[0].music = 5;
      break;
  }
  std::string cp932;
  ToCp932(Script(pages), cp932);
  return cp932;
}

bool SceneOfFileName(const std::string& name, SceneKind& kind, int& heroine, int& stage) {
  const std::string ext = ".txt";
  if (name.size() < ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) {
    return false;
  }
  const std::string stem = name.substr(0, name.size() - ext.size());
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
    if (card == 56) {
      // Shown in place of a card that is not complete yet.
      text += "？？？？\r\n？？？？？？\r\n？？？？？？\r\n？？？？\r\n";
      continue;
    }
    const int suit = card / 14;
    const int rank = card % 14;
    text += std::string(kSuits[suit]) + "の" + kRanks[rank] + "\r\n";
    text += "特殊効果：なし\r\n";
    text += "条件：ボスを倒して集める\r\n";
    text += std::string("小アルカナ　第") + FullWidthNumber(card + 1) + "番\r\n";
  }
  std::string cp932;
  ToCp932(text, cp932);
  return cp932;
}

}  // namespace packtool
