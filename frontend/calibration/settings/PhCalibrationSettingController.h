#pragma once

#include "frontend/calibration/settings/BufferCreateEditModel.h"
#include "frontend/calibration/settings/BufferListModel.h"
#include "frontend/calibration/settings/BuffersetAdapter.h"
#include "frontend/calibration/settings/BuffersetCreateEditCtrl.h"
#include "frontend/core/services/BaseController.h"

#include "clients/PhCalibrationServiceClient.h"
#include "korvane_datastructures_phcalibration.pb.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <string>

class IAuditTrailManagementServiceClient;
class UserMangementController;

namespace korvane::frontend {

// Everything a pH calibration is configured with: the active buffers and buffer sets, the set of
// the pH setting and of the HMK setting, the automatic-calibration switch and the number of
// points. Reads all of it from the backend's pH calibration service, stores what the two editors
// and the settings page change there and writes an audit entry per change of a logged-in user.
// Its one client is shared by the buffer-set adapters it fills.
class PhCalibrationSettingController : public BaseController {
    Q_OBJECT
    Q_PROPERTY(bool autoCalib READ autoCalib WRITE setAutoCalib NOTIFY autoCalibChanged)
    Q_PROPERTY(int noOfCalibPoints READ noOfCalibPoints NOTIFY noOfCalibPointsChanged)
    Q_PROPERTY(int calibPointIndex READ calibPointIndex WRITE setCalibPointIndex NOTIFY calibPointIndexChanged)
    Q_PROPERTY(BuffersetListModel* buffersets READ buffersetsModel NOTIFY buffersetsChanged)
    Q_PROPERTY(BufferListModel* buffers READ buffersModel NOTIFY buffersChanged)
    Q_PROPERTY(BuffersetAdapter* selectedBufferset READ selectedBuffersetAdapter NOTIFY selectedBuffersetChanged)
    Q_PROPERTY(BuffersetAdapter* selectedHMKBufferset READ selectedHMKBuffersetAdapter NOTIFY
                   selectedHMKBuffersetChanged)
    Q_PROPERTY(BufferCreateEditModel* bufferCreateEditModel READ bufferEditor CONSTANT)
    Q_PROPERTY(BuffersetCreateEditCtrl* buffersetCtrl READ buffersetEditor CONSTANT)

public:
    // The fixed rows of the two settings records.
    static constexpr const char* PH_SETTING_UUID = "bbbbbbbb-0000-1000-a000-000000000000";
    static constexpr const char* HMK_SETTING_UUID = "bbbbbbbb-0000-1000-c000-000000000000";

    PhCalibrationSettingController(QObject* parent, UserMangementController* userManagement,
                                   std::shared_ptr<IAuditTrailManagementServiceClient> auditClient);
    // Tests point the client at their own server.
    PhCalibrationSettingController(QObject* parent, UserMangementController* userManagement,
                                   std::shared_ptr<IAuditTrailManagementServiceClient> auditClient,
                                   const std::string& backendTarget);
    ~PhCalibrationSettingController() override;

    PhCalibrationSettingController(const PhCalibrationSettingController&) = delete;
    PhCalibrationSettingController& operator=(const PhCalibrationSettingController&) = delete;

    bool autoCalib() const { return m_autoCalib; }
    void setAutoCalib(bool value);
    int noOfCalibPoints() const { return m_noOfCalibPoints; }
    int calibPointIndex() const { return m_calibPointIndex; }
    void setCalibPointIndex(int value);
    BuffersetListModel* buffersetsModel() const { return m_buffersets.get(); }
    BufferListModel* buffersModel() const { return m_buffers.get(); }
    BuffersetAdapter* selectedBuffersetAdapter() const { return m_selectedBufferset.get(); }
    BuffersetAdapter* selectedHMKBuffersetAdapter() const { return m_selectedHMKBufferset.get(); }
    BufferCreateEditModel* bufferEditor() const { return m_bufferCreateEditModel.get(); }
    BuffersetCreateEditCtrl* buffersetEditor() const { return m_buffersetCtrl.get(); }

    // For the pH calibration execution controller.
    std::shared_ptr<BuffersetAdapter> selectedBufferset() const { return m_selectedBufferset; }
    std::shared_ptr<BuffersetAdapter> selectedHMKBufferset() const { return m_selectedHMKBufferset; }
    proto::korvane::ds::phcal::PhCalibrationSettingResponse settingResponse(bool hmk) const {
        return hmk ? hmkSetting : phSetting;
    }
    void resetBuffersetCalibState();
    korvane::clients::PhCalibrationServiceClient& client() { return phCalibrationClient; }

    // The two settings records as stored, each with its buffer set and the set's members.
    struct StoredSettings {
        struct One {
            proto::korvane::ds::phcal::PhCalibrationSettingResponse setting;
            proto::korvane::ds::phcal::PhBufferset bufferset;
            std::vector<proto::korvane::ds::phcal::PhBuffer> members;
        };
        One ph;
        One hmk;
    };
    // Safe on a worker thread.
    StoredSettings readStoredSettings();
    // The points, the two selected sets and the switch taken from the records as read.
    void takeStoredSettings(const StoredSettings& stored);
    // The points a stored setting names, or known when it names none.
    static int pointsOf(const proto::korvane::ds::phcal::PhCalibrationSettingResponse& setting, int known);

    Q_INVOKABLE bool fetchBackendData(bool force = false) override;
    Q_INVOKABLE bool applyCalibrationSettingPH(bool autoCalib, const QString& buffersetName, int calibPoints);
    Q_INVOKABLE void makeBufferModelList();
    Q_INVOKABLE void makeBuffersetModelList();
    Q_INVOKABLE void deleteBuffer(const QString& bufferUuid);
    Q_INVOKABLE void deleteBufferset(const QString& buffersetUuid);
    Q_INVOKABLE void prepareBufferDataForInfoEdit(const QVariant& buffer);
    Q_INVOKABLE void prepareBuffersetDataForInfoEdit(const QVariant& bufferset);
    Q_INVOKABLE BufferListModel* getBuffersForBuffersetInfo(const QString& buffersetName);
    Q_INVOKABLE QString getUuidOfBufferByName(const QString& name) const;
    Q_INVOKABLE QString getUuidOfBufferSetByName(const QString& name) const;

public slots:
    void onLanguageChanged() override;

signals:
    void buffersetsChanged();
    void buffersChanged();
    void selectedBuffersetChanged();
    void selectedHMKBuffersetChanged();
    void noOfCalibPointsChanged();
    void autoCalibChanged();
    void calibPointIndexChanged();
    void bufferDataUpdated();
    void bufferSetDataUpdated();

private:
    void connectEditors();
    void onBuffersetSelected(const QString& name);
    void onReadSpecificPhBufferData(const QString& bufferUuid);
    void onCreateNewBuffer(proto::korvane::ds::phcal::PhBuffer buffer);
    void onEditBuffer(proto::korvane::ds::phcal::PhBuffer buffer);
    void onCreateNewBufferset(proto::korvane::ds::phcal::PhBufferset bufferset);
    void onEditBufferset(proto::korvane::ds::phcal::PhBufferset bufferset);
    void selectBufferset(const QString& name);
    bool checkCalibrationPoints(int calibPoints, bool autoCalib, const QString& buffersetName);
    bool isBufferInUse(const QString& bufferUuid) const;

    // One settings record at its current version.
    void readSetting(const char* itemUuid, proto::korvane::ds::phcal::PhCalibrationSettingResponse& into);
    // The buffer set of a record as read, with its members.
    void readStoredSet(StoredSettings::One& one);
    std::shared_ptr<BuffersetAdapter> selectedAdapterOf(const StoredSettings::One& stored) const;
    void setPoints(int points);
    // Writes the entry only while a user is logged in.
    void audit(const google::protobuf::Message& itemPair, const std::string& event, const std::string& item,
               const std::map<std::string, std::string>& details);

    bool m_autoCalib = false;
    int m_noOfCalibPoints = 0;
    int m_calibPointIndex = 0;
    std::shared_ptr<BuffersetListModel> m_buffersets;
    std::shared_ptr<BufferListModel> m_buffers;
    BufferListModel* infoBuffers = nullptr;
    std::shared_ptr<BuffersetAdapter> m_selectedBufferset;
    std::shared_ptr<BuffersetAdapter> m_selectedHMKBufferset;
    std::shared_ptr<BufferCreateEditModel> m_bufferCreateEditModel;
    std::shared_ptr<BuffersetCreateEditCtrl> m_buffersetCtrl;
    korvane::clients::PhCalibrationServiceClient phCalibrationClient;
    proto::korvane::ds::phcal::PhCalibrationSettingResponse phSetting;
    proto::korvane::ds::phcal::PhCalibrationSettingResponse hmkSetting;
    UserMangementController* userManagement;

    const std::string commentKey = "Comment";
    const std::string bufferNameKey = "Buffer Name";
    const std::string bufferUuidKey = "UUID Buffer";
    const std::string newBufferVersionKey = "New Buffer Version";
    const std::string bufferItem = "Buffer";
    const std::string buffersetNameKey = "Bufferset Name";
    const std::string buffersetUuidKey = "UUID Bufferset";
    const std::string newBuffersetVersionKey = "New Bufferset Version";
    const std::string buffersetItem = "Bufferset";
};

}  // namespace korvane::frontend
