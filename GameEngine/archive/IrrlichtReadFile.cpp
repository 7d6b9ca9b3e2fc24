/*
 * Adapts a FileReader to Irrlicht's read-file calls, clamping 64-bit sizes and positions to
 * Irrlicht's signed types rather than letting them wrap.
 */
#include "archive/IrrlichtReadFile.h"

#include <algorithm>
#include <limits>

namespace tavn {

IrrlichtReadFile::IrrlichtReadFile(std::unique_ptr<FileReader> reader, const irr::io::path& name)
    : reader_(std::move(reader)), name_(name) {}

irr::s32 IrrlichtReadFile::read(void* buffer, irr::u32 sizeToRead) {
    // The cap keeps the count read inside the signed return type, so asking for 4,294,967,295
    // bytes reads at most 2,147,483,647.
    const size_t wanted = std::min<size_t>(sizeToRead, std::numeric_limits<irr::s32>::max());
    return static_cast<irr::s32>(reader_->Read(buffer, wanted));
}

bool IrrlichtReadFile::seek(long finalPos, bool relativeMovement) { return reader_->Seek(finalPos, relativeMovement); }

long IrrlichtReadFile::getSize() const {
    return static_cast<long>(std::min<uint64_t>(reader_->Size(), std::numeric_limits<long>::max()));
}

long IrrlichtReadFile::getPos() const {
    return static_cast<long>(std::min<uint64_t>(reader_->Position(), std::numeric_limits<long>::max()));
}

}  // namespace tavn
