#include "CompressingFileChannel.h"

#include <Poco/DeflatingStream.h>
#include <Poco/DirectoryIterator.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/Path.h>
#include <Poco/StreamCopier.h>

#include <vector>

namespace korvane::logging {

namespace {

constexpr int FASTEST_LEVEL = Z_BEST_SPEED;
constexpr std::size_t COPY_CHUNK = 64 * 1024;
const std::string COMPRESSED_SUFFIX = ".gz";

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Writes source + ".gz" and removes source. An archive purged meanwhile is left alone, and so is
// one whose compressed name is taken (the file channel then numbers the next archive of that name).
void compress(const std::string& source) {
    const std::string target = source + COMPRESSED_SUFFIX;
    try {
        if (Poco::File(target).exists()) return;
        {
            Poco::FileInputStream in(source);
            Poco::FileOutputStream out(target);
            Poco::DeflatingOutputStream deflater(out, Poco::DeflatingStreamBuf::STREAM_GZIP, FASTEST_LEVEL);
            Poco::StreamCopier::copyStream(in, deflater, COPY_CHUNK);
            deflater.close();
            out.close();
            if (!out.good()) throw Poco::WriteFileException(target);
        }
        Poco::File(source).remove();
    } catch (const Poco::Exception&) {
        try {
            Poco::File(target).remove();
        } catch (const Poco::Exception&) {
        }
    }
}

}  // namespace

CompressingFileChannel::CompressingFileChannel(Poco::AutoPtr<Poco::FileChannel> file) : file(std::move(file)) {}

CompressingFileChannel::~CompressingFileChannel() {
    try {
        close();
    } catch (...) {
    }
}

void CompressingFileChannel::open() {
    file->open();
    size = file->size();
    std::lock_guard<std::mutex> lock(mutex);
    if (thread.joinable()) return;
    stopping = false;
    thread = std::thread(&CompressingFileChannel::run, this);
}

void CompressingFileChannel::close() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    if (thread.joinable()) thread.join();
    file->close();
}

// The file channel rotates before it writes: a rotation leaves the file smaller than it was
// after the last line, or newly created. (Each size is a seek on the file: one per line.)
void CompressingFileChannel::log(const Poco::Message& message) {
    const Poco::Timestamp created = file->creationDate();
    file->log(message);
    const Poco::UInt64 before = size;
    size = file->size();
    if (size >= before && file->creationDate() == created) return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        pending = true;
    }
    wake.notify_one();
}

void CompressingFileChannel::run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return pending || stopping; });
        if (pending) {
            pending = false;
            lock.unlock();
            compressArchives();
            lock.lock();
            continue;
        }
        if (stopping) return;
    }
}

void CompressingFileChannel::compressArchives() {
    const Poco::Path path(file->path());
    const std::string prefix = path.getFileName() + ".";
    std::vector<std::string> archives;
    try {
        for (Poco::DirectoryIterator it(path.parent()), end; it != end; ++it) {
            const std::string& name = it.name();
            if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
                !endsWith(name, COMPRESSED_SUFFIX))
                archives.push_back(it.path().toString());
        }
    } catch (const Poco::Exception&) {
        return;
    }
    for (const std::string& archive : archives) compress(archive);
}

}  // namespace korvane::logging
