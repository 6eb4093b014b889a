#pragma once
// Compression bombs for the tests: deflated zeros, small on disk, gigabytes unpacked.
#include "zip_maker.h"

// An entry named `name` that truly unpacks to `mebibytes` MiB of zero bytes (a valid deflate
// stream with its true checksum) while its headers declare `declared` bytes.
RawZipEntry bombaZapys(const QString& name, int mebibytes, quint32 declared);
