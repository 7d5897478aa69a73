#include "frontend/update/CpioExtractor.h"

#include <Poco/Pipe.h>
#include <Poco/Process.h>
#include <Poco/UUIDGenerator.h>

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "frontend/constants/SoftwareUpdateNames.h"
#include "logging/Logger.h"
#include "utils/ProgramTable.h"

namespace korvane {

namespace fs = std::filesystem;

namespace {

bool isRegularNotLink(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Writes into the pipe with SIGPIPE held back on this thread, so that a cpio that ends early
// makes the write fail instead of ending the process; a pending SIGPIPE is taken away after.
class PipeWriter {
public:
    explicit PipeWriter(Poco::Pipe& pipe) : pipe(pipe) {
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    }
    ~PipeWriter() {
        const timespec zero{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &zero) > 0) {
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    bool write(const char* data, std::size_t size) {
        try {
            while (size > 0) {
                const int written = pipe.writeBytes(data, static_cast<int>(size));
                if (written <= 0) return false;
                data += written;
                size -= static_cast<std::size_t>(written);
            }
        } catch (const Poco::Exception&) {
            return false;
        }
        return true;
    }

private:
    Poco::Pipe& pipe;
    sigset_t pipeSignal{};
    sigset_t previous{};
};

}  // namespace

CpioExtractor::CpioExtractor(std::string archive, std::string member, std::vector<std::string> companionNames)
    : archivePath(std::move(archive)), memberName(std::move(member)), companions(std::move(companionNames)) {}

bool CpioExtractor::createTempDir() {
    if (tempDirCreated) return true;
    workDir = frontend::constants::UPDATE_WORK_DIR + "/" +
              Poco::UUIDGenerator::defaultGenerator().createRandom().toString();
    if (::mkdir(workDir.c_str(), 0700) == 0) {
        tempDirCreated = true;
        return true;
    }
    const std::error_code error(errno, std::generic_category());
    logging::Logger::instance().warning("error while creating dir:" + workDir + ": exception: " + error.message());
    tempDirCreated = false;
    return false;
}

bool CpioExtractor::removeTempDir() {
    if (!tempDirCreated) return true;
    std::error_code error;
    fs::remove_all(workDir, error);
    if (error) {
        logging::Logger::instance().warning("Error while deleting tmp dir of updatePackage Path: " + workDir +
                                            ": Excpetion: " + error.message());
        return false;
    }
    tempDirCreated = false;
    extracted = false;
    return true;
}

bool CpioExtractor::extractMember() { return runExtraction(Source::WholeArchive); }

bool CpioExtractor::extractMemberFromHead() { return runExtraction(Source::Head); }

std::string CpioExtractor::companionPath(const std::string& name) const {
    if (!tempDirCreated) return "";
    const std::string path = workDir + "/" + name;
    return isRegularNotLink(path) ? path : "";
}

bool CpioExtractor::runExtraction(Source source) {
    if (extracted) return true;
    auto& log = logging::Logger::instance();
    if (runCpio(source) != 0) log.warning("Error while extracting updateImage file:" + workDir);
    const std::string path = workDir + "/" + memberName;
    if (!isRegularNotLink(path)) {
        log.warning("Error while extracting updateImage file:" + workDir);
        return false;
    }
    extractedFile = path;
    extracted = true;
    return true;
}

int CpioExtractor::runCpio(Source source) {
    auto& log = logging::Logger::instance();
    std::ifstream archive(archivePath, std::ios::binary);
    if (!archive) return -1;
    Poco::Process::Args arguments{"-i", "--quiet", "--no-absolute-filenames", "--", memberName};
    arguments.insert(arguments.end(), companions.begin(), companions.end());
    try {
        Poco::Pipe input;
        Poco::ProcessHandle process = Poco::Process::launch(
            utils::ProgramTable::resolve(utils::PROGRAM_CPIO), arguments, workDir, &input, nullptr, nullptr);
        {
            PipeWriter writer(input);
            std::vector<char> buffer(64 * 1024);
            std::size_t remaining = source == Source::Head ? kHeadBytes : SIZE_MAX;
            while (remaining > 0 && archive) {
                archive.read(buffer.data(), static_cast<std::streamsize>(std::min(buffer.size(), remaining)));
                const auto count = static_cast<std::size_t>(archive.gcount());
                if (count == 0) break;
                remaining -= count;
                if (!writer.write(buffer.data(), count)) break;
            }
        }
        input.close(Poco::Pipe::CLOSE_WRITE);
        return process.wait();
    } catch (const Poco::Exception& error) {
        log.warning("Error while extracting updateImage file:" + workDir + ": " + error.displayText());
        return -1;
    }
}

}  // namespace korvane
