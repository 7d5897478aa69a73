#pragma once

#include "dblayer/ApiAccessDatabaseInterface.h"
#include "dblayer/BaseDbManagementLayer.h"

#include <functional>
#include <memory>

class ApiAccess;
class ApiAccess_version;

namespace korvane::dblayer {

// API access secrets in t_ApiAccess and t_ApiAccess_version, on a connection of its own
// (thread rule of BaseDbManagementLayer). A change writes item and version in one transaction.
// The secrets' keyed digests live in t_ApiAccess_digest and their key in t_ApiAccess_digest_salt
// (the key sealed by the system service in t_ApiAccess_digest_key is that of older versions),
// made when first needed on a database of any schema version: they are derived from the stored
// secrets and can be made again from them.
class DbApiAccessManagement : public BaseDbManagementLayer, public apiaccess::ApiAccessDatabaseInterface {
public:
    explicit DbApiAccessManagement(std::unique_ptr<QSqlDatabase> database);

    bool CreateApiAccess(const apiaccess::NewApiAccessRecord& record, std::string& error) override;
    bool GetApiAccessesForUser(const std::string& userUuid, std::vector<apiaccess::ApiAccessRecord>& out,
                               std::string& error, bool includePredefined) override;
    bool GetPredefinedApiAccesses(std::vector<apiaccess::ApiAccessRecord>& out, std::string& error) override;
    bool GetApiAccess(const std::string& accessId, apiaccess::ApiAccessRecord& out, bool& found,
                      std::string& error) override;
    bool RevokeApiAccess(const std::string& accessId, const std::string& actingUserUuid, bool& found,
                         bool& predefined, std::string& error) override;
    bool GetActiveApiAccesses(std::vector<apiaccess::ApiAccessRecord>& out, std::string& error) override;
    bool FindApiAccessByDigest(const std::string& digest, apiaccess::ApiAccessRecord& out, bool& found,
                               std::string& error) override;
    bool GetActiveApiAccessesWithoutDigest(std::vector<apiaccess::ApiAccessRecord>& out, std::string& error) override;
    bool StoreApiAccessDigest(const std::string& accessId, const std::string& digest, std::string& error) override;
    bool KeepDigestKey(const std::string& candidate, std::string& stored, std::string& error) override;
    bool GetSealedDigestKey(std::string& sealed, std::string& error) override;
    bool ReplaceDigestKey(const std::string& key, std::string& error) override;

private:
    using Item = std::shared_ptr<ApiAccess>;
    // Runs work under the lock; a thrown error becomes false with its text.
    bool guarded(std::string& error, const std::function<void(QSqlDatabase&)>& work);
    // Appends the record of every selected item whose version in force is active.
    bool collectActive(std::vector<apiaccess::ApiAccessRecord>& out, std::string& error, bool withSecret,
                       const std::function<bool(const ApiAccess&)>& selected);
    // Creates the digest tables when they are missing; once per connection.
    void ensureDigestTables(QSqlDatabase& db);

    bool digestTablesMade = false;
};

}  // namespace korvane::dblayer
