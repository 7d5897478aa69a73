#pragma once

#include <QString>

// Every path of a service is asked from AppPaths, so that one build runs on the instrument
// and on a development computer. Static operations only.
class AppPaths {
public:
    AppPaths() = delete;

    // Sets the product directory name N and the product-local directory name N + "-local".
    static void configure(const QString& productDirName);
    static QString getProductDirName();
    static QString getProductLocalDirName();
};
