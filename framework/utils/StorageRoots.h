#pragma once

#include "Platform.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane::utils {

// The directories below which a request may name a file to read or write: the report tree of
// the home directory, the USB mount base ("/media/usb" on the instrument, "/media/" + login name
// below KORVANE_ROOT elsewhere), the share mount base "/mnt", the export storage directory and, for tests, the
// directory in KORVANE_STORAGE_ROOT. One list for every export and import.
std::vector<std::string> storageRoots(const Platform& platform = Platform::current());

// The canonical form of location (links resolved; a missing last part allowed, so a file still
// to be written can be named) when it lies inside one of roots; nothing otherwise.
std::optional<std::string> canonicalInsideRoots(const std::string& location,
                                                const std::vector<std::string>& roots);

// True when location lies strictly below root, both made canonical (links resolved).
bool liesStrictlyBelow(const std::string& location, const std::string& root);

// canonicalInsideRoots over storageRoots().
std::optional<std::string> canonicalStorageLocation(const std::string& location);

// Whether an export may write below a location: Available when it is a directory that this
// process can write into; Missing when it is no directory or the USB mount base itself (a folder
// made there is a stick of its own; a stick pulled or a share unmounted is no location any more,
// an export must not make it again); NotWritable when it is there but this process may not write
// into it: a write-protected stick (mounted read-only, which stops root as well) or a folder
// without the permission.
enum class StorageLocationState { Available, Missing, NotWritable };
StorageLocationState storageLocationState(const std::string& location);

// storageLocationState(location) == StorageLocationState::Available.
bool storageLocationAvailable(const std::string& location);

// Why an export to a location that is not available was refused: in general, and where it is
// missing or there but not writable (the touch interface tells the last two apart by the text).
inline const std::string STORAGE_LOCATION_UNAVAILABLE = "the location is missing or cannot be read or written";
inline const std::string STORAGE_LOCATION_MISSING = "the location is not there";
inline const std::string STORAGE_LOCATION_NOT_WRITABLE = "the location cannot be written";

// The reason for a state other than Available.
const std::string& storageLocationRefusal(StorageLocationState state);

// The last part of name with every character but letters, digits, "-", "_", "." and blank
// removed; "", "." and ".." give "". A file name from a request goes through this.
std::string safeBaseName(const std::string& name);

}  // namespace korvane::utils
