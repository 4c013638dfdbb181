// LS_CHECK(condition, message): a programming error when `condition` is false. Built in with
// LANESHIFT_CHECKS (the asan preset); without it the condition is not evaluated. Bad data is never
// checked this way: it gets a warning or an error that says where and what.
#pragma once

namespace laneshift {

// Called with the failed condition's text, the message and the place in the source.
using CheckHandler = void (*)(const char* condition, const char* message, const char* file,
                              int line);

// The handler of failed checks from now on (the default prints and aborts); returns the previous.
CheckHandler setCheckHandler(CheckHandler handler);
void checkFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace laneshift

#ifdef LANESHIFT_CHECKS
#define LS_CHECK(condition, message) \
    ((condition) ? void(0) : ::laneshift::checkFailed(#condition, message, __FILE__, __LINE__))
#else
#define LS_CHECK(condition, message) void(sizeof(!(condition)))
#endif
