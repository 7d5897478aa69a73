/*
 * Judges typed addresses, storage paths and serial port names. Each validateInput runs its tests
 * in a fixed order, stops at the first that fails and returns what fail makes of that one message.
 * The typed text is never changed. The patterns are function statics, built at the first call and
 * shared by all instances afterwards.
 */
#include "frontend/core/validators/AddressValidators.h"

#include "frontend/core/validators/PatternSearch.h"

#include <QRegularExpression>

using korvane::frontend::core::ecmaPattern;
using korvane::frontend::core::searchPattern;

namespace {

#define KORVANE_IPV4 R"(((25[0-5]|(2[0-4]|1\d|[1-9]|)\d)\.?\b){4})"
// Ports 1 to 65535, no leading zeros.
#define KORVANE_PORT R"(([1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5]))"

const std::regex& ipv4Address() {
    static const std::regex pattern = ecmaPattern("^" KORVANE_IPV4 "$");
    return pattern;
}

// Inclusive, unlike maxLength: 253 units pass, 254 do not.
const int NETWORK_ADDRESS_MAX_LENGTH = 253;

}  // namespace

bool IpAddressValidator::validateInput(QString& input, int&, QStringList& errors) const {
    if (input.isEmpty()) {
        return fail(errors, tr("T_Please_enter_a_valid_ip_address", "Please enter a valid ip address"));
    }
    if (isTooLong(input)) {
        return fail(errors, tr("T_Too_long", "Too long"));
    }
    if (!searchPattern(input, ipv4Address())) {
        return fail(errors, tr("T_Invalid_ip_address", "Invalid ip address"));
    }
    return true;
}

bool NetworkAddressValidator::validateInput(QString& input, int&, QStringList& errors) const {
    static const std::regex digitsAndDots = ecmaPattern("^[0-9.]+$");
    // Labels of 1 to 63 characters joined by dots; a hyphen may stand only inside a label.
    static const std::regex hostName = ecmaPattern(
        R"(^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$)");
    if (input.isEmpty()) {
        return fail(errors, tr("T_Please_enter_a_valid_server_address", "Please enter a valid server address"));
    }
    if (input.size() > NETWORK_ADDRESS_MAX_LENGTH) {
        return fail(errors, tr("T_Too_long", "Too long"));
    }
    bool valid = searchPattern(input, ipv4Address());
    if (!searchPattern(input, digitsAndDots)) {
        valid = valid || searchPattern(input, hostName);
    }
    if (!valid) {
        return fail(errors, tr("T_Invalid_server_address", "Invalid server address"));
    }
    return true;
}

bool IpAddressWithPortValidator::validateInput(QString& input, int&, QStringList& errors) const {
    // Translated in its base's context: the class has no meta-object of its own.
    static const std::regex addressWithPort = ecmaPattern("^" KORVANE_IPV4 ":" KORVANE_PORT "$");
    if (input.isEmpty()) {
        return fail(errors, UserInputValidatorBase::tr("T_Please_enter_a_valid_ip_address", "Please enter a valid ip address"));
    }
    if (!searchPattern(input, addressWithPort)) {
        return fail(errors, UserInputValidatorBase::tr("T_Invalid_ip_address", "Invalid ip address"));
    }
    return true;
}

bool StoragePathValidator::validateInput(QString& input, int&, QStringList& errors) const {
    // "/data/logs" matches; "/", "/data/" and "/data//logs" do not, as every segment needs a
    // character and no slash may follow the last.
    static const QRegularExpression absolutePath(QStringLiteral(R"(^\/(?:[^\/]+\/)*[^\/]+$)"));
    static const QRegularExpression networkPath(
        QStringLiteral(R"(^\\\\(?:[^\\\/:*?"<>|\r\n]+\\\\)*[^\\\/:*?"<>|\r\n]*$)"));
    if (input.isEmpty()) {
        return fail(errors, tr("T_Please_enter_a_valid_path", "Please enter a valid path"));
    }
    if (isTooLong(input)) {
        return fail(errors, tr("T_Too_long", "Too long"));
    }
    QString candidate = input;
    // Only the copy gets the slash: "data/logs" is matched as "/data/logs" while input stays as
    // typed. A text with two leading backslashes is left for the network pattern.
    if (allowRelativePath() && !candidate.startsWith(QLatin1Char('/')) && !candidate.startsWith(QStringLiteral("\\\\"))) {
        candidate.prepend(QLatin1Char('/'));
    }
    if (!absolutePath.match(candidate).hasMatch() && !networkPath.match(candidate).hasMatch()) {
        return fail(errors, tr("T_Invalid_path", "Invalid path"));
    }
    return true;
}

bool SerialPortNameValidator::validateInput(QString& input, int&, QStringList& errors) const {
    if (input.isEmpty()) {
        return fail(errors, tr("T_Input_is_empty_", "Input is empty."));
    }
    // Goes before the length tests, so "a " is reported for its space and not as too short.
    if (!searchPattern(input, korvane::frontend::core::wordsWithSingleSpaces())) {
        return fail(errors, tr("T_No_whitespace_allowed_at_start_or_end_and_more_than_one_between_words",
                               "No whitespace allowed at (start or end) and more than one between words"));
    }
    if (input.size() < 3) {
        return fail(errors, tr("T_Too_short", "Too short"));
    }
    if (isTooLong(input)) {
        return fail(errors, tr("T_Too_long", "Too long"));
    }
    return true;
}
