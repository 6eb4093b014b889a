/*
 * Keeps one process-wide pair of callbacks and calls them as a RuhPidVymirom object is created and
 * destroyed, skipping unset ones.
 */
#include "vymir_ruhu.h"

namespace {
SposterihachRuhu& sposterihach() {
    static SposterihachRuhu installed;
    return installed;
}
}  // namespace

void setSposterihachRuhu(SposterihachRuhu s) { sposterihach() = std::move(s); }

RuhPidVymirom::RuhPidVymirom() {
    if (sposterihach().pochatok) sposterihach().pochatok();
}

RuhPidVymirom::~RuhPidVymirom() {
    if (sposterihach().kinec) sposterihach().kinec();
}
