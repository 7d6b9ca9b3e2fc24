/*
 * Gives each test a throwaway working directory and whole-file helpers. The TestFolder constructor
 * makes a uniquely named folder under the system temporary directory and changes into it. The
 * destructor changes back and deletes the folder with everything inside. The free functions read
 * and write files in binary, map a folder's contents, and list the numbered copies GuardedFile
 * keeps beside a damaged file.
 */
#include "support/TestFolder.h"

#include "base/GuardedFile.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tavn::test {

// previous_ is captured in the initializer list, before the constructor changes directory.
TestFolder::TestFolder() : previous_(std::filesystem::current_path().string()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "wyndale-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place and creates the folder with owner-only permissions. A
    // failure throws, so no test runs without its folder.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

TestFolder::~TestFolder() {
    std::error_code error;
    // The error_code overloads keep the destructor from throwing. Changing back first means the
    // folder is no longer the working directory when it is removed.
    std::filesystem::current_path(previous_, error);
    std::filesystem::remove_all(path_, error);
}

void TestFolder::LinkRunFiles(std::initializer_list<std::string> names) const {
    // Each link points at the absolute path in the run folder. create_symlink throws if the name
    // already exists.
    for (const std::string& name : names) std::filesystem::create_symlink(std::string(WYNDALE_RUN_DIR) + "/" + name, File(name));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A missing file leaves the stream failed, so the range is empty.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string ReadText(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteUnrecordedFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteBytes(path, bytes);
    std::error_code error;
    // Removal errors are ignored: a record or copy that never existed is already the wanted state.
    std::filesystem::remove(path + GuardedFile::kRecordSuffix, error);
    std::filesystem::remove(path + GuardedFile::kCopySuffix, error);
}

std::map<std::string, std::string> FolderContents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        // Folders appear as "<folder>", so empty ones still show. Nested names look like
        // "sub/file".
        contents[name] = entry.is_directory() ? "<folder>" : ReadText(entry.path().string());
    }
    return contents;
}

std::vector<std::string> KeptCopies(const std::string& path) {
    std::vector<std::string> kept;
    // Counting starts at 1 and stops at the first missing number. With copies 1, 2 and 4 present,
    // only the first two are returned.
    for (int number = 1; std::filesystem::exists(path + GuardedFile::kKeptSuffix + std::to_string(number)); ++number) {
        kept.push_back(path + GuardedFile::kKeptSuffix + std::to_string(number));
    }
    return kept;
}

void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace tavn::test
