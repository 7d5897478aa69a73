#pragma once

#include <QObject>

// The interface's two languages for QML ("Mylang").
class mylang : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    enum E_lang { English = 0, German = 1 };
    Q_ENUM(E_lang)
};
