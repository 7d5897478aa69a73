/*
 * Streams the text into a Poco digest engine; the flush must hand over buffered bytes before
 * digest() completes the hash.
 */
#include "Sha2Hash.h"

#include <Poco/DigestStream.h>
#include <Poco/SHA2Engine.h>

namespace korvane::utils {

std::string computeSha2Hex(const std::string& text) {
    Poco::SHA2Engine engine(Poco::SHA2Engine::SHA_512);
    Poco::DigestOutputStream stream(engine);
    stream << text;
    stream.flush();
    return Poco::DigestEngine::digestToHex(engine.digest());
}

}  // namespace korvane::utils
