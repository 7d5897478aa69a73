#include "CompressingFileChannel.h"

#include <Poco/DirectoryIterator.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace korvane::logging {

namespace {

constexpr int FASTEST_LEVEL = Z_BEST_SPEED;
constexpr int GZIP_WINDOW_BITS = 15 + 16;  // the largest window, with a gzip wrapper
constexpr int MEMORY_LEVEL = 8;            // zlib's default
constexpr std::size_t COPY_CHUNK = 64 * 1024;
const std::string COMPRESSED_SUFFIX = ".gz";

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Writes the gzip form of source to target, handing zlib a whole block per call (a deflating
// stream hands it a kilobyte at a time, which costs a sixth more). False when source cannot be
// read (target is then not made) or target not written.
bool gzipped(const std::string& source, const std::string& target) {
    std::ifstream in(source, std::ios::binary);
    if (!in) return false;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    z_stream stream{};
    if (!out || deflateInit2(&stream, FASTEST_LEVEL, Z_DEFLATED, GZIP_WINDOW_BITS, MEMORY_LEVEL,
                             Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    std::vector<char> input(COPY_CHUNK), output(COPY_CHUNK);
    bool good = true;
    for (int flush = Z_NO_FLUSH; good && flush != Z_FINISH;) {
        in.read(input.data(), static_cast<std::streamsize>(input.size()));
        if (in.bad()) break;
        flush = in.eof() ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<Bytef*>(input.data());
        stream.avail_in = static_cast<uInt>(in.gcount());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(output.data());
            stream.avail_out = static_cast<uInt>(output.size());
            good = deflate(&stream, flush) != Z_STREAM_ERROR &&
                   out.write(output.data(), static_cast<std::streamsize>(output.size() - stream.avail_out));
        } while (good && stream.avail_out == 0);
    }
    good = good && !in.bad();
    deflateEnd(&stream);
    out.close();
    return good && out.good();
}

// Writes source + ".gz" and removes source. An archive purged meanwhile is left alone, and so is
// one whose compressed name is taken (the file channel then numbers the next archive of that name).
void compress(const std::string& source) {
    const std::string target = source + COMPRESSED_SUFFIX;
    try {
        if (Poco::File(target).exists()) return;
        if (gzipped(source, target)) {
            Poco::File(source).remove();
            return;
        }
    } catch (const Poco::Exception&) {
    }
    std::remove(target.c_str());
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
