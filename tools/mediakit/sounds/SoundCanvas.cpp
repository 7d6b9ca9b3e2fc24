// Oscillators keep their phase sample by sample so that glides stay smooth; the band-pass filters
// are RBJ biquads whose coefficients follow the glide every few samples.
#include "sounds/SoundCanvas.h"

#include "sounds/WaveFile.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace wyndale::mediakit {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kEndFade = 0.004;          // seconds of fade at the end of every part
constexpr int kFilterUpdateSamples = 16;    // coefficients are recomputed this often
constexpr double kMinimumLevel = 1e-9;      // below this a canvas counts as silent

// The first three formants of each vowel, Hz, for a man's voice.
constexpr std::array<std::array<double, 3>, 5> kFormants = {{
    {730, 1090, 2440},  // A
    {530, 1840, 2480},  // E
    {270, 2290, 3010},  // I
    {570, 840, 2410},   // O
    {300, 870, 2240},   // U
}};
constexpr std::array<double, 3> kFormantLevels = {1.0, 0.5, 0.25};
constexpr std::array<double, 3> kFormantQ = {6.0, 8.0, 10.0};

// A band-pass filter with unit gain at its centre.
class BandPass {
public:
    void Tune(double centre, double q) {
        const double w = kTwoPi * std::clamp(centre, 20.0, kSampleRate * 0.45) / kSampleRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        b0_ = alpha / a0;
        a1_ = -2.0 * std::cos(w) / a0;
        a2_ = (1.0 - alpha) / a0;
    }
    double Step(double x) {
        const double y = b0_ * (x - x2_) - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_ = 0, a1_ = 0, a2_ = 0;   // coefficients (b1 = 0, b2 = -b0)
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;  // filter memory
};

// The pitch contour's value at the time, linear between its points.
double PitchAt(const std::vector<std::pair<double, double>>& pitch, double t) {
    if (pitch.empty()) return 110.0;
    if (t <= pitch.front().first) return pitch.front().second;
    for (size_t index = 1; index < pitch.size(); ++index) {
        if (t <= pitch[index].first) {
            const auto& [t0, f0] = pitch[index - 1];
            const auto& [t1, f1] = pitch[index];
            return f0 + (f1 - f0) * (t - t0) / std::max(t1 - t0, 1e-9);
        }
    }
    return pitch.back().second;
}

long SampleOf(double seconds) { return std::lround(seconds * kSampleRate); }

}  // namespace

SoundCanvas::SoundCanvas(double seconds, bool looping)
    : samples_(static_cast<size_t>(std::max(SampleOf(seconds), 1L)), 0.0f), looping_(looping) {}

double SoundCanvas::Seconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }

void SoundCanvas::Mix(long index, double value) {
    const long length = static_cast<long>(samples_.size());
    if (looping_) index = ((index % length) + length) % length;
    if (index < 0 || index >= length) return;
    samples_[static_cast<size_t>(index)] += static_cast<float>(value);
}

double SoundCanvas::Level(const Envelope& envelope, double t, double duration) {
    double level = envelope.attack > 0 && t < envelope.attack ? t / envelope.attack : 1.0;
    if (envelope.decay > 0 && t > envelope.attack) level = std::exp(-(t - envelope.attack) / envelope.decay);
    const double left = duration - t;
    if (left < kEndFade) level *= std::max(left, 0.0) / kEndFade;
    return level;
}

void SoundCanvas::AddTone(const Tone& tone) {
    const long first = SampleOf(tone.start);
    const long count = SampleOf(tone.duration);
    std::vector<double> phases(tone.partials.size(), 0.0);
    for (long n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        double frequency = tone.glide > 0 ? tone.to + (tone.from - tone.to) * std::exp(-t / tone.glide)
                                          : tone.from * std::pow(tone.to / tone.from, t / tone.duration);
        if (tone.vibratoRate > 0) frequency *= 1.0 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoRate * t);
        double value = 0;
        for (size_t k = 0; k < tone.partials.size(); ++k) {
            phases[k] += kTwoPi * frequency * tone.partials[k].first / kSampleRate;
            if (frequency * tone.partials[k].first < kSampleRate * 0.45) value += tone.partials[k].second * std::sin(phases[k]);
        }
        Mix(first + n, tone.amplitude * Level(tone.envelope, t, tone.duration) * value);
    }
}

void SoundCanvas::AddNoise(const NoiseBurst& noise, KitRandom& random) {
    const long first = SampleOf(noise.start);
    const long count = SampleOf(noise.duration);
    BandPass filter;
    // A band-pass filter's output is quieter than its input by about the square root of its share
    // of the spectrum; this brings the burst back near the asked level.
    const double makeUp = std::sqrt(std::max(noise.q, 0.3)) * 2.0;
    for (long n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        if (n % kFilterUpdateSamples == 0) {
            filter.Tune(noise.from * std::pow(noise.to / noise.from, t / noise.duration), noise.q);
        }
        double level = Level(noise.envelope, t, noise.duration);
        if (noise.pulseRate > 0) {
            const double pulse = 0.5 + 0.5 * std::sin(kTwoPi * noise.pulseRate * t);
            level *= 1.0 - noise.pulseDepth + noise.pulseDepth * pulse * pulse;
        }
        Mix(first + n, noise.amplitude * level * makeUp * filter.Step(random.Signed()));
    }
}

void SoundCanvas::AddVoice(const VoicePart& voice, KitRandom& random) {
    const long first = SampleOf(voice.start);
    const long count = SampleOf(voice.duration);
    std::array<BandPass, 3> formants;
    double phase = 0;
    const auto& from = kFormants[static_cast<size_t>(voice.from)];
    const auto& to = kFormants[static_cast<size_t>(voice.to)];
    for (long n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        const double along = t / voice.duration;
        if (n % kFilterUpdateSamples == 0) {
            for (size_t k = 0; k < formants.size(); ++k) {
                formants[k].Tune((from[k] + (to[k] - from[k]) * along) * voice.formantShift, kFormantQ[k]);
            }
        }
        const double pitch = PitchAt(voice.pitch, t) * (1.0 + voice.vibratoDepth * std::sin(kTwoPi * voice.vibratoRate * t));
        phase += pitch / kSampleRate;
        phase -= std::floor(phase);
        const double buzz = 1.0 - 2.0 * phase;  // a falling saw, rich in harmonics like the glottis
        const double source = buzz + voice.breath * random.Signed();
        double value = 0;
        for (size_t k = 0; k < formants.size(); ++k) value += kFormantLevels[k] * formants[k].Step(source);
        Mix(first + n, voice.amplitude * 3.0 * Level(voice.envelope, t, voice.duration) * value);
    }
}

void SoundCanvas::AddSamples(double start, std::span<const float> samples, double gain) {
    const long first = SampleOf(start);
    for (size_t n = 0; n < samples.size(); ++n) Mix(first + static_cast<long>(n), gain * samples[n]);
}

void SoundCanvas::Normalise(double peak) {
    float loudest = 0;
    for (const float sample : samples_) loudest = std::max(loudest, std::fabs(sample));
    if (loudest < kMinimumLevel) return;
    const float scale = static_cast<float>(peak / loudest);
    for (float& sample : samples_) sample *= scale;
}

}  // namespace wyndale::mediakit
