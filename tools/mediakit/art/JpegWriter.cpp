/*
 * Keeps one windowless null-driver device for the writer's lifetime. It encodes a picture by
 * copying its pixels into the library's image and writing that into a fixed-size memory file. The
 * buffer is then trimmed to the written length.
 */
#include "art/JpegWriter.h"

#include "core/IrrlichtApi.h"
#include "sys/FileIo.h"

namespace wyndale::mediakit {
namespace {

constexpr size_t kHeaderRoom = 4096;  // room beyond the raw pixels for the file's headers

}  // namespace

JpegWriter::JpegWriter() {
    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = irr::video::EDT_NULL;
    parameters.LoggingLevel = irr::ELL_NONE;
    // If creation fails, device_ stays null and every Encode returns empty.
    device_ = irr::createDeviceEx(parameters);
}

JpegWriter::~JpegWriter() {
    if (device_ != nullptr) device_->drop();
}

std::vector<uint8_t> JpegWriter::Encode(const Picture& picture, int quality) const {
    if (device_ == nullptr || picture.Width() <= 0 || picture.Height() <= 0) return {};
    irr::video::IVideoDriver* driver = device_->getVideoDriver();
    const irr::core::dimension2du size(static_cast<irr::u32>(picture.Width()), static_cast<irr::u32>(picture.Height()));
    irr::video::IImage* image = driver->createImage(irr::video::ECF_R8G8B8, size);
    if (image == nullptr) return {};
    const std::vector<uint32_t> pixels = picture.Pixels();
    for (irr::u32 y = 0; y < size.Height; ++y) {
        // Pixels are read row-major, and the top byte is forced to 0xFF so every pixel is opaque.
        for (irr::u32 x = 0; x < size.Width; ++x) image->setPixel(x, y, irr::video::SColor(pixels[y * size.Width + x] | 0xFF000000u));
    }
    // The memory file cannot grow, so its size is fixed here: a 256 × 256 picture gets 196,608 +
    // 4,096 bytes.
    std::vector<uint8_t> buffer(static_cast<size_t>(size.Width) * size.Height * 3 + kHeaderRoom);
    irr::io::IWriteFile* file =
        device_->getFileSystem()->createMemoryWriteFile(buffer.data(), static_cast<irr::s32>(buffer.size()), "picture.jpg", false);
    bool written = false;
    if (file != nullptr) {
        written = driver->writeImageToFile(image, file, static_cast<irr::u32>(quality));
        const auto length = static_cast<size_t>(file->getPos());
        written = written && length < buffer.size();  // a full buffer may have cut the file short
        if (written) buffer.resize(length);
        file->drop();
    }
    image->drop();
    if (!written) buffer.clear();
    return buffer;
}

bool JpegWriter::Write(const Picture& picture, int quality, const std::string& path) const {
    const std::vector<uint8_t> bytes = Encode(picture, quality);
    // Nothing is written when encoding fails.
    return !bytes.empty() && tavn::sys::WriteFileAtomically(path, bytes);
}

}  // namespace wyndale::mediakit
