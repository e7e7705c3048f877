#include "platform/RunsCompressor.h"

#include <algorithm>

RunsCompressor::RunsCompressor() { ok_ = deflateInit2(&z_, 1, Z_DEFLATED, 15, 8, Z_RLE) == Z_OK; }

RunsCompressor::~RunsCompressor() { deflateEnd(&z_); }

void RunsCompressor::add(const char *bytes, qsizetype length) { run(bytes, length, Z_NO_FLUSH); }

QByteArray RunsCompressor::finish()
{
    run(nullptr, 0, Z_FINISH);
    if (!ok_)
        return {};
    out_.truncate(qsizetype(z_.total_out));
    return out_;
}

void RunsCompressor::run(const char *bytes, qsizetype length, int flush)
{
    if (!ok_)
        return;
    z_.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes));
    z_.avail_in = uInt(length);
    for (;;) {
        if (qsizetype(z_.total_out) == out_.size())
            out_.resize(std::max<qsizetype>(out_.size() * 2, 64 * 1024));
        z_.next_out = reinterpret_cast<Bytef *>(out_.data()) + z_.total_out;
        z_.avail_out = uInt(out_.size() - qsizetype(z_.total_out));
        const int status = deflate(&z_, flush);
        if (status == Z_STREAM_END)
            return;
        if (status != Z_OK && status != Z_BUF_ERROR) {
            ok_ = false;
            return;
        }
        // All taken in and room left: zlib wants more before it writes on.
        if (flush == Z_NO_FLUSH && z_.avail_in == 0 && z_.avail_out > 0)
            return;
    }
}
