/*
 * Creates, lists, reveals, revokes and judges API access secrets, filling a protobuf reply for
 * each request. A new secret is stored in two forms: encrypted by the system service, so that its
 * owner can read it again, and as a keyed digest, by which validation finds the access without
 * decrypting anything. The digest key lives in the database and is cached under digestMutex; a
 * pass guarded by digestPassMutex gives stored accesses their missing digests before a list or a
 * validation. Validation by secret and checking by id differ only in how they find the record,
 * then share judge and decide. The user-management setting decides which accesses count and
 * whether acting users are checked.
 */
#include "apiaccess/ApiAccessManager.h"

#include "clients/UsermanagementServiceClient.h"
#include "constants/NameLimits.h"
#include "constants/UserManagementDefaults.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"
#include "logging/Logger.h"
#include "usermanagement/ActingUserCheck.h"
#include "utils/RandomText.h"
#include "utils/grpc/BaseGrpcService.h"

#include <QByteArray>
#include <QDateTime>
#include <QUuid>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>

namespace korvane::apiaccess {

namespace aa = proto::korvane::ds::apiaccess;
namespace common = proto::korvane::ds::common;
namespace um = proto::korvane::ds::usermanagement;
using utils::grpc::setStatusErrorText;

namespace {

// The reply text when actingUserAllowed refuses; the log and the reply do not say which part of
// the check failed.
const char* const FORBIDDEN = "kForbidden: not authorized.";

// ISO text in UTC with whole seconds and a trailing Z, so two accesses made within one second
// carry the same time.
std::string utcNow() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString(); }

std::string newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

const char* flag(bool value) { return value ? "true" : "false"; }

// How long a failed pass over the accesses without digest waits before the next one.
constexpr std::chrono::seconds DIGEST_RETRY(30);
// 32 random bytes become 64 hex characters, and it is that text, not the raw bytes, which is
// stored and used as the HMAC key.
constexpr std::size_t DIGEST_KEY_BYTES = 32;

// Two lowercase digits per byte, so the bytes 0x0a 0xff become "0aff". Raw random bytes may
// include NUL, which the hex text cannot.
std::string hex(const unsigned char* bytes, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(bytes), static_cast<int>(size)).toHex().toStdString();
}

// Leaves out encrypted_secret and predefined, so neither reaches a caller. Permissions are
// appended, so the message must be a fresh one.
void fillMetadata(aa::ApiAccessMetadata* m, const ApiAccessRecord& r) {
    m->set_access_id(r.access_id);
    m->set_user_uuid(r.user_uuid);
    m->set_name(r.name);
    for (const auto& p : r.permissions) m->add_permissions(p);
    m->set_created_at(r.created_at);
    m->set_is_active(r.is_active);
}

// find goes by the string's length and sees past an embedded NUL, where a C string function would
// stop.
bool holdsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

// The first field of a new access that holds a NUL character, which no stored text may; none: null.
const char* fieldWithNul(const aa::CreateApiAccessRequest& request) {
    // The order decides which field is named when several hold a NUL. The results are string
    // literals, so the pointer stays valid after the call.
    if (holdsNul(request.user_uuid())) return "user_uuid";
    if (holdsNul(request.name())) return "name";
    if (std::any_of(request.permissions().begin(), request.permissions().end(), holdsNul)) return "permissions";
    if (holdsNul(request.acting_user_uuid())) return "acting_user_uuid";
    return nullptr;
}

// Fails the status with the refusal of a field that holds a NUL character.
void refuseNul(proto::korvane::ds::status::RequestStatus* status, const char* operation, const char* field) {
    // Names the field but does not echo its value, in the reply as in the log.
    setStatusErrorText(status, std::string("kInvalidInput: ") + field + " must not contain a NUL character.");
    logging::logWarning() << "ApiAccessManager::" << operation << " rejected: NUL character in " << field << ".";
}

// Runs the steps of one operation; a standard exception fails the reply's status.
template <class Reply, class Steps>
void runGuarded(const char* operation, Reply* reply, Steps steps) {
    // Creates the status before any step runs, so the reply carries one however the steps end.
    reply->mutable_status();
    try {
        steps();
    } catch (const std::exception& e) {
        logging::logError() << "ApiAccessManager::" << operation << " exception: " << e.what();
        // Only the status changes here; reply fields set before the exception stay as they are.
        setStatusErrorText(reply->mutable_status(), std::string("exception: ") + e.what());
    }
}

}  // namespace

// Passing no user-management client makes the longer constructor create its own.
ApiAccessManager::ApiAccessManager(std::shared_ptr<ApiAccessDatabaseInterface> d,
                                   std::shared_ptr<IApplicationSettingsServiceClient> s,
                                   std::shared_ptr<ISystemServiceClient> system, std::string defaultUser)
    : ApiAccessManager(std::move(d), std::move(s), std::move(system), std::move(defaultUser), nullptr) {}

// A missing dependency is logged but does not stop construction, so the methods test these
// pointers before use. Only userManagement is never null, since a default client replaces a null
// one. A null actingUserCheck makes every acting user fail while user management is enabled.
ApiAccessManager::ApiAccessManager(std::shared_ptr<ApiAccessDatabaseInterface> d,
                                   std::shared_ptr<IApplicationSettingsServiceClient> s,
                                   std::shared_ptr<ISystemServiceClient> system, std::string defaultUser,
                                   std::shared_ptr<IUsermanagementServiceClient> users,
                                   std::shared_ptr<usermanagement::ActingUserCheck> check)
    : database(std::move(d)),
      settings(std::move(s)),
      systemService(std::move(system)),
      defaultUserUuid(std::move(defaultUser)),
      userManagement(users ? std::move(users) : std::make_shared<gRPC::UsermanagementServiceClient>()),
      actingUserCheck(std::move(check)) {
    if (!database) logging::logError() << "ApiAccessManager: database interface is null; all operations will fail.";
    if (!settings)
        logging::logError() << "ApiAccessManager: application-settings client is null; user-management gating will "
                               "default to disabled.";
    if (!systemService)
        logging::logError()
            << "ApiAccessManager: system service client is null; secret create/info/validate operations will fail.";
}

// Gives three answers: enabled, disabled, or no value when the lookup failed. The callers treat
// the last one differently: isUserManagementEnabled takes it as enabled, while judge fails the
// request. Having no settings client at all counts as disabled, not as a failed lookup.
std::optional<bool> ApiAccessManager::userManagementSetting() {
    if (!settings) return false;
    proto::korvane::ds::appsettings::UserManagementSettingsResponse reply;
    // A successful reply without the settings block counts as disabled.
    if (settings->GetUserManagementSettings(&reply) && reply.status().successfull())
        return reply.has_usermanagementsettings() && reply.usermanagementsettings().enabled();
    logging::logWarning()
        << "ApiAccessManager::isUserManagementEnabled: settings lookup failed; treating user management as enabled.";
    return std::nullopt;
}

// A failed lookup counts as enabled, so an unreachable settings service does not switch the
// acting-user checks off.
bool ApiAccessManager::isUserManagementEnabled() { return userManagementSetting().value_or(true); }

// With user management disabled everyone is allowed and passes is not called. When it is enabled,
// the null test comes first, so passes always gets a real check and a missing one means refusal.
bool ApiAccessManager::actingUserAllowed(const std::function<bool(const usermanagement::ActingUserCheck&)>& passes) {
    if (!isUserManagementEnabled()) return true;
    return actingUserCheck && passes(*actingUserCheck);
}

// Encodes to Base64 before sealing, so the request holds plain ASCII whatever bytes the secret
// has; decryptSecret undoes the two steps in reverse.
bool ApiAccessManager::encryptSecret(const std::string& plain, std::string& encrypted) {
    if (!systemService) return false;
    common::GenericStrDataRequest request;
    request.set_data(QByteArray::fromStdString(plain).toBase64().toStdString());
    common::GenericStrDataResponse reply;
    if (systemService->EncryptSecret(request, &reply) && reply.status().successfull()) {
        encrypted = reply.data();
        // An empty result counts as a failure even though the service reported success, because
        // nothing could be decrypted from it later.
        return !encrypted.empty();
    }
    logging::logError() << "ApiAccessManager::encryptSecret: system service encrypt failed.";
    return false;
}

// Can return true with an empty plain, since fromBase64 skips characters it does not know instead
// of failing. Callers therefore test for an empty text or compare the result.
bool ApiAccessManager::decryptSecret(const std::string& encrypted, std::string& plain) {
    if (!systemService) return false;
    common::GenericStrDataRequest request;
    request.set_data(encrypted);
    common::GenericStrDataResponse reply;
    if (systemService->DecryptSecret(request, &reply) && reply.status().successfull()) {
        plain = QByteArray::fromBase64(QByteArray::fromStdString(reply.data())).toStdString();
        return true;
    }
    logging::logError() << "ApiAccessManager::decryptSecret: system service decrypt failed.";
    return false;
}

// Returns false when the state could not be read. The flags are cleared first, so found is then
// false, which is what decide relies on. Exceptions are caught here, so a failing lookup becomes a
// rejected access and not a failed status.
bool ApiAccessManager::fetchUserState(const std::string& userUuid, bool& blocked, bool& locked, bool& found) {
    blocked = locked = found = false;
    try {
        common::UniqueID id;
        id.set_uuid(userUuid);
        common::GenericResponse reply;
        if (!userManagement->GetASpecificUser(id, &reply) || !reply.status().successfull() || !reply.has_data()) {
            logging::logWarning() << "ApiAccessManager: GetASpecificUser failed for uuid=" << userUuid;
            return false;
        }
        um::User user;
        // The reply carries a generic Any message; unpacking fails when it holds another type than
        // User.
        if (!reply.data().UnpackTo(&user)) {
            logging::logWarning() << "ApiAccessManager: could not unpack User for uuid=" << userUuid;
            return false;
        }
        // Found means an active user: one that exists but is inactive is reported as not found.
        found = user.is_active();
        blocked = user.is_blocked();
        locked = user.is_locked();
        return true;
    } catch (const std::exception& e) {
        logging::logError() << "ApiAccessManager::fetchUserState exception: " << e.what();
        return false;
    }
}

// Seals a fresh random text and opens it again. This tells a single stored value that cannot be
// opened from a system service that is failing altogether. Callers replace the digest key or
// revoke an access only when it returns true, so an outage destroys nothing.
bool ApiAccessManager::opensWhatItSeals() {
    const std::string probe = utils::secureRandomBytes(DIGEST_KEY_BYTES);
    const std::string text = hex(reinterpret_cast<const unsigned char*>(probe.data()), probe.size());
    std::string sealed;
    std::string opened;
    return encryptSecret(text, sealed) && decryptSecret(sealed, opened) && opened == text;
}

// The caller must hold digestMutex. The key is sought in the cache, then in the database as
// stored, then in its sealed form, and is made anew only when none of these gives one. On failure
// the cache stays empty, so the next call starts over.
bool ApiAccessManager::digestKey(std::string& key) {
    if (!digestKeyText.empty()) {
        key = digestKeyText;
        return true;
    }
    if (!database) return false;
    std::string stored;
    std::string sealed;
    std::string error;
    // The sealed key is read only when the first call succeeded and left stored empty.
    if (!database->KeepDigestKey("", stored, error) || (stored.empty() && !database->GetSealedDigestKey(sealed, error))) {
        logging::logError() << "ApiAccessManager: digest key read error: " << error;
        return false;
    }
    if (stored.empty()) {
        const std::string random = utils::secureRandomBytes(DIGEST_KEY_BYTES);
        std::string candidate = hex(reinterpret_cast<const unsigned char*>(random.data()), random.size());
        std::string opened;
        // With no sealed key the random candidate is used. With one that opens, the opened text
        // takes its place, so digests already made still match. One that fails to open, or opens
        // to an empty text, goes to the branch below.
        if (sealed.empty() || (decryptSecret(sealed, opened) && !opened.empty())) {
            // A new key, or the sealed one of an older version, which keeps its digests.
            if (!opened.empty()) candidate = opened;
            // What the call hands back in stored, not the candidate, is what gets cached below.
            if (!database->KeepDigestKey(candidate, stored, error)) {
                logging::logError() << "ApiAccessManager: digest key write error: " << error;
                return false;
            }
        } else {
            // Sealed with a key the system service no longer holds (a device reset, a database from
            // another instrument): replaced, and its digests go with it.
            if (!opensWhatItSeals()) return false;
            // Reached only after the system service has just opened a value it sealed itself, so
            // the fault lies with the stored key and trying again would not help.
            logging::logWarning() << "ApiAccessManager: the stored digest key cannot be decrypted; a new one replaces it.";
            if (!database->ReplaceDigestKey(candidate, error)) {
                logging::logError() << "ApiAccessManager: digest key write error: " << error;
                return false;
            }
            stored = candidate;
            // Accesses need digests under the new key; with the flag left true, fillMissingDigests
            // would return at once and never make them.
            digestsComplete = false;
        }
    }
    // Cached only once the database holds the key, so no digest is made with a key that a restart
    // would lose.
    digestKeyText = stored;
    key = digestKeyText;
    return true;
}

// HMAC-SHA256 of the secret as 64 hex characters. The same secret and key always give the same
// digest, which lets the database find an access by equality. The key is copied out under the lock
// and the hashing runs after it. Must not be called with digestMutex held, since that mutex is not
// recursive.
bool ApiAccessManager::digestOf(const std::string& secret, std::string& digest) {
    std::string key;
    {
        std::lock_guard<std::mutex> lock(digestMutex);
        if (!digestKey(key)) return false;
    }
    // Sized for the largest digest OpenSSL produces; SHA-256 fills 32 bytes and length reports
    // that.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), out, &length))
        return false;
    digest = hex(out, length);
    return true;
}

// Locks digestPassMutex first and digestMutex inside it; keep that order. The inner lock has to
// end before the loop, because digestOf takes digestMutex again and would deadlock.
void ApiAccessManager::fillMissingDigests() {
    std::lock_guard<std::mutex> lock(digestPassMutex);  // a validation meanwhile waits for the pass
    // Leaves at once when a pass has completed or the last failed one is too recent: after a
    // failure at second 0, calls before second 30 do nothing. The steady clock keeps that wait
    // unaffected by changes to the system time.
    if (digestsComplete || std::chrono::steady_clock::now() < nextDigestPass || !database) return;
    std::string key;
    {
        std::lock_guard<std::mutex> keyLock(digestMutex);
        // Called for its effect on the database, not for the key's value. A failure here sets no
        // waiting time, so the next call tries again immediately.
        if (!digestKey(key)) return;  // made or replaced before the accesses are listed
    }
    std::vector<ApiAccessRecord> records;
    std::string error;
    // A failed read marks the pass incomplete, but records that did arrive are still worked
    // through.
    bool complete = database->GetActiveApiAccessesWithoutDigest(records, error);
    if (!complete) logging::logError() << "ApiAccessManager: accesses without digest cannot be read: " << error;
    for (const auto& record : records) {
        std::string plain;
        std::string digest;
        // An empty text counts as not opened, so such an access is a candidate for revoking, like
        // one that fails to decrypt.
        const bool opened = decryptSecret(record.encrypted_secret, plain) && !plain.empty();
        if (opened && digestOf(plain, digest) && database->StoreApiAccessDigest(record.access_id, digest, error)) continue;
        // A revoked access needs no digest, so it does not keep the pass from completing. An
        // opened secret whose digest could not be made or stored is never revoked; it falls
        // through to the warning.
        if (!opened && retireUnopenable(record)) continue;
        logging::logWarning() << "ApiAccessManager: no digest made for access id=" << record.access_id;
        // One failing access does not stop the loop: the others get their digests now, and this
        // one is tried again in a later pass.
        complete = false;
    }
    if (complete) {
        if (!records.empty())
            logging::logInformation() << "ApiAccessManager: digests made for " << records.size() << " stored accesses";
        // Accesses created later need no pass, because CreateApiAccess stores the digest along
        // with the record.
        digestsComplete = true;
    } else {
        nextDigestPass = std::chrono::steady_clock::now() + DIGEST_RETRY;
    }
}

// Returns true when the database accepted the revoke. The found result is not looked at, since an
// access that is already gone needs no digest either. The database pointer must be set, which
// fillMissingDigests has checked.
bool ApiAccessManager::retireUnopenable(const ApiAccessRecord& record) {
    if (!opensWhatItSeals()) return false;  // the system service fails: try again later
    bool found = false;
    bool predefined = false;
    std::string error;
    if (!database->RevokeApiAccess(record.access_id, "", found, predefined, error)) {
        logging::logError() << "ApiAccessManager: access id=" << record.access_id << " cannot be revoked: " << error;
        return false;
    }
    logging::logWarning() << "ApiAccessManager: the secret of access id=" << record.access_id
                          << " was sealed with a key the system service no longer holds; the access is revoked.";
    return true;
}

// Input is checked first, then the acting user; only then is a secret generated, so a refused
// request costs no encryption and stores no access.
void ApiAccessManager::CreateApiAccess(const aa::CreateApiAccessRequest& request, aa::CreateApiAccessResponse* reply) {
    runGuarded("CreateApiAccess", reply, [&] {
        if (request.user_uuid().empty() || request.name().empty() || request.permissions().empty()) {
            setStatusErrorText(reply->mutable_status(),
                               "kInvalidInput: user_uuid, name and at least one permission are required.");
            logging::logWarning() << "ApiAccessManager::CreateApiAccess rejected: invalid input.";
            return;
        }
        if (const char* field = fieldWithNul(request)) return refuseNul(reply->mutable_status(), "CreateApiAccess", field);
        if (const auto refusal = constants::nameTooLong("name", request.name()); !refusal.empty()) {
            setStatusErrorText(reply->mutable_status(), "kInvalidInput: " + refusal + ".");
            logging::logWarning() << "ApiAccessManager::CreateApiAccess rejected: name too long.";
            return;
        }
        // While user management is enabled, users create accesses only for themselves and need the
        // sensor manager API permission. If user A asks for an access for user B, the comparison
        // fails and the permission is not even looked up.
        if (!actingUserAllowed([&](const usermanagement::ActingUserCheck& check) {
                return request.acting_user_uuid() == request.user_uuid() &&
                       check.check(request.acting_user_uuid(), constants::PERMISSION_SENSOR_MANAGER_API_NAME) ==
                           um::kOk;
            })) {
            setStatusErrorText(reply->mutable_status(), FORBIDDEN);
            return;
        }
        const std::string secret = utils::generateRandomToken();
        std::string encrypted;
        std::string digest;
        // Both forms are required: without the encrypted one the owner could not read the secret
        // again, without the digest validation could not find it. No access is stored yet, so a
        // failure leaves none behind.
        if (!encryptSecret(secret, encrypted) || !digestOf(secret, digest)) {
            setStatusErrorText(reply->mutable_status(), "failed to encrypt secret.");
            return;
        }
        // The first id names the access, the second its first version. The values are matched by
        // position, so their order must follow the fields of NewApiAccessRecord.
        NewApiAccessRecord record{newUuid(),
                                  newUuid(),
                                  request.user_uuid(),
                                  request.name(),
                                  request.acting_user_uuid(),
                                  utcNow(),
                                  encrypted,
                                  {request.permissions().begin(), request.permissions().end()},
                                  digest};
        std::string error;
        // A null database gives the same reply as a failed write; the logged error text is then
        // empty.
        if (!database || !database->CreateApiAccess(record, error)) {
            logging::logError() << "ApiAccessManager::CreateApiAccess persist error: " << error;
            setStatusErrorText(reply->mutable_status(), "kErrorDb: could not persist secret.");
            return;
        }
        // Also filled by position: the empty text stands in for the encrypted secret, true is
        // is_active and false is predefined.
        fillMetadata(reply->mutable_metadata(), {record.access_id, record.user_uuid, record.name, "",
                                                 record.permissions, record.created_at, true, false});
        // The plain secret is handed out only after the record is stored, so a caller never
        // receives one that the database does not know. It is kept out of the log line below.
        reply->set_raw_secret(secret);
        reply->mutable_status()->set_successfull(true);
        logging::logInformation() << "ApiAccessManager: created secret id=" << record.access_id
                                  << " for user=" << request.user_uuid() << " perms=" << record.permissions.size();
    });
}

// With user management enabled this lists the requested user's accesses without the predefined
// ones. With it disabled, the default user's accesses are listed together with the predefined
// ones, whichever uuid was asked for; the uuid is required even then.
void ApiAccessManager::GetApiAccessesForUser(const common::UniqueID& request, aa::ApiAccessListResponse* reply) {
    runGuarded("GetApiAccessesForUser", reply, [&] {
        if (request.uuid().empty()) {
            setStatusErrorText(reply->mutable_status(), "kInvalidInput: uuid is required.");
            return;
        }
        fillMissingDigests();  // an access whose secret can never be checked again is not listed
        // Read once, so that the chosen user and the predefined flag always fit together even if
        // the setting changes meanwhile.
        const bool enabled = isUserManagementEnabled();
        std::vector<ApiAccessRecord> records;
        std::string error;
        if (!database ||
            !database->GetApiAccessesForUser(enabled ? request.uuid() : defaultUserUuid, records, error, !enabled)) {
            logging::logError() << "ApiAccessManager::GetApiAccessesForUser db error: " << error;
            setStatusErrorText(reply->mutable_status(), "kErrorDb: could not read accesses.");
            return;
        }
        for (auto& record : records) {
            // Each access the database lists is reported as active, whatever the record itself
            // says.
            record.is_active = true;
            fillMetadata(reply->add_accesses(), record);
        }
        reply->mutable_status()->set_successfull(true);
    });
}

// Returns the plain secret, so it passes two gates: the acting user must be the owner, and must
// then pass actingUserAllowed.
void ApiAccessManager::GetApiAccessInfo(const aa::ApiAccessActionRequest& request, aa::ApiAccessInfoResponse* reply) {
    runGuarded("GetApiAccessInfo", reply, [&] {
        if (request.access_id().empty()) {
            setStatusErrorText(reply->mutable_status(), "kInvalidInput: access_id is required.");
            return;
        }
        ApiAccessRecord record;
        bool found = false;
        std::string error;
        if (!database || !database->GetApiAccess(request.access_id(), record, found, error)) {
            logging::logError() << "ApiAccessManager::GetApiAccessInfo db error: " << error;
            setStatusErrorText(reply->mutable_status(), "kErrorDb: could not read secret.");
            return;
        }
        if (!found) {
            setStatusErrorText(reply->mutable_status(), "kNotFound: secret does not exist.");
            return;
        }
        // Applies even with user management disabled. Another user is refused here even when
        // holding the user management permission. The empty test keeps a request without an acting
        // user from matching a record without an owner.
        if (request.acting_user_uuid().empty() || request.acting_user_uuid() != record.user_uuid) {
            logging::logWarning() << "ApiAccessManager::GetApiAccessInfo denied: acting user="
                                  << request.acting_user_uuid() << " is not the owner of secret=" << request.access_id();
            setStatusErrorText(reply->mutable_status(), "kForbidden: not authorized to retrieve this secret.");
            return;
        }
        if (!actingUserAllowed([&](const usermanagement::ActingUserCheck& check) {
                return check.checkSelfOrPermission(request.acting_user_uuid(), record.user_uuid,
                                                   constants::PERMISSION_USER_MANAGEMENT_NAME) == um::kOk;
            })) {
            setStatusErrorText(reply->mutable_status(), FORBIDDEN);
            return;
        }
        std::string secret;
        // The empty test is needed because decryptSecret can succeed with nothing in secret.
        if (!decryptSecret(record.encrypted_secret, secret) || secret.empty()) {
            setStatusErrorText(reply->mutable_status(), "failed to decrypt secret.");
            return;
        }
        // The metadata then carries the id that was asked for, whether or not the read filled it
        // in.
        record.access_id = request.access_id();
        fillMetadata(reply->mutable_metadata(), record);
        reply->set_raw_secret(secret);
        reply->mutable_status()->set_successfull(true);
        // Records who read which secret and when, without the secret itself.
        logging::logInformation() << "ApiAccessManager: secret value retrieved access_id=" << request.access_id()
                                  << " by=" << request.acting_user_uuid() << " at=" << utcNow();
    });
}

// With user management enabled, the owner or a holder of the user management permission may
// revoke; with it disabled, no acting user is checked.
void ApiAccessManager::RevokeApiAccess(const aa::ApiAccessActionRequest& request, aa::RevokeApiAccessResponse* reply) {
    runGuarded("RevokeApiAccess", reply, [&] {
        if (request.access_id().empty()) {
            setStatusErrorText(reply->mutable_status(), "kInvalidInput: access_id is required.");
            return;
        }
        // The acting user is stored as the editor of the revoking version.
        if (holdsNul(request.acting_user_uuid()))
            return refuseNul(reply->mutable_status(), "RevokeApiAccess", "acting_user_uuid");
        bool found = false;
        bool predefined = false;
        std::string error;
        if (isUserManagementEnabled()) {
            // The owner is read first; a read that fails refuses the revoke rather than skip the check.
            ApiAccessRecord record;
            if (!database || !database->GetApiAccess(request.access_id(), record, found, error)) {
                logging::logError() << "ApiAccessManager::RevokeApiAccess db error: " << error;
                setStatusErrorText(reply->mutable_status(), "kErrorDb: could not revoke secret.");
                return;
            }
            // An unknown access has no owner to check against, so it skips the check and goes on
            // to the revoke and its found result.
            if (found && !actingUserAllowed([&](const usermanagement::ActingUserCheck& check) {
                    return check.checkSelfOrPermission(request.acting_user_uuid(), record.user_uuid,
                                                       constants::PERMISSION_USER_MANAGEMENT_NAME) == um::kOk;
                })) {
                setStatusErrorText(reply->mutable_status(), FORBIDDEN);
                return;
            }
        }
        if (!database || !database->RevokeApiAccess(request.access_id(), request.acting_user_uuid(), found,
                                                    predefined, error)) {
            logging::logError() << "ApiAccessManager::RevokeApiAccess db error: " << error;
            setStatusErrorText(reply->mutable_status(), "kErrorDb: could not revoke secret.");
            return;
        }
        // Judged after the revoke and not after the owner read, because the read is skipped when
        // user management is disabled.
        if (!found) {
            setStatusErrorText(reply->mutable_status(), "kNotFound: secret does not exist.");
            return;
        }
        reply->mutable_status()->set_successfull(true);
        logging::logInformation() << "ApiAccessManager: revoked (soft-delete) secret id=" << request.access_id();
    });
}

// The reply answers two questions: successfull says whether the secret could be judged, valid says
// whether it is accepted. An unknown secret gives successfull true and valid false, a database
// failure gives a failed status.
void ApiAccessManager::ValidateApiAccess(const aa::ValidateApiAccessRequest& request,
                                         aa::ValidateApiAccessResponse* reply) {
    runGuarded("ValidateApiAccess", reply, [&] {
        // Set first, so every early return means refusal; only the end of decide turns it to true.
        reply->set_valid(false);
        if (request.secret().empty()) {
            setStatusErrorText(reply->mutable_status(), "kInvalidInput: secret is required.");
            return;
        }
        // Must precede the lookup, or a stored access that has no digest yet would look like an
        // unknown secret.
        fillMissingDigests();
        ApiAccessRecord match;
        bool found = false;
        std::string digest;
        std::string error;
        // Without the digest key no secret can be judged: a server failure, not an unknown secret.
        if (!database || !digestOf(request.secret(), digest) ||
            !database->FindApiAccessByDigest(digest, match, found, error)) {
            logging::logError() << "ApiAccessManager::ValidateApiAccess db error: " << error;
            setStatusErrorText(reply->mutable_status(), "kErrorDb: could not read accesses.");
            return;
        }
        // Unknown and inactive secrets get the same answer, so the caller cannot tell them apart.
        if (!found || !match.is_active) {
            reply->mutable_status()->set_successfull(true);
            logging::logWarning() << "ApiAccessManager::ValidateApiAccess: secret not found or inactive.";
            return;
        }
        judge("ValidateApiAccess", match, reply);
    });
}

// Judges an access by its id, so the caller needs no secret and no digest is involved. Its answers
// mean the same as those of ValidateApiAccess.
void ApiAccessManager::CheckApiAccess(const aa::ApiAccessActionRequest& request, aa::ValidateApiAccessResponse* reply) {
    runGuarded("CheckApiAccess", reply, [&] {
        reply->set_valid(false);
        if (request.access_id().empty()) {
            setStatusErrorText(reply->mutable_status(), "kInvalidInput: access_id is required.");
            return;
        }
        ApiAccessRecord record;
        bool found = false;
        std::string error;
        if (!database || !database->GetApiAccess(request.access_id(), record, found, error)) {
            logging::logError() << "ApiAccessManager::CheckApiAccess db error: " << error;
            setStatusErrorText(reply->mutable_status(), "kErrorDb: could not read secret.");
            return;
        }
        // A revoked or unknown access is an answered question, not an error: the status succeeds
        // and valid stays false.
        if (!found || !record.is_active) {
            reply->mutable_status()->set_successfull(true);
            logging::logInformation() << "ApiAccessManager::CheckApiAccess: access id=" << request.access_id()
                                      << " is revoked or unknown.";
            return;
        }
        judge("CheckApiAccess", record, reply);
    });
}

void ApiAccessManager::judge(const char* operation, const ApiAccessRecord& record,
                             aa::ValidateApiAccessResponse* reply) {
    // Asks for the setting itself instead of using isUserManagementEnabled. Taking a failed lookup
    // as enabled would reject the default user's accesses as invalid, when in truth they could not
    // be judged.
    const std::optional<bool> enabled = userManagementSetting();
    if (!enabled) {
        setStatusErrorText(reply->mutable_status(), "kErrorDb: could not read user-management setting.");
        return;
    }
    // Set before deciding, because a rejection by decide is still a successful answer. An
    // exception thrown in decide fails the status again through runGuarded.
    reply->mutable_status()->set_successfull(true);
    decide(operation, record, *enabled, reply);
}

// The two modes accept opposite groups: with user management disabled only the default user's
// accesses count, with it enabled only those of named users. Each rejection just returns, leaving
// valid false and the other fields unset.
void ApiAccessManager::decide(const char* operation, const ApiAccessRecord& match, bool enabled,
                              aa::ValidateApiAccessResponse* reply) {
    const bool defaultUser = match.user_uuid == defaultUserUuid;
    std::vector<std::string> permissions;
    if (!enabled) {
        if (!defaultUser) {
            logging::logWarning() << "ApiAccessManager::" << operation
                                  << ": named-user secret rejected (user management disabled).";
            return;
        }
        // The stored permissions apply in full here; no user's current permissions are consulted.
        permissions = match.permissions;
        logging::logInformation() << "ApiAccessManager::" << operation
                                  << ": accepted default-user secret effective_perms=" << permissions.size();
    } else {
        // A predefined access is rejected in this mode even when it belongs to another user than
        // the default one.
        if (defaultUser || match.predefined) {
            logging::logWarning() << "ApiAccessManager::" << operation
                                  << ": default-user secret rejected (user management enabled).";
            return;
        }
        bool blocked = false, locked = false, found = false;
        // The return value can be ignored: a failed lookup leaves found false and is rejected like
        // an inactive user.
        fetchUserState(match.user_uuid, blocked, locked, found);
        if (!found || blocked || locked) {
            logging::logWarning() << "ApiAccessManager::" << operation << ": rejected user=" << match.user_uuid
                                  << " found=" << flag(found) << " blocked=" << flag(blocked)
                                  << " locked=" << flag(locked);
            return;
        }
        // An access never grants more than its user holds now: stored permissions a and b with
        // held ones b and c leave only b. A permission taken from the user is therefore gone at
        // the next judgement. If nothing is left, the access is still valid, with an empty list.
        const std::vector<std::string> held = userManagement->GetUserPermissionNames(match.user_uuid);
        for (const auto& p : match.permissions)
            if (std::find(held.begin(), held.end(), p) != held.end()) permissions.push_back(p);
        logging::logInformation() << "ApiAccessManager::" << operation << ": accepted user=" << match.user_uuid
                                  << " effective_perms=" << permissions.size();
    }
    // Reached only when no rule has rejected the access. Everything that can call another service
    // lies above, so an exception there leaves valid false.
    reply->set_valid(true);
    reply->set_user_uuid(match.user_uuid);
    reply->set_access_id(match.access_id);
    for (const auto& p : permissions) reply->add_permissions(p);
}

}  // namespace korvane::apiaccess
