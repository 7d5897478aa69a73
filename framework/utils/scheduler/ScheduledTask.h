#pragma once

#include <Poco/Util/TimerTask.h>

#include <string>

namespace korvane::utils::scheduler {

// A named task that the scheduler runs on its timer thread. Concrete tasks implement run()
// and decide there, through canExecute(), whether a run has work to do.
class ScheduledTask : public Poco::Util::TimerTask {
public:
    explicit ScheduledTask(const std::string& name) : name(name) {}

    std::string getName() const { return name; }
    virtual bool canExecute() { return true; }
    // Forgets the task's own record of its runs.
    virtual void resetTrackFile() {}

protected:
    ~ScheduledTask() override = default;

private:
    std::string name;
};

}  // namespace korvane::utils::scheduler
