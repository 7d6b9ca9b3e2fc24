// The media library without a video device: copies and their indexes across entries of one name,
// placeholders, the remembered lookups, registered objects, item groups, sounds from the archive
// (with the ".audio" fallbacks), videos, fonts, releasing, and the loader thread.
#include "archive/MediaArchives.h"
#include "base/SystemServices.h"
#include "media/CMediaLibrary.h"
#include "render/CAudio.h"
#include "render/CSound.h"
#include "render/CText2D.h"
#include "render/CVideo.h"
#include "render/FontLibrary.h"
#include "scene/CNode3D.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace tavn {
namespace {

// Password for the test archive. The tone is 2205 samples at 22050 Hz: a tenth of a second.
constexpr const char* kPassword = "pw";
constexpr int kToneRate = 22050;
constexpr int kToneSamples = 2205;

// A mono 16-bit PCM WAV file of a short tone.
std::vector<uint8_t> ToneWave() {
    // The WAV bytes are built in memory, header first, then samples.
    std::vector<uint8_t> bytes;
    // Writes the value little-endian, lowest byte first, over size bytes.
    auto word = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    auto text = [&](const char* four) { bytes.insert(bytes.end(), four, four + 4); };
    // The samples are 16-bit mono, so the data is 4410 bytes and the RIFF size is 36 + 4410 =
    // 4446.
    const uint32_t dataSize = kToneSamples * 2;
    text("RIFF"), word(36 + dataSize, 4), text("WAVE");
    // The fmt chunk is 16 bytes: PCM format 1, one channel, the rate, a byte rate of rate * 2,
    // block align 2 and 16 bits.
    text("fmt "), word(16, 4), word(1, 2), word(1, 2), word(kToneRate, 4), word(kToneRate * 2, 4), word(2, 2), word(16, 2);
    text("data"), word(dataSize, 4);
    // The cast to int16 then uint16 keeps negative samples' two's-complement bits for the byte
    // writer.
    for (int i = 0; i < kToneSamples; ++i) word(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.125))), 2);
    return bytes;
}

// An MP3 tone made with ffmpeg; empty when it could not be made.
std::vector<uint8_t> ToneMp3(const test::TestFolder& folder) {
    const std::string path = folder.File("tone.mp3");
    // A 0.2 second 440 Hz mono sine. The path is single-quoted for the shell.
    const std::string command = "ffmpeg -loglevel quiet -y -f lavfi -i sine=frequency=440:duration=0.2 -ac 1 '" + path + "'";
    // A nonzero exit status gives an empty result, and the sound test then skips.
    if (std::system(command.c_str()) != 0) return {};
    return test::ReadBytes(path);
}

// Counts the live instances of a registered object.
struct Counted {
    // Counts up on construction and down on destruction, with copying deleted, so live equals the
    // objects alive. live must outlive every Counted.
    explicit Counted(int& live) : live_(live) { ++live_; }
    ~Counted() { --live_; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    int& live_;
};

MediaObject CountedObject(int& live) { return MediaObject(std::make_unique<Counted>(live)); }

class MediaLibraryTest : public ::testing::Test {
protected:
    MediaLibraryTest() {
        ::setenv("ALSOFT_DRIVERS", "null", 0);  // sounds load without an audio output
        // Seeds the services' generator with a fixed state.
        services.Generator().SetState(1);
        archive.SetArchiveName("data.fsp");
        archive.SetPassword(kPassword);
    }

    void SetUp() override {
        // A failed assertion here ends the test.
        ASSERT_TRUE(audio.Create(CAudio::kDriverPlain));
    }

    void TearDown() override {
        // Media are freed before the audio device they were made through is torn down.
        library.FreeMedia();
        audio.TeardownAudioDevice();
    }

    void MakeArchive(const test::NamedBytes& members) { ASSERT_TRUE(test::MakeRar(folder.File("data.fsp"), members, kPassword)); }

    std::vector<std::string> NamesInGroup(const char* group) {
        std::vector<std::string> names;
        services.Groups().ForEachInGroup(group, [&](MediaItem* item) { names.push_back(item->Name()); });
        return names;
    }

    test::TestFolder folder;
    test::FakeClock clock;
    SystemServices services{clock};
    ArchiveSelection archive;
    CAudio audio{services, archive};
    FontLibrary fonts;
    // The image context holds only the archive, so nothing can be rendered. The library is
    // declared last and destroyed before the devices it refers to.
    CMediaLibrary library{services, MediaDevices{ImageContext{nullptr, nullptr, nullptr, nullptr, &archive}, &fonts, &audio}};
};

// Placeholders only: "Card" 0 to 51 from one entry, "Slot" 0 from the first entry and 1, 2 from the third.
const std::vector<MediaEntry> kPlaceholders = {
    {"Slot", nullptr, 0, {}},
    {"Card", "", 52, {}},
    {"Slot", "nodot", 2, {}},
    {"Odd", "file.unknown", 1, {}},
    {nullptr, nullptr, 0, {}},
    {"After the end", nullptr, 1, {}},
};

TEST_F(MediaLibraryTest, EveryCopyIsAnItemIndexedAcrossEntriesOfOneName) {
    // 1 + 52 + 2 + 1 = 56: copies 0 counts as 1, and the null-name entry ends the table, so "After
    // the end" is never read.
    EXPECT_EQ(library.LoadMedia(kPlaceholders, false), 1 + 52 + 2 + 1);
    const auto& items = library.Items();
    ASSERT_EQ(items.size(), 56u);
    for (const auto& item : items) {
        EXPECT_EQ(item->Kind(), MediaKind::None);
        EXPECT_FALSE(item->HasObject());
    }
    EXPECT_EQ(items[0]->Copies(), 1);  // copies 0 counts as 1
    EXPECT_EQ(items[1]->Copies(), 52);
    EXPECT_EQ(items[53]->File(), "nodot");
    EXPECT_EQ(library.FindItem("Slot", 0), items[0].get());
    // Copy indexes continue across entries of one name: Slot copies 1 and 2 are items 53 and 54,
    // after the 52 cards.
    EXPECT_EQ(library.FindItem("Slot", 1), items[53].get());
    EXPECT_EQ(library.FindItem("Slot", 2), items[54].get());
    EXPECT_EQ(library.FindItem("Card", 0), items[1].get());
    EXPECT_EQ(library.FindItem("Card", 51), items[52].get());
    EXPECT_EQ(library.FindItem("Odd", 0), items[55].get());
    // CountMedia matches the Copies of the item holding copy 0, so Slot reports 1 though three
    // copies exist.
    EXPECT_EQ(library.CountMedia("Card"), 52);
    EXPECT_EQ(library.CountMedia("Slot"), 1);
}

TEST_F(MediaLibraryTest, TablesThatMakeNothing) {
    // An empty table gives kNoTable.
    EXPECT_EQ(library.LoadMedia({}, false), CMediaLibrary::kNoTable);
    // Its first entry has an empty name, which ends the table before any item.
    const std::vector<MediaEntry> onlyTheEnd = {{"", "x.wav", 3, {}}};
    EXPECT_EQ(library.LoadMedia(onlyTheEnd, false), 0);
    // In the background the same table still reports kLoadingInBackground, and finishing leaves no
    // items.
    EXPECT_EQ(library.LoadMedia(onlyTheEnd, true), CMediaLibrary::kLoadingInBackground);
    library.FinishLoading();
    EXPECT_TRUE(library.Items().empty());
    EXPECT_FALSE(library.IsLoading());
}

TEST_F(MediaLibraryTest, LookupsThatMissAnswerWithTheLastSuccess) {
    // Before any success there is nothing to fall back on, so misses give null and a count of 0.
    EXPECT_EQ(library.FindItem("Card", 0), nullptr);  // nothing found yet
    EXPECT_EQ(library.FindItem(nullptr, 0), nullptr);
    EXPECT_EQ(library.CountMedia("Card"), 0);
    library.LoadMedia(kPlaceholders, false);
    const auto& items = library.Items();
    EXPECT_EQ(library.FindItem("Card", 7), items[8].get());
    // Once Card 7 has been found at items[8], an unknown name, copy 52, copy -1 and lowercase
    // "card" all return items[8].
    EXPECT_EQ(library.FindItem("Nobody", 0), items[8].get());
    EXPECT_EQ(library.FindItem("Card", 52), items[8].get());  // past the last copy
    EXPECT_EQ(library.FindItem("Card", -1), items[8].get());
    EXPECT_EQ(library.FindItem("card", 7), items[8].get());   // names are case-sensitive
    // With no name, the last successful name is used: Card copy 9 is items[10].
    EXPECT_EQ(library.FindItem(nullptr, 9), items[10].get());  // no name: the name asked last
    EXPECT_EQ(library.CountMedia("Card"), 52);
    // Counts fall back the same way: "Nobody" gives Card's 52, and null after Slot gives Slot's 1.
    EXPECT_EQ(library.CountMedia("Nobody"), 52);
    EXPECT_EQ(library.CountMedia("Slot"), 1);
    EXPECT_EQ(library.CountMedia(nullptr), 1);
}

TEST_F(MediaLibraryTest, RegisteredObjectsAreOwnedAndFoundByType) {
    library.LoadMedia(kPlaceholders, false);
    int live = 0;
    // An unknown name returns null, and live staying 0 shows that the object was destroyed.
    EXPECT_EQ(library.SetMedia("Nobody", 0, CountedObject(live), MediaKind::PlainObject), nullptr);
    EXPECT_EQ(live, 0);  // refused objects are released
    MediaItem* slot = library.SetMedia("Slot", 1, CountedObject(live), MediaKind::PlainObject);
    ASSERT_EQ(slot, library.Items()[53].get());
    EXPECT_EQ(slot->Kind(), MediaKind::PlainObject);
    // FindMedia checks the stored type, so the object comes back only as Counted.
    EXPECT_NE(library.FindMedia<Counted>("Slot", 1), nullptr);
    EXPECT_EQ(library.FindMedia<CNode3D>("Slot", 1), nullptr);  // never handed out as what it is not

    // Replacing the object releases the old one; a repeated lookup sees the new one.
    auto replacement = std::make_unique<Counted>(live);
    Counted* const newest = replacement.get();
    // The kind is left at its default here.
    library.SetMedia("Slot", 1, MediaObject(std::move(replacement)));
    EXPECT_EQ(live, 1);
    EXPECT_EQ(slot->Kind(), MediaKind::PlainObject);  // MediaKind::None kept the kind
    EXPECT_EQ(library.FindMedia<Counted>("Slot", 1), newest);

    library.SetMedia("Card", 3, CountedObject(live), MediaKind::EngineObject);
    EXPECT_EQ(live, 2);
    // FreeMedia destroys every object, clears the items and forgets the remembered lookup.
    library.FreeMedia();
    EXPECT_EQ(live, 0);
    EXPECT_TRUE(library.Items().empty());
    EXPECT_EQ(library.FindItem("Slot", 1), nullptr);  // nothing remembered of freed items
    EXPECT_EQ(library.FindItem(nullptr, 0), nullptr);
}

TEST_F(MediaLibraryTest, ItemsJoinTheirEntrysGroupsInOrder) {
    MediaItem* outsider = nullptr;
    const std::vector<MediaEntry> table = {
        {"Panel", ".model", 1, {"3D", "Front"}},
        {"Ticket", ".model", 2, {"3D", "", "Ignored"}},
        {"Token", ".model", 1, {"Front"}},
        {"Panel", ".model", 1, {"3D"}},
        {nullptr, nullptr, 0, {}},
    };
    // Front already exists with one null member.
    ASSERT_TRUE(services.Groups().AddGroup("Front", std::span<MediaItem* const>(&outsider, 1)));
    EXPECT_EQ(library.LoadMedia(table, false), 5);
    // 3D holds items 0, 1, 2 and 4 in table order.
    EXPECT_EQ(NamesInGroup("3D"), (std::vector<std::string>{"Panel", "Ticket", "Ticket", "Panel"}));
    EXPECT_TRUE(NamesInGroup("Ignored").empty());
    std::vector<MediaItem*> front;
    services.Groups().ForEachInGroup("Front", [&](MediaItem* item) { front.push_back(item); });
    ASSERT_EQ(front.size(), 3u);
    EXPECT_EQ(front[0], nullptr);  // the group existed: the items were added at its end
    EXPECT_EQ(front[1], library.Items()[0].get());
    // Front gains items 0 and 3 after its existing member.
    EXPECT_EQ(front[2], library.Items()[3].get());
}

TEST_F(MediaLibraryTest, SoundsLoadFromTheArchiveWithTheAudioFallbacks) {
    const std::vector<uint8_t> mp3 = ToneMp3(folder);
    if (mp3.empty()) GTEST_SKIP() << "ffmpeg could not make an MP3";
    // both.audio finds WAV and MP3, only.audio finds just an MP3, and only.wav names a file the
    // archive lacks.
    MakeArchive({{"both.wav", ToneWave()}, {"both.mp3", mp3}, {"only.mp3", mp3}, {"tone.wav", ToneWave()}});
    struct Case {
        const char* file;
        const char* loaded;  // the file the sound holds, or none
        CSound::Kind kind;
    };
    const std::vector<Case> cases = {
        {"both.audio", "both.wav", CSound::Kind::Wav},
        {"only.audio", "only.mp3", CSound::Kind::Mp3},
        {"TONE.WAV", "TONE.WAV", CSound::Kind::Wav},
        {"only.wav", nullptr, CSound::Kind::None},  // a WAV named directly has no MP3 fallback
        {"missing.audio", nullptr, CSound::Kind::None},
    };
    std::vector<MediaEntry> table;
    // Each file name also serves as the item's name.
    for (const Case& sound : cases) table.push_back({sound.file, sound.file, 1, {}});
    EXPECT_EQ(library.LoadMedia(table, false), static_cast<int>(cases.size()));
    for (const Case& sound : cases) {
        SCOPED_TRACE(sound.file);
        MediaItem* item = library.FindItem(sound.file, 0);
        ASSERT_NE(item, nullptr);
        // The item is a sound even when no file loaded.
        EXPECT_EQ(item->Kind(), MediaKind::Sound);
        ASSERT_EQ(item->Sound() != nullptr, sound.loaded != nullptr);
        if (sound.loaded == nullptr) continue;
        // The sound keeps the name it was asked for, so TONE.WAV loads from the archived tone.wav
        // under its own spelling.
        EXPECT_EQ(item->Sound()->Name(), sound.loaded);
        EXPECT_EQ(item->Sound()->SoundKind(), sound.kind);
    }
}

TEST_F(MediaLibraryTest, VideosAndFonts) {
    MakeArchive({{"readme.txt", test::Bytes("not a video")}});
    const std::vector<MediaEntry> table = {
        {"Screen", ".video", 1, {}},
        {"Intro", "missing.mpg", 1, {}},
        {"Options Font", "fonts/Edmunds.TTF", 1, {}},
        {"Face", "data.fsp::fonts.ttf::Edmunds", 1, {}},
        {"Text", "fonts.ttf::Edmunds.text2d", 1, {}},
        {"Digits", "nocharacters.bitmaptext2d", 1, {}},
        {nullptr, nullptr, 0, {}},
    };
    EXPECT_EQ(library.LoadMedia(table, false), 6);
    ASSERT_NE(library.FindMedia<CVideo>("Screen", 0), nullptr);
    EXPECT_FALSE(library.FindMedia<CVideo>("Screen", 0)->IsOpen());
    EXPECT_FALSE(library.FindItem("Intro", 0)->HasObject());

    const CText2D* font = library.FindMedia<CText2D>("Options Font", 0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->FontKind(), CText2D::Kind::TrueType);
    EXPECT_EQ(font->FontFile(), "fonts/Edmunds.TTF");
    EXPECT_EQ(font->size, MediaObjectMaker::kFontSize);
    const CText2D* face = library.FindMedia<CText2D>("Face", 0);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->FaceName(), "Edmunds");
    const CText2D* text = library.FindMedia<CText2D>("Text", 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->FontKind(), CText2D::Kind::None);  // an empty text item
    EXPECT_EQ(library.FindItem("Digits", 0)->Kind(), MediaKind::Text);
    EXPECT_FALSE(library.FindItem("Digits", 0)->HasObject());  // no "::" before the characters
}

TEST_F(MediaLibraryTest, MeshColourNeedsA3DDevice) {
    // With no 3D device this returns false.
    EXPECT_FALSE(library.SetMeshColour(nullptr, irr::video::SColor(255, 1, 2, 3), nullptr));
}

// A table mixing sounds (made on the loader thread) with placeholders, nodes and text items.
std::vector<MediaEntry> MixedTable() {
    // The entries total 3 + 1 + 2 + 1 + 2 + 1 = 10 items. Beep copies 3 and 4 resolve tone.audio
    // to tone.wav.
    return {
        {"Beep", "tone.wav", 3, {"Noises"}},
        {"Scene", ".model", 1, {}},
        {"Beep", "tone.audio", 2, {"Noises"}},
        {"Fire", nullptr, 1, {}},
        {"Font", "font.ttf", 2, {}},
        {"Lost", "lost.wav", 1, {}},
        {nullptr, nullptr, 0, {}},
    };
}

struct ItemSummary {
    std::string name;
    MediaKind kind;
    bool hasObject;
    // The defaulted equality compares name, kind and whether an object is held.
    bool operator==(const ItemSummary&) const = default;
};

std::vector<ItemSummary> Summary(const CMediaLibrary& library) {
    std::vector<ItemSummary> summary;
    for (const auto& item : library.Items()) summary.push_back({item->Name(), item->Kind(), item->HasObject()});
    return summary;
}

TEST_F(MediaLibraryTest, TheLoaderThreadMakesWhatASynchronousLoadMakes) {
    MakeArchive({{"tone.wav", ToneWave()}});
    const std::vector<MediaEntry> table = MixedTable();
    // The synchronous load gives the reference result and is then freed.
    ASSERT_EQ(library.LoadMedia(table, false), 10);
    const std::vector<ItemSummary> expected = Summary(library);
    const std::vector<std::string> expectedGroup = NamesInGroup("Noises");
    library.FreeMedia();

    // Fresh services, so the threaded library's groups start empty.
    SystemServices threadServices{clock};
    CMediaLibrary threaded{threadServices, MediaDevices{ImageContext{nullptr, nullptr, nullptr, nullptr, &archive}, &fonts, &audio}};
    EXPECT_EQ(threaded.LoadMedia(table, true), CMediaLibrary::kLoadingInBackground);
    int passes = 0;
    while (threaded.ContinueLoading()) ++passes;
    EXPECT_FALSE(threaded.IsLoading());
    EXPECT_EQ(Summary(threaded), expected);
    std::vector<std::string> group;
    threadServices.Groups().ForEachInGroup("Noises", [&](MediaItem* item) { group.push_back(item->Name()); });
    EXPECT_EQ(group, expectedGroup);
    ASSERT_NE(threaded.FindMedia<CSound>("Beep", 4), nullptr);
    EXPECT_EQ(threaded.FindMedia<CSound>("Beep", 4)->Name(), "tone.wav");

    // A second table appends to the first.
    EXPECT_EQ(threaded.LoadMedia(table, true), CMediaLibrary::kLoadingInBackground);
    threaded.FinishLoading();
    EXPECT_EQ(threaded.Items().size(), 2 * expected.size());
    EXPECT_EQ(threaded.CountMedia("Beep"), 3);
    // The second batch starts at item 10 and continues Beep's copies from 5, so Beep copy 9 is
    // items[15].
    EXPECT_EQ(threaded.FindItem("Beep", 9), threaded.Items()[15].get());
}

TEST_F(MediaLibraryTest, ALibraryFreedOrDestroyedWhileItsThreadLoadsStopsIt) {
    MakeArchive({{"tone.wav", ToneWave()}});
    // 200 copies keep the thread busy after one ContinueLoading call.
    const std::vector<MediaEntry> many = {{"Beep", "tone.wav", 200, {"Noises"}}, {nullptr, nullptr, 0, {}}};
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "freed");
        SystemServices threadServices{clock};
        auto threaded = std::make_unique<CMediaLibrary>(
            threadServices, MediaDevices{ImageContext{nullptr, nullptr, nullptr, nullptr, &archive}, &fonts, &audio});
        EXPECT_EQ(threaded->LoadMedia(many, true), CMediaLibrary::kLoadingInBackground);
        threaded->ContinueLoading();
        if (destroy) {
            // This pass checks only that destruction completes mid-load.
            threaded.reset();
            continue;
        }
        // Freeing mid-load stops loading, empties the items and ends further ContinueLoading
        // calls.
        threaded->FreeMedia();
        EXPECT_FALSE(threaded->IsLoading());
        EXPECT_TRUE(threaded->Items().empty());
        EXPECT_FALSE(threaded->ContinueLoading());
    }
}

}  // namespace
}  // namespace tavn
