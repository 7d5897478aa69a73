#pragma once

#include <QMetaType>
#include <QObject>

// Result codes of a data transfer and the channel configurations, offered to QML as enums.
// Values 0 to 9 are the backend's transfer status types; 10 and 11 exist only in the interface.
class CoreEnums {
    Q_GADGET

public:
    enum DataImportExportResult {
        NoError = 0,
        NoUserPermission = 1,
        NoFileLocaionAccess = 2,
        InvalidFile = 3,
        InvalidFileContent = 4,
        FileTampered = 5,
        DuplicateRecord = 6,
        Unsupported = 7,
        InvalidRequest = 8,
        UnknownError = 9,
        ImportSuccessful = 10,
        ExportSuccessul = 11,
    };
    Q_ENUM(DataImportExportResult)

    enum ChannelConfig {
        Channel2 = 2,
        Channel4 = 4,
    };
    Q_ENUM(ChannelConfig)

    CoreEnums() = delete;
};

Q_DECLARE_METATYPE(CoreEnums::DataImportExportResult)
