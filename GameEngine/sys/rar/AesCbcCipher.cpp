/*
 * Runs AES-256-CBC through one libcrypto EVP context, set up once in the constructor with padding
 * off, so every update writes exactly as many bytes as it reads. The context carries the chain, so
 * successive Process calls continue one stream.
 */
#include "sys/rar/AesCbcCipher.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>

namespace tavn::sys::rar {

void AesCbcCipher::ContextDeleter::operator()(evp_cipher_ctx_st* context) const { EVP_CIPHER_CTX_free(context); }

AesCbcCipher::AesCbcCipher(const Key& key, const Iv& iv, Direction direction) : context_(EVP_CIPHER_CTX_new()) {
    const int encrypt = direction == Direction::Encrypt ? 1 : 0;
    ready_ = context_ &&
             EVP_CipherInit_ex(context_.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt) == 1 &&
             EVP_CIPHER_CTX_set_padding(context_.get(), 0) == 1;
}

AesCbcCipher::~AesCbcCipher() = default;

bool AesCbcCipher::Process(std::span<uint8_t> bytes) {
    if (!ready_ || bytes.size() % kAesBlock != 0) return false;
    // EVP_CipherUpdate takes an int length, so spans are fed in pieces no longer than the largest
    // block multiple that fits. With 16-byte blocks that is 2147483632.
    constexpr size_t kLargestPiece = static_cast<size_t>(INT_MAX) / kAesBlock * kAesBlock;
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t piece = std::min(bytes.size() - done, kLargestPiece);
        int written = 0;
        if (EVP_CipherUpdate(context_.get(), bytes.data() + done, &written, bytes.data() + done,
                             static_cast<int>(piece)) != 1 ||
            static_cast<size_t>(written) != piece)
            return false;
        done += piece;
    }
    return true;
}

}  // namespace tavn::sys::rar
