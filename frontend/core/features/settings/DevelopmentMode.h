#pragma once

namespace korvane::frontend {

// True while the development switch "BGSQHKFI_AXXV_UDFBD_BLBJ_YEHBERU" is "1"; read at each call.
bool isDevelopmentMode();

}  // namespace korvane::frontend
