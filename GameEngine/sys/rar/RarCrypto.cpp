/*
 * Implements the RAR 5 key functions over libcrypto's HMAC, SHA-256, random and cleanse calls. A
 * file-local HmacSha256 keys one context once and restarts it for each message, so DeriveKeys runs
 * every PBKDF2 round on one context. DeriveKeys takes the AES key, the hash key and the check
 * value from one running XOR sum at three round counts.
 */
#include "sys/rar/RarCrypto.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/params.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <memory>

namespace tavn::sys::rar {
namespace {

constexpr size_t kDigestSize = 32;            // SHA-256
// The first PBKDF2 block hashes the salt followed by this block number. One block is enough, since
// the 32-byte digest fills the whole key.
constexpr uint8_t kFirstBlockIndex[4] = {0, 0, 0, 1};  // PBKDF2 block 1, big-endian
using Digest = std::array<uint8_t, kDigestSize>;

struct MacDeleter {
    void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
};
struct MacContextDeleter {
    void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};
using MacContext = std::unique_ptr<EVP_MAC_CTX, MacContextDeleter>;

// An HMAC-SHA256 context keyed once and restarted cheaply for every message.
class HmacSha256 {
public:
    explicit HmacSha256(std::span<const uint8_t> key) {
        // Fetched once for the process and shared by every context; a failed fetch leaves every
        // later HmacSha256 without a context.
        static const std::unique_ptr<EVP_MAC, MacDeleter> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
        if (!mac) return;
        context_.reset(EVP_MAC_CTX_new(mac.get()));
        char digestName[] = "SHA256";
        OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName, 0),
                               OSSL_PARAM_construct_end()};
        static const uint8_t kNoKey = 0;
        // Init with a null key restarts under the previous key, so an empty password passes a
        // non-null pointer with length 0 to be keyed as empty.
        const uint8_t* keyBytes = key.empty() ? &kNoKey : key.data();
        if (context_ && EVP_MAC_init(context_.get(), keyBytes, key.size(), params) != 1) context_.reset();
        started_ = true;
    }

    // HMAC of the concatenated parts into out; false when libcrypto failed.
    bool Compute(std::span<const uint8_t> first, std::span<const uint8_t> second, Digest& out) {
        if (!context_) return false;
        // After the first message, init with no key restarts the context under the key set in the
        // constructor.
        if (!started_ && EVP_MAC_init(context_.get(), nullptr, 0, nullptr) != 1) return false;
        started_ = false;
        size_t length = 0;
        return EVP_MAC_update(context_.get(), first.data(), first.size()) == 1 &&
               EVP_MAC_update(context_.get(), second.data(), second.size()) == 1 &&
               EVP_MAC_final(context_.get(), out.data(), &length, out.size()) == 1 && length == out.size();
    }

private:
    MacContext context_;    // keyed context; empty when libcrypto failed
    bool started_ = false;  // freshly keyed, no restart needed
};

}  // namespace

RarKeys DeriveKeys(std::string_view password, const Salt& salt, uint8_t log2Count) {
    RarKeys keys;
    if (log2Count > kHighestKdfLog2) return keys;
    const std::span<const uint8_t> passwordBytes(reinterpret_cast<const uint8_t*>(password.data()), password.size());
    HmacSha256 hmac(passwordBytes);
    const uint64_t rounds = uint64_t{1} << log2Count;
    Digest block{};
    Digest sum{};
    if (!hmac.Compute(salt, kFirstBlockIndex, block)) return keys;
    sum = block;
    if (rounds == 1) keys.key = sum;
    // With log2Count 15, rounds is 32768 and the loop runs rounds 2 to 32800. The key is the sum
    // at 32768, the hash key the sum at 32784, and the check value is folded from the sum at
    // 32800.
    for (uint64_t round = 2; round <= rounds + kCheckExtraRounds; ++round) {
        // block is both input and output: update reads it fully before final overwrites it.
        if (!hmac.Compute(block, {}, block)) return RarKeys{};
        for (size_t index = 0; index < kDigestSize; ++index) sum[index] ^= block[index];
        if (round == rounds) keys.key = sum;
        if (round == rounds + kHashKeyExtraRounds) keys.hashKey = sum;
    }
    // Folds 32 bytes into 8: check byte i is the XOR of sum bytes i, i+8, i+16 and i+24.
    for (size_t index = 0; index < kDigestSize; ++index) keys.check[index % kCheckSize] ^= sum[index];
    WipeBytes(block);
    WipeBytes(sum);
    return keys;
}

CheckSum CheckValueSum(const CheckValue& check) {
    uint8_t digest[SHA256_DIGEST_LENGTH];
    unsigned int length = 0;
    CheckSum sum{};
    if (EVP_Digest(check.data(), check.size(), digest, &length, EVP_sha256(), nullptr) != 1) return sum;
    std::copy_n(digest, sum.size(), sum.begin());
    return sum;
}

uint32_t KeyedCrc(const Key& hashKey, uint32_t crc) {
    const uint8_t crcBytes[4] = {static_cast<uint8_t>(crc), static_cast<uint8_t>(crc >> 8),
                                 static_cast<uint8_t>(crc >> 16), static_cast<uint8_t>(crc >> 24)};
    Digest digest{};
    HmacSha256 hmac(hashKey);
    if (!hmac.Compute(crcBytes, {}, digest)) return ~crc;  // libcrypto failed: a value that will not match
    uint32_t keyed = 0;
    // Digest bytes 0, 4 to 28 fold into the low byte of the result, and bytes 3, 7 to 31 into the
    // high byte.
    for (size_t index = 0; index < kDigestSize; ++index) keyed ^= static_cast<uint32_t>(digest[index]) << ((index % 4) * 8);
    return keyed;
}

bool RandomBytes(std::span<uint8_t> bytes) {
    return bytes.empty() || RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) == 1;
}

void WipeBytes(std::span<uint8_t> bytes) {
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

}  // namespace tavn::sys::rar
