#pragma once

#include <QObject>
#include <QString>

// The logged-in user as the interface's controllers see it: the name and unique id that go into
// every request made on that user's behalf.
class UserMangementController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentUser READ currentUser NOTIFY currentUserChanged)
    Q_PROPERTY(QString currentUserUuid READ currentUserUuid NOTIFY currentUserUuidChanged)

public:
    explicit UserMangementController(QObject* parent = nullptr) : QObject(parent) {}

    QString currentUser() const { return user; }
    QString currentUserUuid() const { return userUuid; }
    // The session sets the user at login and clears it at logout.
    void setCurrentUser(const QString& name, const QString& uuid);

signals:
    void currentUserChanged();
    void currentUserUuidChanged();

private:
    QString user;
    QString userUuid;
};
