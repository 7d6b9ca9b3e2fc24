// A mono sound being made: a buffer of samples at 44.1 kHz onto which tones, filtered noise and
// sung vowels are mixed. A looping canvas wraps whatever runs past its end round to its start, so
// that the sound loops without a seam.
#pragma once

#include "KitRandom.h"

#include <span>
#include <utility>
#include <vector>

namespace wyndale::mediakit {

// Amplitude over time: a linear rise, then an exponential fall (none when decay is 0), and a
// short fade at the very end so that nothing clicks.
struct Envelope {
    double attack = 0.005;  // seconds to full level
    double decay = 0;       // seconds for the level to fall to 1/e; 0 holds it
};

// A pitched sound: partials of a base frequency that glides from one pitch to another.
struct Tone {
    double start = 0;        // seconds into the canvas
    double duration = 0.5;   // seconds
    double from = 440;       // base frequency at the start, Hz
    double to = 440;         // base frequency it glides to, Hz
    double glide = 0;        // seconds for the glide to close to 1/e; 0 glides evenly over the duration
    double amplitude = 0.5;  // peak level
    Envelope envelope;       // level over time
    std::vector<std::pair<double, double>> partials = {{1.0, 1.0}};  // (frequency ratio, level)
    double vibratoRate = 0;  // Hz
    double vibratoDepth = 0; // fraction of the frequency
};

// Noise through a band-pass filter whose centre glides, optionally pulsed on and off.
struct NoiseBurst {
    double start = 0;        // seconds into the canvas
    double duration = 0.3;   // seconds
    double from = 1000;      // filter centre at the start, Hz
    double to = 1000;        // filter centre at the end, Hz
    double q = 1.0;          // filter sharpness
    double amplitude = 0.5;  // peak level
    Envelope envelope;       // level over time
    double pulseRate = 0;    // Hz of on-off pulsing; 0 for none
    double pulseDepth = 0;   // 0 steady to 1 fully pulsed
};

enum class Vowel { A, E, I, O, U };

// A sung vowel: a buzzing source at a gliding pitch shaped by the vowel's three formants.
struct VoicePart {
    double start = 0;         // seconds into the canvas
    double duration = 0.5;    // seconds
    std::vector<std::pair<double, double>> pitch;  // (seconds from the start, Hz), at least one
    Vowel from = Vowel::A;    // vowel at the start
    Vowel to = Vowel::A;      // vowel at the end
    double amplitude = 0.3;   // peak level
    Envelope envelope;        // level over time
    double vibratoRate = 5;   // Hz
    double vibratoDepth = 0.01;  // fraction of the pitch
    double breath = 0.05;     // level of breath noise beside the buzz
    double formantShift = 1;  // formant frequencies are multiplied by this (above 1: smaller throat)
};

class SoundCanvas {
public:
    SoundCanvas(double seconds, bool looping = false);

    void AddTone(const Tone& tone);
    void AddNoise(const NoiseBurst& noise, KitRandom& random);
    void AddVoice(const VoicePart& voice, KitRandom& random);
    // Mixes ready samples in at the time with the gain.
    void AddSamples(double start, std::span<const float> samples, double gain);

    // Scales the sound so that its loudest sample has this level.
    void Normalise(double peak);

    const std::vector<float>& Samples() const { return samples_; }
    double Seconds() const;

private:
    void Mix(long index, double value);  // adds at the index, wrapping or dropping past the end
    static double Level(const Envelope& envelope, double t, double duration);

    std::vector<float> samples_;  // the sound so far
    bool looping_;                // wrap past the end instead of dropping
};

}  // namespace wyndale::mediakit
