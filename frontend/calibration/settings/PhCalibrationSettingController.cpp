/*
 * Keeps the pH buffers, the buffer sets and the two stored calibration settings in models for the
 * pages and carries changes to the backend. The editors' create and edit requests arrive in slots
 * that follow one path: enter the current user in the record, call the backend, then either report
 * the failure or refresh the list, report success and write an audit entry.
 * applyCalibrationSettingPH stores the pH setting, and takeStoredSettings brings the controller
 * back to what the backend holds. The constructors read nothing, so fetchBackendData has to run
 * before the lists and selected sets are filled.
 */
#include "frontend/calibration/settings/PhCalibrationSettingController.h"

#include "frontend/calibration/settings/CalibrationSettingAudit.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/core/features/user_management/StatusInfo.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "logging/Logger.h"

#include <QQmlEngine>

#include <algorithm>
#include <vector>

namespace korvane::frontend {

namespace phcal = proto::korvane::ds::phcal;
namespace common = proto::korvane::ds::common;
using korvane::logging::logInformation;
using korvane::logging::logTrace;
using korvane::logging::logWarning;

namespace {

const char* const CLASS_NAME = "PhCalibrationSettingController";

void traceCall(const char* operation) { logTrace() << CLASS_NAME << ": " << operation << "() called."; }

common::UniqueID idOf(const std::string& uuid) {
    common::UniqueID id;
    id.set_uuid(uuid);
    return id;
}

// A decimal integer, or nothing for any other text.
bool parseInteger(const std::string& text, int& value) {
    // Blanks around the number are ignored. Empty text, "3.0" or a number beyond int fail and
    // leave value untouched, so a caller can preset it.
    bool ok = false;
    const int parsed = QString::fromStdString(text).trimmed().toInt(&ok, 10);
    if (ok) value = parsed;
    return ok;
}

// A create refused because a record of that name is in force.
bool nameTaken(const proto::korvane::ds::status::RequestStatus& status) {
    return StatusInfo::extendedStatus(status) == proto::korvane::ds::usermanagement::kAlreadyExists;
}

// The version a stored update creates: the request's plus one; "-" when it carries none.
std::string nextVersion(const std::string& version) {
    int number = 0;
    // "7" gives "8", while empty text or "1.2" gives "-". The number is worked out here for the
    // audit entry and not read from the reply.
    if (!parseInteger(version, number)) return "-";
    return std::to_string(number + 1);
}

}  // namespace

// The models have to exist before connectEditors takes their addresses for the connections.
// userManagement may be null; the methods that use it test for that.
PhCalibrationSettingController::PhCalibrationSettingController(
    QObject* parent, UserMangementController* userManagement,
    std::shared_ptr<IAuditTrailManagementServiceClient> auditClient)
    : BaseController(QStringLiteral("PhCalibrationSettingController"), parent, std::move(auditClient)),
      m_buffersets(std::make_shared<BuffersetListModel>()),
      m_buffers(std::make_shared<BufferListModel>()),
      m_bufferCreateEditModel(std::make_shared<BufferCreateEditModel>()),
      m_buffersetCtrl(std::make_shared<BuffersetCreateEditCtrl>()),
      userManagement(userManagement) {
    connectEditors();
}

PhCalibrationSettingController::PhCalibrationSettingController(
    QObject* parent, UserMangementController* userManagement,
    std::shared_ptr<IAuditTrailManagementServiceClient> auditClient, const std::string& backendTarget)
    : BaseController(QStringLiteral("PhCalibrationSettingController"), parent, std::move(auditClient)),
      m_buffersets(std::make_shared<BuffersetListModel>()),
      m_buffers(std::make_shared<BufferListModel>()),
      m_bufferCreateEditModel(std::make_shared<BufferCreateEditModel>()),
      m_buffersetCtrl(std::make_shared<BuffersetCreateEditCtrl>()),
      phCalibrationClient(backendTarget),
      userManagement(userManagement) {
    connectEditors();
}

PhCalibrationSettingController::~PhCalibrationSettingController() = default;

// Direct connections run the slot inside the editor's emit, so a create or edit has reported its
// result state by the time the emit returns. The slot also runs in the emitting thread, so the
// editors must emit in the thread this controller and its models belong to.
void PhCalibrationSettingController::connectEditors() {
    connect(m_buffersets.get(), &BuffersetListModel::buffersetSelected, this,
            &PhCalibrationSettingController::onBuffersetSelected, Qt::DirectConnection);
    connect(m_buffersetCtrl.get(), &BuffersetCreateEditCtrl::createNewBufferset, this,
            &PhCalibrationSettingController::onCreateNewBufferset, Qt::DirectConnection);
    connect(m_buffersetCtrl.get(), &BuffersetCreateEditCtrl::editBufferset, this,
            &PhCalibrationSettingController::onEditBufferset, Qt::DirectConnection);
    connect(m_bufferCreateEditModel.get(), &BufferCreateEditModel::createNewBuffer, this,
            &PhCalibrationSettingController::onCreateNewBuffer, Qt::DirectConnection);
    connect(m_bufferCreateEditModel.get(), &BufferCreateEditModel::editBuffer, this,
            &PhCalibrationSettingController::onEditBuffer, Qt::DirectConnection);
    connect(m_bufferCreateEditModel.get(), &BufferCreateEditModel::readSpecificPhBufferData, this,
            &PhCalibrationSettingController::onReadSpecificPhBufferData, Qt::DirectConnection);
}

// Emits even when the value is unchanged, so each take of the stored settings refreshes a page
// bound to it.
void PhCalibrationSettingController::setAutoCalib(bool value) {
    m_autoCalib = value;
    emit autoCalibChanged();
}

void PhCalibrationSettingController::setCalibPointIndex(int value) {
    m_calibPointIndex = value;
    emit calibPointIndexChanged();
}

// The index counts from two points: 2 points give 0 and 5 give 3. Nothing is emitted here; each
// caller sends noOfCalibPointsChanged and calibPointIndexChanged itself.
void PhCalibrationSettingController::setPoints(int points) {
    m_noOfCalibPoints = points;
    m_calibPointIndex = points - 2;
}

void PhCalibrationSettingController::resetBuffersetCalibState() {
    if (m_selectedBufferset) m_selectedBufferset->resetCalibState();
    if (m_selectedHMKBufferset) m_selectedHMKBufferset->resetCalibState();
}

void PhCalibrationSettingController::onLanguageChanged() { traceCall("onLanguageChanged"); }

// Two calls are needed: the first answers with the item and the uuid of its version, the second
// reads exactly that version.
void PhCalibrationSettingController::readSetting(const char* itemUuid, phcal::PhCalibrationSettingResponse& into) {
    into.Clear();
    phCalibrationClient.GetPhCalibrationSetting(idOf(itemUuid), &into);
    // Copied rather than referenced, because the Clear below wipes the message it comes from. That
    // Clear keeps fields of the first answer out of the second.
    const std::string version = into.phcalibrationsetting().header().itemversionuuid();
    into.Clear();
    phCalibrationClient.GetASpecificVersionOfPhCalibrationSetting(idOf(version), &into);
}

void PhCalibrationSettingController::readStoredSet(StoredSettings::One& one) {
    common::ItemVersionUuidPair pair;
    // The set is asked for by the version the setting names, so a later edit of the set does not
    // show up here until the setting is stored again.
    pair.set_versionuuid(one.setting.phcalibrationsetting().buffersetuuid().versionuuid());
    phcal::PhBufferSetResponse reply;
    phCalibrationClient.GetASpecificVersionOfASpecificPhBufferset(pair, &reply);
    one.bufferset = reply.bufferset();
    one.members = BuffersetAdapter::readMembers(one.bufferset, phCalibrationClient);
}

PhCalibrationSettingController::StoredSettings PhCalibrationSettingController::readStoredSettings() {
    // Both records first, then their sets.
    StoredSettings stored;
    readSetting(PH_SETTING_UUID, stored.ph.setting);
    readSetting(HMK_SETTING_UUID, stored.hmk.setting);
    // The settings come first because readStoredSet takes the set's version from them. Everything
    // is gathered in a local value, and the controller's own settings and sets change only in
    // takeStoredSettings.
    readStoredSet(stored.ph);
    readStoredSet(stored.hmk);
    return stored;
}

std::shared_ptr<BuffersetAdapter> PhCalibrationSettingController::selectedAdapterOf(const StoredSettings::One& stored) const {
    auto adapter = std::make_shared<BuffersetAdapter>();
    adapter->setBufferset(stored.bufferset, stored.members);
    return adapter;
}

// "3" gives 3. Empty text gives known without a log line, and text such as "abc" gives known with
// a warning, so an unreadable record leaves the current number of points in force.
int PhCalibrationSettingController::pointsOf(const phcal::PhCalibrationSettingResponse& setting, int known) {
    const std::string& type = setting.phcalibrationsetting().calibrationtype();
    if (type.empty()) return known;
    int points = 0;
    if (parseInteger(type, points)) return points;
    logWarning() << CLASS_NAME << ": the pH calibration setting's calibration type \"" << type
                 << "\" is no number; the points stay " << known;
    return known;
}

void PhCalibrationSettingController::takeStoredSettings(const StoredSettings& stored) {
    phSetting = stored.ph.setting;
    hmkSetting = stored.hmk.setting;
    // pointsOf handles empty text as well, but the test here protects the index: with 3 points and
    // the index moved to 0, setPoints(3) would put it back to 1. Without a stored number neither
    // value is touched.
    if (!phSetting.phcalibrationsetting().calibrationtype().empty()) setPoints(pointsOf(phSetting, m_noOfCalibPoints));
    m_selectedBufferset = selectedAdapterOf(stored.ph);
    // Emits at once, so the points and the pH set are put in place before it. The remaining
    // signals wait until the second set is replaced too.
    setAutoCalib(phSetting.phcalibrationsetting().autocal());
    m_selectedHMKBufferset = selectedAdapterOf(stored.hmk);
    emit noOfCalibPointsChanged();
    emit calibPointIndexChanged();
    emit selectedBuffersetChanged();
    emit selectedHMKBuffersetChanged();
}

// Reads everything again whatever the argument says, and answers true on its one path.
bool PhCalibrationSettingController::fetchBackendData(bool) {
    traceCall("fetchBackendData");
    makeBufferModelList();
    makeBuffersetModelList();
    takeStoredSettings(readStoredSettings());
    setIsBackendDataFetched(true);
    return true;
}

void PhCalibrationSettingController::makeBufferModelList() {
    logTrace() << "void korvane::frontend::PhCalibrationSettingController::makeBufferModelList()";
    common::UniqueIDListResponse ids;
    phCalibrationClient.GetAllPhBuffers(&ids);
    std::vector<phcal::PhBuffer> active;
    // One call has listed the uuids and another reads each record, 11 calls for 10 buffers, and
    // the caller waits for them all.
    for (const auto& uuid : ids.uuids()) {
        phcal::PhBufferResponse reply;
        phCalibrationClient.GetASpecificPhBuffer(idOf(uuid), &reply);
        // An inactive buffer is left out of the list, so getUuidOfBufferByName does not find it
        // either.
        if (reply.buffer().active()) active.push_back(reply.buffer());
    }
    m_buffers->setBuffers(active);
    emit bufferDataUpdated();
}

void PhCalibrationSettingController::makeBuffersetModelList() {
    logTrace() << "void korvane::frontend::PhCalibrationSettingController::makeBuffersetModelList()";
    common::UniqueIDListResponse ids;
    phCalibrationClient.GetAllPhBuffersets(&ids);
    std::vector<phcal::PhBufferset> active;
    for (const auto& uuid : ids.uuids()) {
        phcal::PhBufferSetResponse reply;
        phCalibrationClient.GetASpecificPhBufferset(idOf(uuid), &reply);
        // Inactive sets stay out of the list, so isBufferInUse does not count them.
        if (reply.bufferset().active()) active.push_back(reply.bufferset());
    }
    m_buffersets->setBuffersets(active, phCalibrationClient);
    emit bufferSetDataUpdated();
}

void PhCalibrationSettingController::onBuffersetSelected(const QString& name) { selectBufferset(name); }

void PhCalibrationSettingController::selectBufferset(const QString& name) {
    // An unknown name does not fail here, as the look-up falls back to the first set. A caller has
    // to test the name when that matters, as applyCalibrationSettingPH does.
    m_selectedBufferset = m_buffersets->buffersetByName(name);
    if (m_selectedBufferset->phBufferset().header().name().empty()) return;
    // Without automatic calibration the set decides the number of points: one with 5 buffers gives
    // 5 points and index 3. With it, the number chosen before stays.
    if (!m_autoCalib) {
        setPoints(m_selectedBufferset->buffers()->rowCount());
        emit noOfCalibPointsChanged();
        emit calibPointIndexChanged();
    }
    emit selectedBuffersetChanged();
}

// Tests and takes the number of points in one go. Automatic calibration refuses 5 points with a
// set of 4 buffers and changes nothing; with enough buffers it takes calibPoints. Manual
// calibration ignores calibPoints and uses the number of buffers. The look-up falls back to the
// first set here too, so the name has to be tested beforehand.
bool PhCalibrationSettingController::checkCalibrationPoints(int calibPoints, bool autoCalib,
                                                            const QString& buffersetName) {
    const int members = m_buffersets->buffersetByName(buffersetName)->buffers()->rowCount();
    if (autoCalib && members < calibPoints) return false;
    setPoints(autoCalib ? calibPoints : members);
    emit noOfCalibPointsChanged();
    emit calibPointIndexChanged();
    return true;
}

bool PhCalibrationSettingController::applyCalibrationSettingPH(bool autoCalib, const QString& buffersetName,
                                                               int calibPoints) {
    traceCall("applyCalibrationSettingPH");
    // Only a set of that very name is stored; the look-up's fallback to the first set would
    // store another one and report it as done.
    const auto& sets = m_buffersets->buffersets();
    if (std::none_of(sets.begin(), sets.end(), [&](const auto& set) { return set->buffersetName() == buffersetName; })) {
        logWarning() << CLASS_NAME << ": no buffer set named \"" << buffersetName.toStdString() << "\" to apply";
        return false;
    }
    if (!checkCalibrationPoints(calibPoints, autoCalib, buffersetName)) {
        logWarning() << CLASS_NAME << ": " << calibPoints << " points are more than the buffers of \""
                     << buffersetName.toStdString() << "\"";
        return false;
    }
    // Has to come before selectBufferset, which reads the flag to decide whether the set replaces
    // the number of points.
    setAutoCalib(autoCalib);
    selectBufferset(buffersetName);

    // The setting last read is changed in place, so fields not set here go back as they were
    // stored. It runs ahead of the backend until the reply is in, which is why a refusal below
    // reads the stored records again.
    phcal::PhCalibrationSetting* setting = phSetting.mutable_phcalibrationsetting();
    setting->set_autocal(autoCalib);
    setting->mutable_buffersetuuid()->set_versionuuid(m_selectedBufferset->phBufferset().header().itemversionuuid());
    // Stored as text, 3 as "3", which pointsOf turns back into a number.
    setting->set_calibrationtype(std::to_string(m_noOfCalibPoints));
    setting->mutable_header()->set_createdbyuseruuid(userManagement ? userManagement->currentUserUuid().toStdString()
                                                                    : std::string());
    common::CreateUpateResponse reply;
    phCalibrationClient.UpdatePhCalibrationSetting(*setting, &reply);
    if (!reply.status().successfull()) {
        logWarning() << CLASS_NAME << ": the pH calibration setting was not stored: " << reply.status().error().text();
        // The page and the next calibration follow the stored setting, not the refused one.
        takeStoredSettings(readStoredSettings());
        return false;
    }
    // Reads the version just created into phSetting, so the next change starts from the backend's
    // own record and deleteBufferset compares with the stored set.
    phCalibrationClient.GetASpecificVersionOfPhCalibrationSetting(idOf(reply.itemversionuuidpair().versionuuid()),
                                                                  &phSetting);
    logInformation() << CLASS_NAME << ": pH calibration setting stored with " << m_noOfCalibPoints << " points";
    audit(reply.itemversionuuidpair(), CALIBRATION_SETTINGS_UPDATE_EVENT, CALIBRATION_AUDIT_ITEM,
          calibrationSettingAuditDetails());
    return true;
}

void PhCalibrationSettingController::audit(const google::protobuf::Message& itemPair, const std::string& event,
                                           const std::string& item, const std::map<std::string, std::string>& details) {
    // Without user management or a current user there is nobody to name, so no entry is written;
    // the change itself stays stored.
    if (!userManagement) return;
    common::ItemVersionUuidPair user;
    if (!userManagement->currentUserUuidPair(user)) return;
    logProductAuditTrail(user, itemPair, event, item, details);
}

// The buffer comes by value, so the user can be entered in this copy without touching the
// sender's. A refused create changes no list and writes no audit entry.
void PhCalibrationSettingController::onCreateNewBuffer(phcal::PhBuffer buffer) {
    traceCall("onCreateNewBuffer");
    buffer.mutable_header()->set_createdbyuseruuid(userManagement ? userManagement->currentUserUuid().toStdString()
                                                                  : std::string());
    common::CreateUpateResponse reply;
    phCalibrationClient.CreatePhBuffer(buffer, &reply);
    if (!reply.status().successfull()) {
        logWarning() << CLASS_NAME << ": buffer not created: " << reply.status().error().text();
        m_bufferCreateEditModel->reportResponseState(nameTaken(reply.status())
                                                         ? BufferCreateEditModel::BUFFER_NAME_ALREADY_EXISTS
                                                         : BufferCreateEditModel::BUFFER_CREATE_FAILED);
        return;
    }
    // The list is rebuilt before success is reported, so a page that reacts to the state finds the
    // new buffer in it.
    makeBufferModelList();
    m_bufferCreateEditModel->reportResponseState(BufferCreateEditModel::BUFFER_CREATE_SUCCESS);
    emit bufferDataUpdated();
    audit(reply.itemversionuuidpair(), "Buffer Created", bufferItem,
          {{bufferNameKey, buffer.header().name()},
           {bufferUuidKey, reply.itemversionuuidpair().itemuuid()},
           {commentKey, "-"}});
}

// A refusal has one state here whatever its reason, unlike a create, which reports a taken name
// apart.
void PhCalibrationSettingController::onEditBuffer(phcal::PhBuffer buffer) {
    traceCall("onEditBuffer");
    buffer.mutable_header()->set_createdbyuseruuid(userManagement ? userManagement->currentUserUuid().toStdString()
                                                                  : std::string());
    common::CreateUpateResponse reply;
    phCalibrationClient.UpdatePhBuffer(buffer, &reply);
    if (!reply.status().successfull()) {
        logWarning() << CLASS_NAME << ": buffer not updated: " << reply.status().error().text();
        m_bufferCreateEditModel->reportResponseState(BufferCreateEditModel::BUFFER_UPDATE_FAILED);
        return;
    }
    makeBufferModelList();
    emit bufferDataUpdated();
    m_bufferCreateEditModel->reportResponseState(BufferCreateEditModel::BUFFER_UPDATE_SUCCESS);
    // The version in the entry is derived from the request's header: a buffer edited from version
    // 3 is logged as 4.
    audit(reply.itemversionuuidpair(), "Buffer Updated", bufferItem,
          {{bufferNameKey, buffer.header().name()},
           {bufferUuidKey, reply.itemversionuuidpair().itemuuid()},
           {newBufferVersionKey, nextVersion(buffer.header().version())},
           {commentKey, "-"}});
}

void PhCalibrationSettingController::onCreateNewBufferset(phcal::PhBufferset bufferset) {
    traceCall("onCreateNewBufferset");
    bufferset.mutable_header()->set_createdbyuseruuid(userManagement ? userManagement->currentUserUuid().toStdString()
                                                                     : std::string());
    common::CreateUpateResponse reply;
    phCalibrationClient.CreatePhBufferset(bufferset, &reply);
    if (!reply.status().successfull()) {
        logWarning() << CLASS_NAME << ": buffer set not created: " << reply.status().error().text();
        m_buffersetCtrl->reportCheckState(nameTaken(reply.status())
                                              ? BuffersetCreateEditCtrl::BUFFERSET_NAME_ALREADY_EXISTS
                                              : BuffersetCreateEditCtrl::BUFFERSET_CREATE_FAILED);
        return;
    }
    // Sent before the list is rebuilt, so a page that needs the new set has to wait for
    // bufferSetDataUpdated.
    m_buffersetCtrl->reportCheckState(BuffersetCreateEditCtrl::BUFFERSET_CHECK_OK);
    makeBuffersetModelList();
    emit bufferSetDataUpdated();
    audit(reply.itemversionuuidpair(), "Bufferset Created", buffersetItem,
          {{buffersetNameKey, bufferset.header().name()},
           {buffersetUuidKey, reply.itemversionuuidpair().itemuuid()},
           {commentKey, "-"}});
}

void PhCalibrationSettingController::onEditBufferset(phcal::PhBufferset bufferset) {
    traceCall("onEditBufferset");
    bufferset.mutable_header()->set_createdbyuseruuid(userManagement ? userManagement->currentUserUuid().toStdString()
                                                                     : std::string());
    common::CreateUpateResponse reply;
    phCalibrationClient.UpdatePhBufferset(bufferset, &reply);
    if (!reply.status().successfull()) {
        logWarning() << CLASS_NAME << ": buffer set not updated: " << reply.status().error().text();
        m_buffersetCtrl->reportCheckState(BuffersetCreateEditCtrl::BUFFERSET_UPDATE_FAILED);
        return;
    }
    // Has to come before applyCalibrationSettingPH, which finds the set by name in this list and
    // takes the new version's uuid from it. With the old list the setting would be stored with the
    // former version again.
    makeBuffersetModelList();
    emit bufferSetDataUpdated();
    m_buffersetCtrl->reportCheckState(BuffersetCreateEditCtrl::BUFFERSET_UPDATE_SUCCESS);
    // The pH setting follows its set to the new version.
    if (m_selectedBufferset && m_selectedBufferset->phBufferset().header().itemuuid() == bufferset.header().itemuuid())
        applyCalibrationSettingPH(m_autoCalib, QString::fromStdString(bufferset.header().name()), m_noOfCalibPoints);
    // When the setting followed the set, its own entry is already written, so the trail shows the
    // setting's change before the set's.
    audit(reply.itemversionuuidpair(), "Bufferset Updated", buffersetItem,
          {{buffersetNameKey, bufferset.header().name()},
           {buffersetUuidKey, reply.itemversionuuidpair().itemuuid()},
           {newBuffersetVersionKey, nextVersion(bufferset.header().version())},
           {commentKey, "-"}});
}

// Searches the listed sets. Members are compared by item uuid, so a buffer counts as in use
// whichever of its versions a set names.
bool PhCalibrationSettingController::isBufferInUse(const QString& bufferUuid) const {
    const std::string uuid = bufferUuid.toStdString();
    for (const auto& set : m_buffersets->buffersets()) {
        // The copy keeps the message alive for the loop, even if phBufferset returns a temporary.
        const phcal::PhBufferset stored = set->phBufferset();
        for (const auto& member : stored.bufferuuids())
            if (member.itemuuid() == uuid) return true;
    }
    return false;
}

void PhCalibrationSettingController::deleteBuffer(const QString& bufferUuid) {
    traceCall("deleteBuffer");
    // Tested before the request, so a buffer that a listed set names is not sent for deletion.
    if (isBufferInUse(bufferUuid)) {
        logWarning() << CLASS_NAME << ": buffer " << bufferUuid.toStdString() << " is in a buffer set";
        m_bufferCreateEditModel->reportResponseState(BufferCreateEditModel::BUFFER_DELETE_FAILED);
        return;
    }
    phcal::DeleteUniqueID request;
    request.set_uuid(bufferUuid.toStdString());
    request.set_deletebyuseruuid(userManagement ? userManagement->currentUserUuid().toStdString() : std::string());
    proto::korvane::ds::status::RequestStatus reply;
    phCalibrationClient.DeletePhBuffer(request, &reply);
    if (!reply.successfull()) {
        logWarning() << CLASS_NAME << ": buffer not deleted: " << reply.error().text();
        m_bufferCreateEditModel->reportResponseState(BufferCreateEditModel::BUFFER_DELETE_FAILED);
        return;
    }
    m_buffers->removeBuffer(bufferUuid);
    m_bufferCreateEditModel->reportResponseState(BufferCreateEditModel::BUFFER_DELETE_SUCCESS);
    // The record is read after its deletion, because the caller passes only the uuid and the audit
    // entry needs the name and the version. If the read fills nothing, the entry carries empty
    // texts.
    phcal::PhBufferResponse deleted;
    phCalibrationClient.GetASpecificPhBuffer(idOf(bufferUuid.toStdString()), &deleted);
    const common::VersionHeader& header = deleted.buffer().header();
    common::ItemVersionUuidPair pair;
    pair.set_itemuuid(header.itemuuid());
    pair.set_versionuuid(header.itemversionuuid());
    audit(pair, "Buffer Deleted", bufferItem,
          {{bufferNameKey, header.name()}, {bufferUuidKey, header.itemuuid()}, {commentKey, "-"}});
}

void PhCalibrationSettingController::deleteBufferset(const QString& buffersetUuid) {
    traceCall("deleteBufferset");
    // Compares with the pH setting held here, not with the set selected on the page. The item uuid
    // is shared by all versions, so an older version in the setting blocks the deletion too.
    if (buffersetUuid.toStdString() == phSetting.phcalibrationsetting().buffersetuuid().itemuuid()) {
        m_buffersetCtrl->reportCheckState(BuffersetCreateEditCtrl::BUFFERSET_USE_PHCALIBSETTINGS);
        return;
    }
    phcal::DeleteUniqueID request;
    request.set_uuid(buffersetUuid.toStdString());
    request.set_deletebyuseruuid(userManagement ? userManagement->currentUserUuid().toStdString() : std::string());
    proto::korvane::ds::status::RequestStatus reply;
    phCalibrationClient.DeletePhBufferset(request, &reply);
    if (!reply.successfull()) {
        logWarning() << CLASS_NAME << ": buffer set not deleted: " << reply.error().text();
        m_buffersetCtrl->reportCheckState(BuffersetCreateEditCtrl::BUFFERSET_DELETE_FAILED);
        return;
    }
    m_buffersets->removeBufferset(buffersetUuid);
    m_buffersetCtrl->reportCheckState(BuffersetCreateEditCtrl::BUFFERSET_DELETE_SUCCESS);
    phcal::PhBufferSetResponse deleted;
    phCalibrationClient.GetASpecificPhBufferset(idOf(buffersetUuid.toStdString()), &deleted);
    const common::VersionHeader& header = deleted.bufferset().header();
    common::ItemVersionUuidPair pair;
    pair.set_itemuuid(header.itemuuid());
    pair.set_versionuuid(header.itemversionuuid());
    audit(pair, "Bufferset Deleted", buffersetItem,
          {{buffersetNameKey, header.name()}, {buffersetUuidKey, header.itemuuid()}, {commentKey, "-"}});
}

void PhCalibrationSettingController::onReadSpecificPhBufferData(const QString& bufferUuid) {
    traceCall("onReadSpecificPhBufferData");
    phcal::PhBufferResponse reply;
    phCalibrationClient.GetASpecificPhBuffer(idOf(bufferUuid.toStdString()), &reply);
    // Updates one entry, which saves the calls of a full rebuild.
    m_buffers->updateBuffer(bufferUuid, reply.buffer());
    emit bufferDataUpdated();
}

namespace {

// The QObject a page hands over: held directly, or convertible to the adapter's pointer type.
template <class Adapter>
Adapter* adapterOf(const QVariant& value) {
    QObject* object = value.value<QObject*>();
    if (!object) object = value.value<Adapter*>();
    // Null for an empty variant or an object of another class; the callers pass that on unchanged.
    return qobject_cast<Adapter*>(object);
}

}  // namespace

void PhCalibrationSettingController::prepareBufferDataForInfoEdit(const QVariant& buffer) {
    traceCall("prepareBufferDataForInfoEdit");
    m_bufferCreateEditModel->loadBufferForInfoEdit(adapterOf<BufferAdapter>(buffer));
}

void PhCalibrationSettingController::prepareBuffersetDataForInfoEdit(const QVariant& bufferset) {
    traceCall("prepareBuffersetDataForInfoEdit");
    m_buffersetCtrl->loadBufferset(adapterOf<BuffersetAdapter>(bufferset));
}

BufferListModel* PhCalibrationSettingController::getBuffersForBuffersetInfo(const QString& buffersetName) {
    traceCall("getBuffersForBuffersetInfo");
    const auto set = m_buffersets->buffersetByName(buffersetName);
    // deleteLater leaves the earlier list alive until control is back in the event loop, so a page
    // still bound to it can let go. A pointer from an earlier call must not be kept beyond that.
    if (infoBuffers) infoBuffers->deleteLater();
    infoBuffers = new BufferListModel(set->bufferModel()->buffers());
    infoBuffers->setParent(this);
    // QML may take ownership of a parentless object that a method returns and collect it; the
    // parent and this call keep the list with the controller.
    QQmlEngine::setObjectOwnership(infoBuffers, QQmlEngine::CppOwnership);
    return infoBuffers;
}

// Takes the first match and gives empty text for an unknown name.
QString PhCalibrationSettingController::getUuidOfBufferByName(const QString& name) const {
    for (const auto& buffer : m_buffers->buffers())
        if (buffer->bufferName() == name) return buffer->uuid();
    return {};
}

// An unknown name gives empty text here, where buffersetByName would fall back to the first set.
QString PhCalibrationSettingController::getUuidOfBufferSetByName(const QString& name) const {
    for (const auto& set : m_buffersets->buffersets())
        if (set->buffersetName() == name) return set->uuid();
    return {};
}

}  // namespace korvane::frontend
