// Every header of frontend/constants/; its objects are built before main.
#include "AllUiConstants.h"
