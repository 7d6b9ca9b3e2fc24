// One recipe per sound, in a table by member name. Levels are normalised per sound: effects peak
// at 0.8, the mood track at 0.5 so that it sits under the effects.
#include "sounds/SoundBank.h"

#include "sounds/SoundCanvas.h"
#include "sounds/WaveFile.h"

#include <cmath>
#include <cstdio>
#include <functional>

namespace wyndale::mediakit {

namespace {

constexpr double kEffectPeak = 0.8;      // loudest sample of an effect
constexpr double kBackgroundPeak = 0.5;  // loudest sample of the mood track

// Pairs a member name with the function that renders it. make receives the sound's own random
// stream and the speech synthesiser, which only the spoken calls use.
struct Recipe {
    const char* member;  // the sound's name in the archive
    std::function<SoundCanvas(KitRandom&, const SpeechVoice&)> make;
};

// A hand drum: a short pitch drop onto the body's note, a slap of noise on top.
void AddDrum(SoundCanvas& canvas, double at, double pitch, double decay, double level, KitRandom& random) {
    // The body tone starts 1.6 times above the note and glides down to it with a 12 ms time
    // constant, so a 420 Hz bongo begins near 672 Hz. The tone lasts six decay times, by which
    // point the envelope is near exp(-6), under 0.3 percent.
    canvas.AddTone(Tone{at, decay * 6, pitch * 1.6, pitch, 0.012, level, Envelope{0.001, decay},
                        {{1.0, 1.0}, {1.59, 0.3}, {2.14, 0.15}}, 0, 0});
    // The slap is noise swept from four times down to two times the note, with a half-millisecond
    // attack and an 8 ms decay, at half the tone's level.
    canvas.AddNoise(NoiseBurst{at, 0.03, pitch * 4, pitch * 2, 0.8, level * 0.5, Envelope{0.0005, 0.008}, 0, 0}, random);
}

// A struck hard object: a few inharmonic partials that die fast.
void AddKnock(SoundCanvas& canvas, double at, double pitch, double decay, double level) {
    // Start and end pitch are the same, so the tone never glides, and it stops after six decay
    // times.
    canvas.AddTone(Tone{at, decay * 6, pitch, pitch, 0, level, Envelope{0.0005, decay},
                        {{1.0, 1.0}, {2.76, 0.4}, {5.4, 0.2}}, 0, 0});
}

// A small bell or glint: high inharmonic partials ringing.
void AddBell(SoundCanvas& canvas, double at, double pitch, double decay, double level) {
    // The bell rings for five decay times, so a 0.06 s decay gives a 0.3 s bell.
    canvas.AddTone(Tone{at, decay * 5, pitch, pitch, 0, level, Envelope{0.001, decay},
                        {{1.0, 1.0}, {2.32, 0.6}, {4.25, 0.4}, {6.63, 0.25}}, 0, 0});
}

// Sparkles: many short high glints spread over the time, rising or falling in pitch.
SoundCanvas Shimmer(KitRandom& random, double seconds, double low, double high, int glints, bool rising) {
    // The extra 0.6 s gives the last glints room to ring, and Mix drops anything past the end of
    // the canvas.
    SoundCanvas canvas(seconds + 0.6);
    for (int index = 0; index < glints; ++index) {
        // along runs from 0 up to just under 1, so the last glint starts a little before the end.
        const double along = static_cast<double>(index) / glints;
        // The centre moves geometrically between the bounds: with 1500 and 6000 Hz, a glint
        // halfway along sits at 3000 Hz.
        const double centre = rising ? low * std::pow(high / low, along) : high * std::pow(low / high, along);
        // Both the detune and the decay come from the random stream, so two glints at the same
        // centre still differ.
        AddBell(canvas, along * seconds, centre * (1.0 + 0.15 * random.Signed()), 0.12 + 0.1 * random.Unit(), 0.3);
    }
    // A faint high hiss fades in over the first 30 percent of the time and then holds, because a
    // decay of 0 means the level never decays.
    canvas.AddNoise(NoiseBurst{0, seconds, 6000, 9000, 2.0, 0.05, Envelope{seconds * 0.3, 0}, 0, 0}, random);
    return canvas;
}

// A whoop on a vowel glide: the pitch climbs, holds and falls away.
SoundCanvas Whoop(KitRandom& random, double seconds, double low, double high, Vowel from, Vowel to) {
    SoundCanvas canvas(seconds + 0.1);
    VoicePart voice;
    voice.duration = seconds;
    // Pitch points are (time, Hz) pairs joined linearly. A 1.2 s whoop from 220 to 520 Hz reaches
    // 520 at 0.3 s, passes 504.4 at 0.72 s and ends at 176 Hz.
    voice.pitch = {{0, low}, {seconds * 0.25, high}, {seconds * 0.6, high * 0.97}, {seconds, low * 0.8}};
    voice.from = from;
    voice.to = to;
    voice.amplitude = 0.4;
    // The voice has a 50 ms attack and no decay, so it holds until the 4 ms fade at the end of
    // every part.
    voice.envelope = Envelope{0.05, 0};
    voice.vibratoRate = 6;
    voice.vibratoDepth = 0.02;
    voice.formantShift = 1.1;
    canvas.AddVoice(voice, random);
    return canvas;
}

// A chant: a few voices in unison and fifths over two drum beats, one bar long.
SoundCanvas Chant(KitRandom& random, const std::vector<double>& notes, Vowel vowel) {
    const double beat = 0.35;
    // Each note gets one 0.35 s beat, plus 0.8 s for the last note and drum to die away, so four
    // notes give a 2.2 s sound.
    SoundCanvas canvas(beat * static_cast<double>(notes.size()) + 0.8);
    for (size_t index = 0; index < notes.size(); ++index) {
        const double at = beat * static_cast<double>(index);
        // Each note is sung three times: at pitch, a fifth above and half a percent sharp. The
        // sharp copy beats against the unison, about 0.7 times a second at 146.8 Hz.
        for (const double interval : {1.0, 1.5, 1.005}) {
            VoicePart voice;
            voice.start = at;
            voice.duration = beat * 0.95;
            voice.pitch = {{0, notes[index] * interval}};
            voice.from = vowel;
            // Even-numbered notes glide from the vowel to A, and odd ones hold the vowel.
            voice.to = index % 2 == 0 ? Vowel::A : vowel;
            voice.amplitude = 0.18;
            voice.envelope = Envelope{0.04, 0};
            voice.vibratoDepth = 0.008;
            canvas.AddVoice(voice, random);
        }
        // A 90 Hz drum falls on every note, louder on the even-numbered ones.
        AddDrum(canvas, at, 90, 0.12, index % 2 == 0 ? 0.6 : 0.35, random);
    }
    return canvas;
}

// A wolf: a breathy "oo" that slides up, holds with a waver and sinks.
SoundCanvas Howl(KitRandom& random, double seconds, double low, double high) {
    SoundCanvas canvas(seconds + 0.2);
    VoicePart voice;
    voice.duration = seconds;
    voice.pitch = {{0, low}, {seconds * 0.3, high}, {seconds * 0.75, high * 0.95}, {seconds, low * 0.7}};
    voice.from = Vowel::U;
    voice.to = Vowel::O;
    voice.amplitude = 0.4;
    // The voice swells in over 250 ms. breath mixes noise into the buzz, and formantShift 1.3
    // raises every formant by 30 percent, taking U's first from 300 to 390 Hz.
    voice.envelope = Envelope{0.25, 0};
    voice.vibratoRate = 4.5;
    voice.vibratoDepth = 0.025;
    voice.breath = 0.35;
    voice.formantShift = 1.3;
    canvas.AddVoice(voice, random);
    return canvas;
}

// A jaw harp: a low buzz whose mouth resonance swings like the player's tongue.
SoundCanvas JawHarp(KitRandom& random, double pitch, Vowel from, Vowel to, double seconds) {
    SoundCanvas canvas(seconds + 0.1);
    VoicePart voice;
    voice.duration = seconds;
    voice.pitch = {{0, pitch}};
    voice.from = from;
    voice.to = to;
    voice.amplitude = 0.5;
    // The decay time is 45 percent of the length, so a 0.7 s note falls to about 11 percent by its
    // end.
    voice.envelope = Envelope{0.003, seconds * 0.45};
    voice.vibratoDepth = 0;
    voice.breath = 0;
    voice.formantShift = 1.6;
    canvas.AddVoice(voice, random);
    // A click at eight times the pitch marks the pluck: 98 Hz gives a 784 Hz knock with a 10 ms
    // decay.
    AddKnock(canvas, 0, pitch * 8, 0.01, 0.2);
    return canvas;
}

// A spoken call, or when no speech synthesiser is installed, the call sung as a whoop.
SoundCanvas Call(KitRandom& random, const SpeechVoice& speech, const SpokenCall& call, double fallbackSeconds) {
    // When the synthesiser yields samples they are mixed in at full gain. Otherwise a whoop of the
    // fallback length takes their place.
    if (const auto spoken = speech.Speak(call)) {
        // The canvas is sized to the spoken samples at the kit's sample rate, plus 50 ms.
        SoundCanvas canvas(static_cast<double>(spoken->size()) / kSampleRate + 0.05);
        canvas.AddSamples(0, *spoken, 1.0);
        return canvas;
    }
    return Whoop(random, fallbackSeconds, 140, 220, Vowel::E, Vowel::A);
}

// The mood track: a slow drum pattern, shaker, a jaw-harp bass line and a drone in fifths,
// sixteen bars that wrap round without a seam.
SoundCanvas Background(KitRandom& random) {
    constexpr double kBeat = 0.5;
    constexpr int kBars = 16;
    // The canvas loops, so Mix wraps indices round and any tail that runs past the end lands at
    // the start. 16 bars of 4 beats at 0.5 s make the 32 s of kBackgroundSeconds.
    SoundCanvas canvas(SoundBank::kBackgroundSeconds, true);
    const double bass[4] = {55.0, 55.0, 65.41, 49.0};  // A, A, C, G by bars
    for (int bar = 0; bar < kBars; ++bar) {
        // Four beats of 0.5 s make a 2 s bar, so bar 3 starts at 6 s.
        const double barStart = bar * 4 * kBeat;
        AddDrum(canvas, barStart, 70, 0.18, 0.8, random);
        AddDrum(canvas, barStart + 2 * kBeat, 70, 0.18, 0.6, random);
        // Low drums fall on the first and third beats, and a short high one falls half a beat
        // before the next bar.
        AddDrum(canvas, barStart + 3.5 * kBeat, 220, 0.06, 0.25, random);
        for (int eighth = 0; eighth < 8; ++eighth) {
            // Eight shaker hits a bar, one every half beat, with the even ones louder (0.08
            // against 0.05).
            canvas.AddNoise(NoiseBurst{barStart + eighth * kBeat / 2, 0.08, 7000, 7000, 1.5, eighth % 2 ? 0.05 : 0.08,
                                       Envelope{0.01, 0.02}, 0, 0}, random);
        }
        // The bass pattern repeats every four bars, and each root is played an octave up, so the
        // first A sounds at 110 Hz.
        const double root = bass[bar % 4];
        // Two harp notes a bar, on the first and third beats, each 0.8 s long and swinging between
        // two vowels.
        for (int note = 0; note < 2; ++note) {
            VoicePart harp;
            harp.start = barStart + note * 2 * kBeat;
            harp.duration = 1.6 * kBeat;
            harp.pitch = {{0, root * 2}};
            harp.from = note == 0 ? Vowel::O : Vowel::A;
            harp.to = note == 0 ? Vowel::I : Vowel::U;
            harp.amplitude = 0.18;
            harp.envelope = Envelope{0.004, 0.35};
            harp.vibratoDepth = 0;
            harp.breath = 0;
            harp.formantShift = 1.6;
            canvas.AddVoice(harp, random);
        }
    }
    // Four drone phrases of 16 beats (8 s) each. Every drone lasts 1 s longer than its phrase, so
    // it overlaps the next, and the last one's tail wraps to the start.
    for (int phrase = 0; phrase < kBars / 4; ++phrase) {
        // The drone sits at 110 Hz with partials at the fifth and the octave, fades in over 2 s
        // and wavers slowly.
        canvas.AddTone(Tone{phrase * 16 * kBeat, 16 * kBeat + 1.0, 110, 110, 0, 0.08, Envelope{2.0, 0},
                            {{1.0, 1.0}, {1.5, 0.6}, {2.0, 0.3}}, 0.3, 0.003});
    }
    return canvas;
}

const std::vector<Recipe>& Recipes() {
    // The table is built once, on first use. Its order is the order MemberNames returns and
    // MakeAll writes. Names must match exactly, including case, as with "CASHREG.WAV".
    static const std::vector<Recipe> recipes = {
        {"ThrowRotatingLongObject.wav", [](KitRandom& r, const SpeechVoice&) {
             SoundCanvas c(1.0);
             // The noise is pulsed 11 times a second at depth 0.9, so its level swings between 10
             // percent and full.
             c.AddNoise(NoiseBurst{0, 0.9, 400, 1800, 3.0, 0.7, Envelope{0.3, 0}, 11, 0.9}, r);
             return c;
         }},
        {"ShimmerAppear.wav", [](KitRandom& r, const SpeechVoice&) { return Shimmer(r, 1.0, 1500, 6000, 24, true); }},
        {"BrightShimmer(1).wav", [](KitRandom& r, const SpeechVoice&) { return Shimmer(r, 0.6, 3000, 7000, 14, true); }},
        {"BrightShimmer(2).wav", [](KitRandom& r, const SpeechVoice&) { return Shimmer(r, 0.6, 7000, 3000, 14, false); }},
        {"BrightShimmer(3).wav", [](KitRandom& r, const SpeechVoice&) { return Shimmer(r, 0.8, 2500, 8000, 18, true); }},
        {"LongBrightShimmer.wav", [](KitRandom& r, const SpeechVoice&) { return Shimmer(r, 2.5, 1800, 8000, 60, true); }},
        {"BongoHi.wav", [](KitRandom& r, const SpeechVoice&) { SoundCanvas c(0.35); AddDrum(c, 0, 420, 0.05, 0.8, r); return c; }},
        {"BongoLow.wav", [](KitRandom& r, const SpeechVoice&) { SoundCanvas c(0.4); AddDrum(c, 0, 290, 0.06, 0.8, r); return c; }},
        {"Clave.wav", [](KitRandom&, const SpeechVoice&) { SoundCanvas c(0.2); AddKnock(c, 0, 2500, 0.025, 0.8); return c; }},
        {"WoodBlockHi.wav", [](KitRandom&, const SpeechVoice&) { SoundCanvas c(0.2); AddKnock(c, 0, 1300, 0.02, 0.8); return c; }},
        {"WoodBlockLow.wav", [](KitRandom&, const SpeechVoice&) { SoundCanvas c(0.2); AddKnock(c, 0, 850, 0.025, 0.8); return c; }},
        {"Crush.wav", [](KitRandom& r, const SpeechVoice&) {
             SoundCanvas c(0.9);
             // A falling noise sweep, pulsed at 30 Hz, over a 60 Hz drum thud.
             c.AddNoise(NoiseBurst{0, 0.8, 1200, 200, 0.7, 0.8, Envelope{0.002, 0.18}, 30, 0.6}, r);
             AddDrum(c, 0, 60, 0.15, 0.8, r);
             return c;
         }},
        {"whip.wav", [](KitRandom& r, const SpeechVoice&) {
             SoundCanvas c(0.45);
             c.AddNoise(NoiseBurst{0, 0.25, 600, 3000, 2.0, 0.3, Envelope{0.2, 0}, 0, 0}, r);
             // A rising swish runs for 0.25 s, and at 0.2 s a loud, falling crack of about 15 ms
             // cuts in over its end.
             c.AddNoise(NoiseBurst{0.2, 0.15, 4000, 1500, 1.0, 0.9, Envelope{0.0005, 0.015}, 0, 0}, r);
             return c;
         }},
        {"Whoosh.wav", [](KitRandom& r, const SpeechVoice&) {
             SoundCanvas c(0.9);
             c.AddNoise(NoiseBurst{0, 0.85, 300, 2500, 2.5, 0.7, Envelope{0.35, 0}, 0, 0}, r);
             return c;
         }},
        {"Rattlesnake.wav", [](KitRandom& r, const SpeechVoice&) {
             SoundCanvas c(1.6);
             // 48 pulses a second at depth 0.95 make the rattle, with the level swinging between 5
             // percent and full.
             c.AddNoise(NoiseBurst{0, 1.5, 6000, 5000, 1.2, 0.7, Envelope{0.1, 0}, 48, 0.95}, r);
             return c;
         }},
        {"Chant1.wav", [](KitRandom& r, const SpeechVoice&) { return Chant(r, {146.8, 164.8, 146.8, 130.8}, Vowel::E); }},
        {"Chant2.wav", [](KitRandom& r, const SpeechVoice&) { return Chant(r, {164.8, 196.0, 164.8, 146.8, 164.8}, Vowel::O); }},
        {"Chant3.wav", [](KitRandom& r, const SpeechVoice&) {
             return Chant(r, {196.0, 220.0, 196.0, 164.8, 196.0, 220.0}, Vowel::A);
         }},
        {"IndianWarCry.wav", [](KitRandom& r, const SpeechVoice&) { return Whoop(r, 1.2, 220, 520, Vowel::I, Vowel::A); }},
        {"IndianWarCry2.wav", [](KitRandom& r, const SpeechVoice&) { return Whoop(r, 1.5, 180, 440, Vowel::E, Vowel::O); }},
        {"VeryBrave.wav", [](KitRandom& r, const SpeechVoice& s) { return Call(r, s, {"Very brave!", "en-us+m3", 120, 35}, 0.9); }},
        {"VeryStrong.wav", [](KitRandom& r, const SpeechVoice& s) { return Call(r, s, {"Very strong!", "en-us+m3", 120, 35}, 0.9); }},
        {"How.wav", [](KitRandom& r, const SpeechVoice& s) { return Call(r, s, {"Howdy!", "en-us+m3", 120, 30}, 0.6); }},
        {"WolfHowl.wav", [](KitRandom& r, const SpeechVoice&) { return Howl(r, 2.4, 330, 620); }},
        {"WolfHowl(1).wav", [](KitRandom& r, const SpeechVoice&) { return Howl(r, 2.0, 300, 560); }},
        {"WolfHowl(2).wav", [](KitRandom& r, const SpeechVoice&) { return Howl(r, 2.8, 360, 700); }},
        {"JawsHarp01.wav", [](KitRandom& r, const SpeechVoice&) { return JawHarp(r, 98, Vowel::O, Vowel::I, 0.7); }},
        {"JawsHarp02.wav", [](KitRandom& r, const SpeechVoice&) { return JawHarp(r, 98, Vowel::I, Vowel::O, 0.7); }},
        {"JawsHarp03.wav", [](KitRandom& r, const SpeechVoice&) { return JawHarp(r, 110, Vowel::U, Vowel::A, 0.6); }},
        {"JawsHarp04.wav", [](KitRandom& r, const SpeechVoice&) { return JawHarp(r, 110, Vowel::A, Vowel::E, 0.6); }},
        {"JawsHarp05.wav", [](KitRandom& r, const SpeechVoice&) { return JawHarp(r, 87.3, Vowel::O, Vowel::E, 0.8); }},
        {"JawsHarp06.wav", [](KitRandom& r, const SpeechVoice&) { return JawHarp(r, 87.3, Vowel::E, Vowel::U, 0.8); }},
        {"JawsHarp07.wav", [](KitRandom& r, const SpeechVoice&) { return JawHarp(r, 130.8, Vowel::U, Vowel::I, 0.4); }},
        {"JawsHarp08.wav", [](KitRandom& r, const SpeechVoice&) { return JawHarp(r, 73.4, Vowel::I, Vowel::U, 0.5); }},
        {"TimpaniHi.wav", [](KitRandom& r, const SpeechVoice&) { SoundCanvas c(1.6); AddDrum(c, 0, 147, 0.35, 0.8, r); return c; }},
        {"TimpaniLow.wav", [](KitRandom& r, const SpeechVoice&) { SoundCanvas c(1.8); AddDrum(c, 0, 98, 0.4, 0.8, r); return c; }},
        {"drum.wav", [](KitRandom& r, const SpeechVoice&) { SoundCanvas c(0.8); AddDrum(c, 0, 75, 0.15, 0.8, r); return c; }},
        {"CoinIn.wav", [](KitRandom&, const SpeechVoice&) {
             SoundCanvas c(0.5);
             AddBell(c, 0, 3100, 0.06, 0.6);
             AddBell(c, 0.09, 3400, 0.08, 0.5);
             return c;
         }},
        {"CASHREG.WAV", [](KitRandom& r, const SpeechVoice&) {
             SoundCanvas c(1.3);
             // Three key clicks 70 ms apart, then a pulsed noise, then two bells struck together
             // at 0.25 s.
             for (int key = 0; key < 3; ++key) AddKnock(c, key * 0.07, 1800, 0.01, 0.5);
             c.AddNoise(NoiseBurst{0.22, 0.25, 900, 500, 1.0, 0.5, Envelope{0.01, 0.08}, 40, 0.7}, r);
             AddBell(c, 0.25, 2093, 0.35, 0.7);
             AddBell(c, 0.25, 2637, 0.3, 0.4);
             return c;
         }},
        {"background.wav", [](KitRandom& r, const SpeechVoice&) { return Background(r); }},
    };
    return recipes;
}

// A linear search that returns the first entry whose name matches, or nullptr.
const Recipe* FindRecipe(const std::string& member) {
    for (const Recipe& recipe : Recipes()) {
        if (member == recipe.member) return &recipe;
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> SoundBank::MemberNames() {
    std::vector<std::string> names;
    for (const Recipe& recipe : Recipes()) names.emplace_back(recipe.member);
    return names;
}

std::vector<float> SoundBank::Make(const std::string& member, const SpeechVoice& speech) const {
    const Recipe* recipe = FindRecipe(member);
    if (recipe == nullptr) return {};
    // The stream is keyed by the seed and the member name, so a sound's noise does not depend on
    // which other sounds were made or in what order.
    KitRandom random(seed_, member);
    SoundCanvas canvas = recipe->make(random, speech);
    // Only the mood track gets the lower peak, chosen by its name. Normalise leaves a silent
    // canvas as it is.
    canvas.Normalise(member == "background.wav" ? kBackgroundPeak : kEffectPeak);
    return canvas.Samples();
}

bool SoundBank::MakeAll(const MediaStage& stage) const {
    // One synthesiser, built from the stage's folder, serves every sound.
    const SpeechVoice speech(stage.Folder());
    for (const std::string& member : MemberNames()) {
        // Stops at the first failed write, and the sounds written before it stay in the stage.
        // Every name here comes from the same table, so Make never returns the empty result for an
        // unknown name.
        if (!stage.Write(member, WaveFile::Encode(Make(member, speech)))) {
            std::fprintf(stderr, "wyndale-mediakit: cannot write the sound %s\n", member.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace wyndale::mediakit
