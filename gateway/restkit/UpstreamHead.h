#pragma once

#include "httpserver/PlainHead.h"

#include <Poco/Net/HTTPResponse.h>
#include <Poco/Types.h>

#include <string>
#include <string_view>

namespace korvane::restkit {

// An upstream answer's head, read as Poco's HTTPResponse reads it. A head in the plain form
// with no name twice, whose framing fields are plain too (Content-Length in digits,
// Transfer-Encoding "chunked", Connection not empty), is split where its bytes stand, into
// collections kept for the next head; every other head goes through Poco's parser. One object
// per upstream connection; the fields stay valid until the next read.
class UpstreamHead {
public:
    // Takes the head's bytes up to and with its empty line. Throws what Poco's parser throws, and
    // MessageException for a status that is no three digits from 100 to 599, for a
    // Content-Length that is not digits alone or Content-Length fields that disagree, and for a
    // Transfer-Encoding other than "chunked" alone.
    void read(std::string_view bytes);

    int status() const { return plain ? split.status : parsed.getStatus(); }
    bool chunked() const { return plain ? isChunked : parsed.getChunkedTransferEncoding(); }
    bool hasContentLength() const { return plain ? length >= 0 : parsed.hasContentLength(); }
    // Throws, as Poco does, for a length that is not a number.
    Poco::Int64 contentLength() const { return plain ? length : parsed.getContentLength64(); }
    bool keepAlive() const { return plain ? keep : parsed.getKeepAlive(); }
    // In the order the upstream sent them.
    const httpserver::PlainFields& fields() const { return plain ? split.fields : parsedFields; }

private:
    bool takePlain();

    std::string bytes;  // of the plain head, which its fields view
    bool plain = false;
    httpserver::PlainAnswerHead split;
    bool isChunked = false;
    Poco::Int64 length = -1;
    bool keep = false;
    Poco::Net::HTTPResponse parsed;
    httpserver::PlainFields parsedFields;  // views of parsed's fields
};

}  // namespace korvane::restkit
