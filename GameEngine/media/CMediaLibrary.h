// The media library: turns a game's media table into live objects (2D images, scene nodes of
// meshes, camera-facing rectangles, sounds, videos, fonts and text items) and owns them. Every
// copy an entry asks for becomes one item, found by the entry's name and a copy index that counts
// on across entries of the same name. Code registers objects of its own in placeholder items,
// and items join the item groups their entry names.
//
// Loading runs on the caller's thread, or on a loader thread of the library's own. The loader
// thread makes the sounds and videos itself; pictures, nodes and text renderers belong to the
// video device, which is not safe to use from two threads, so the thread leaves them to the main
// thread, which makes them and takes every item in, in table order, each time it calls
// ContinueLoading. Lookups, groups and the item list are the main thread's alone.
#pragma once

#include "core/IrrlichtApi.h"
#include "media/MediaItem.h"
#include "media/MediaObjectMaker.h"
#include "media/MediaTable.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace tavn {

class SystemServices;
class VideoDevice;

class CMediaLibrary {
public:
    static constexpr const char* kModule = "CMediaLibrary";
    static constexpr int kNoTable = -1;                // LoadMedia without a table
    static constexpr int kLoadingInBackground = 1;     // LoadMedia started the loader thread
    static constexpr uint32_t kThreadStartLimitMs = 5000;  // the loader thread must start within this

    CMediaLibrary(SystemServices& services, const MediaDevices& devices);
    ~CMediaLibrary();  // stops a loader thread, then releases every item
    CMediaLibrary(const CMediaLibrary&) = delete;
    CMediaLibrary& operator=(const CMediaLibrary&) = delete;

    // Makes the table's items, appended to those already made: the number made, or
    // kLoadingInBackground when the loader thread took the work (then call ContinueLoading until
    // it returns false), or kNoTable. A threaded load still running is finished first.
    int LoadMedia(std::span<const MediaEntry> table, bool useThread);
    // Main thread, during a threaded load: takes in the items made so far, making the video
    // device's objects; false once loading has finished.
    bool ContinueLoading();
    // Main thread: continues loading, yielding, until it has finished.
    void FinishLoading();
    bool IsLoading() const { return loading_; }

    // The index-th item of exactly that name (no name: the name asked last), remembered; when
    // none matches, the item found by the last successful lookup (none before any).
    MediaItem* FindItem(const char* name, int index);
    // The object of FindItem's item when it is a T, otherwise none.
    template <class T>
    T* FindMedia(const char* name, int index) {
        MediaItem* item = FindItem(name, index);
        return item != nullptr ? item->As<T>() : nullptr;
    }
    // Gives the index-th item of that name the object (releasing the one it held) and the kind
    // (MediaKind::None keeps the item's); the item, or none when there is no such item.
    MediaItem* SetMedia(const char* name, int index, MediaObject object, MediaKind kind = MediaKind::None);
    // The copy count of the first item of exactly that name; when none matches, the count of the
    // last successful call (0 before any).
    int CountMedia(const char* name);
    // Releases every item's object and empties the list (a loader thread is stopped first).
    void FreeMedia();

    // On a 3D device, colours every vertex of the mesh's buffers except those with a texture
    // whose name begins with `exclude`; false without a 3D device or a mesh.
    bool SetMeshColour(irr::scene::IMesh* mesh, irr::video::SColor colour, const char* exclude) const;

    const std::vector<std::unique_ptr<MediaItem>>& Items() const { return items_; }  // in load order

private:
    // A media table entry, copied: the table need not outlive a threaded load.
    struct Entry {
        std::string name;                 // lookup name
        std::string file;                 // empty for a placeholder
        int copies = 1;                   // at least 1
        std::vector<std::string> groups;  // the groups its items join
    };
    // One item the loader thread has made, waiting for the main thread.
    struct Made {
        size_t entry = 0;                 // index into table_
        MediaKind kind = MediaKind::None;  // the item's kind
        MediaObject object;               // made on the loader thread, or none yet
        bool onDeviceThread = false;      // the main thread makes the object
    };
    enum class LoaderState { Waiting, Running, Abandoned };

    static std::vector<Entry> CopyTable(std::span<const MediaEntry> table);
    int LoadNow();  // makes every item on this thread
    bool StartLoaderThread();
    void LoaderThread();
    void StopLoaderThread();  // stops and joins a loader thread, dropping what it made
    MediaItem& TakeIn(const Entry& entry, MediaKind kind, MediaObject object);
    void JoinGroups(MediaItem& item, const Entry& entry);
    MediaItem* Nth(const std::string& name, int index) const;

    SystemServices& services_;                        // error reports, clock, item groups
    VideoDevice* device_;                             // the video device, or none
    MediaObjectMaker maker_;                          // makes each item's object
    std::vector<Entry> table_;                        // the table being loaded
    std::vector<std::unique_ptr<MediaItem>> items_;   // every item, in load order
    std::atomic<bool> loading_{false};                // a load is under way
    std::thread loader_;                              // the loader thread, while it exists
    std::atomic<LoaderState> loaderState_{LoaderState::Waiting};  // whether it started in time
    std::atomic<bool> stopLoader_{false};             // set to make the loader thread stop early
    std::mutex madeMutex_;                            // guards made_ and loaderDone_
    std::deque<Made> made_;                           // made by the loader thread, not yet taken in
    bool loaderDone_ = false;                         // the loader thread has made everything
    std::optional<std::string> foundName_;            // name of the last successful FindItem
    int foundIndex_ = 0;                              // its index
    MediaItem* found_ = nullptr;                      // its item
    std::optional<std::string> countedName_;          // name of the last successful CountMedia
    int counted_ = 0;                                 // its count
};

}  // namespace tavn
