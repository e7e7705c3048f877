#pragma once
// A zlib stream that looks for runs of one byte only (zlib's run-length
// strategy at its quickest level): about as small as a full search for the
// report images, which are white, grey and transparent in long runs, and
// several times faster.  It is fed a piece at a time (a row of an image), so
// that no whole second copy of an image is ever made.  PDF pages and TIFF
// files both take such a stream as it is ("FlateDecode", "Adobe Deflate").

#include <QByteArray>

#include <zlib.h>

class RunsCompressor {
public:
    RunsCompressor();
    ~RunsCompressor();
    RunsCompressor(const RunsCompressor &) = delete;
    RunsCompressor &operator=(const RunsCompressor &) = delete;

    void add(const char *bytes, qsizetype length);
    // The whole stream; empty when it could not be made.
    QByteArray finish();

private:
    void run(const char *bytes, qsizetype length, int flush);

    z_stream z_{};
    QByteArray out_;
    bool ok_ = false;
};
