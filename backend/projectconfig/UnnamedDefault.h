#pragma once

namespace korvane::projectconfig {

// A factory default as the defaults classes hand it out: its header names no setting.
template <class Settings>
Settings unnamedDefault(Settings settings) {
    settings.mutable_header()->clear_name();
    return settings;
}

}  // namespace korvane::projectconfig
