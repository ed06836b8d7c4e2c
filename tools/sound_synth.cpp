/*
 * Fills mono sample buffers by arithmetic alone, from a 32-bit key: a music track, a short effect
 * or a run of vowel sounds. Each generator cuts the key up with shifts and remainders to choose
 * its notes, waveform or vowels, computes the buffer sample by sample, then lets Normalise set the
 * peak. The weights inside the loops therefore set balance, not final loudness. KeyOf turns a text
 * into such a key, and no changing state outlives a call.
 */
#include "tools/sound_synth.h"

#include <algorithm>
#include <cmath>

namespace packtool {
namespace {

constexpr double kTau = 6.283185307179586;

// A small fixed generator (xorshift) so sounds never depend on the library.
struct Noise {
  std::uint32_t state;
  // Zero must be replaced: xorshift maps it to itself, so the output would stay at -1.
  explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

double NoteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A linear rise multiplied by a decay that starts at once. The decay is down to e^-3, about 5 %,
// when `length` cuts it to zero.
float Envelope(double t, double attack, double length) {
  if (t < 0.0 || t >= length) return 0.0f;
  const double a = std::min(1.0, t / attack);
  const double r = std::exp(-3.0 * t / length);
  return static_cast<float>(a * r);
}

void Normalise(std::vector<float>& s, float peak) {
  float m = 0.0f;
  for (float v : s) m = std::max(m, std::abs(v));
  // An empty or silent buffer has no peak to divide by.
  if (m <= 0.0f) return;
  for (float& v : s) v = v / m * peak;
}

}  // namespace

std::uint32_t KeyOf(const std::string& text) {
  std::uint32_t h = 2166136261u;
  // Unsigned, so that bytes above 127 are not sign-extended into the upper bits of the hash.
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

std::vector<float> SynthMusic(std::uint32_t key, float seconds, float loopSeconds, int rate) {
  const auto n = static_cast<std::size_t>(seconds * static_cast<float>(rate));
  std::vector<float> s(n, 0.0f);
  // Minor and major chord rounds, chosen by the key.
  static const int kRounds[4][4] = {{0, -4, -7, -2}, {0, 5, -3, 7}, {-3, 2, -5, 0}, {0, 3, -2, 5}};
  const int* round = kRounds[key % 4];
  const int root = -21 + static_cast<int>((key >> 4) % 7);  // around C3
  // 96 to 143 beats a minute. At 96 a beat lasts 0.625 s, a bar 2.5 s and the round of four chords
  // 10 s.
  const double beat = 60.0 / (96.0 + static_cast<double>((key >> 8) % 48));
  // The time at which the looped part begins, not its length. Zero or less means no intro: the
  // arpeggio plays throughout and no bell sounds.
  const double loop = loopSeconds;

  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const bool looped = t >= loop && loop > 0.0;
    // Time inside its section, so the looped part starts the same way every time.
    const double ts = looped ? t - loop : t;
    const int bar = static_cast<int>(ts / (beat * 4.0));
    const int chord = round[bar % 4] + root;
    double v = 0.0;
    // Pad: the chord's root and fifth.
    v += 0.18 * std::sin(kTau * NoteHz(chord) * t) + 0.12 * std::sin(kTau * NoteHz(chord + 7) * t);
    // Arpeggio: only in the looped part, so the intro sounds different.
    if (looped || loop <= 0.0) {
      const int step = static_cast<int>(ts / (beat * 0.5));
      static const int kArp[4] = {12, 16, 19, 24};
      const int note = chord + kArp[(step + static_cast<int>(key % 3)) % 4];
      const double tn = ts - step * beat * 0.5;
      v += 0.35 * Envelope(tn, 0.01, beat * 0.5) * (std::sin(kTau * NoteHz(note) * t) > 0 ? 1.0 : -1.0) * 0.5;
    } else {
      // Intro: a slow swell.
      v *= std::min(1.0, t / std::max(0.5, loop * 0.5));
    }
    // Bell at the loop start: heard again every time the music comes round.
    if (looped) v += 0.6 * Envelope(ts, 0.005, 1.5) * std::sin(kTau * NoteHz(root + 36) * t);
    s[i] = static_cast<float>(v);
  }
  Normalise(s, 0.7f);
  return s;
}

std::vector<float> SynthEffect(std::uint32_t key, float seconds, int rate) {
  const auto n = static_cast<std::size_t>(seconds * static_cast<float>(rate));
  std::vector<float> s(n, 0.0f);
  Noise noise(key);
  const int kind = static_cast<int>(key % 4);
  const double f0 = 200.0 + static_cast<double>((key >> 3) % 1200);
  const double f1 = 100.0 + static_cast<double>((key >> 11) % 1600);
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double u = t / seconds;
    const double env = Envelope(t, 0.004, seconds);
    double v = 0.0;
    switch (kind) {
      case 0:  // sweep
        // The phase is summed because the pitch moves. With sin(kTau * f * t), a sweep from 400 to
        // 1000 Hz would end sounding at 1600.
        phase += kTau * (f0 + (f1 - f0) * u) / rate;
        v = std::sin(phase);
        break;
      case 1:  // noise burst (hits, explosions)
        v = noise.Next() * (1.0 - u);
        break;
      case 2:  // two-tone blip
        phase += kTau * (u < 0.5 ? f0 : f0 * 1.5) / rate;
        v = std::sin(phase) > 0 ? 0.6 : -0.6;
        break;
      default:  // chime
        phase += kTau * f0 / rate;
        v = std::sin(phase) + 0.5 * std::sin(phase * 2.01);
        break;
    }
    s[i] = static_cast<float>(v * env);
  }
  Normalise(s, 0.8f);
  return s;
}

std::vector<float> SynthVoice(std::uint32_t key, float pitch, float seconds, int rate) {
  const auto n = static_cast<std::size_t>(seconds * static_cast<float>(rate));
  std::vector<float> s(n, 0.0f);
  // Vowel formants (a, i, u, e, o).
  static const double kF1[5] = {800, 300, 350, 500, 500};
  static const double kF2[5] = {1200, 2300, 1200, 1900, 900};
  const int syllables = 2 + static_cast<int>(key % 3);
  double phase = 0.0;
  // Two resonators per formant, run as simple two-pole band-pass filters.
  double y1a = 0, y2a = 0, y1b = 0, y2b = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double u = t / seconds;
    const int syl = std::min(syllables - 1, static_cast<int>(u * syllables));
    // Three bits further along the key for each syllable. Key 10 gives 3 syllables with vowels 0,
    // 1, 0.
    const int vowel = static_cast<int>((key >> (3 * syl)) % 5);
    const double within = u * syllables - syl;
    // Half a sine per syllable: the source is silent at the joins, where vowel and pitch jump.
    const double amp = std::sin(std::clamp(within, 0.0, 1.0) * kTau * 0.5);
    const double f0 = pitch * (1.0 + 0.15 * std::sin(kTau * 0.5 * u + syl)) * (1.0 + 0.02 * std::sin(kTau * 5.5 * t));
    phase += f0 / rate;
    // Phase counts cycles here, not radians, and must stay in 0..1 for the sawtooth below to stay
    // in -1..1.
    phase -= std::floor(phase);
    const double source = (phase * 2.0 - 1.0) * amp;
    // y1 and y2 are the caller's last two outputs, so each formant needs its own pair, kept from
    // sample to sample.
    auto resonate = [&](double in, double freq, double& y1, double& y2) {
      // Must stay below 1 or the filter's ringing never dies away; nearer 1 rings longer and
      // narrower.
      const double r = 0.97;
      const double c = 2.0 * r * std::cos(kTau * freq / rate);
      const double y = in * (1.0 - r) + c * y1 - r * r * y2;
      y2 = y1;
      y1 = y;
      return y;
    };
    const double v = resonate(source, kF1[vowel], y1a, y2a) + 0.6 * resonate(source, kF2[vowel], y1b, y2b);
    s[i] = static_cast<float>(v);
  }
  Normalise(s, 0.8f);
  return s;
}

}  // namespace packtool
