/*
 * Expands both name lists in a translation unit of its own, mapping each name to its address.
 */
#include "ReferenceNames.h"

std::map<std::string, const void*> addressesSeenBySecondUnit()
{
#define KORVANE_UI_REFERENCE_ADDRESS(name, framework) {#name, &ui::name},
#define KORVANE_UI_OWN_ADDRESS(name) {#name, &ui::name},
    return {KORVANE_UI_REFERENCES(KORVANE_UI_REFERENCE_ADDRESS) KORVANE_UI_OWN_OBJECTS(KORVANE_UI_OWN_ADDRESS)};
}
