#pragma once

#include "BaseCmdHandler.h"

namespace korvane::tools::prod {

// The one-time code of a challenge, computed by the platform's script: GENERATE_OTP <serial> <challenge>.
class GenerateOtpCmdHandler : public BaseCmdHandler {
public:
    GenerateOtpCmdHandler(std::string_view name, std::string_view description, std::string scriptPath,
                          std::string keyFilePath, bool useSudo, int finishTimeoutMs);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
    bool HasConfidentialReply() const override { return true; }

private:
    CmdExeStatus runScript(const std::string& serial, const std::string& challenge);

    const std::string scriptPath;
    const std::string keyFilePath;
    const bool useSudo;
    const int finishTimeoutMs;
};

bool isValidOtpSerial(const std::string& serial);
// Blanks and hyphens dropped, letters upper case, "SM" + 12 hex digits given its hyphen.
std::string normalizeChallenge(const std::string& challenge);
bool isValidChallenge(const std::string& challenge);

}  // namespace korvane::tools::prod
