#pragma once

// LS_FOR_EACH(m, ctx, a, b, c) expands to m(ctx, a) m(ctx, b) m(ctx, c); nothing for no arguments.
#define LS_PARENS ()
#define LS_EXPAND(...) LS_EXPAND4(LS_EXPAND4(LS_EXPAND4(LS_EXPAND4(__VA_ARGS__))))
#define LS_EXPAND4(...) LS_EXPAND3(LS_EXPAND3(LS_EXPAND3(LS_EXPAND3(__VA_ARGS__))))
#define LS_EXPAND3(...) LS_EXPAND2(LS_EXPAND2(LS_EXPAND2(LS_EXPAND2(__VA_ARGS__))))
#define LS_EXPAND2(...) LS_EXPAND1(LS_EXPAND1(LS_EXPAND1(LS_EXPAND1(__VA_ARGS__))))
#define LS_EXPAND1(...) __VA_ARGS__
#define LS_FOR_EACH(macro, ctx, ...) \
    __VA_OPT__(LS_EXPAND(LS_FOR_EACH_HELPER(macro, ctx, __VA_ARGS__)))
#define LS_FOR_EACH_HELPER(macro, ctx, first, ...) \
    macro(ctx, first) __VA_OPT__(LS_FOR_EACH_AGAIN LS_PARENS(macro, ctx, __VA_ARGS__))
#define LS_FOR_EACH_AGAIN() LS_FOR_EACH_HELPER

#define LS_CONCAT_INNER(a, b) a##b
#define LS_CONCAT(a, b) LS_CONCAT_INNER(a, b)
