#pragma once

#include "dbcore/DbOperationContext.h"
#include "dbcore/IDBProvider.h"
#include "dbutils/RestoreRule.h"

namespace korvane::dbutils {

// One link of a dump or restore chain; a step that succeeds hands on to the next.
class IDbStep {
public:
    explicit IDbStep(IDBProvider* provider) : provider(provider) {}
    virtual ~IDbStep() = default;
    virtual bool execute(DbOperationContext& context) = 0;

    void setNext(IDbStep* step) { next = step; }
    IDBProvider* getProvider() const { return provider; }
    IDbStep* getNext() const { return next; }
    bool executeNext(DbOperationContext& context) { return next ? next->execute(context) : true; }

private:
    IDBProvider* provider;
    IDbStep* next = nullptr;
};

#define KORVANE_DB_STEP(Name)                                \
    class Name : public IDbStep {                            \
    public:                                                  \
        using IDbStep::IDbStep;                              \
        bool execute(DbOperationContext& context) override;  \
    };

// Repairs a swap an earlier restore left between its renames (see SwapRecovery.h).
KORVANE_DB_STEP(RecoverSwapDbStep)
// Runs pg_dump or pg_restore for the context.
KORVANE_DB_STEP(ExecuteProcessDbStep)
// Reads the dump file into the context's output as Base64.
KORVANE_DB_STEP(ReadOutputFileDbStep)
// Removes the dump file; always last, always succeeds.
KORVANE_DB_STEP(CleanupDbStep)
// Marks the temporary database complete once pg_restore succeeded.
KORVANE_DB_STEP(MarkRestoreCompleteDbStep)
// Ends the other sessions on the live database.
KORVANE_DB_STEP(TerminateConnectionsDbStep)
// Creates the temporary database, dropping one left over.
KORVANE_DB_STEP(CreateDatabaseDbStep)
// Swaps the restored temporary database in under the live name.
KORVANE_DB_STEP(RenameDatabasesDbStep)
// Drops the old database once the restored one is live.
KORVANE_DB_STEP(DropOldDatabaseDbStep)

#undef KORVANE_DB_STEP

// Holds the restored temporary database to a rule before it is marked complete and swapped in.
class ApplyRestoreRuleDbStep : public IDbStep {
public:
    ApplyRestoreRuleDbStep(IDBProvider* provider, RestoreRule rule, RestoreFailure failed = {})
        : IDbStep(provider), rule(std::move(rule)), failed(std::move(failed)) {}
    bool execute(DbOperationContext& context) override;

private:
    RestoreRule rule;
    RestoreFailure failed;
};

}  // namespace korvane::dbutils
