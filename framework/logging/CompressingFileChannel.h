#pragma once

#include <Poco/AutoPtr.h>
#include <Poco/Channel.h>
#include <Poco/FileChannel.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace korvane::logging {

// A Poco file channel (set up without its own compression) whose archived files are
// gzip-compressed on a background thread at zlib's fastest level, which keeps up with a busy
// log at a fraction of the CPU the default level takes. An archive keeps the name the file
// channel gave it, with ".gz" appended, as the file channel's own compression names it.
//
// Threads: the log writer's thread logs; the owned compressor thread gzips archives until the
// channel closes. Locks: mutex guards the pending and stopping flags; wake calls the compressor.
class CompressingFileChannel final : public Poco::Channel {
public:
    explicit CompressingFileChannel(Poco::AutoPtr<Poco::FileChannel> file);

    void open() override;
    // Compresses what has been archived so far, then closes the file.
    void close() override;
    void log(const Poco::Message& message) override;

    const std::string& path() const { return file->path(); }

protected:
    ~CompressingFileChannel() override;

private:
    void run();
    // Compresses every archive of the file that is not compressed yet.
    void compressArchives();

    Poco::AutoPtr<Poco::FileChannel> file;
    Poco::UInt64 size = 0;  // of the file after the last line (written on the logging thread only)
    std::mutex mutex;  // guards what follows
    std::condition_variable wake;
    bool pending = false;
    bool stopping = false;
    std::thread thread;
};

}  // namespace korvane::logging
