/*
 * Turns a copied media table into items, either in one pass on the caller's thread or through a
 * loader thread whose results the main thread drains, and answers lookups over those items.
 * LoadMedia copies the table into table_. LoadNow then makes every copy directly, or
 * StartLoaderThread launches LoaderThread, which queues Made records in made_ under madeMutex_.
 * ContinueLoading swaps that queue out, makes the device objects the thread skipped, and TakeIn
 * turns each record into an owned item that joins its groups. FindItem and CountMedia remember
 * their last successful answer and return it again on a miss.
 */
#include "media/CMediaLibrary.h"

#include "base/SystemServices.h"
#include "core/VideoDevice.h"
#include "scene/CNode3D.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace tavn {

namespace {

constexpr const char* kThreadFailed = "Failed to initialise thread";

}  // namespace

CMediaLibrary::CMediaLibrary(SystemServices& services, const MediaDevices& devices)
    : services_(services), device_(devices.images.device), maker_(devices) {}

CMediaLibrary::~CMediaLibrary() { FreeMedia(); }

// Stops at the first entry whose name is null or empty, so the table ends there even if the span
// runs on. Copy counts of 0 or less become 1, and each entry's group list likewise ends at its
// first null or empty group.
std::vector<CMediaLibrary::Entry> CMediaLibrary::CopyTable(std::span<const MediaEntry> table) {
    std::vector<Entry> entries;
    for (const MediaEntry& source : table) {
        if (source.name == nullptr || source.name[0] == '\0') break;
        Entry entry{source.name, source.file != nullptr ? source.file : "", std::max(source.copies, 1), {}};
        for (const char* group : source.groups) {
            if (group == nullptr || group[0] == '\0') break;
            entry.groups.emplace_back(group);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// A null table returns before touching the existing items or a running load. A threaded load still
// under way is drained and joined before table_ is replaced, so no queued record refers to an
// index of the old table.
int CMediaLibrary::LoadMedia(std::span<const MediaEntry> table, bool useThread) {
    if (table.data() == nullptr) return kNoTable;
    FinishLoading();
    table_ = CopyTable(table);
    // When the thread cannot be created or does not start within the limit, the error is reported
    // and the load falls back to this thread.
    if (useThread) {
        if (StartLoaderThread()) return kLoadingInBackground;
        services_.ReportError(kModule, "%s", kThreadFailed);
    }
    const int made = LoadNow();
    StopLoaderThread();  // one abandoned for starting late ends without loading
    return made;
}

// Counts every copy it attempts, including copies whose object could not be made: those still
// become items, holding an empty object.
int CMediaLibrary::LoadNow() {
    loading_ = true;
    int made = 0;
    for (const Entry& entry : table_) {
        const MediaKind kind = MediaObjectMaker::ItemKind(entry.file);
        for (int copy = 0; copy < entry.copies; ++copy) {
            TakeIn(entry, kind, maker_.Make(kind, entry.file));
            ++made;
            std::this_thread::yield();
        }
    }
    loading_ = false;
    return made;
}

// The flags are reset before the thread exists, so it never sees the previous load's stop request
// or done flag.
bool CMediaLibrary::StartLoaderThread() {
    loaderState_ = LoaderState::Waiting;
    stopLoader_ = false;
    loaderDone_ = false;
    try {
        loader_ = std::thread(&CMediaLibrary::LoaderThread, this);
    } catch (const std::system_error&) {
        return false;
    }
    loading_ = true;
    const sys::TimeSource& clock = services_.Clock();
    const uint32_t start = clock.TickCount();
    // Spins until the thread claims Running or the limit passes; the unsigned subtraction stays
    // correct across a tick-count wraparound.
    while (loaderState_ == LoaderState::Waiting && clock.TickCount() - start <= kThreadStartLimitMs) {
        std::this_thread::yield();
    }
    // A thread that starts after the limit finds itself abandoned and ends without loading.
    LoaderState waiting = LoaderState::Waiting;
    // The exchange settles the race with LoaderThread. Whichever side moves the state out of
    // Waiting first wins, so either the thread runs the whole load and this returns true, or it
    // never loads and this returns false.
    if (!loaderState_.compare_exchange_strong(waiting, LoaderState::Abandoned)) return true;
    loading_ = false;
    return false;
}

// Makes objects only for kinds that need no video device; for the other kinds it queues a record
// with an empty object for ContinueLoading to fill. Records are pushed in table and copy order,
// which is the order the items are taken in.
void CMediaLibrary::LoaderThread() {
    LoaderState waiting = LoaderState::Waiting;
    if (!loaderState_.compare_exchange_strong(waiting, LoaderState::Running)) return;
    for (size_t index = 0; index < table_.size() && !stopLoader_; ++index) {
        const Entry& entry = table_[index];
        const MediaKind kind = MediaObjectMaker::ItemKind(entry.file);
        const bool onDeviceThread = MediaObjectMaker::OnDeviceThread(kind);
        for (int copy = 0; copy < entry.copies && !stopLoader_; ++copy) {
            Made made{index, kind, onDeviceThread ? MediaObject{} : maker_.Make(kind, entry.file), onDeviceThread};
            {
                const std::lock_guard lock(madeMutex_);
                made_.push_back(std::move(made));
            }
            std::this_thread::yield();
        }
    }
    // loaderDone_ is set under the same lock as the queue, so when ContinueLoading sees it true,
    // its swap has already taken every record pushed before it.
    const std::lock_guard lock(madeMutex_);
    loaderDone_ = true;
}

bool CMediaLibrary::ContinueLoading() {
    // Without a loader thread there is nothing to drain; after a synchronous load this reports
    // false.
    if (!loader_.joinable()) return loading_;
    std::deque<Made> arrived;
    bool done = false;
    {
        const std::lock_guard lock(madeMutex_);
        // Swapping keeps the lock short: the objects are made and taken in after it is released,
        // while the thread goes on queuing.
        arrived.swap(made_);
        done = loaderDone_;
    }
    for (Made& made : arrived) {
        const Entry& entry = table_[made.entry];
        if (made.onDeviceThread) made.object = maker_.Make(made.kind, entry.file);
        TakeIn(entry, made.kind, std::move(made.object));
    }
    // The thread is joined only once its final records, taken in the same swap, have become items
    // above.
    if (done) {
        loader_.join();
        loading_ = false;
    }
    return loading_;
}

void CMediaLibrary::FinishLoading() {
    while (ContinueLoading()) std::this_thread::yield();
}

// Also reached after an abandoned thread or with no thread at all. Records still queued are
// discarded, releasing any objects already made, and never become items.
void CMediaLibrary::StopLoaderThread() {
    stopLoader_ = true;
    if (loader_.joinable()) loader_.join();
    const std::lock_guard lock(madeMutex_);
    made_.clear();
    loading_ = false;
}

// Items are held by unique_ptr, so each item's address stays fixed as items_ grows; groups and
// FindItem's cache keep those pointers.
MediaItem& CMediaLibrary::TakeIn(const Entry& entry, MediaKind kind, MediaObject object) {
    items_.push_back(std::make_unique<MediaItem>(entry.name, entry.file, kind, entry.copies, std::move(object)));
    MediaItem& item = *items_.back();
    JoinGroups(item, entry);
    return item;
}

// When AddToGroup does not take the item, a group is created with this item as its only member.
void CMediaLibrary::JoinGroups(MediaItem& item, const Entry& entry) {
    ItemGroups& groups = services_.Groups();
    for (const std::string& group : entry.groups) {
        if (groups.AddToGroup(group, &item)) continue;
        MediaItem* const members[] = {&item};
        groups.AddGroup(group, members);
    }
}

// The index counts items of that name across all entries in load order. With two entries named
// tree of 2 and 3 copies, the indices run 0 to 4, and index 3 is the second copy of the later
// entry. A negative index matches nothing.
MediaItem* CMediaLibrary::Nth(const std::string& name, int index) const {
    if (index < 0) return nullptr;
    int skipped = 0;
    for (const auto& item : items_) {
        if (item->Name() != name) continue;
        if (skipped == index) return item.get();
        ++skipped;
    }
    return nullptr;
}

// A null name before any success returns found_, which is still none; a null name later searches
// the remembered name at the new index.
MediaItem* CMediaLibrary::FindItem(const char* name, int index) {
    if (name == nullptr && !foundName_) return found_;
    const std::string wanted = name != nullptr ? std::string(name) : *foundName_;
    // Repeating the last successful lookup skips the search.
    if (foundName_ && *foundName_ == wanted && foundIndex_ == index) return found_;
    MediaItem* item = Nth(wanted, index);
    // A miss leaves the cache unchanged, so the previously found item comes back.
    if (item == nullptr) return found_;
    foundName_ = wanted;
    foundIndex_ = index;
    found_ = item;
    return item;
}

// Unlike FindItem, this neither uses nor updates the lookup cache.
MediaItem* CMediaLibrary::SetMedia(const char* name, int index, MediaObject object, MediaKind kind) {
    if (name == nullptr) return nullptr;
    MediaItem* item = Nth(name, index);
    if (item != nullptr) item->Set(std::move(object), kind);
    return item;
}

// The result is the first matching item's entry copy count, not a total: with entries tree of 2
// and then 3 copies, tree gives 2.
int CMediaLibrary::CountMedia(const char* name) {
    if (name == nullptr) return counted_;
    if (countedName_ && *countedName_ == name) return counted_;
    const auto item = std::ranges::find_if(items_, [&](const auto& candidate) { return candidate->Name() == name; });
    if (item == items_.end()) return counted_;
    countedName_ = name;
    counted_ = (*item)->Copies();
    return counted_;
}

// The loader thread is stopped first, so nothing is taken in while the items go. Each item leaves
// its groups before its object is released, and the remembered lookups are cleared because they
// point into the list being emptied.
void CMediaLibrary::FreeMedia() {
    StopLoaderThread();
    for (const auto& item : items_) {
        services_.Groups().RemoveItem(item.get());
        item->Free();
    }
    items_.clear();
    foundName_.reset();
    found_ = nullptr;
    countedName_.reset();
}

// Hands the work to CNode3D only when a 3D device is open.
bool CMediaLibrary::SetMeshColour(irr::scene::IMesh* mesh, irr::video::SColor colour, const char* exclude) const {
    if (device_ == nullptr || !device_->Has3D()) return false;
    return CNode3D::SetMeshColour(mesh, colour, exclude);
}

}  // namespace tavn
