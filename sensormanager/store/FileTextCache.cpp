#include "store/FileTextCache.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <shared_mutex>

namespace sensorstore {

namespace {

// Enough for the files of every sensor of the instrument; past it the cache starts afresh.
constexpr std::size_t kMaxEntries = 512;

std::shared_mutex mutex;
std::map<std::string, std::string> texts;
// Counts every forget, so that a read that overlapped one does not keep what it read.
unsigned long long forgets = 0;

}  // namespace

bool readFileTextCached(const std::string& path, std::string& text) {
    unsigned long long before = 0;
    {
        std::shared_lock<std::shared_mutex> lock(mutex);
        const auto it = texts.find(path);
        if (it != texts.end()) {
            text = it->second;
            return true;
        }
        before = forgets;
    }
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return false;
    std::string read((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) return false;
    {
        std::lock_guard<std::shared_mutex> lock(mutex);
        if (forgets == before) {
            if (texts.size() >= kMaxEntries) texts.clear();
            texts[path] = read;
        }
    }
    text = std::move(read);
    return true;
}

void forgetFileTexts() {
    std::lock_guard<std::shared_mutex> lock(mutex);
    texts.clear();
    ++forgets;
}

unsigned long long fileTextGeneration() {
    std::shared_lock<std::shared_mutex> lock(mutex);
    return forgets;
}

void forgetFileText(const std::string& path) {
    std::lock_guard<std::shared_mutex> lock(mutex);
    texts.erase(path);
    ++forgets;
}

}  // namespace sensorstore
