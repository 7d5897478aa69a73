/*
 * Applies a chain of tests to a typed name, email address or free text and stops at the first that
 * fails, handing its message to fail. The order thus decides which message the user sees when a
 * text breaks several rules. Some pattern tests ask for a match over the whole text; others look
 * for a forbidden part, and there a match means failure. Lengths count UTF-16 units.
 */
#include "frontend/core/validators/NameValidators.h"

#include "frontend/core/validators/PatternSearch.h"

#include <QRegularExpression>

using korvane::frontend::core::ecmaPattern;
using korvane::frontend::core::searchPattern;
using korvane::frontend::core::wordsWithSingleSpaces;

namespace {

bool loginNameInputError = false;

}  // namespace

bool UserNameValidator::loginUserNameInputError() const { return loginNameInputError; }

bool UserNameValidator::validateInput(QString& input, int&, QStringList& errors) const {
    static const std::regex lowerCaseAndDigits = ecmaPattern("^[a-z0-9]*$");
    // At log-in no rule applies: every text passes, an empty one too, and the shared flag is
    // cleared.
    if (isLoginState()) {
        loginNameInputError = false;
        return true;
    }
    if (input.isEmpty()) {
        return fail(errors, tr("T_Input_is_empty_", "Input is empty."));
    }
    // The pattern below would refuse a space as well; the separate test gives it its own message.
    if (input.contains(QLatin1Char(' '))) {
        return fail(errors, tr("T_No_whitespaces_allowed", "No whitespaces allowed"));
    }
    if (!searchPattern(input, lowerCaseAndDigits)) {
        return fail(errors, tr("T_No_special_character_Capital_letter_allowed", "No special character/Capital letter allowed"));
    }
    // With the default maxLength of 256, names of 4 to 255 units pass.
    if (input.size() < 4) {
        return fail(errors, tr("T_Too_short", "Too short"));
    }
    if (isTooLong(input)) {
        return fail(errors, tr("T_Too_long", "Too long"));
    }
    return true;
}

bool CompleteNameValidator::validateInput(QString& input, int&, QStringList& errors) const {
    // These three search for what is forbidden: " Ann" hits leading, "Ann " trailing and "Ann
    // Lee" doubled. A single space inside, as in "Ann Lee", hits none.
    static const std::regex leading = ecmaPattern(R"(^\s)");
    static const std::regex trailing = ecmaPattern(R"(\s$)");
    static const std::regex doubled = ecmaPattern(R"(\s\s)");
    if (input.isEmpty()) {
        return fail(errors, tr("T_Input_is_empty_", "Input is empty."));
    }
    if (searchPattern(input, leading) || searchPattern(input, trailing)) {
        return fail(errors, tr("T_No_whitespace_allowed_at_start_or_end", "No whitespace allowed at start or end"));
    }
    if (searchPattern(input, doubled)) {
        return fail(errors, tr("T_No_consecutive_whitespace_allowed", "No consecutive whitespace allowed"));
    }
    if (input.size() < 4) {
        return fail(errors, tr("T_Too_short", "Too short"));
    }
    if (isTooLong(input)) {
        return fail(errors, tr("T_Too_long", "Too long"));
    }
    return true;
}

bool RoleNameValidator::validateInput(QString& input, int&, QStringList& errors) const {
    static const std::regex lettersAndSpaces = ecmaPattern("^[a-zA-Z ]*$");
    if (input.isEmpty()) {
        return fail(errors, tr("T_Input_is_empty_", "Input is empty."));
    }
    if (!searchPattern(input, lettersAndSpaces)) {
        return fail(errors, tr("T_no_numbers_or_special_characters_in_user_role", "no numbers or special characters in user role"));
    }
    // The letters and spaces pattern still allows "Shift  Lead" or a space at the end; this second
    // one refuses them.
    if (!searchPattern(input, wordsWithSingleSpaces())) {
        return fail(errors, tr("T_No_whitespace_allowed_at_start_or_end_and_more_than_one_between_words",
                               "No whitespace allowed at (start or end) and more than one between words"));
    }
    if (input.size() < 4) {
        return fail(errors, tr("T_Too_short", "Too short"));
    }
    if (isTooLong(input)) {
        return fail(errors, tr("T_Too_long", "Too long"));
    }
    return true;
}

bool BufferNameValidator::validateInput(QString& input, int&, QStringList& errors) const {
    static const QRegularExpression consecutiveSpaces(QStringLiteral(R"(\s{2,})"));
    // Feeds both the test and the %1 of its message, so the two cannot drift apart.
    const int minimumLength = 3;
    if (input.isEmpty()) {
        return fail(errors, tr("T_Input_is_empty", "Input is empty"));
    }
    if (consecutiveSpaces.match(input).hasMatch()) {
        return fail(errors, tr("T_Input_contains_consecutive_white_spaces", "Input contains consecutive white spaces"));
    }
    if (input.startsWith(QLatin1Char(' ')) || input.endsWith(QLatin1Char(' '))) {
        return fail(errors, tr("T_Input_starts_or_ends_with_white_space", "Input starts or ends with white space"));
    }
    if (input.size() < minimumLength) {
        return fail(errors, tr("T_Too_short_Minimum_length_VAR1_", "Too short (Minimum length: %1)").arg(minimumLength));
    }
    if (isTooLong(input)) {
        return fail(errors, tr("T_Too_long", "Too long"));
    }
    return true;
}

bool SensorNameValidator::validateInput(QString& input, int&, QStringList& errors) const {
    // The first alternative lets an empty text pass. The second takes groups of letters, digits,
    // "_", "/" and "-" with one space between: "Pump 1/A" matches, "Pump  1" and "Pump#1" do not.
    static const std::regex sensorName = ecmaPattern("^$|^[a-zA-Z0-9_/-]+( [a-zA-Z0-9_/-]+)*$");
    if (!searchPattern(input, sensorName)) {
        return fail(errors, tr("T_No_special_characters_space_at_front_at_end_double_allowed",
                               "No special characters/space[at front,at end, double] allowed"));
    }
    if (isTooLong(input)) {
        return fail(errors, tr("T_Too_long", "Too long"));
    }
    return true;
}

bool EmailValidator::validateInput(QString& input, int&, QStringList& errors) const {
    // The part after the last dot must have 2 to 4 letters: ".info" fits, ".museum" does not.
    static const std::regex address = ecmaPattern(R"(^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4}$)");
    // Returns before the pattern, which needs at least one character ahead of the @ and would
    // refuse an empty field.
    if (input.isEmpty()) {
        return true;
    }
    if (isTooLong(input)) {
        return fail(errors, tr("T_Too_long", "Too long"));
    }
    if (!searchPattern(input, address)) {
        return fail(errors, tr("T_Invalid_email_address", "Invalid email address"));
    }
    return true;
}

bool EmptyTextFieldValidator::validateInput(QString& input, int&, QStringList& errors) const {
    // The optional group lets a single character pass: "a" needs only the first \S, "a b" uses the
    // group, and " a" fails. An empty text matches ^$.
    static const std::regex noSpaceAtEnds = ecmaPattern(R"(^$|^\S(?:.*\S)?$)");
    // Tested first and decides alone: with this switch on, neither isCheckEmptyField nor maxLength
    // is looked at.
    if (isCheckWhiteSpaceAtStartEnd()) {
        if (!searchPattern(input, noSpaceAtEnds)) {
            return fail(errors, tr("T_No_whitespace_allowed_at_start_or_end_", "No whitespace allowed at (start or end)"));
        }
        return true;
    }
    if (isCheckEmptyField()) {
        // The pattern below also refuses an empty text, but with the message about whitespace.
        if (input.isEmpty()) {
            return fail(errors, tr("T_Input_is_empty", "Input is empty"));
        }
        if (!searchPattern(input, wordsWithSingleSpaces())) {
            return fail(errors, tr("T_No_whitespace_allowed_at_start_or_end_and_more_than_one_between_words",
                                   "No whitespace allowed at (start or end) and more than one between words"));
        }
    }
    if (isTooLong(input)) {
        return fail(errors, tr("T_Too_long", "Too long"));
    }
    return true;
}
