/*
 * Sends each failed check to a handler held in an atomic, so it can be swapped while another
 * thread reports a failure.
 */
#include "platform/Check.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace laneshift {

namespace {

void printAndAbort(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s (%s)\n", file, line, message, condition);
    std::abort();
}

std::atomic<CheckHandler> handler_{&printAndAbort};

}  // namespace

CheckHandler setCheckHandler(CheckHandler handler) {
    // Null restores the default, so checkFailed can call the loaded pointer untested.
    return handler_.exchange(handler ? handler : &printAndAbort);
}

void checkFailed(const char* condition, const char* message, const char* file, int line) {
    handler_.load()(condition, message, file, line);
}

}  // namespace laneshift
