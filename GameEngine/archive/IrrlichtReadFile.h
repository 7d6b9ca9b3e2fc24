// The 3D engine's file-reading class over our file reader, so that Irrlicht's loaders read disk
// files and archive members alike.
#pragma once

#include "archive/FileReader.h"

#include <IReadFile.h>

#include <memory>

namespace tavn {

class IrrlichtReadFile final : public irr::io::IReadFile {
public:
    IrrlichtReadFile(std::unique_ptr<FileReader> reader, const irr::io::path& name);

    irr::s32 read(void* buffer, irr::u32 sizeToRead) override;   // bytes read
    bool seek(long finalPos, bool relativeMovement) override;    // true on success
    long getSize() const override;                               // bytes in the file
    long getPos() const override;                                // offset from the start
    const irr::io::path& getFileName() const override { return name_; }

private:
    std::unique_ptr<FileReader> reader_;  // disk file or member in memory
    irr::io::path name_;                  // the name it was opened by
};

}  // namespace tavn
