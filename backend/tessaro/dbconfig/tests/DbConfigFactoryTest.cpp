/*
 * Checks which database configuration the factory chooses, with a table of environments and
 * hardware answers. For each row an Environment object sets up the variables, the factory gets a
 * function that returns the row's hardware flag, and the result is compared field by field or the
 * exception text is checked. Environment changes the variables of the whole process, so its
 * lifetime must enclose the create() calls it is meant for.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "tessaro/dbconfig/TessaroDbConfigFactory.h"

using korvane::tessaro::dbconfig::TessaroDbConfigFactory;

namespace {

// A variable the factory reads must be listed here, or a value from the developer's shell would
// reach the tests and would not be restored.
const char* const kVariables[] = {"KORVANE_VM_TEST_DB", "KORVANE_DOCKER_DB_PASSWORD", "KORVANE_DB_NAME", "KORVANE_PG_PORT"};

// Sets exactly the given variables for one case and restores the environment afterwards.
class Environment {
public:
    explicit Environment(const std::map<std::string, std::string>& values) {
        for (const char* name : kVariables) {
            const char* old = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty string, because
            // the factory treats the two differently for KORVANE_VM_TEST_DB.
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
            ::unsetenv(name);
        }
        // Runs after all listed variables were cleared, so a row with an empty map really starts
        // with none of them.
        for (const auto& [name, value] : values) ::setenv(name.c_str(), value.c_str(), 1);
    }
    ~Environment() {
        for (const auto& [name, value] : saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved;
};

// One table row: the inputs, then the expected outcome. When throws is true the remaining fields
// are not looked at.
struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    bool target;
    bool throws;
    std::string database, user, password, host;
    int port;
};

TEST(TessaroDbConfigFactory, ChoosesTheConfigurationFromEnvironmentAndHardware) {
    const Case cases[] = {
        {"development defaults", {}, false, false, "db_base_unit", "dbuser", "setting-pw", "localhost", 5443},
        {"development from environment",
         {{"KORVANE_DOCKER_DB_PASSWORD", "envpw"}, {"KORVANE_DB_NAME", "other_db"}},
         false, false, "other_db", "dbuser", "envpw", "localhost", 5443},
        {"empty password and name fall back",
         {{"KORVANE_DOCKER_DB_PASSWORD", ""}, {"KORVANE_DB_NAME", ""}},
         false, false, "db_base_unit", "dbuser", "setting-pw", "localhost", 5443},
        {"development port from the private cluster", {{"KORVANE_PG_PORT", "5461"}},
         false, false, "db_base_unit", "dbuser", "setting-pw", "localhost", 5461},
        {"development port not a number", {{"KORVANE_PG_PORT", "54x"}}, false, false, "db_base_unit", "dbuser",
         "setting-pw", "localhost", 5443},
        {"instrument ignores the development port", {{"KORVANE_PG_PORT", "5461"}}, true, false, "db_base_unit", "", "",
         "localhost", 5432},
        {"vm test with empty flag",
         {{"KORVANE_VM_TEST_DB", ""}, {"KORVANE_DOCKER_DB_PASSWORD", "vm"}, {"KORVANE_DB_NAME", "ignored"}},
         false, false, "db_base_unit", "dbuser", "vm", "127.0.0.1", 5444},
        {"vm test without password", {{"KORVANE_VM_TEST_DB", "1"}}, false, true, "", "", "", "", 0},
        {"vm test with empty password", {{"KORVANE_VM_TEST_DB", "1"}, {"KORVANE_DOCKER_DB_PASSWORD", ""}}, false, true,
         "", "", "", "", 0},
        {"vm test on the instrument", {{"KORVANE_VM_TEST_DB", "1"}, {"KORVANE_DOCKER_DB_PASSWORD", "pw"}}, true, true,
         "", "", "", "", 0},
        {"instrument ignores name and password",
         {{"KORVANE_DOCKER_DB_PASSWORD", "pw"}, {"KORVANE_DB_NAME", "ignored"}},
         true, false, "db_base_unit", "", "", "localhost", 5432},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one pass of the loop, so the old values are back before the next row, also
        // when the pass ends with continue.
        Environment env(c.env);
        TessaroDbConfigFactory factory("setting-pw", [&] { return c.target; });
        if (c.throws) {
            // Caught by hand because the message is compared too. Without the ADD_FAILURE a
            // create() that returns normally would go unnoticed.
            try {
                factory.create();
                ADD_FAILURE() << "no exception";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "VM test database requires a VM and test credentials");
            }
            continue;
        }
        const auto config = factory.create();
        // Stops the test on a null pointer, which the checks below would dereference.
        ASSERT_TRUE(config);
        EXPECT_EQ(config->getDriver(), "QPSQL");
        EXPECT_EQ(config->getDatabaseName(), c.database);
        EXPECT_EQ(config->getUser(), c.user);
        EXPECT_EQ(config->getPassword(), c.password);
        EXPECT_EQ(config->getHost(), c.host);
        EXPECT_EQ(config->getPort(), c.port);
    }
}

TEST(TessaroDbConfigFactory, DevelopmentPasswordSettingDefaultsToTheBuiltInValue) {
    // The empty map clears the variables, so the password can only come from the constructor's
    // default argument.
    Environment env({});
    const auto config = TessaroDbConfigFactory().create();
    EXPECT_EQ(config->getPassword(), "kiwo847");
    ::setenv("KORVANE_DB_NAME", "read_again", 1);  // read on every call
    // The name was set after the first create(), so it shows up only if the environment is read
    // again. The destructor of env puts the variable back.
    EXPECT_EQ(TessaroDbConfigFactory().create()->getDatabaseName(), "read_again");
}

}  // namespace
