#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QUuid>
#include <memory>
#include <string>
#include <vector>

#include "orm/ClassDef.h"
#include "orm/KeyedCollection.h"

class MeasurementResults;
class MeasurementResults_version;

// A stored measurement result set and the version in force (its id as text).
class MeasurementResults {
public:
    struct MeasurementResults_impl;
    MeasurementResults();
    explicit MeasurementResults(const QUuid& id);
    MeasurementResults(const MeasurementResults& other);
    MeasurementResults(MeasurementResults&& other) noexcept;
    MeasurementResults& operator=(const MeasurementResults& other);
    MeasurementResults& operator=(MeasurementResults&& other) noexcept;
    virtual ~MeasurementResults();

    QUuid getMeasurementResults_id() const;
    std::string getcurrent_version_id() const;
    QUuid getcreated_by_user_uuid() const;
    std::string getcreated_at_ts() const;
    void setMeasurementResults_id(const QUuid& value);
    void setcurrent_version_id(const std::string& value);
    void setcreated_by_user_uuid(const QUuid& value);
    void setcreated_at_ts(const std::string& value);

    std::vector<std::shared_ptr<MeasurementResults_version>> getrelationship_with_version() const;
    std::vector<std::shared_ptr<MeasurementResults_version>>& relationship_with_version();
    const std::vector<std::shared_ptr<MeasurementResults_version>>& relationship_with_version() const;
    void setrelationship_with_version(const std::vector<std::shared_ptr<MeasurementResults_version>>& value);
    // Loading forms: with loadFromDatabase the relation is fetched with "{MeasurementResults_id} | relationship_with_version"
    // (plus appendRelations); on an error the held one stays and the error goes to daoError.
    std::vector<std::shared_ptr<MeasurementResults_version>> getrelationship_with_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);
    std::vector<std::shared_ptr<MeasurementResults_version>>& relationship_with_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<MeasurementResults_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<MeasurementResults>& d);

// One version of a result set: the results document and its search columns.
class MeasurementResults_version {
public:
    struct MeasurementResults_version_impl;
    MeasurementResults_version();
    explicit MeasurementResults_version(const QUuid& id);
    MeasurementResults_version(const MeasurementResults_version& other);
    MeasurementResults_version(MeasurementResults_version&& other) noexcept;
    MeasurementResults_version& operator=(const MeasurementResults_version& other);
    MeasurementResults_version& operator=(MeasurementResults_version&& other) noexcept;
    virtual ~MeasurementResults_version();

    QUuid getMeasurementResults_version_id() const;
    std::string getversion() const;
    QUuid getedited_by_user_uuid() const;
    std::string getedited_at_ts() const;
    std::string getresults_value() const;
    std::string getusername() const;
    std::string getmethod_name() const;
    std::string getsample_id() const;
    void setMeasurementResults_version_id(const QUuid& value);
    void setversion(const std::string& value);
    void setedited_by_user_uuid(const QUuid& value);
    void setedited_at_ts(const std::string& value);
    void setresults_value(const std::string& value);
    void setusername(const std::string& value);
    void setmethod_name(const std::string& value);
    void setsample_id(const std::string& value);

    std::shared_ptr<MeasurementResults> getMeasurementResults_id() const;
    void setMeasurementResults_id(const std::shared_ptr<MeasurementResults>& value);
    // Loading form: with loadFromDatabase the link is fetched with "{MeasurementResults_version_id} | MeasurementResults_id".
    std::shared_ptr<MeasurementResults> getMeasurementResults_id(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<MeasurementResults_version_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<MeasurementResults_version>& d);
