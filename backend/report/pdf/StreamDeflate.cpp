#include "report/pdf/StreamDeflate.h"

#include "report/pdf/PdfLibraryException.h"

#include <hpdf_doc.h>
#include <hpdf_objects.h>
#include <hpdf_pages.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <optional>
#include <thread>
#include <vector>

namespace korvane::report::pdf {

namespace {

using Bytes = std::vector<HPDF_BYTE>;

constexpr unsigned kMostThreads = 8;

// Whether the dictionary holds a /Filter entry already, which the library writes where it stands.
bool holdsFilterEntry(const HPDF_Dict dict) {
    for (HPDF_UINT i = 0; i < dict->list->count; ++i) {
        const auto* element = static_cast<HPDF_DictElement>(HPDF_List_ItemAt(dict->list, i));
        if (element && std::strcmp(element->key, "Filter") == 0) return true;
    }
    return false;
}

bool deflatedAtSave(const HPDF_Dict dict) {
    return !holdsFilterEntry(dict) && dict->stream && dict->stream->type == HPDF_STREAM_MEMORY && dict->stream->size > 0 &&
           dict->filter == HPDF_STREAM_FILTER_FLATE_DECODE && !dict->filterParams && !dict->before_write_fn &&
           !dict->write_fn && !dict->after_write_fn;
}

// The pages' contents and the images: streams whose bytes are final once drawn. Streams that
// belong to fonts are left out: the fonts' own hooks set their filters while they are saved.
std::vector<HPDF_Dict> streamsToDeflate(HPDF_Doc doc) {
    std::vector<HPDF_Dict> found;
    const auto consider = [&](HPDF_Dict dict) {
        if (dict && deflatedAtSave(dict)) found.push_back(dict);
    };
    for (HPDF_UINT i = 0; i < doc->page_list->count; ++i) {
        const auto page = static_cast<HPDF_Page>(HPDF_List_ItemAt(doc->page_list, i));
        if (page && page->attr) consider(static_cast<HPDF_PageAttr>(page->attr)->contents);
    }
    for (HPDF_Xref xref = doc->xref; xref; xref = xref->prev) {
        for (HPDF_UINT i = 0; i < xref->entries->count; ++i) {
            const auto* entry = static_cast<HPDF_XrefEntry>(HPDF_List_ItemAt(xref->entries, i));
            const auto* header = entry && entry->obj ? static_cast<const HPDF_Obj_Header*>(entry->obj) : nullptr;
            if (header && header->obj_class == (HPDF_OCLASS_DICT | HPDF_OSUBCLASS_XOBJECT))
                consider(static_cast<HPDF_Dict>(entry->obj));
        }
    }
    return found;
}

// The stream's bytes deflated as the library deflates them (zlib's default level, its
// default window), read from the stream's own buffers without touching the document.
std::optional<Bytes> deflated(HPDF_Stream stream) {
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return std::nullopt;
    Bytes out(deflateBound(&z, stream->size));
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    bool ok = true;
    const HPDF_UINT buffers = HPDF_MemStream_GetBufCount(stream);
    for (HPDF_UINT i = 0; ok && i < buffers; ++i) {
        HPDF_UINT length = 0;
        z.next_in = HPDF_MemStream_GetBufPtr(stream, i, &length);
        z.avail_in = length;
        ok = z.next_in && deflate(&z, Z_NO_FLUSH) == Z_OK && z.avail_in == 0;
    }
    ok = ok && deflate(&z, Z_FINISH) == Z_STREAM_END;
    out.resize(z.total_out);
    deflateEnd(&z);
    if (!ok) return std::nullopt;
    return out;
}

// The entry the library writes for a deflated stream.
HPDF_STATUS writeDeflateFilter(HPDF_Dict, HPDF_Stream out) { return HPDF_Stream_WriteStr(out, "/Filter [ /FlateDecode ]\012"); }

// The stream's bytes replaced by their deflated form, written as they are with the entry.
void holdDeflated(HPDF_Doc doc, HPDF_Dict dict, const Bytes& bytes) {
    HPDF_MemStream_FreeData(dict->stream);
    check(doc, HPDF_Stream_Write(dict->stream, bytes.data(), static_cast<HPDF_UINT>(bytes.size())), "HPDF_Stream_Write");
    dict->filter = HPDF_STREAM_FILTER_NONE;
    dict->write_fn = writeDeflateFilter;
}

}  // namespace

void deflateStreamsAhead(HPDF_Doc doc) {
    if (doc->encrypt_on) return;
    const std::vector<HPDF_Dict> streams = streamsToDeflate(doc);
    const std::size_t threads = std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), kMostThreads, streams.size()});
    std::vector<std::optional<Bytes>> results(streams.size());
    std::vector<std::future<void>> work;
    for (std::size_t t = 0; t < threads; ++t)
        work.push_back(std::async(std::launch::async, [&, t] {
            for (std::size_t i = t; i < streams.size(); i += threads) results[i] = deflated(streams[i]->stream);
        }));
    for (auto& w : work) w.get();
    // Back on the document's thread: its memory manager is not shared between threads.
    for (std::size_t i = 0; i < streams.size(); ++i)
        if (results[i]) holdDeflated(doc, streams[i], *results[i]);
}

}  // namespace korvane::report::pdf
