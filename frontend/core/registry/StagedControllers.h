#pragma once

#include <QObject>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

// The controllers a module collects before its registry is filled, one slot for each registry
// setter it was made with. Applying hands every slot to its setter in that order, an empty one
// as null, so a fresh module empties what an earlier one filled. GUI thread only; owns nothing.
template <typename Registry>
class StagedControllers {
public:
    using Setter = void (Registry::*)(QObject*);

    StagedControllers(std::initializer_list<Setter> setters) {
        for (Setter setter : setters) staged.emplace_back(setter, nullptr);
    }

    void stage(Setter setter, QObject* controller) {
        auto slot = std::find_if(staged.begin(), staged.end(), [setter](const auto& s) { return s.first == setter; });
        if (slot == staged.end()) staged.emplace_back(setter, controller);
        else slot->second = controller;
    }

    void applyTo(Registry& registry) const {
        for (const auto& [setter, controller] : staged) (registry.*setter)(controller);
    }

private:
    std::vector<std::pair<Setter, QObject*>> staged;
};
