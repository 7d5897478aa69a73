#pragma once

#include <QHash>
#include <QList>
#include <mutex>
#include <utility>

// A collection kept in insertion order and reachable by key, with a lock of its own.
namespace korvane::orm {

// Threads: any database thread. Locks: the recursive mutex guards the items; a copy takes the
// source's lock.
template <class Key, class Value>
class KeyedCollection {
public:
    KeyedCollection() = default;
    KeyedCollection(const KeyedCollection& other) {
        std::lock_guard<std::recursive_mutex> lock(other.mutex);
        entries = other.entries;
        index = other.index;
    }
    KeyedCollection& operator=(const KeyedCollection& other) {
        if (this == &other) return *this;
        std::scoped_lock lock(mutex, other.mutex);
        entries = other.entries;
        index = other.index;
        return *this;
    }

    // Inserts at the end; false (and nothing changed) when the key is present.
    bool insert(const Key& key, const Value& value) {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (index.contains(key)) return false;
        index.insert(key, entries.size());
        entries.append({key, value});
        return true;
    }
    bool exist(const Key& key) const {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        return index.contains(key);
    }
    Value getByKey(const Key& key) const {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        return index.contains(key) ? entries.at(index.value(key)).second : Value();
    }
    Value getByIndex(int i) const {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        return entries.at(i).second;
    }
    Key getKeyByIndex(int i) const {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        return entries.at(i).first;
    }
    bool removeByKey(const Key& key) {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (!index.contains(key)) return false;
        entries.removeAt(index.value(key));
        reindex();
        return true;
    }
    void clear() {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        entries.clear();
        index.clear();
    }
    int count() const {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        return entries.size();
    }
    int size() const { return count(); }
    bool empty() const { return count() == 0; }

    template <class F>
    void forEach(F f) const {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        for (const auto& e : entries) f(e.first, e.second);
    }

private:
    void reindex() {
        index.clear();
        for (int i = 0; i < entries.size(); ++i) index.insert(entries.at(i).first, i);
    }

    mutable std::recursive_mutex mutex;
    QList<std::pair<Key, Value>> entries;
    QHash<Key, int> index;
};

}  // namespace korvane::orm
