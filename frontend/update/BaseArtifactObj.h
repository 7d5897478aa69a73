#pragma once

#include <atomic>
#include <mutex>
#include <string>

namespace korvane::utils {

// Something an update is made of: an identity, whether its medium is present, an error state
// and a two-step life of preparation (extracting what it needs) and undoing it. Flags are read
// without the lock; every writer takes it.
//
// Threads: the session's init and terminate threads prepare and undo; the GUI and the storage
// watcher read. Locks: lock is the innermost of an artifact's locks; a derived class takes its
// own first.
class BaseArtifactObj {
public:
    BaseArtifactObj(bool available, bool error, std::string errorText, bool prepared, std::string id);
    virtual ~BaseArtifactObj() = default;
    BaseArtifactObj(const BaseArtifactObj&) = delete;
    BaseArtifactObj& operator=(const BaseArtifactObj&) = delete;

    virtual bool prepare() = 0;
    virtual bool undoPrepare() = 0;
    virtual void setError(const std::string& text);
    virtual void setAvailable(bool value);
    virtual void clearError();

    bool isAvailable() const { return available.load(); }
    bool hasError() const { return error.load(); }
    bool isPrepared() const { return prepared.load(); }
    std::string errorText() const;
    void setErrorFlag(bool value);
    void setErrorText(const std::string& text);
    void setPrepared(bool value);
    const std::string& id() const { return artifactId; }
    const std::string& uuid() const { return artifactUuid; }

private:
    mutable std::mutex lock;
    std::atomic<bool> available;
    std::atomic<bool> error;
    std::string lastErrorText;
    std::atomic<bool> prepared;
    const std::string artifactId;
    const std::string artifactUuid;
};

}  // namespace korvane::utils
