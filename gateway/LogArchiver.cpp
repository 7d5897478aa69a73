/*
 * Gathers log files into one tar archive in two steps: matching files are first copied into a
 * fresh temporary directory, then tar packs what arrived there. The copies have plain names in a
 * single folder, so tar neither reads the log directories nor sees files that are still being
 * written. A file or directory that fails is left out and the rest goes on; only an empty result
 * or a failure of the staging directory or of tar makes createArchive return false.
 */
#include "gateway/LogArchiver.h"

#include "logging/Logger.h"
#include "utils/ProcessRunner.h"
#include "utils/ProgramTable.h"

#include <Poco/DirectoryIterator.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace korvane::gateway {

namespace {

const std::string PROGRAM_TAR = "tar";

bool matches(const std::string& name, const std::vector<std::string>& filters) {
    // Hidden names are refused before the filters, so even "*" does not take them. With "*.log",
    // "App.LOG" matches and "app.log.1" does not; an empty filter list matches nothing.
    if (name.empty() || name.front() == '.') return false;
    for (const auto& filter : filters)
        if (::fnmatch(filter.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    return false;
}

struct Descriptor {
    // May be negative after a failed open; the destructor then closes nothing. A copy of the
    // struct would close the same descriptor twice.
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Copies a regular file, refusing links and anything else, into a new file that must not exist.
bool copyRegularFile(const std::string& from, const std::string& to) {
    // O_NONBLOCK keeps the open from hanging on a pipe without a writer. The type is checked on
    // the open descriptor, so it holds for the very file that is read.
    const Descriptor in{::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)};
    struct stat info {};
    if (in.fd < 0 || ::fstat(in.fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    // O_EXCL lets the first directory win a name: a second "app.log" fails here, before the unlink
    // below could touch the first copy.
    const Descriptor out{::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
    if (out.fd < 0) return false;
    char buffer[65536];
    for (ssize_t got; (got = ::read(in.fd, buffer, sizeof buffer)) != 0;) {
        // A short write, as on a full disk, counts as a failure. Removing the partial copy keeps
        // it out of the archive and leaves the name free for a later directory.
        if (got < 0 || ::write(out.fd, buffer, static_cast<size_t>(got)) != got) {
            ::unlink(to.c_str());
            return false;
        }
    }
    return true;
}

// A private directory of its own, removed with its contents when released.
struct StagingDirectory {
    std::string path;
    ~StagingDirectory() {
        if (!path.empty()) Poco::File(path).remove(true);
    }
};

void stage(const std::vector<std::string>& directories, const std::vector<std::string>& filters,
           const std::string& staging) {
    for (const auto& directory : directories) {
        if (!Poco::File(directory).exists()) {
            logging::logWarning() << "LogArchiver: a configured log directory does not exist";
            continue;
        }
        try {
            // Does not descend: a subdirectory with a matching name is refused by copyRegularFile
            // as not regular.
            for (Poco::DirectoryIterator it(directory), end; it != end; ++it)
                if (matches(it.name(), filters)) copyRegularFile(it->path(), staging + "/" + it.name());
        } catch (const Poco::FileException&) {
            // A folder that cannot be read gives what it has given so far, like a missing one nothing.
            logging::logWarning() << "LogArchiver: a configured log directory cannot be read";
        }
    }
}

}  // namespace

bool LogArchiver::createArchive(const std::vector<std::string>& directories, const std::vector<std::string>& filters,
                                const std::string& archivePath) {
    // mkdtemp writes the final name over the X's in this string, which is why it is not const.
    std::string pattern = Poco::Path::temp() + "korvane-log-staging-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        logging::logError() << "LogArchiver: cannot create staging dir: " << std::strerror(errno);
        return false;
    }
    const StagingDirectory staging{pattern};
    stage(directories, filters, staging.path);

    // The archive path must directly follow "-cjf", as the f takes it. "-C" makes the names after
    // it relative to the staging directory.
    QStringList arguments{"-cjf", QString::fromStdString(archivePath), "-C", QString::fromStdString(staging.path)};
    int files = 0;
    for (Poco::DirectoryIterator it(staging.path), end; it != end; ++it, ++files)
        arguments << QString::fromStdString(it.name());
    // Returns before tar is run, so nothing at archivePath is touched.
    if (files == 0) {
        logging::logWarning() << "LogArchiver: no matching log files found";
        return false;
    }
    utils::ProcessRequest request;
    request.program = QString::fromStdString(utils::ProgramTable::resolve(PROGRAM_TAR));
    request.arguments = arguments;
    request.finishTimeoutMs = TAR_TIMEOUT_MS;
    const utils::ProcessOutcome outcome = utils::runProcess(request);
    Poco::File archive(archivePath);
    if (outcome.state != utils::ProcessOutcome::State::Exited) {
        logging::logError() << "LogArchiver: tar process timed out or failed to start";
        // Whatever tar had written by then is incomplete and must not pass for an archive.
        if (archive.exists()) archive.remove();
        return false;
    }
    if (outcome.exitCode != 0) {
        logging::logError() << "LogArchiver: tar failed with exit code " << outcome.exitCode << ": "
                            << outcome.standardError.constData();
        if (archive.exists()) archive.remove();
        return false;
    }
    if (!archive.exists()) {
        logging::logError() << "LogArchiver: archive file was not created";
        return false;
    }
    logging::logInformation() << "LogArchiver: archive created (" << files << " file(s), " << archive.getSize()
                              << " bytes)";
    return true;
}

}  // namespace korvane::gateway
