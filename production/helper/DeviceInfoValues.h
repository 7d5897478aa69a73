#pragma once

#include <string>
#include <vector>

namespace korvane::tools::prod {

struct NormalizedValue {
    std::string value;
    std::string error;  // empty when the value is acceptable
};

struct DeviceTypeEntry {
    std::string id;
    std::string product_name;
    std::string model;
};

struct ProductCatalogue {
    std::vector<DeviceTypeEntry> types;
    std::vector<std::string> brands;
};

}  // namespace korvane::tools::prod
