#include "frontend/core/features/settings/DevelopmentMode.h"

#include <QByteArray>
#include <QtGlobal>

namespace korvane::frontend {

bool isDevelopmentMode() { return qgetenv("BGSQHKFI_AXXV_UDFBD_BLBJ_YEHBERU") == QByteArrayLiteral("1"); }

}  // namespace korvane::frontend
