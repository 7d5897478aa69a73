#pragma once

#include "measurementresults/DbMeasurementResultsManagement.h"

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korvane::vex::measurementresults {

// Reads of the stored results one filter chooses. A read asked for while the same read runs
// waits for it and shares its rows instead of reading them again, so that the exports of one
// selection started together read the rows once and copy none. A read that starts after
// another ended reads anew.
class SharedStoredReads {
public:
    using Rows = std::vector<dblayer::DbMeasurementResultsManagement::MeasurementResults>;
    struct Read {
        Rows rows;
        proto::korvane::ds::status::RequestStatus status;
    };

    // The rows of read under key: read here, or shared with the same read running already.
    std::shared_ptr<const Read> take(const std::string& key, const std::function<Read()>& read);

    // How many callers wait for the read running under key (0 when none runs).
    int waiting(const std::string& key);

private:
    struct Flight {
        std::shared_future<std::shared_ptr<const Read>> done;
        int joined = 0;
    };
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Flight>> flights;
};

}  // namespace korvane::vex::measurementresults
