// Encodes PCM to an Ogg Vorbis image in memory, for tests that need streams
// of exact lengths. The encoder is deterministic for a given input.
#pragma once

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace sound_test {

// `frames` frames of a sine of `hz` (a different tone per channel), at
// 16-bit scale amplitude `amplitude`.
inline std::vector<float> SineFrames(int channels, int rate, int frames, double hz, double amplitude = 0.5) {
  std::vector<float> pcm(static_cast<std::size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      pcm[static_cast<std::size_t>(i) * channels + c] =
          static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * (c + 1) * i / rate));
    }
  }
  return pcm;
}

// Interleaved float PCM in -1..1 to an Ogg Vorbis image.
inline std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& interleaved, int channels, int rate,
                                           float quality = 0.2f) {
  std::vector<std::uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 4321);
  ogg_packet header, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  ogg_page og;
  const auto append = [&](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  while (ogg_stream_flush(&os, &og) != 0) append(og);

  const int frames = static_cast<int>(interleaved.size()) / channels;
  int done = 0;
  bool eos = false;
  while (!eos) {
    const int n = std::min(1024, frames - done);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, n);
      for (int i = 0; i < n; ++i) {
        for (int c = 0; c < channels; ++c) {
          buffer[c][i] = interleaved[static_cast<std::size_t>(done + i) * channels + c];
        }
      }
      vorbis_analysis_wrote(&vd, n);
      done += n;
    } else {
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og) != 0) {
          append(og);
          if (ogg_page_eos(&og) != 0) eos = true;
        }
      }
    }
    if (n <= 0 && !eos) {
      while (ogg_stream_flush(&os, &og) != 0) {
        append(og);
        if (ogg_page_eos(&og) != 0) eos = true;
      }
      eos = true;
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// A sine of `seconds` seconds as an Ogg Vorbis image.
inline std::vector<std::uint8_t> SineOgg(int channels, int rate, double seconds, double hz = 440.0) {
  const int frames = static_cast<int>(std::lround(seconds * rate));
  return EncodeOgg(SineFrames(channels, rate, frames, hz), channels, rate);
}

}  // namespace sound_test
