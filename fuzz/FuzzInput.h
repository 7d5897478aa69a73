#pragma once

// Splits a fuzz input: the first byte chooses among a target's variants, the rest is the data.

#include <cstddef>
#include <cstdint>
#include <string>

struct FuzzInput {
    uint8_t selector = 0;
    std::string rest;

    FuzzInput(const uint8_t* data, std::size_t size) {
        if (size == 0) return;
        selector = data[0];
        rest.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    }
};
