#include "frontend/core/features/user_management/UserMangementController.h"

void UserMangementController::setCurrentUser(const QString& name, const QString& uuid) {
    if (user != name) {
        user = name;
        emit currentUserChanged();
    }
    if (userUuid != uuid) {
        userUuid = uuid;
        emit currentUserUuidChanged();
    }
}
