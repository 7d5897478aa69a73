#pragma once

#include "frontend/core/translation/WholeCatalogue.h"

#include <QObject>

// Switches the interface's catalogue from the language flag file beside the program ("0"
// English, "1" German). Bindings that append emptystring are evaluated again at every switch.
class mytrans : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString emptystring READ emptystring NOTIFY emptystringChanged)

public:
    explicit mytrans(QObject* parent = nullptr);

    QString emptystring() const { return QString(); }
    // The flag file: the program's directory followed by "/languageFlag.txt".
    static QString flagFilePath();

public slots:
    void updatelang(int language);
    int loadLang();

signals:
    void emptystringChanged();

private:
    bool installCatalogue(int language);

    WholeCatalogue catalogue;
};
