#include "toolkit/vector_state.h"

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define BV_HAS_VZEROUPPER 1
#endif

namespace toolkit {

#ifdef BV_HAS_VZEROUPPER

namespace {

// Compiled for AVX alone; only ever called where the processor (and the
// system, which must save the wide registers) supports it.
__attribute__((target("avx"))) void zeroUpper() { _mm256_zeroupper(); }

} // namespace

void clearUpperVectorState()
{
    // Both compilers document __builtin_cpu_supports; "avx" holds only when
    // the system has enabled the wide registers too.
    if (__builtin_cpu_supports("avx"))
        zeroUpper();
}

#else

void clearUpperVectorState() {}

#endif

} // namespace toolkit
