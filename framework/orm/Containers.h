#pragma once

#include <QUuid>
#include <memory>
#include <vector>

#include "orm/KeyedCollection.h"
#include "orm/Value.h"

// How the mapper fills and walks the containers of to-many relations.
namespace korvane::orm {

template <class C>
struct ContainerTraits;

template <class U>
struct ContainerTraits<std::vector<std::shared_ptr<U>>> {
    using Element = U;
    using C = std::vector<std::shared_ptr<U>>;
    static void append(C& c, const std::shared_ptr<U>& e) { c.push_back(e); }
    static std::size_t size(const C& c) { return c.size(); }
    template <class F>
    static void forEach(const C& c, F f) {
        for (const auto& e : c) f(e);
    }
};

// Keyed by each element's id (the mapper's conversion of the id column).
template <class K, class U>
struct ContainerTraits<KeyedCollection<K, std::shared_ptr<U>>> {
    using Element = U;
    using C = KeyedCollection<K, std::shared_ptr<U>>;
    static void append(C& c, const std::shared_ptr<U>& e);
    static std::size_t size(const C& c) { return static_cast<std::size_t>(c.count()); }
    template <class F>
    static void forEach(const C& c, F f) {
        c.forEach([&](const K&, const std::shared_ptr<U>& e) { f(e); });
    }
};

}  // namespace korvane::orm
