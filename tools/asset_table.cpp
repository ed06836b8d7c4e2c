/*
 * Builds the list of game assets as rows and turns rows into single files. BuildTable hands one
 * TableBuilder to the Add functions in turn, each row standing for a file or a numbered series of
 * pictures, sounds or texts, and AssetTable keeps the result for the life of the program.
 * ExpandAssetTable then walks the rows, counts through depth, group and number, and has
 * FormatPattern put those numbers into the row's name pattern. Each AssetFile it makes points back
 * at its row, so the rows must outlive the files and stay where they are. EntryName, LoosePath and
 * CaptionOf work on such a file.
 */
#include "tools/asset_table.h"

#include <utility>

namespace packtool {
namespace {

// Placeholder colours by kind, so a player can tell them apart at a glance.
constexpr std::uint32_t kGold = 0xFFFFD24Au;
// Colours are written as alpha, red, green, blue from the top byte down. The 0xFF at the top is
// full opacity; the title effect further down uses kViolet's lower three bytes with 0x30 on top to
// be faint.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kOrange = 0xFFFF8A2Au;
constexpr std::uint32_t kRed = 0xFFFF3A3Au;
constexpr std::uint32_t kYellow = 0xFFFFF060u;
constexpr std::uint32_t kCyan = 0xFF50E8FFu;
constexpr std::uint32_t kBlue = 0xFF4A7BFFu;
constexpr std::uint32_t kGreen = 0xFF5AE070u;
constexpr std::uint32_t kViolet = 0xFFB060FFu;
constexpr std::uint32_t kPink = 0xFFFF78C8u;
constexpr std::uint32_t kGrey = 0xFFB0B0B8u;
constexpr std::uint32_t kUi = 0xFF2A3A6Au;
constexpr std::uint32_t kDark = 0xFF402060u;

// These three tables are indexed by the number in the file names minus one, so heroine 1 is [0]
// and boss 6 is [5]. The heroine order is the one of the folders character1 to character3 and of
// the captions SIORA, LAPIS, THOREZ; reordering one without the others would colour the wrong
// heroine.
constexpr std::uint32_t kHeroineColours[3] = {kPink, kBlue, kGreen};
constexpr std::uint32_t kStageColours[6] = {0xFF6FBF4Fu, 0xFFD08040u, 0xFF3F8FCFu,
                                            0xFFC060A0u, 0xFF909090u, 0xFFE0D080u};
constexpr std::uint32_t kBossColours[6] = {0xFFE04040u, 0xFFE0A020u, 0xFF2070E0u,
                                           0xFFA040E0u, 0xFF40C0A0u, 0xFFF0F0F0u};

// Fills in what every kind of row needs and leaves the other fields at AssetRow's defaults. The
// builder's methods set the number range afterwards, as it decides how many files the row expands
// to.
AssetRow Row(AssetKind kind, const std::string& folder, const std::string& pattern) {
  AssetRow r;
  r.kind = kind;
  r.folder = folder;
  r.pattern = pattern;
  return r;
}

// Collects rows in the order they are added. The methods that return a row give a reference to the
// one just appended, so that the caller can chain places and flags onto it. The next row added may
// make the vector reallocate and leave that reference dangling, so finish one row before starting
// the next.
class TableBuilder {
 public:
  // The order here is the order in which ExpandAssetTable lists the files. BuildTable moves the
  // vector out when all the rows are in.
  std::vector<AssetRow> rows;

  // A picture, or a series 1..count of pictures.
  AssetRow& Pic(const std::string& folder, const std::string& pattern, int count, int w, int h,
                Look look, std::uint32_t colour, std::string caption = {}) {
    AssetRow r = Row(AssetKind::Picture, folder, pattern);
    // Count 0 means a single file without a number: the range 0..0 still gives one turn of the
    // expansion, and its 0 is dropped because the pattern has no second %d. Count 1 is different:
    // the range 1..1 gives one file that carries the number 1.
    r.first = count > 0 ? 1 : 0;
    r.last = count > 0 ? count : 0;
    r.width = w;
    r.height = h;
    r.look = look;
    r.colour = colour;
    r.caption = std::move(caption);
    rows.push_back(std::move(r));
    return rows.back();
  }

  // Pictures first..last of a series (different sizes within one series).
  AssetRow& PicRange(const std::string& folder, const std::string& pattern, int first, int last,
                     int w, int h, Look look, std::uint32_t colour, std::string caption = {}) {
    // The count of 1 just gets a row made; the range it leads to is replaced by first..last on the
    // next lines. Both ends are included, so first == last gives one picture.
    AssetRow& r = Pic(folder, pattern, 1, w, h, look, colour, std::move(caption));
    r.first = first;
    r.last = last;
    return r;
  }

  // A two-level series: groups 1..groups, pictures 1..count.
  AssetRow& Pic2(const std::string& folder, const std::string& pattern, int groups, int count,
                 int w, int h, Look look, std::uint32_t colour, std::string caption = {}) {
    // A group count above 0 makes the expansion put the group in front of the picture number, so
    // the pattern's places must stand in the order depth, group, picture. It also makes CaptionOf
    // choose from `captions` by group, so that all the variants of one group show the same word.
    AssetRow& r = Pic(folder, pattern, count, w, h, look, colour, std::move(caption));
    r.groups = groups;
    return r;
  }

  // The two halves of a full-screen picture: part 1 is 512 wide, drawn at
  // x 0..511, part 2 128 wide at 511..639, both at y -16..495.
  void Halves(const std::string& folder, const std::string& pattern, Look look,
              std::uint32_t colour, std::string caption = {}) {
    // Two rows are needed because a row has a single size and the halves differ in width. They
    // share the pattern, so "%d_OTHER_TITLE_BG%d.dds" gives a ..._BG1.dds 512 wide and a
    // ..._BG2.dds 128 wide, and both name the same whole rectangle in PieceOf. The caption is
    // copied into each row, not moved, since the second call still needs it.
    PicRange(folder, pattern, 1, 1, 512, 512, look, colour, caption)
        .At(0, 511, -16, 495)
        .PieceOf(0, 639, -16, 495);
    PicRange(folder, pattern, 2, 2, 128, 512, look, colour, caption)
        .At(511, 639, -16, 495)
        .PieceOf(0, 639, -16, 495);
  }

  // Takes the number range as it stands, without Pic's rule for a count: 0..35 is 36 files
  // starting with number 0, and 0, 0 with a pattern that has no %d is one plain file. Sounds carry
  // no depth, so the first %d in the pattern gets the number. A loop of 0, the default, is for
  // sounds that have no loop point.
  void Sound(AssetKind kind, const std::string& folder, const std::string& pattern, int first,
             int last, float seconds, float loop = 0.0f) {
    AssetRow r = Row(kind, folder, pattern);
    r.first = first;
    r.last = last;
    r.seconds = seconds;
    r.loopSeconds = loop;
    rows.push_back(std::move(r));
  }

  // Adds one unnumbered music file. Its length follows from the loop point: a loop at 14.029
  // seconds gives 18.029 seconds of music.
  void Music(const std::string& name, float loop) {
    // Long enough to pass the loop point and come round to it audibly.
    Sound(AssetKind::Music, "sound/BGM", name, 0, 0, loop + 4.0f, loop);
  }

  // Like Sound it takes the range as given, but it hands the row back so that a caller can set a
  // flag on it, as AddTexts does with `loose`.
  AssetRow& Text(AssetKind kind, const std::string& folder, const std::string& pattern, int first,
                 int last) {
    AssetRow r = Row(kind, folder, pattern);
    r.first = first;
    r.last = last;
    rows.push_back(std::move(r));
    return rows.back();
  }
};

// Adds the pictures of the shooting part, all in one folder. The first %d of each pattern is the
// colour depth and the second, where there is one, the picture's number.
void AddShootingSet(TableBuilder& t) {
  const std::string f = "gadget/stg";
  // For a row with both depths, a count of 8 gives sixteen files: 16_STG_SMALL_EXPLOSION1.dds to
  // 16_STG_SMALL_EXPLOSION8.dds and then the same eight names starting with 32.
  t.Pic(f, "%d_STG_SMALL_EXPLOSION%d.dds", 8, 128, 128, Look::Glow, kOrange);
  t.Pic(f, "%d_STG_SHOT_CIRCLE.dds", 0, 128, 128, Look::Ring, kCyan);
  t.Pic(f, "%d_STG_SUMMON_CIRCLE.dds", 0, 256, 256, Look::Ring, kViolet);
  t.Pic(f, "%d_STG_CHARGE_AURA%d.dds", 8, 128, 128, Look::Ring, kRed);
  t.Pic(f, "%d_STG_CHARGE_LETTER.dds", 0, 256, 256, Look::Word, kRed, "CHARGE");
  t.Pic(f, "%d_STG_COUNTER_LETTER.dds", 0, 256, 256, Look::Word, kYellow, "COUNTER");
  // Ten digit pictures are numbered 1 to 10, because a count starts at 1; this row gives no file
  // numbered 0.
  t.Pic(f, "%d_STG_BEAT_NUM_%d.dds", 10, 64, 64, Look::Digit, kYellow);
  t.Pic(f, "%d_STG_BEAT_LETTER.dds", 0, 128, 64, Look::Word, kYellow, "BEAT");
  t.Pic(f, "%d_STG_ENEMY_HIT%d.dds", 7, 64, 64, Look::Glow, kYellow);
  t.Pic(f, "%d_STG_PLAYER_HEART%d.dds", 7, 16, 16, Look::Glow, kPink);
  t.Pic(f, "%d_STG_GENERAL_BULLET_TRACE_A.dds", 0, 64, 64, Look::Glow, kCyan);
  t.Pic(f, "%d_STG_GENERAL_AURA.dds", 0, 128, 128, Look::Glow, kWhite);
  t.Pic(f, "%d_STG_ATTACK_ICON.dds", 0, 128, 32, Look::Icon, kRed, "ATTACK");
  t.Pic(f, "%d_STG_GENERAL_FIRE.dds", 0, 64, 64, Look::Glow, kOrange);
  t.Pic(f, "%d_STG_AFTER_BOSS_EFFECT%d.dds", 3, 256, 256, Look::Glow, kOrange);
  t.Pic(f, "%d_STG_SLASH_OBJECT.dds", 0, 64, 64, Look::Hud, kWhite);
  t.Pic(f, "%d_STG_CROSS_GLARE.dds", 0, 128, 128, Look::Glow, kWhite);
  t.Pic(f, "%d_STG_ARCANA_GAUGE.dds", 0, 256, 16, Look::Hud, kViolet);
  t.Pic(f, "%d_STG_LIFE_GAUGE.dds", 0, 256, 32, Look::Hud, kGreen);
  t.Pic(f, "%d_STG_LR_GAUGE.dds", 0, 512, 128, Look::Hud, kUi);
  t.Pic(f, "%d_STG_DA_GAUGE.dds", 0, 128, 32, Look::Hud, kCyan);
  t.Pic(f, "%d_STG_POINT%d.dds", 4, 64, 64, Look::Glow, kBlue);
  t.Pic(f, "%d_STG_MANA_A.dds", 0, 64, 64, Look::Icon, kCyan, "M");
  t.Pic(f, "%d_STG_MANA_B.dds", 0, 64, 64, Look::Icon, kBlue, "M10");
  t.Pic(f, "%d_STG_ARCANA_A.dds", 0, 64, 64, Look::Icon, kViolet, "P");
  t.Pic(f, "%d_STG_ARCANA_B.dds", 0, 64, 64, Look::Icon, kGold, "C");
  t.Pic(f, "%d_STG_POINT_NUM%d.dds", 10, 32, 32, Look::Digit, kWhite);
  t.Pic(f, "%d_STG_HIGHSCORE_ICON.dds", 0, 32, 32, Look::Icon, kGold, "HI");
  t.Pic(f, "%d_STG_NOWSCORE_ICON.dds", 0, 32, 32, Look::Icon, kWhite, "SC");
  t.Pic(f, "%d_STG_BOSS_LIFEFRAME.dds", 0, 1024, 128, Look::Hud, kUi);
  // The 4 is a fixed part of the name and not the number of a series, so the count is 0 and the
  // pattern has no second %d.
  t.Pic(f, "%d_STG_BOSS_LIFEFRAME_4.dds", 0, 1024, 128, Look::Hud, kUi);
  t.Pic(f, "%d_STG_BOSS_LIFEFRAME_LONG.dds", 0, 1024, 128, Look::Hud, kUi);
  t.Pic(f, "%d_STG_BOSS_LIFEGAUGE.dds", 0, 256, 64, Look::Hud, kRed);
  t.Pic(f, "%d_STG_BOSS_LIFEGAUGE_LONG.dds", 0, 1024, 64, Look::Hud, kRed);
  t.Pic(f, "%d_STG_GENERAL_DEBRIS.dds", 0, 64, 64, Look::Rubble, kGrey);
  // The menus over the field: items at x 270..398 on rows 40 apart from
  // y 180; picture 1 is the item under the cursor. The continues left are
  // drawn over CONTINUE's right end (x 373..405).
  for (const char* item : {"RETRY", "END", "CONTINUE", "QUIT", "RETURN", "REPLAY"}) {
    // The reference stays good through the loop's body because the next row is added in the next
    // turn.
    AssetRow& row =
        t.Pic(f, std::string("%d_STG_PAUSE_") + item + "%d.dds", 2, 128, 32, Look::Word, kWhite, item)
            .At(270, 398, 180, 212);
    row.highlight = 1;
    // The conversion to std::string makes == compare the letters; two char pointers would compare
    // addresses. The caption's room ends at x 370, just short of the number drawn from x 373,
    // while the picture itself still reaches to 398.
    if (std::string(item) == "CONTINUE") row.CaptionAt(270, 370, 180, 212);
  }
  t.Pic(f, "%d_STG_GAMEOVER.dds", 0, 512, 128, Look::Word, kRed, "GAME OVER").At(60, 572, 100, 196);
  for (int h = 1; h <= 3; ++h) {
    // The heroine's number is written into the pattern as text, which leaves the two %d for depth
    // and half: h = 2 gives "%d_STG_BONUSPOINT_BG2_%d.dds". One row for all three heroines could
    // hold just one colour.
    t.Halves(f, "%d_STG_BONUSPOINT_BG" + std::to_string(h) + "_%d.dds", Look::Backdrop,
             kHeroineColours[h - 1]);
  }
  // The first word of each pair is the one in the file name, the second the one shown on the
  // picture, which may have a space the file name lacks.
  const std::pair<const char*, const char*> bonus[] = {
      {"ARSMAGNA", "ARS MAGNA"}, {"COUNTER", "COUNTER"}, {"BEAT", "BEAT"},
      {"TIME", "TIME"},         {"TOTAL", "TOTAL"},     {"BOSS", "BOSS"},
      {"LIFE", "LIFE"},         {"TERMINATOR", "TERMINATOR"}, {"BEATRATE", "BEAT RATE"}};
  // The result's row labels are 512 x 22 from x -30, their digits drawn
  // over the right from x 400; the total's label from x -130, its digits
  // from x 125 (billions) or 350.
  for (const auto& [name, word] : bonus) {
    const bool total = std::string(name) == "TOTAL";
    AssetRow& row = t.Pic(f, std::string("%d_STG_BONUSPOINT_") + name + ".dds", 0, 512, 32,
                          Look::Word, kGold, word);
    if (total) {
      // The label starts 130 left of the screen, so the caption begins at x 0 where it can be
      // seen, and it ends at 120, before the billions digit at 125.
      row.At(-130, 382, 405, 427).CaptionAt(0, 120, 405, 427);
    } else {
      // Here 30 of the label's 512 are off the screen, and the caption may run to x 390 because
      // the digits start at 400.
      row.At(-30, 482, 30, 52).CaptionAt(0, 390, 30, 52);
    }
  }
  t.Pic(f, "%d_STG_BONUSPOINT_POINT%d.dds", 10, 32, 32, Look::Digit, kGold).At(550, 582, 30, 52);
  t.Pic(f, "%d_STG_RANKING_CURSOR.dds", 0, 32, 32, Look::Glow, kGold);
  t.Halves(f, "%d_STG_GENERAL_BG%d.dds", Look::Backdrop, kUi);
  t.Pic(f, "%d_STG_GENERAL_LASER.dds", 0, 256, 32, Look::Beam, kCyan);
}

// The front end's pictures, each with the rectangle the screen draws it at
// (the first of its places) and, where the screen draws other pictures or
// texts over part of it, where its caption has room.
void AddFrontEnd(TableBuilder& t) {
  const std::string f = "other";
  // Config digits: the units of the music volume; variant 1 is the
  // selected row's.
  t.Pic2(f, "%d_CONFIG_NUMBER%d_%d.dds", 10, 2, 32, 32, Look::Digit, kWhite)
      .At(510, 542, 57, 89)
      .highlight = 1;
  for (int s = 1; s <= 6; ++s) {
    const std::string n = std::to_string(s);
    const std::string stage = "STAGE " + n;
    t.Pic(f, "%d_OTHER_STAGE_TITLE_STAGE" + n + ".dds", 0, 256, 64, Look::Word, kGold, stage)
        .At(180, 436, 200, 264);
    // The file's width and the place it is drawn at are chosen by the same flag and must change
    // together: -50 to 462 is 512 wide, 50 to 306 is 256.
    const bool wide = s == 2 || s == 3 || s == 5;
    t.Pic(f, "%d_OTHER_STITLE_CORRECT_STAGE" + n + ".dds", 0, wide ? 512 : 256, 128, Look::Word,
          kWhite, stage)
        .At(wide ? -50 : 50, wide ? 462 : 306, 200, 328);
    t.Pic(f, "%d_OTHER_STITLE_REVERSE_STAGE" + n + ".dds", 0, 512, 128, Look::Word, kViolet,
          stage)
        .At(150, 662, 300, 428);
    t.Pic(f, "%d_OTHER_STITLE_TITLE_STAGE" + n + ".dds", 0, 256, 64, Look::Word, kGold, stage)
        .At(180, 436, 30, 94);
    // Stage 4 has a picture twice as wide as the others'. Both places have their middle at x 308
    // (52 to 564 and 180 to 436), so the word stays where it is from stage to stage.
    t.Pic(f, "%d_OTHER_STITLE_TOWER_STAGE" + n + ".dds", 0, s == 4 ? 512 : 256, 64, Look::Word,
          kCyan, "TOWER " + n)
        .At(s == 4 ? 52 : 180, s == 4 ? 564 : 436, 100, 164);
  }
  t.Halves(f, "%d_OTHER_STAGETITLE_BG%d.dds", Look::Backdrop, kDark);
  // The ranking and the replay list write black over it: a light floor.
  t.Halves(f, "%d_OTHER_GENERAL_BG%d.dds", Look::Backdrop, 0xFFD8DEEAu);
  // The logo in two pieces side by side: 256 and 43 wide.
  t.PicRange(f, "%d_OTHER_CIRCLE_LOGO%d.dds", 1, 1, 256, 256, Look::Ring, kGold, "QUINTARA")
      .At(170, 426, 120, 359)
      .PieceOf(170, 469, 120, 359);
  // The second piece starts at x 426, where the first ends. Both name the whole as 170 to 469,
  // which is 256 + 43 = 299 wide; moving the logo means changing all four rectangles.
  t.PicRange(f, "%d_OTHER_CIRCLE_LOGO%d.dds", 2, 2, 64, 256, Look::Ring, kGold, "QUINTARA")
      .At(426, 469, 120, 359)
      .PieceOf(170, 469, 120, 359);
  t.Halves(f, "%d_OTHER_TITLE_BG%d.dds", Look::Backdrop, kDark);
  // The title's name above the press-start prompt (y 380..416).
  for (int part = 1; part <= 2; ++part) {
    // The same places as in Halves, written out because Halves returns no row to give a caption
    // place to. The caption's room is stated for the whole picture, across the seam at x 511, so
    // it is the same for both parts.
    t.PicRange(f, "%d_OTHER_TITLE_LOGO%d.dds", part, part, part == 1 ? 512 : 128, 512, Look::Word,
               kGold, "QUINTARA")
        .At(part == 1 ? 0 : 511, part == 1 ? 511 : 639, -16, 495)
        .PieceOf(0, 639, -16, 495)
        .CaptionAt(40, 600, 120, 300);
  }
  // Laid additively over the menu words: faint.
  t.Pic(f, "%d_OTHER_TITLE_EFFECT.dds", 0, 256, 256, Look::Ring, 0x30B060FFu);
  t.Pic(f, "%d_OTHER_PRESS_START.dds", 0, 256, 64, Look::Word, kWhite, "PRESS START")
      .At(191.5f, 447.5f, 380, 416);
  // The fifteen captions go by group, in the order of the numbers in the file names: group 7 finds
  // captions[6], "STAGE 1", for both of its variants. A caption put in or left out would shift
  // every word after it.
  t.Pic2(f, "%d_OTHER_TITLE_MENU%d_%d.dds", 15, 2, 256, 64, Look::Word, kWhite)
      .At(192, 448, 70, 106)
      .captions = {"STORY",   "NO NOVEL", "STAGE SELECT", "EXTRA",   "CONFIG",   "END",
                   "STAGE 1", "STAGE 2",  "STAGE 3",      "STAGE 4", "STAGE 5",  "STAGE 6",
                   "ARCANA",  "REPLAY",   "RANKING"};
  // A light that grows over the whole screen.
  t.Pic(f, "%d_OTHER_CIRCLE_LIGHT.dds", 0, 256, 256, Look::Glow, kWhite).At(0, 640, 0, 480);
  t.Pic(f, "%d_OTHER_RANKING_CURSOR.dds", 0, 32, 32, Look::Glow, kGold);

  // Heroine select. A mid-tone floor: the ratings are written dark and the
  // specials' lines white over the same place.
  t.Halves(f, "%d_OTHER_CHARA_SELECT_BG%d.dds", Look::Backdrop, 0xFF7C86A8u);
  // The name is written at y 305..329 inside the ribbon, the icons and the
  // specials' titles cover its foot.
  t.Pic(f, "%d_OTHER_CHARA_SELECT_RIBBON.dds", 0, 256, 128, Look::Ribbon, 0xFFD0508Cu, "SELECT")
      .At(190, 446, 270, 398)
      .CaptionAt(196, 440, 271, 298);
  // Portraits: the centre place; the side places are the same shape. The
  // name sits on the chest, above the ribbon.
  t.Pic2(f, "%d_OTHER_CHARA_SELECT_CHARA%d_%d.dds", 3, 2, 256, 512, Look::Stand, kWhite)
      .At(191.5f, 447.5f, -66, 446)
      .CaptionAt(191.5f, 447.5f, 104, 149)
      .captions = {"SIORA", "LAPIS", "THOREZ"};
  // The specials' panels replace the side portraits (left place shown).
  for (int h = 1; h <= 3; ++h) {
    // The heroine's number is text in the pattern and the two %d after it are special and variant:
    // 1_2 is the first special's second picture. Both variants of a special get the same caption,
    // since captions go by group here.
    AssetRow& panel = t.Pic2(f, "%d_OTHER_CHARA_SELECT_ARSMAGNA" + std::to_string(h) + "_%d_%d.dds",
                             2, 2, 256, 512, Look::Panel, kHeroineColours[h - 1]);
    panel.At(0, 224, -36, 412).CaptionAt(10, 214, 80, 180).highlight = 1;
    panel.captions = {"ARS MAGNA I", "ARS MAGNA II"};
  }
  // The replay list's heroine icons (first row).
  t.Pic(f, "%d_OTHERS_REPLAY_ICON%d.dds", 3, 32, 32, Look::Icon, kWhite)
      .At(398.8f, 430.8f, 66, 98)
      .captions = {"S", "L", "T"};
  // The shot and cross-range icons overlap (x 100..326 and 260..486) and
  // the ratings are written from x 400: each shows its emblem in the part
  // the other leaves free.
  for (int h = 1; h <= 3; ++h) {
    // A range of h..h makes one row for each heroine's picture. A single row for 1..3 would give
    // the same file names but one colour for all three.
    t.PicRange(f, "%d_OTHER_CHRA_SHOT_ICON%d.dds", h, h, 256, 128, Look::Badge,
               kHeroineColours[h - 1], "SHOT")
        .At(100, 326, 360, 480)
        .CaptionAt(102, 256, 366, 474);
    t.PicRange(f, "%d_OTHER_CHRA_CROSS_ICON%d.dds", h, h, 256, 128, Look::Badge,
               kHeroineColours[h - 1], "CROSS")
        .At(260, 486, 360, 480)
        .CaptionAt(262, 396, 366, 474);
  }
  // A chain ends at its first assignment, so the row is kept by reference to set both the captions
  // and the highlight.
  AssetRow& difficulty =
      t.Pic2(f, "%d_OTHER_CHARA_SELECT_DIFFCULT%d_%d.dds", 4, 2, 256, 64, Look::Word, kWhite);
  difficulty.At(300, 556, 50, 114).captions = {"PAGE", "KNIGHT", "QUEEN", "KING"};
  difficulty.highlight = 1;  // 1 selected, 2 not

  // The card gallery.
  t.Pic(f, "%d_MARCANA_NUMBER%d.dds", 11, 32, 32, Look::Digit, kWhite).At(246, 276, 20, 50);
  t.Halves(f, "%d_MARCANA_BG%d.dds", Look::Backdrop, kDark);
  // This series has no groups, so its captions go by picture number: picture 3 shows "S".
  t.Pic(f, "%d_MARCANA_ICON%d.dds", 4, 64, 64, Look::Suit, kGold)
      .At(24, 88, 55, 119)
      .captions = {"W", "C", "S", "P"};
  // Gauge and frame are numbers 1 and 2 of one series but differ in height and look, so each has
  // its own row. The gauge's place (50..267, 420..432) lies inside the frame's (30..286,
  // 410..442); keep it so when moving either.
  t.PicRange(f, "%d_MARCANA_GAUGE%d.dds", 1, 1, 256, 16, Look::Gauge, kViolet)
      .At(50, 267, 420, 432);
  // The gauge's frame is drawn over the gauge: hollow.
  t.PicRange(f, "%d_MARCANA_GAUGE%d.dds", 2, 2, 256, 32, Look::Frame, kUi).At(30, 286, 410, 442);
  t.Pic(f, "%d_MARCANA_CURSOR.dds", 0, 32, 32, Look::Arrow, kGold).At(265, 297, 235, 267);
  t.Pic(f, "%d_MARCANA_NEW.dds", 0, 32, 32, Look::Icon, kRed, "NEW").At(9, 31, 138, 160);

  t.Halves(f, "%d_CONFIG_BG%d.dds", Look::Backdrop, kUi);
  t.Pic(f, "%d_CONFIG_PERCENT%d.dds", 2, 32, 32, Look::Word, kWhite, "%")
      .At(525, 557, 57, 89)
      .highlight = 1;
  // File name word and caption, as for the bonus labels. Each pair becomes one row of two
  // pictures, the selected one and the other.
  const std::pair<const char*, const char*> config[] = {
      {"ARSMAGNA", "ARS MAGNA"}, {"BGM", "BGM"},           {"BUTTON", "BUTTON"},
      {"CROSS", "CROSS"},        {"KEYCONFIG", "KEY CONFIG"}, {"LSHOT", "L SHOT"},
      {"LTURN", "L TURN"},       {"RSHOT", "R SHOT"},       {"RTURN", "R TURN"},
      {"SE", "SE"},              {"SHOT", "SHOT"},           {"SOUND", "SOUND"},
      {"TURN", "TURN"},          {"TYPEA", "TYPE A"},        {"TYPEB", "TYPE B"},
      {"TYPEC", "TYPE C"},       {"PAUSE", "PAUSE"},         {"END", "END"},
      {"VOICE", "VOICE"},        {"SLOW", "SLOW"}};
  for (const auto& [name, word] : config) {
    // A std::string, so that the comparisons below go by letters and the name can be joined into
    // the pattern. Of the two calls to Pic in the choice below only the one chosen runs, so each
    // name adds a single row.
    const std::string n = name;
    // Rows: the labels at x 255..383, the two headers 256 wide.
    AssetRow& label = n == "SOUND" || n == "KEYCONFIG"
                          ? t.Pic(f, "%d_CONFIG_" + n + "%d.dds", 2, 256, 32, Look::Word, kWhite, word)
                                .At(240, 496, 20, 52)
                          : t.Pic(f, "%d_CONFIG_" + n + "%d.dds", 2, 128, 32, Look::Word, kWhite, word)
                                .At(255, 383, 57, 89);
    label.highlight = 1;  // 1 selected, 2 not
    // The button number is drawn over the right of BUTTON, the control
    // type over the right of KEY CONFIG.
    if (n == "BUTTON") label.At(460, 588, 202, 234).CaptionAt(462, 538, 202, 234);
    if (n == "KEYCONFIG") label.At(225, 481, 165, 197).CaptionAt(229, 456, 165, 197);
  }
}

void AddNovelPictures(TableBuilder& t) {
  // Eleven characters with six pictures each, at 32 bits alone: 66 files, from
  // 32_ADV_CHARA1_STAND1.dds to 32_ADV_CHARA11_STAND6.dds.
  t.Pic2("stand", "%d_ADV_CHARA%d_STAND%d.dds", 11, 6, 512, 512, Look::Stand, kWhite)
      .At(-136, 376, 4, 516)
      .depths = Depths::Only32;
  t.Pic("gadget/adv", "%d_ADV_CLICKICON.dds", 0, 32, 32, Look::Icon, kGold, ">")
      .At(350, 374, 435, 459);
  // Name plate and windows carry dark text.
  t.Pic("gadget/adv", "%d_ADV_NAMEWINDOW.dds", 0, 256, 64, Look::Window, kPink)
      .At(447, 703, 432, 496);
  t.Pic("gadget/adv", "%d_ADV_POPUP_WINDOW%d.dds", 4, 1024, 256, Look::Window, kUi)
      .At(-75, 645, 275, 495);
  for (int part = 1; part <= 2; ++part) {
    // Eighteen backgrounds, each in two parts of different widths, so there is one row for each
    // part. Pic2 starts the range at 1 and the next line moves it to the part: part 2 gives
    // 32_ADV_BG_1_2.dds to 32_ADV_BG_18_2.dds, each 128 wide.
    AssetRow& bg = t.Pic2("advbg", "%d_ADV_BG_%d_%d.dds", 18, 1, part == 1 ? 512 : 128, 512,
                          Look::Backdrop, kDark);
    bg.first = bg.last = part;
    bg.At(part == 1 ? 0 : 511, part == 1 ? 511 : 639, -16, 495).PieceOf(0, 639, -16, 495);
    bg.depths = Depths::Only32;
  }
  // A card runs past the screen's right edge (x 300..704).
  t.Pic("arcana", "32_MARCANA_TEXTURE_NUM%d.dds", 56, 256, 256, Look::Card, kGold)
      .At(300, 704, 54, 458)
      .depths = Depths::Fixed;
}

// One enemy's pictures in AddEnemies' tables. Most entries leave out `look` and take the default.
struct EnemySet {
  const char* name;
  int count;  // 1: a single file without number
  int width;
  int height;
  Look look = Look::Enemy;
};

// Adds each stage's enemies in that stage's folder and colour. The outer list is indexed by stage
// number minus one and must have six entries for the loop below. The same name may stand in
// several stages, as Ghost does, because the folder keeps the files apart.
void AddEnemies(TableBuilder& t) {
  const std::vector<std::vector<EnemySet>> stages = {
      {{"Bee", 2, 128, 128}, {"Beehive", 1, 128, 128}, {"Mushroom", 14, 128, 128}, {"Ghost", 3, 128, 128},
       {"BigGhost", 4, 256, 256}},
      {{"BabyDragon_Anime", 4, 128, 128}, {"Propeller_Anime", 5, 128, 128}, {"EvilEye_Normal_Anime", 4, 128, 128},
       {"EvilEye_Attack_Anime", 12, 128, 128}, {"Ghost", 3, 128, 128}, {"Dragon_Anime", 9, 256, 256}},
      {{"Pirate_Sky_Anime", 3, 128, 128}, {"Pirate_Sea_Anime", 4, 128, 128}, {"SeaBird", 1, 128, 128},
       {"Ghost", 3, 128, 128}, {"Turtle_Anime", 4, 256, 256}},
      {{"Matryoshka_Anime", 8, 128, 128}, {"TeddyBear_Anime", 8, 128, 128}, {"Bat_Anime", 6, 128, 128},
       {"Ghost", 3, 128, 128}, {"Crystal", 4, 128, 128}, {"Stage4_Obstacle", 2, 256, 256}},
      {{"Box_Anime", 6, 128, 128}, {"Charge_Robo", 1, 128, 128}, {"Battery_Anime", 10, 128, 128},
       {"Ghost", 3, 128, 128}, {"Centipede", 8, 64, 64, Look::Segment}},
      {{"Angel_Anime", 4, 128, 128}, {"Rider", 1, 128, 128}, {"Angel_Gem_Anime", 7, 128, 128}, {"Ghost", 3, 128, 128},
       {"Dragon_Anime", 9, 256, 256}, {"Knight", 9, 256, 128, Look::Knight}},
  };
  for (int s = 1; s <= 6; ++s) {
    const std::string folder = "enemy/stage" + std::to_string(s);
    for (const EnemySet& e : stages[s - 1]) {
      const std::string base = std::string("%d_STG_Enemy_") + e.name;
      // A count of 1 in the table means a name without a number, while Pic would number it 1, so
      // this case passes 0 and leaves the second %d out of the pattern.
      if (e.count == 1) {
        t.Pic(folder, base + ".dds", 0, e.width, e.height, e.look, kStageColours[s - 1]);
      } else {
        t.Pic(folder, base + "%d.dds", e.count, e.width, e.height, e.look, kStageColours[s - 1]);
      }
    }
    if (s == 5) {
      // Gimmick: base, tint overlay, partition half (8:1), water band.
      t.PicRange(folder, "%d_STG_Enemy_Gimmick%d.dds", 1, 2, 128, 128, Look::Enemy,
                 kStageColours[4]);
      t.PicRange(folder, "%d_STG_Enemy_Gimmick%d.dds", 3, 3, 512, 64, Look::Gauge, kGrey);
      t.PicRange(folder, "%d_STG_Enemy_Gimmick%d.dds", 4, 4, 1024, 32, Look::Beam, kBlue);
    }
  }
}

// Adds the scrolling layers. Stages 1 to 5 share a naming scheme with group and piece and come
// from a small table; stage 6 has no groups and is written out after the loop.
void AddBackgrounds(TableBuilder& t) {
  struct Layers {
    // The first three are how many groups each layer has, and `pieces` is how many pieces make up
    // one group, the narrow last one included.
    int far, middle, near, pieces;
  };
  const Layers layers[5] = {{1, 5, 3, 3}, {2, 7, 1, 3}, {3, 0, 5, 3}, {4, 6, 1, 3}, {3, 11, 4, 2}};
  for (int s = 1; s <= 5; ++s) {
    const std::string n = std::to_string(s);
    const std::string folder = "stage/stage" + n;
    const Layers& l = layers[s - 1];
    const std::pair<const char*, int> sets[3] = {{"FAR", l.far}, {"MIDDLE", l.middle},
                                                 {"NEAR", l.near}};
    for (const auto& [layer, groups] : sets) {
      // Stage 3 has no middle layer. Without this test the row would still give files: groups 0
      // means a one-level series to ExpandAssetTable, so the piece would land in the group's place
      // and the last %d stay empty, as in ..._MIDDLE_1_.dds.
      if (groups == 0) continue;
      const std::string pattern = "%d_STG_BACKGROUND_STAGE" + n + "_" + layer + "_%d_%d.dds";
      // Pieces are 512x512 except the last one, which is 256x512.
      AssetRow& wide = t.Pic2(folder, pattern, groups, l.pieces - 1, 512, 512, Look::Tile,
                              kStageColours[s - 1], layer);
      (void)wide;
      AssetRow& narrow = t.Pic2(folder, pattern, groups, 1, 256, 512, Look::Tile,
                                kStageColours[s - 1], layer);
      // Moves the single picture to the last number of the group. With 3 pieces the row above
      // covers 1 and 2 and this one 3; with stage 5's 2 pieces they cover 1 and 2.
      narrow.first = narrow.last = l.pieces;
    }
    if (s == 3) {
      t.Pic(folder, "%d_STG_BACKGROUND_STAGE3_FLOAT_ISLAND.dds", 0, 512, 512, Look::Tile,
            kStageColours[2], "ISLAND");
    }
  }
  const std::string folder = "stage/stage6";
  // Stage 6 numbers its pieces straight through, and again the last of a layer is the narrow one:
  // 4 for the far layer, 13 for the middle.
  t.PicRange(folder, "%d_STG_BACKGROUND_STAGE6_FAR_%d.dds", 1, 3, 512, 512, Look::Tile,
             kStageColours[5], "FAR");
  t.PicRange(folder, "%d_STG_BACKGROUND_STAGE6_FAR_%d.dds", 4, 4, 256, 512, Look::Tile,
             kStageColours[5], "FAR");
  t.PicRange(folder, "%d_STG_BACKGROUND_STAGE6_MIDDLE_%d.dds", 1, 12, 512, 512, Look::Tile,
             kStageColours[5], "MIDDLE");
  t.PicRange(folder, "%d_STG_BACKGROUND_STAGE6_MIDDLE_%d.dds", 13, 13, 256, 512, Look::Tile,
             kStageColours[5], "MIDDLE");
  t.Pic(folder, "%d_STG_BACKGROUND_STAGE6_NEAR.dds", 0, 512, 512, Look::Tile, kStageColours[5],
        "NEAR");
}

void AddBullets(TableBuilder& t) {
  const std::string f = "bullet";
  t.Pic(f, "%d_STG_Bullet_TypeA.dds", 0, 32, 32, Look::Glow, kWhite);
  t.Pic(f, "%d_STG_Bullet_TypeB%d.dds", 7, 128, 128, Look::Glow, kViolet);
  t.Pic(f, "%d_STG_Bullet_TypeC.dds", 0, 32, 32, Look::Glow, kCyan);
  t.Pic(f, "%d_STG_Bullet_TypeD.dds", 0, 32, 32, Look::Glow, kGreen);
  t.Pic(f, "%d_STG_Bullet_TypeE.dds", 0, 32, 32, Look::Beam, kYellow);
  t.Pic(f, "%d_STG_ENEMY_BULLET_FIRE.dds", 0, 64, 64, Look::Glow, kOrange);
  t.Pic(f, "%d_STG_ENEMY_BULLET_SCYTHE.dds", 0, 128, 128, Look::Ring, kRed);
}

// Adds each heroine's pictures in her own folder; the blocks give every heroine her own folder
// name and colour. The names are not spelt alike: the first two have CutIn_Correct_%d and the
// third CutIn_Correct%d, so a loop over one set of patterns would miss files.
void AddHeroines(TableBuilder& t) {
  {
    const std::string f = "character1";
    const std::uint32_t c = kHeroineColours[0];
    t.Pic(f, "%d_STG_Character1_Normal_Anime%d.dds", 9, 128, 128, Look::Heroine, c);
    t.Pic(f, "%d_STG_Character1_CrossRange_Anime%d.dds", 5, 128, 128, Look::Heroine, c);
    t.Pic(f, "%d_STG_Character2_Down%d.dds", 2, 128, 128, Look::Heroine, kGrey);
    t.Pic(f, "%d_STG_Character1_CREffect%d.dds", 4, 128, 128, Look::Slash, c);
    t.Pic(f, "%d_STG_Character1_Turn.dds", 0, 128, 128, Look::Heroine, c);
    t.Pic(f, "%d_STG_Character1_Bulle.dds", 0, 128, 64, Look::Beam, c);
    t.Pic(f, "%d_STG_Character1_CutIn_Correct_%d.dds", 4, 256, 256, Look::Panel, c, "SIORA");
    t.Pic(f, "%d_STG_Character1_ArsMagna_BIGCircle_%d.dds", 14, 256, 256, Look::Glow, kDark);
    t.Pic(f, "%d_STG_Character1_ArsMagna_Explosion_%d.dds", 6, 256, 256, Look::Glow, kOrange);
    t.Pic(f, "%d_STG_Character1_ArsMagna_SMALLCircle.dds", 0, 128, 128, Look::Glow, kDark);
    t.Pic(f, "%d_STG_Character1_ArsMagna_Ring.dds", 0, 256, 256, Look::Ring, c);
    t.Pic(f, "%d_STG_Character1_ArsMagna_MagicCircle.dds", 0, 256, 256, Look::Ring, kViolet);
    t.Pic(f, "%d_STG_Character1_CutIn_Reverse_%d.dds", 4, 256, 256, Look::Panel, kViolet, "SIORA");
    t.Pic(f, "%d_STG_Character1_AM_Effect_%d.dds", 17, 256, 64, Look::Beam, c);
    t.Pic(f, "%d_STG_Character1_SubShot_Bullet.dds", 0, 128, 32, Look::Beam, c);
    t.Pic(f, "%d_STG_Character1_SubShot_Circle.dds", 0, 128, 128, Look::Ring, c);
  }
  {
    const std::string f = "character2";
    const std::uint32_t c = kHeroineColours[1];
    t.Pic(f, "%d_STG_Character2_Normal_Anime%d.dds", 8, 128, 128, Look::Heroine, c);
    t.Pic(f, "%d_STG_Character2_CrossRange_Anime%d.dds", 7, 128, 128, Look::Heroine, c);
    t.Pic(f, "%d_STG_Character2_Down.dds", 0, 128, 128, Look::Heroine, kGrey);
    t.Pic(f, "%d_STG_Character2_CREffect.dds", 0, 128, 128, Look::Slash, c);
    t.Pic(f, "%d_STG_Character2_MainShot_Bullet.dds", 0, 64, 64, Look::Glow, c);
    t.Pic(f, "%d_Player_Lapis_SubShot.dds", 0, 64, 64, Look::Glow, kCyan);
    t.Pic(f, "%d_STG_Character2_SubShot_Circle.dds", 0, 256, 256, Look::Ring, c);
    t.Pic(f, "%d_STG_Character2_TargetLock.dds", 0, 64, 64, Look::Ring, kRed);
    t.Pic(f, "%d_STG_Character2_CutIn_Correct_%d.dds", 4, 256, 256, Look::Panel, c, "LAPIS");
    t.Pic(f, "%d_STG_Character2_ArsMagna_Meteor_%d.dds", 3, 256, 256, Look::Glow, kOrange);
    t.Pic(f, "%d_STG_Character2_ArsMagna_Circle.dds", 0, 256, 256, Look::Ring, c);
    t.Pic(f, "%d_STG_Character2_ArsMagna_Explosion_%d.dds", 10, 256, 256, Look::Glow, kOrange);
    t.Pic(f, "%d_STG_Character2_CutIn_Reverse_%d.dds", 4, 256, 256, Look::Panel, kViolet, "LAPIS");
    t.Pic(f, "%d_STG_Character2_ArsMagna_SpilitAttack.dds", 0, 128, 128, Look::Glow, kCyan);
    t.Pic(f, "%d_STG_Character2_ArsMagna_SpilitGaurd.dds", 0, 128, 128, Look::Ring, kCyan);
    t.Pic(f, "%d_STG_Character2_SpilitBullet.dds", 0, 32, 32, Look::Glow, kCyan);
    t.Pic(f, "%d_STG_Character2_SpilitBarrier_%d.dds", 11, 128, 128, Look::Ring, kBlue);
  }
  {
    const std::string f = "character3";
    const std::uint32_t c = kHeroineColours[2];
    t.Pic(f, "%d_STG_Character3_Normal_Anime%d.dds", 6, 128, 128, Look::Heroine, c);
    t.Pic(f, "%d_STG_Character3_CrossRange_Anime%d.dds", 10, 128, 128, Look::Heroine, c);
    t.Pic(f, "%d_STG_Character3_Down%d.dds", 2, 128, 128, Look::Heroine, kGrey);
    t.Pic(f, "%d_STG_Character3_CREffect.dds", 0, 128, 128, Look::Slash, c);
    t.Pic(f, "%d_STG_Character3_MainShot_Bullet.dds", 0, 64, 64, Look::Glow, c);
    t.Pic(f, "%d_Player_Thorez_SubShot.dds", 0, 256, 16, Look::Beam, kGreen);
    t.Pic(f, "%d_STG_Character3_CutIn_Correct%d.dds", 4, 256, 256, Look::Panel, c, "THOREZ");
    t.Pic(f, "%d_STG_Character3_CutIn_Reverse%d.dds", 4, 256, 256, Look::Panel, kViolet,
          "THOREZ");
    t.Pic(f, "%d_STG_Character3_ArsMagna_Effect.dds", 0, 256, 256, Look::Ring, c);
    t.Pic(f, "%d_STG_Character3_ArsMagna_BG.dds", 0, 128, 128, Look::Ring, kViolet);
  }
}

// Adds the first boss's folder; AddBosses calls it before the other five.
void AddBossSet1(TableBuilder& t) {
  const std::string f = "boss1";
  const std::uint32_t c = kBossColours[0];
  t.Pic(f, "%d_STG_BOSS1_NORMAL%d.dds", 3, 256, 256, Look::Boss, c);
  t.Pic(f, "%d_STG_BOSS1_STOP%d.dds", 3, 256, 256, Look::Boss, c);
  t.Pic(f, "%d_STG_BOSS1_SWORD%d.dds", 3, 256, 256, Look::Boss, c);
  t.Pic(f, "%d_STG_BOSS1_CHARGE%d.dds", 3, 256, 256, Look::Boss, c);
  t.Pic(f, "%d_STG_BOSS1_SWORD_EFFECT%d.dds", 10, 128, 128, Look::Beam, kWhite);
  t.Pic(f, "%d_STG_BOSS1_LMD%d.dds", 12, 64, 256, Look::Beam, kRed);
  t.Pic(f, "%d_STG_BOSS1_LMDWARNING%d.dds", 12, 128, 128, Look::Ring, kRed);
  t.Pic(f, "%d_STG_BOSS1_CUTIN%d.dds", 4, 256, 256, Look::Panel, c, "BOSS 1");
  // The stage-6 mid-boss reads the laser from this folder too.
  t.Pic(f, "%d_STG_GENERAL_LASER.dds", 0, 256, 32, Look::Beam, kCyan);
}

void AddBosses(TableBuilder& t) {
  AddBossSet1(t);
  {
    const std::string f = "boss2";
    const std::uint32_t c = kBossColours[1];
    t.Pic(f, "%d_STG_BOSS2_Normal%d.dds", 10, 256, 256, Look::Boss, c);
    t.Pic(f, "%d_STG_BOSS2_ROCKET%d.dds", 18, 256, 256, Look::Boss, c);
    t.Pic(f, "%d_STG_BOSS2_ROCKET_BULLET%d.dds", 3, 128, 128, Look::Enemy, kOrange);
    t.Pic(f, "%d_STG_BOSS2_BUTTERFLY%d.dds", 8, 64, 64, Look::Glow, kPink);
    t.Pic(f, "%d_STG_BOSS2_JEWEL%d.dds", 7, 64, 64, Look::Glow, kCyan);
    t.Pic(f, "%d_STG_BOSS2_LASER.dds", 0, 256, 32, Look::Beam, kYellow);
    t.Pic(f, "%d_STG_BOSS2_CUTIN%d.dds", 4, 256, 256, Look::Panel, c, "BOSS 2");
  }
  {
    const std::string f = "boss3";
    const std::uint32_t c = kBossColours[2];
    t.Pic(f, "%d_STG_BOSS3_NORMAL%d.dds", 3, 256, 256, Look::Boss, c);
    t.Pic(f, "%d_STG_BOSS3_SUMMON_ANCHOR%d.dds", 13, 256, 256, Look::Boss, c);
    t.Pic(f, "%d_STG_BOSS3_WAIT%d.dds", 3, 256, 256, Look::Boss, c);
    t.Pic(f, "%d_STG_BOSS3_ATTACK%d.dds", 2, 256, 256, Look::Boss, c);
    t.Pic(f, "%d_STG_BOSS3_WARP%d.dds", 5, 256, 256, Look::Ring, kViolet);
    t.Pic(f, "%d_STG_BOSS3_ANCHOR.dds", 0, 128, 128, Look::Enemy, kGrey);
    t.Pic(f, "%d_STG_BOSS3_CHAIN.dds", 0, 32, 32, Look::Ring, kGrey);
    t.Pic(f, "%d_STG_BOSS3_WARPFIELD.dds", 0, 256, 256, Look::Ring, kViolet);
    t.Pic(f, "%d_STG_BOSS3_CUTIN%d.dds", 4, 256, 256, Look::Panel, c, "BOSS 3");
  }
  {
    const std::string f = "boss4";
    const std::uint32_t c = kBossColours[3];
    // The two figures of this fight have separate series, told apart by colour: the boss's own for
    // one, pink for the other.
    t.Pic(f, "%d_STG_BOSS4_2_NORMAL%d.dds", 3, 256, 256, Look::Boss, c);
    t.Pic(f, "%d_STG_BOSS4_1_NORMAL%d.dds", 3, 256, 256, Look::Boss, kPink);
    t.Pic(f, "%d_STG_ENEMY_BULLET_CRYSTAL.dds", 0, 64, 64, Look::Glow, kCyan);
    t.Pic(f, "%d_STG_BOSS4_BG_CUTIN%d.dds", 4, 256, 256, Look::Panel, kDark, "BOSS 4");
    t.Pic(f, "%d_STG_BOSS4_CUTIN%d.dds", 4, 256, 256, Look::Panel, c, "BOSS 4");
    // The same pattern, count and colour as the row in character3. The folder is part of the
    // entry's name, so these are separate files in boss4 and need a row of their own.
    t.Pic(f, "%d_STG_Character3_Normal_Anime%d.dds", 6, 128, 128, Look::Heroine,
          kHeroineColours[2]);
  }
  {
    const std::string f = "boss5";
    const std::uint32_t c = kBossColours[4];
    t.Pic(f, "%d_STG_BOSS5_NORMAL%d.dds", 4, 256, 256, Look::Boss, c);
    t.Pic(f, "%d_STG_BOSS5_BULLET.dds", 0, 64, 64, Look::Glow, kGreen);
    t.Pic(f, "%d_STG_BOSS5_LASER%d.dds", 2, 256, 32, Look::Beam, kGreen);
    t.Pic(f, "%d_STG_BOSS5_MISSILE%d.dds", 2, 64, 64, Look::Enemy, kGrey);
    t.Pic(f, "%d_STG_BOSS5_MISSILE_TARGET.dds", 0, 256, 256, Look::Ring, kRed);
    t.Pic(f, "%d_STG_BOSS5_MISSILE_EXP%d.dds", 8, 128, 128, Look::Glow, kOrange);
    t.Pic(f, "%d_STG_BOSS5_CUTIN%d.dds", 4, 256, 256, Look::Panel, c, "BOSS 5");
  }
  {
    const std::string f = "boss6";
    const std::uint32_t c = kBossColours[5];
    t.Pic(f, "%d_STG_BOSS6_NORMAL%d.dds", 3, 256, 256, Look::Boss, c);
    t.Pic(f, "%d_STG_BOSS6_CHARGE%d.dds", 3, 256, 256, Look::Boss, c);
    t.Pic(f, "%d_STG_BOSS6_WAIT%d.dds", 3, 256, 256, Look::Boss, c);
    t.Pic(f, "%d_STG_FINALBOSS_NORMAL%d.dds", 3, 256, 256, Look::Boss, kViolet);
    t.Pic(f, "%d_STG_FINALBOSS_CHARGE%d.dds", 3, 256, 256, Look::Boss, kViolet);
    t.Pic(f, "%d_STG_FINALBOSS_WAIT%d.dds", 4, 256, 256, Look::Boss, kViolet);
    t.Pic(f, "%d_STG_FINALBOSS_CHANGE%d.dds", 11, 256, 256, Look::Boss, kViolet);
    t.Pic(f, "%d_STG_FINALBOSS_LANCE%d.dds", 6, 256, 256, Look::Boss, kViolet);
    t.Pic(f, "%d_STG_FINALBOSS_BHOLE%d.dds", 6, 256, 256, Look::Boss, kViolet);
    t.Pic(f, "%d_STG_FBOSS_EFFECT_BHOLE%d.dds", 10, 256, 256, Look::Ring, kDark);
    t.Pic(f, "%d_STG_FBOSS_EFFECT_LANCE%d.dds", 2, 256, 128, Look::Beam, kViolet);
    t.Pic(f, "%d_STG_FBOSS_EFFECT_FEATHER.dds", 0, 64, 64, Look::Glow, kWhite);
    t.Pic(f, "%d_STG_BOSS6_CUTIN%d.dds", 4, 256, 256, Look::Panel, c, "BOSS 6");
    t.Pic(f, "%d_STG_BOSSF_CUTIN%d.dds", 4, 256, 256, Look::Panel, kViolet, "FINAL");
  }
}

// Adds music, effects and voices. Where a name has two numbers, the outer one is written into the
// pattern by the loop and %d is left for the row's range.
void AddSounds(TableBuilder& t) {
  // Loop points in seconds, indexed by stage number minus one. Music makes each file four seconds
  // longer than its loop point.
  const float stageLoops[6] = {14.029f, 12.95f, 12.786f, 16.278f, 34.036f, 39.054f};
  const float bossLoops[6] = {8.88f, 5.57f, 4.517f, 21.258f, 22.771f, 23.725f};
  for (int s = 1; s <= 6; ++s) {
    t.Music("STAGE" + std::to_string(s) + "_BGM.ogg", stageLoops[s - 1]);
    t.Music("STAGE" + std::to_string(s) + "_BOSS.ogg", bossLoops[s - 1]);
  }
  t.Music("TITLE.ogg", 9.26f);
  t.Music("MENU.ogg", 8.93f);
  // The jingle does not loop, so it goes through Sound with a length of its own; Music would take
  // a loop of 0 and make it 4 seconds long.
  t.Sound(AssetKind::Music, "sound/BGM", "JINGLE.ogg", 0, 0, 3.0f, 0.0f);
  t.Music("THEME.ogg", 57.158f);
  t.Music("ADV_FUNNY.ogg", 11.204f);
  t.Music("ADV_TENSION.ogg", 17.734f);
  t.Music("ADV_MYSTERIOUS.ogg", 4.844f);
  t.Music("ADV_FUON.ogg", 31.861f);

  const std::string fx = "sound/EFFECT";
  t.Sound(AssetKind::Effect, fx, "Battle%d.ogg", 0, 35, 0.3f);
  // These come on top of the plain Battle1, Battle2 and Battle5 of the row above: i = 5 gives
  // Battle5_1.ogg to Battle5_3.ogg.
  for (int i : {1, 2, 5}) {
    t.Sound(AssetKind::Effect, fx, "Battle" + std::to_string(i) + "_%d.ogg", 1, 3, 0.3f);
  }
  for (int i : {9, 10}) {
    // The letter follows the number, so A and B need a row each: Battle9_1A.ogg to Battle9_3A.ogg,
    // then the same with B.
    t.Sound(AssetKind::Effect, fx, "Battle" + std::to_string(i) + "_%dA.ogg", 1, 3, 0.5f);
    t.Sound(AssetKind::Effect, fx, "Battle" + std::to_string(i) + "_%dB.ogg", 1, 3, 0.5f);
  }
  for (int i = 22; i <= 30; ++i) {
    t.Sound(AssetKind::Effect, fx, "Battle" + std::to_string(i) + "_%d.ogg", 1, 6, 0.3f);
  }
  t.Sound(AssetKind::Effect, fx, "Normal%d.ogg", 0, 4, 0.2f);
  t.Sound(AssetKind::Effect, fx, "Page.ogg", 0, 0, 0.4f);

  for (const char* speaker : kHeroineSpeakers) {
    const std::string s = speaker;
    const std::string folder = "sound/VOICE/" + s;
    t.Sound(AssetKind::Voice, folder, s + "_%d.ogg", 0, 59, 0.5f);
    t.Sound(AssetKind::Voice, folder, s + "_%dA.ogg", 15, 17, 0.5f);
    t.Sound(AssetKind::Voice, folder, s + "_%dB.ogg", 15, 17, 0.5f);
  }
  for (const char* suffix : {"A", "B", "C", "D", "E"}) {
    t.Sound(AssetKind::Voice, "sound/VOICE/thorez", std::string("thorez_51") + suffix + ".ogg",
            0, 0, 0.5f);
  }
  for (int b = 1; b <= 6; ++b) {
    const std::string s = "boss" + std::to_string(b);
    const std::string folder = "sound/VOICE/" + s;
    // Two rows with the same pattern, because the numbers have a gap: 0 to 36 and then 53 to 55,
    // with nothing for 37 to 52.
    t.Sound(AssetKind::Voice, folder, s + "_%d.ogg", 0, 36, 0.5f);
    t.Sound(AssetKind::Voice, folder, s + "_%d.ogg", 53, 55, 0.5f);
  }
  t.Sound(AssetKind::Voice, "sound/VOICE/boss4", "boss4_53A.ogg", 0, 0, 0.5f);
  t.Sound(AssetKind::Voice, "sound/VOICE/boss4", "boss4_53B.ogg", 0, 0, 0.5f);
}

// Adds the scripts, the card text, the font with its licence and the enemy tables. A range of 0, 0
// goes with a name that has no %d, as for Pic's count of 0.
void AddTexts(TableBuilder& t) {
  for (const char* h : kHeroineScriptWords) {
    const std::string w = h;
    t.Text(AssetKind::Script, "novel", "Novel_" + w + "_Stage%d.txt", 1, 6);
    t.Text(AssetKind::Script, "novel", "BeforeBoss_" + w + "_Stage%d.txt", 1, 6);
    t.Text(AssetKind::Script, "novel", "AfterBoss_" + w + "_Stage%d.txt", 1, 6);
    // The range 6..6 keeps the stage number in the name but makes a file for stage 6 alone.
    t.Text(AssetKind::Script, "novel", "BeforeMBoss_" + w + "_Stage%d.txt", 6, 6);
    t.Text(AssetKind::Script, "novel", "AfterMBoss_" + w + "_Stage%d.txt", 6, 6);
    t.Text(AssetKind::Script, "novel", "Novel_" + w + "_Ending.txt", 0, 0);
  }
  t.Text(AssetKind::Script, "novel", "Interlude_Stage%d.txt", 1, 6);
  t.Text(AssetKind::CardText, "arcana", "MinorArcanaPageData.txt", 0, 0);
  t.Text(AssetKind::Font, "font", "azukiP.ttf", 0, 0);
  t.Text(AssetKind::Licence, "font", "IPA_Font_License.txt", 0, 0);
  for (int s = 1; s <= 6; ++s) {
    for (const char* d : {"page", "knight", "queen", "king"}) {
      // The top quality level reads the stage tables as loose files.
      t.Text(AssetKind::EnemyTable, "enemydata",
             "stage" + std::to_string(s) + "_" + std::string(d) + ".txt", 0, 0)
          .loose = true;
    }
  }
}

// Runs every Add function once on the same builder. Their order is the order of the rows, and so
// of the expanded files.
std::vector<AssetRow> BuildTable() {
  TableBuilder t;
  AddShootingSet(t);
  AddFrontEnd(t);
  AddNovelPictures(t);
  AddEnemies(t);
  AddBackgrounds(t);
  AddBullets(t);
  AddHeroines(t);
  AddBosses(t);
  AddSounds(t);
  AddTexts(t);
  // The move is needed: `rows` is a member of a local object and not a local itself, so a plain
  // return would copy the whole table.
  return std::move(t.rows);
}

}  // namespace

// The table is built at the first call and shared by all later ones; the language makes sure that
// threads calling at once build it just once. It is const and lives until the program ends, so
// pointers to its rows stay good.
const std::vector<AssetRow>& AssetTable() {
  static const std::vector<AssetRow> table = BuildTable();
  return table;
}

// Puts the numbers into the %d places from left to right: "%d_STG_POINT%d.dds" with {16, 3} gives
// 16_STG_POINT3.dds. It knows %d and %% and copies anything else as it stands, so a width such as
// %02d would come out as those very letters. Numbers left over are ignored.
std::string FormatPattern(const std::string& pattern, const std::vector<int>& numbers) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      const char c = pattern[i + 1];
      if (c == 'd') {
        // A place with no number left becomes nothing, and the list is not read past its end.
        if (next < numbers.size()) out += std::to_string(numbers[next]);
        ++next;
        // Steps over the letter; the loop's own step takes care of the percent sign.
        ++i;
        continue;
      }
      if (c == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    // Ordinary characters end up here, and so does a % that is the last character or stands before
    // any other letter.
    out += pattern[i];
  }
  return out;
}

// Folder and name joined by a slash, such as gadget/stg/16_STG_SHOT_CIRCLE.dds. The folder is what
// keeps files of the same name in different folders apart.
std::string EntryName(const AssetFile& file) { return file.folder + "/" + file.name; }

// The same name below data/, so the first stage's page table is data/enemydata/stage1_page.txt.
std::string LoosePath(const AssetFile& file) { return "data/" + EntryName(file); }

// Finds the word for a file through its row, which must still exist. A caption from the row's list
// comes first, and the row's single caption is used when the list has none for this file.
std::string CaptionOf(const AssetFile& file) {
  const AssetRow& row = *file.row;
  // In a two-level series the caption belongs to the group, so that its variants share one;
  // otherwise it goes by the picture's number.
  const int key = row.groups > 0 ? file.group : file.number;
  // Numbers start at 1 and the list at 0. The test for 1 or more must come before the cast, as an
  // unnumbered picture has key 0 and would otherwise index at -1.
  if (key >= 1 && static_cast<std::size_t>(key) <= row.captions.size()) {
    return row.captions[static_cast<std::size_t>(key - 1)];
  }
  return row.caption;
}

// Lists every file of the rows, row by row, and within a row by depth, then group, then number.
// The files keep pointers into `rows`, so the caller must keep that vector alive and unchanged as
// long as it uses them; a temporary would leave them dangling.
std::vector<AssetFile> ExpandAssetTable(const std::vector<AssetRow>& rows) {
  std::vector<AssetFile> files;
  for (const AssetRow& row : rows) {
    std::vector<int> depths;
    if (row.kind != AssetKind::Picture) {
      // Sounds and texts have no colour depth; the single 0 makes the loop below run once for
      // them.
      depths = {0};
    } else if (row.depths == Depths::Both) {
      depths = {16, 32};
    } else {
      // Takes in Only32 and Fixed alike. They differ in the name, which is settled by carriesDepth
      // below.
      depths = {32};
    }
    // Without groups the range is 0..0, so the loop over groups still runs once, with g = 0 left
    // out of the name.
    const int groupFirst = row.groups > 0 ? 1 : 0;
    const int groupLast = row.groups;
    // Counts through the whole row, depths included: with both depths and 8 pictures the 16-bit
    // files have 0 to 7 and the 32-bit ones 8 to 15.
    int index = 0;
    for (int depth : depths) {
      for (int g = groupFirst; g <= groupLast; ++g) {
        for (int n = row.first; n <= row.last; ++n) {
          std::vector<int> numbers;
          // A Fixed pattern has its 32 written in already, as the cards' does. If the depth were
          // pushed as well it would take the place of the card's number, and all 56 cards would be
          // called 32_MARCANA_TEXTURE_NUM32.dds.
          const bool carriesDepth = row.kind == AssetKind::Picture && row.depths != Depths::Fixed;
          if (carriesDepth) numbers.push_back(depth);
          if (row.groups > 0) numbers.push_back(g);
          // Pushed for unnumbered files too: their 0 comes last and FormatPattern drops it, as the
          // pattern has no place for it.
          numbers.push_back(n);
          AssetFile file;
          file.row = &row;
          file.folder = row.folder;
          file.name = FormatPattern(row.pattern, numbers);
          file.depth = depth;
          file.group = g;
          file.number = n;
          file.index = index++;
          files.push_back(std::move(file));
        }
      }
    }
  }
  return files;
}

}  // namespace packtool
