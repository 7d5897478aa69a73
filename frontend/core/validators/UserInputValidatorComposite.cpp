/*
 * Passes the same input, pos and errors from rule to rule, so edits by one reach the next; an
 * empty list accepts.
 */
#include "frontend/core/validators/UserInputValidatorComposite.h"

bool UserInputValidatorComposite::validateInput(QString& input, int& pos, QStringList& errors) const {
    for (UserInputValidatorBase* validator : m_validators) {
        if (!validator->validateInput(input, pos, errors)) {
            return false;
        }
    }
    return true;
}
