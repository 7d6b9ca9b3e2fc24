// AES-256-CBC over libcrypto, without padding, encrypting or decrypting whole blocks in place.
// The chain goes on from one call to the next, so data may be handed over in pieces.
#pragma once

#include "sys/rar/RarCrypto.h"

#include <cstdint>
#include <memory>
#include <span>

struct evp_cipher_ctx_st;

namespace tavn::sys::rar {

class AesCbcCipher {
public:
    enum class Direction { Encrypt, Decrypt };

    AesCbcCipher(const Key& key, const Iv& iv, Direction direction);
    ~AesCbcCipher();
    AesCbcCipher(const AesCbcCipher&) = delete;
    AesCbcCipher& operator=(const AesCbcCipher&) = delete;

    bool Ready() const { return ready_; }  // false when libcrypto could not set up the cipher
    // Runs the cipher over the bytes in place; their count must be a multiple of 16.
    bool Process(std::span<uint8_t> bytes);

private:
    struct ContextDeleter {
        void operator()(evp_cipher_ctx_st* context) const;
    };
    std::unique_ptr<evp_cipher_ctx_st, ContextDeleter> context_;  // libcrypto's cipher state
    bool ready_ = false;                                         // set up successfully
};

}  // namespace tavn::sys::rar
