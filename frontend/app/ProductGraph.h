#pragma once

#include "frontend/core/translation/mytrans.h"

#include <QQmlComponent>

#include <memory>
#include <vector>

class CoreGraph;

// The second half of the object graph: the instrument's own controllers, their hand-over to the
// product module, the root-context names, the extension documents and the translation object.
// Members are declared in the order of creation.
class ProductGraph {
public:
    explicit ProductGraph(CoreGraph& core);
    ProductGraph(const ProductGraph&) = delete;
    ProductGraph& operator=(const ProductGraph&) = delete;

    // Loads the main view and runs the event loop; returns the loop's code.
    int run();

private:
    CoreGraph& core;
    std::vector<std::unique_ptr<QQmlComponent>> extensionComponents;
    mytrans translation;
};
