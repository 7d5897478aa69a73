#pragma once

#include "export/StoredResultBatches.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace korvane::vex::measurementresults {

// Reads of the stored results one filter chooses, each on a thread of its own. A read asked for
// while the same read runs is shared instead of read again, so that the exports of one
// selection started together read the rows once and copy none; each takes the batches as they
// arrive. A read that starts after another ended reads anew.
//
// Threads. Export calls take reads from the gRPC pool; each read runs on its own thread, owned
// by the Taken of the caller that started it and joined when that Taken ends. The batches are
// shared by the read and every Taken of it. Locks: mutex guards the running reads and their join
// counts only; the batches lock themselves.
class SharedStoredReads {
public:
    // Appends the batches it reads and answers how the read ended.
    using Reader = std::function<StoredResultBatches::Status(StoredResultBatches&)>;

    // The batches of one read. The caller that started the read waits for its end when this ends.
    class Taken {
    public:
        Taken(std::shared_ptr<const StoredResultBatches> batches, std::thread reading);
        ~Taken();
        Taken(Taken&&) = default;
        Taken& operator=(Taken&&) = delete;
        const std::shared_ptr<const StoredResultBatches>& batches() const { return taken; }

    private:
        std::shared_ptr<const StoredResultBatches> taken;
        std::thread reading;
    };

    // The batches of the read under key: started here, or shared with the same read running already.
    Taken take(const std::string& key, Reader read);

    // How many callers joined the read running under key (0 when none runs).
    int waiting(const std::string& key);

private:
    struct Flight {
        std::shared_ptr<StoredResultBatches> batches = std::make_shared<StoredResultBatches>();
        int joined = 0;
    };
    void run(const std::string& key, const std::shared_ptr<Flight>& flight, const Reader& read);

    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Flight>> flights;
};

}  // namespace korvane::vex::measurementresults
