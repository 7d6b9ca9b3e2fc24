/*
 * Holds the built-in profanity fragments as a fixed array of string views over literals and hands
 * it out as a read-only span. The filter upper-cases a name and removes spaces, tabs, hyphens,
 * underscores and asterisks. It then tests each fragment as a substring, so an entry matches
 * anywhere inside a name and one hit is enough.
 */
#include "text/OffensiveFragments.h"

#include <array>

namespace tavn {
namespace {

// The array's declared length: an initializer with more entries than this does not compile.
constexpr size_t kFragmentCount = 236;  // the size of the built-in list

// Order never changes a verdict, because the search stops at the first fragment found; repeated
// entries only repeat a test. Entries must be upper case, because names are upper-cased before
// matching and the comparison is exact.
constexpr std::array<std::string_view, kFragmentCount> kFragments = {
    // Plain words.
    "FUCK", "FUCKER", "FUCKING", "FUCKWIT", "FUCKFACE", "FUCKHEAD", "MOTHERFUCKER", "SHIT", "SHITE",
    "SHITHEAD", "SHITTER", "SHITFACE", "BULLSHIT", "HORSESHIT", "DIPSHIT", "CUNT", "CUNTING", "TWAT",
    "TWATWAFFLE", "TWATFACE", "WANK", "WANKER", "WANKSTAIN", "BITCH", "BASTARD", "BOLLOCK", "BOLLOCKS",
    "ARSEHOLE", "ARSELICKER", "ARSEWIPE", "ASSHOLE", "ASSWIPE", "JACKASS", "DUMBASS", "FATASS", "ASSCLOWN",
    "DICKHEAD", "DICKWAD", "COCKFACE", "COCKSUCKER", "COCKHEAD", "PRICK", "PUSSY", "SLUT", "WHORE", "SLAG",
    "SKANK", "TOSSER", "BELLEND", "KNOBHEAD", "KNOBJOCKEY", "KNOBEND", "MINGE", "MINGER", "MUFFDIVER", "CLIT",
    "DILDO", "SHAGGER", "SHAGGING", "JIZZ", "SPUNK", "BUGGER", "BUGGERY", "PISS", "PISSFLAPS", "PISSHEAD",
    "CRAP", "TURDFACE", "SODOMITE", "FELCH", "RIMJOB", "BLOWJOB", "HANDJOB", "BUMHOLE", "BUMBOY", "NONCE",
    "PAEDO", "PEDO", "RAPIST", "TITS", "TITTIES", "BOOBS", "BOOBIES", "PENIS", "VAGINA", "ORGASM", "JERKOFF",
    "ERECTION", "CUMSHOT", "CUMSLUT", "CUMBUBBLE", "SCROTE", "SCHLONG", "TODGER", "PILLOCK", "MOFO", "PORNO",
    "HENTAI", "MILF", "DOGGYSTYLE", "TEABAGGING", "FISTING", "BUKKAKE", "GANGBANG", "BUTTPLUG", "SPERM",
    "SMEGMA", "GOATSE", "INCEST", "BESTIALITY", "PAEDOPHILE", "PEDOPHILE", "NECROPHILIA",
    // Slurs and hate slogans.
    "NIGGER", "NIGGA", "NIGGAZ", "PAKI", "CHINK", "SPASTIC", "SPAZ", "RETARD", "FAGGOT", "DYKE", "POOFTER",
    "BATTYBOY", "JUNGLEBUNNY", "GOLLIWOG", "GYPO", "PIKEY", "TRANNY", "LESBO", "HITLER", "HEILHITLER",
    "SIEGHEIL", "KKK", "WHITEPOWER",
    // Written with a space: these never match, because spaces are removed from names first.
    "BLOW JOB", "RIM JOB",
    // Letters substituted: K for C, X for CKS, PH for F and spelling variants.
    "FUK", "FUKKER", "FUKER", "FUKIN", "FUKING", "FUKWIT", "MOTHERFUKER", "MUTHAFUKKA", "FCUK", "FVCK",
    "FUKKA", "FUX", "PHUCK", "PHUK", "PHUQ", "PHUX", "PHUCKER", "PHUKKER", "PHUCKING", "PHAGGOT", "PHUCKWIT",
    "KUNT", "KUNTING", "KOCK", "KOCKSUCKER", "CLITLICKER", "DIKHEAD", "PRIK", "SUKKER", "BIATCH", "BEYOTCH",
    "BIOTCH", "BYTCH", "SHYT", "SHYTE", "WHOAR", "AZZHOLE", "NIGGAH", "NIGGUH", "NIGGR", "KNIGGER",
    "WANKA", "TWOT", "KOKSUKKER", "SLUTT", "SLAPPER",
    // Letters repeated.
    "FUUCK", "FUCCK", "FUCKK", "FUUK", "FUKK", "SHIIT", "SHITT", "SHHIT", "CUUNT", "CUNNT", "TWAAT", "TWATT",
    "WAANK", "WANNK", "BIITCH", "BITTCH", "NIGGGER", "NIIGGER", "FAGGGOT", "FAAGGOT", "COCKK", "COOCK",
    "PRIICK", "DIICK", "SLUUT", "WHOORE", "PUSSSY", "PUUSSY", "BOLLLOCKS", "TIITS", "TWATTT", "KUUNT",
    "SHITTT",
    // Listed again.
    "FUCK", "SHIT", "CUNT", "TWAT", "WANK", "BITCH", "WANKER", "PRICK", "PUSSY", "SLUT", "WHORE", "NIGGER",
    "FAGGOT", "BOLLOCKS", "TITS", "FUK", "KUNT", "DICKHEAD", "PISS",
};

}  // namespace

// The span views the namespace-scope array, which has static storage, so it stays valid for the
// whole run and needs no copy.
std::span<const std::string_view> OffensiveFragments() { return kFragments; }

}  // namespace tavn
