/*
 * Decodes DDS pictures to 32-bit ARGB, either into an image of the picture's own size or straight
 * into a texture. Both ways start with ReadLayout, which checks the header and the amount of pixel
 * data; the decoders do not check the source again and rely on it. Compressed data is expanded in
 * blocks of four by four pixels, and masked data takes the cheapest conversion that fits its
 * channels. Output rows are a pitch apart, counted in pixels, so the same decoders serve both
 * targets. Only the first, full-size picture is decoded, and data after it is ignored.
 */
#include "platform/dds.h"

#include <cstring>

#include "platform/graphics_device.h"

namespace plat {
namespace {

constexpr std::size_t kHeaderSize = 128;  // "DDS " and the 124-byte header
// Bits of the pixel format's flags.
constexpr std::uint32_t kAlphaPixels = 0x1;
constexpr std::uint32_t kFourCc = 0x4;
constexpr std::uint32_t kRgb = 0x40;
// Bits of the caps2 word; a file with either set is refused, as it is not one flat picture.
constexpr std::uint32_t kCubeMap = 0x200;
constexpr std::uint32_t kVolume = 0x200000;

// The first character lands in the lowest byte, as Read32 yields for four bytes in file order. The
// casts to unsigned char stop a negative char from spreading its sign upward.
constexpr std::uint32_t FourCc(char a, char b, char c, char d) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24);
}

// Built from single bytes, so the pointer needs no alignment and the machine's byte order does not
// matter.
std::uint32_t Read32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// One channel of a masked pixel, scaled to 0..255 (rounded).
struct Channel {
  // The mask marks the channel's bits in a pixel, shift counts the zero bits below them, and max
  // is the channel's largest value. Mask 0xF800 gives shift 11 and max 31.
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;

  explicit Channel(std::uint32_t m) : mask(m) {
    // A zero mask has no set bit for the loop below to stop at; shift and max stay 0.
    if (mask == 0) return;
    while (((mask >> shift) & 1u) == 0) ++shift;
    max = mask >> shift;
  }
  // One run of ones plus 1 shares no bit with itself: 31 passes because 32 & 31 is 0, while 5
  // fails because 6 & 5 is 4. A full 32-bit mask wraps to 0 and passes.
  bool Contiguous() const { return mask == 0 || ((max + 1) & max) == 0; }
  std::uint32_t Get(std::uint32_t pixel, std::uint32_t absent) const {
    if (mask == 0) return absent;
    // 64 bits, because v * 255 can overflow 32 bits for channels wider than 24. Adding max / 2
    // rounds to nearest: 16 of 31 gives 4095 / 31 = 132.
    const std::uint64_t v = (pixel & mask) >> shift;
    return static_cast<std::uint32_t>((v * 255 + max / 2) / max);
  }
};

// How a masked format becomes ARGB, cheapest first. An 8-bit channel
// scales to itself, so it is only moved; narrower ones go through a table.
enum class MaskedPath {
  Copy,        // already A8R8G8B8
  OpaqueCopy,  // X8R8G8B8: copied with the alpha set
  Shift,       // every channel 8 bits or absent
  Table,       // every channel at most 16 bits
  Exact,       // anything wider: scaled one by one
};

// pixelBytes is 2 or 4, since ReadLayout takes only 16 and 32-bit pixels.
struct MaskedFormat {
  Channel a, r, g, b;
  std::size_t pixelBytes;
};

bool ByteChannel(const Channel& c) { return c.mask == 0 || c.max == 0xFF; }

// The order of the tests matters: the two copy formats also satisfy the Shift test, so they are
// tried before it. R5G6B5 has narrower channels and ends at Table.
MaskedPath ChoosePath(const MaskedFormat& f) {
  const bool rgb888 = f.r.mask == 0xFF0000u && f.g.mask == 0xFF00u && f.b.mask == 0xFFu;
  if (f.pixelBytes == 4 && rgb888 && f.a.mask == 0xFF000000u) return MaskedPath::Copy;
  if (f.pixelBytes == 4 && rgb888 && f.a.mask == 0) return MaskedPath::OpaqueCopy;
  if (ByteChannel(f.a) && ByteChannel(f.r) && ByteChannel(f.g) && ByteChannel(f.b)) return MaskedPath::Shift;
  // A table holds max + 1 entries, so this caps each at 65536; a 24-bit channel would need over 16
  // million.
  for (const Channel* c : {&f.a, &f.r, &f.g, &f.b}) {
    if (c->max > 0xFFFF) return MaskedPath::Exact;
  }
  return MaskedPath::Table;
}

// A channel's every value, scaled and already moved to its place in ARGB.
std::vector<std::uint32_t> ChannelTable(const Channel& c, int place) {
  std::vector<std::uint32_t> table(static_cast<std::size_t>(c.max) + 1);
  // The loop needs max below 0xFFFFFFFF to end, which ChoosePath ensures by sending wide channels
  // to Exact. For five-bit red at place 16, entry 31 is 0x00FF0000.
  for (std::uint32_t v = 0; v <= c.max; ++v) table[v] = c.Get(v << c.shift, 0) << place;
  return table;
}

template <std::size_t Bytes>
std::uint32_t ReadPixel(const unsigned char* p) {
  // The size is a template argument, so no pixel pays for this test.
  if constexpr (Bytes == 4) {
    return Read32(p);
  } else {
    return static_cast<std::uint32_t>(p[0] | (p[1] << 8));
  }
}

// `convert` over every pixel, from tightly packed source rows into rows
// `pitch` pixels apart.
template <std::size_t Bytes, class Convert>
void EachPixel(const unsigned char* src, int width, int height, std::uint32_t* dst, std::size_t pitch,
               Convert convert) {
  const auto w = static_cast<std::size_t>(width);
  for (int y = 0; y < height; ++y) {
    const unsigned char* in = src + y * w * Bytes;
    std::uint32_t* out = dst + y * pitch;
    for (std::size_t x = 0; x < w; ++x) out[x] = convert(ReadPixel<Bytes>(in + x * Bytes));
  }
}

// Chooses the pixel size once per picture, which leaves the inner loop with a fixed one.
template <class Convert>
void EachPixel(const MaskedFormat& f, const unsigned char* src, int width, int height, std::uint32_t* dst,
               std::size_t pitch, Convert convert) {
  if (f.pixelBytes == 4) {
    EachPixel<4>(src, width, height, dst, pitch, convert);
  } else {
    EachPixel<2>(src, width, height, dst, pitch, convert);
  }
}

void DecodeMasked(const unsigned char* src, const MaskedFormat& f, int width, int height, std::uint32_t* dst,
                  std::size_t pitch) {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * f.pixelBytes;
  // An absent colour reads 0 and an absent alpha 255: a constant.
  const std::uint32_t fixed = f.a.mask == 0 ? 0xFF000000u : 0u;
  switch (ChoosePath(f)) {
    case MaskedPath::Copy:
      // Little-endian A8R8G8B8 bytes are the texture's own layout.
      for (int y = 0; y < height; ++y) std::memcpy(dst + y * pitch, src + y * rowBytes, rowBytes);
      return;
    case MaskedPath::OpaqueCopy:
      // The file's top byte is unused and may hold anything, so alpha is forced to 255.
      EachPixel<4>(src, width, height, dst, pitch, [](std::uint32_t v) { return v | 0xFF000000u; });
      return;
    case MaskedPath::Shift: {
      // An absent channel keeps no bits and adds 0 whatever the pixel holds; `fixed` supplies a
      // missing alpha.
      const auto keep = [](const Channel& c) { return c.mask == 0 ? 0u : 0xFFu; };
      const std::uint32_t ka = keep(f.a), kr = keep(f.r), kg = keep(f.g), kb = keep(f.b);
      const int sa = f.a.shift, sr = f.r.shift, sg = f.g.shift, sb = f.b.shift;
      EachPixel(f, src, width, height, dst, pitch, [=](std::uint32_t v) {
        return fixed | (((v >> sa) & ka) << 24) | (((v >> sr) & kr) << 16) | (((v >> sg) & kg) << 8) |
               ((v >> sb) & kb);
      });
      return;
    }
    case MaskedPath::Table: {
      // An absent channel has the one-entry table {0}, read at index 0.
      const std::vector<std::uint32_t> ta = ChannelTable(f.a, 24);
      const std::vector<std::uint32_t> tr = ChannelTable(f.r, 16);
      const std::vector<std::uint32_t> tg = ChannelTable(f.g, 8);
      const std::vector<std::uint32_t> tb = ChannelTable(f.b, 0);
      // Plain pointers, so that the by-value lambda below does not copy whole tables.
      const std::uint32_t* pa = ta.data();
      const std::uint32_t* pr = tr.data();
      const std::uint32_t* pg = tg.data();
      const std::uint32_t* pb = tb.data();
      const int sa = f.a.shift, sr = f.r.shift, sg = f.g.shift, sb = f.b.shift;
      const std::uint32_t ma = f.a.max, mr = f.r.max, mg = f.g.max, mb = f.b.max;
      EachPixel(f, src, width, height, dst, pitch, [=](std::uint32_t v) {
        // Masking with max keeps every index inside its table. The entries already sit in their
        // ARGB places, so OR joins them.
        return fixed | pa[(v >> sa) & ma] | pr[(v >> sr) & mr] | pg[(v >> sg) & mg] | pb[(v >> sb) & mb];
      });
      return;
    }
    case MaskedPath::Exact:
      // Get is told what an absent channel reads as, so `fixed` is not needed here.
      EachPixel(f, src, width, height, dst, pitch, [&](std::uint32_t v) {
        return Argb(f.a.Get(v, 255), f.r.Get(v, 0), f.g.Get(v, 0), f.b.Get(v, 0));
      });
      return;
  }
}

// Rounded to the nearest 8-bit value, as hardware expands 5 and 6 bits.
void Expand565(std::uint16_t c, std::uint32_t& r, std::uint32_t& g, std::uint32_t& b) {
  // Adding half the divisor rounds to nearest: green 32 gives (8160 + 31) / 63 = 130.
  r = (((c >> 11) & 0x1Fu) * 255 + 15) / 31;
  g = (((c >> 5) & 0x3Fu) * 255 + 31) / 63;
  b = ((c & 0x1Fu) * 255 + 15) / 31;
}

// The four colours of a colour block; `threeColour` allows DXT1's mode with
// a transparent fourth entry.
void ColourTable(const unsigned char* block, bool threeColour, std::uint32_t table[4]) {
  const auto c0 = static_cast<std::uint16_t>(block[0] | (block[1] << 8));
  const auto c1 = static_cast<std::uint16_t>(block[2] | (block[3] << 8));
  std::uint32_t r0, g0, b0, r1, g1, b1;
  Expand565(c0, r0, g0, b0);
  Expand565(c1, r1, g1, b1);
  table[0] = Argb(255, r0, g0, b0);
  table[1] = Argb(255, r1, g1, b1);
  // In DXT1 the order of the two stored 16-bit values selects the mode, and equal values take the
  // three-colour one. DXT3 and DXT5 use four colours whatever the order. Red ends of 255 and 0
  // give 170 and 85 between them.
  if (c0 > c1 || !threeColour) {
    table[2] = Argb(255, (2 * r0 + r1 + 1) / 3, (2 * g0 + g1 + 1) / 3, (2 * b0 + b1 + 1) / 3);
    table[3] = Argb(255, (r0 + 2 * r1 + 1) / 3, (g0 + 2 * g1 + 1) / 3, (b0 + 2 * b1 + 1) / 3);
  } else {
    table[2] = Argb(255, (r0 + r1 + 1) / 2, (g0 + g1 + 1) / 2, (b0 + b1 + 1) / 2);
    table[3] = 0;  // transparent black
  }
}

enum class Compression { Dxt1, Dxt3, Dxt5 };

void DecodeBlocks(const unsigned char* data, Compression kind, int width, int height, std::uint32_t* dst,
                  std::size_t pitch) {
  // Rounded up, as in ReadLayout's size check: a width of 5 takes two blocks.
  const int blocksX = (width + 3) / 4;
  const int blocksY = (height + 3) / 4;
  const std::size_t blockSize = kind == Compression::Dxt1 ? 8 : 16;
  for (int by = 0; by < blocksY; ++by) {
    for (int bx = 0; bx < blocksX; ++bx) {
      const unsigned char* block = data + (static_cast<std::size_t>(by) * blocksX + bx) * blockSize;
      // DXT3 and DXT5 store eight bytes of alpha ahead of the colours.
      const unsigned char* colourBlock = kind == Compression::Dxt1 ? block : block + 8;
      std::uint32_t table[4];
      ColourTable(colourBlock, kind == Compression::Dxt1, table);
      // Two bits per pixel, the first pixel in the lowest bits, going row by row.
      const std::uint32_t colourBits = Read32(colourBlock + 4);

      // Filled for DXT3 and DXT5 only; DXT1 does not read it.
      std::uint32_t alphas[16];
      if (kind == Compression::Dxt3) {
        for (int i = 0; i < 16; ++i) {
          // Two pixels share a byte, the earlier in its low half: pixel 5 is the high half of byte
          // 2. Multiplying by 17 stretches 0..15 to exactly 0..255.
          const std::uint32_t nibble = (block[i / 2] >> ((i % 2) * 4)) & 0xF;
          alphas[i] = nibble * 17;
        }
      } else if (kind == Compression::Dxt5) {
        const std::uint32_t a0 = block[0];
        const std::uint32_t a1 = block[1];
        std::uint32_t palette[8] = {a0, a1};
        // The order of the end values selects the mode: six steps between them, or four steps plus
        // a fixed 0 and 255. With ends 255 and 0, entry 2 is (6 * 255 + 3) / 7 = 219.
        if (a0 > a1) {
          for (std::uint32_t i = 2; i < 8; ++i) palette[i] = ((8 - i) * a0 + (i - 1) * a1 + 3) / 7;
        } else {
          for (std::uint32_t i = 2; i < 6; ++i) palette[i] = ((6 - i) * a0 + (i - 1) * a1 + 2) / 5;
          palette[6] = 0;
          palette[7] = 255;
        }
        // The sixteen 3-bit indexes cross byte borders (pixel 2 uses bits 6 to 8), so the six
        // bytes are joined first.
        std::uint64_t bits = 0;
        for (int i = 0; i < 6; ++i) bits |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
        for (int i = 0; i < 16; ++i) alphas[i] = palette[(bits >> (3 * i)) & 7];
      }

      for (int i = 0; i < 16; ++i) {
        const int x = bx * 4 + i % 4;
        const int y = by * 4 + i / 4;
        // Blocks at the right and bottom edges may reach past the picture; writing those pixels
        // would hit the next row or run past the buffer.
        if (x >= width || y >= height) continue;
        std::uint32_t pixel = table[(colourBits >> (2 * i)) & 3];
        // The table's alpha gives way to the block's own; DXT1 keeps the table's, which is 0 for
        // its transparent entry.
        if (kind != Compression::Dxt1) pixel = (pixel & 0x00FFFFFFu) | (alphas[i] << 24);
        dst[static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x)] = pixel;
      }
    }
  }
}

// 300 gives 512, and 256 stays 256. v must not exceed 2^31, or p shifts out to 0 and the loop does
// not end.
std::uint32_t NextPowerOfTwo(std::uint32_t v) {
  std::uint32_t p = 1;
  while (p < v) p <<= 1;
  return p;
}

// A checked header: what to decode and from where.
struct Layout {
  int width = 0;
  int height = 0;
  // Selects which description counts: compression when true, masked when false.
  bool compressed = false;
  Compression compression = Compression::Dxt1;
  MaskedFormat masked{Channel(0), Channel(0), Channel(0), Channel(0), 4};
  // Points into the caller's data, which must stay alive until Decode has finished.
  const unsigned char* pixels = nullptr;
};

// Reads and checks the header (sizes, format, enough pixel bytes) without
// allocating anything.
bool ReadLayout(const void* data, std::size_t size, Layout& out) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  // The size is tested before the signature and the fields are read, so a short buffer is not
  // overrun.
  if (bytes == nullptr || size < kHeaderSize || std::memcmp(bytes, "DDS ", 4) != 0) return false;
  // The offsets below count from behind the four signature bytes; the pixel format starts at 72.
  const unsigned char* h = bytes + 4;
  const std::uint32_t headerSize = Read32(h);
  const std::uint32_t height = Read32(h + 8);
  const std::uint32_t width = Read32(h + 12);
  const unsigned char* pf = h + 72;
  const std::uint32_t pfSize = Read32(pf);
  const std::uint32_t pfFlags = Read32(pf + 4);
  const std::uint32_t fourCc = Read32(pf + 8);
  const std::uint32_t bitCount = Read32(pf + 12);
  const std::uint32_t caps2 = Read32(h + 108);
  if (headerSize != 124 || pfSize != 32) return false;
  if (width == 0 || height == 0 || width > kMaxDdsSide || height > kMaxDdsSide) return false;
  if ((caps2 & (kCubeMap | kVolume)) != 0) return false;

  // Cannot wrap below zero, as size was compared with kHeaderSize above.
  const std::size_t available = size - kHeaderSize;
  Layout layout;
  layout.width = static_cast<int>(width);
  layout.height = static_cast<int>(height);
  layout.pixels = bytes + kHeaderSize;
  std::size_t needed = 0;
  // When a file sets both flags, the four-character code wins over the RGB masks.
  if ((pfFlags & kFourCc) != 0) {
    if (fourCc == FourCc('D', 'X', 'T', '1')) {
      layout.compression = Compression::Dxt1;
    } else if (fourCc == FourCc('D', 'X', 'T', '3')) {
      layout.compression = Compression::Dxt3;
    } else if (fourCc == FourCc('D', 'X', 'T', '5')) {
      layout.compression = Compression::Dxt5;
    } else {
      return false;
    }
    layout.compressed = true;
    const std::size_t blockSize = layout.compression == Compression::Dxt1 ? 8 : 16;
    // Partial blocks are stored whole: a 5 by 5 DXT1 picture needs 2 * 2 blocks of 8 bytes, 32 in
    // all.
    needed = static_cast<std::size_t>((width + 3) / 4) * ((height + 3) / 4) * blockSize;
  } else if ((pfFlags & kRgb) != 0 && (bitCount == 16 || bitCount == 32)) {
    // The alpha mask counts only when its flag is set; otherwise alpha is absent and the picture
    // comes out opaque.
    const MaskedFormat f{Channel((pfFlags & kAlphaPixels) != 0 ? Read32(pf + 28) : 0), Channel(Read32(pf + 16)),
                         Channel(Read32(pf + 20)), Channel(Read32(pf + 24)), bitCount / 8};
    // Scaling and tables both assume that a channel's values run from 0 to max, which a mask with
    // gaps would break.
    if (!f.r.Contiguous() || !f.g.Contiguous() || !f.b.Contiguous() || !f.a.Contiguous()) return false;
    layout.masked = f;
    // Rows are taken as tightly packed; the header's own pitch is not consulted.
    needed = static_cast<std::size_t>(width) * height * f.pixelBytes;
  } else {
    return false;
  }
  if (needed > available) return false;
  // Written only on success, so a refused file leaves the caller's layout as it was.
  out = layout;
  return true;
}

// Every pixel of the picture into rows `pitch` pixels apart.
void Decode(const Layout& layout, std::uint32_t* dst, std::size_t pitch) {
  if (layout.compressed) {
    DecodeBlocks(layout.pixels, layout.compression, layout.width, layout.height, dst, pitch);
  } else {
    DecodeMasked(layout.pixels, layout.masked, layout.width, layout.height, dst, pitch);
  }
}

}  // namespace

bool DecodeDds(const void* data, std::size_t size, DdsImage& out) {
  Layout layout;
  if (!ReadLayout(data, size, layout)) return false;
  // Filled separately and moved at the end, so `out` keeps its old content when the file is
  // refused.
  DdsImage image;
  image.width = layout.width;
  image.height = layout.height;
  image.argb.resize(static_cast<std::size_t>(layout.width) * layout.height);
  Decode(layout, image.argb.data(), static_cast<std::size_t>(layout.width));
  out = std::move(image);
  return true;
}

// The sides are raised to powers of two with the picture at the texture's origin, so 300 by 200
// goes into 512 by 256. Null means a refused file, or a texture that could not be made or locked.
Texture* CreateTextureFromDds(GraphicsDevice& device, const void* data, std::size_t size) {
  Layout layout;
  if (!ReadLayout(data, size, layout)) return nullptr;
  const auto width = static_cast<int>(NextPowerOfTwo(static_cast<std::uint32_t>(layout.width)));
  const auto height = static_cast<int>(NextPowerOfTwo(static_cast<std::uint32_t>(layout.height)));
  Texture* texture = device.CreateTexture(width, height, Usage::Managed);
  if (texture == nullptr) return nullptr;
  // The lock's pitch is in bytes while Decode counts four-byte pixels, hence the division by 4
  // below.
  LockedRect locked;
  if (!texture->LockRect(locked)) {
    // The texture is not handed out on this path, so it is released here.
    texture->Release();
    return nullptr;
  }
  // Straight into the texture. A new texture is all zero: the area outside
  // the picture stays transparent black.
  Decode(layout, static_cast<std::uint32_t*>(locked.bits), static_cast<std::size_t>(locked.pitch) / 4);
  texture->UnlockRect();
  return texture;
}

}  // namespace plat
