// 16-bit PCM from an open Vorbis stream: what ov_read gives for signed
// little-endian 16-bit words, the same samples and the same return values,
// with the float-to-integer step done several samples at a time.
#pragma once

#include <vorbis/vorbisfile.h>

namespace Vesk {

// As ov_read(file, out, bytes, 0, 2, 1, link): bytes written (whole frames
// of interleaved samples), 0 at the end, or a negative error (OV_HOLE...).
long ReadPcm16(OggVorbis_File* file, char* out, int bytes, int* link);

}  // namespace Vesk
