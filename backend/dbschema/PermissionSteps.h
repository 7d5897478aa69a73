#pragma once

#include "dbcore/SchemaUpdaterBase.h"

#include <string>

namespace korvane::tessaro::dblayer {

// A step that changes which permissions the predefined roles hold, on the update connection.
class PermissionStep : public dbcore::SchemaUpdaterBase {
public:
    using SchemaUpdaterBase::SchemaUpdaterBase;
    bool update(QSqlDatabase& connection) override;

protected:
    virtual const char* className() const = 0;
    virtual const char* openingLine() const = 0;
    // Throws std::runtime_error with the step's text when the change fails.
    virtual void change(QSqlDatabase& connection) const = 0;
};

// Stores the VEX Sensor Manager API permission; grants it to Admin and Lab Manager.
class SchemaUpdater_0_0_8 : public PermissionStep {
public:
    using PermissionStep::PermissionStep;
    TlVersion version() const override { return TlVersion(0, 0, 8); }
    std::string description() const override {
        return "Add API Management permission group with VEX Sensor Manager API permission. Admin and Lab Manager "
               "roles updated accordingly.";
    }

protected:
    const char* className() const override { return "SchemaUpdater_0_0_8"; }
    const char* openingLine() const override {
        return "Database schema update 0.0.8: Adding API Management permission group";
    }
    void change(QSqlDatabase& connection) const override;
};

// Stores the API Log Export permission; grants it to Admin and Lab Manager.
class SchemaUpdater_0_0_14 : public PermissionStep {
public:
    using PermissionStep::PermissionStep;
    TlVersion version() const override { return TlVersion(0, 0, 14); }
    std::string description() const override {
        return "Add API Log Export permission to the API Management group. Admin and Lab Manager roles updated "
               "accordingly.";
    }

protected:
    const char* className() const override { return "SchemaUpdater_0_0_14"; }
    const char* openingLine() const override { return "Database schema update 0.0.14: Adding API Log Export permission"; }
    void change(QSqlDatabase& connection) const override;
};

// Stores the Data Im/Export System Import permission; grants it to Admin and Lab Manager.
class SchemaUpdater_0_0_16 : public PermissionStep {
public:
    using PermissionStep::PermissionStep;
    TlVersion version() const override { return TlVersion(0, 0, 16); }
    std::string description() const override {
        return "Add Data Im/Export System Import permission. Admin and Lab Manager roles updated accordingly.";
    }

protected:
    const char* className() const override { return "SchemaUpdater_0_0_16"; }
    const char* openingLine() const override {
        return "Database schema update 0.0.16: Adding Data Im/Export System Import permission";
    }
    void change(QSqlDatabase& connection) const override;
};

// Withdraws the VEX Sensor Manager API permission from Lab Manager.
class SchemaUpdater_0_0_18 : public PermissionStep {
public:
    using PermissionStep::PermissionStep;
    TlVersion version() const override { return TlVersion(0, 0, 18); }
    std::string description() const override {
        return "Revoke VEX Sensor Manager API permission from Lab Manager role (Lab Manager may no longer create API "
               "access tokens).";
    }

protected:
    const char* className() const override { return "SchemaUpdater_0_0_18"; }
    const char* openingLine() const override {
        return "Database schema update 0.0.18: Revoking VEX Sensor Manager API permission from Lab Manager role";
    }
    void change(QSqlDatabase& connection) const override;
};

}  // namespace korvane::tessaro::dblayer
