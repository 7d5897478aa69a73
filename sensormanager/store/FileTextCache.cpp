#include "store/FileTextCache.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace sensorstore {

namespace {

struct Stamp {
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    bool operator==(const Stamp& other) const {
        return inode == other.inode && size == other.size && modifiedNs == other.modifiedNs;
    }
};

struct Entry {
    Stamp stamp;
    std::string text;
};

// Enough for the files of every sensor of the instrument; past it the cache starts afresh.
constexpr std::size_t kMaxEntries = 512;

std::mutex mutex;
std::map<std::string, Entry> entries;

bool stampOf(const std::string& path, Stamp& stamp) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedNs = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    return true;
}

}  // namespace

bool readFileTextCached(const std::string& path, std::string& text) {
    Stamp before;
    if (!stampOf(path, before)) return false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = entries.find(path);
        if (it != entries.end() && it->second.stamp == before) {
            text = it->second.text;
            return true;
        }
    }
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return false;
    std::string read((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) return false;
    // Kept only when the file did not change while it was read.
    Stamp after;
    if (stampOf(path, after) && after == before) {
        std::lock_guard<std::mutex> lock(mutex);
        if (entries.size() >= kMaxEntries) entries.clear();
        entries[path] = {before, read};
    }
    text = std::move(read);
    return true;
}

}  // namespace sensorstore
