// Every sound of "Sounds.fsp", made from code: percussion (bongos, clave, wood blocks, drums,
// timpani), effects (shimmers, whip, whoosh, crush, rattle, a thrown axe, a coin, a cash
// register), sung and spoken calls (chants, whoops, wolf howls, a jaw harp) and the loopable mood
// track "background.wav". Each sound draws its noise from its own stream of the seed.
#pragma once

#include "MediaStage.h"
#include "sounds/SpeechVoice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wyndale::mediakit {

class SoundBank {
public:
    static constexpr double kBackgroundSeconds = 32.0;  // sixteen bars at 120 beats a minute

    explicit SoundBank(uint64_t seed) : seed_(seed) {}

    // The member names of every sound, as the game asks for them.
    static std::vector<std::string> MemberNames();

    // The sound's samples at 44.1 kHz (empty for a name that is not one of ours).
    std::vector<float> Make(const std::string& member, const SpeechVoice& speech) const;

    // Writes every sound into the stage as a WAV file; false when one cannot be written.
    bool MakeAll(const MediaStage& stage) const;

private:
    uint64_t seed_;  // base seed of the sounds' noise
};

}  // namespace wyndale::mediakit
