// The libFuzzer entry point of one fuzz target, built once per target with
// CAROMIN_FUZZ_DRIVER naming its driver in drivers.h. A broken expectation aborts, so that
// libFuzzer keeps the input as a crash.
#include <cstdio>
#include <cstdlib>

#include "fuzz/drivers.h"

#ifndef CAROMIN_FUZZ_DRIVER
#error "CAROMIN_FUZZ_DRIVER must name a driver of fuzz/drivers.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const caromin::fuzz::Finding finding = caromin::fuzz::CAROMIN_FUZZ_DRIVER({data, size})) {
    std::fprintf(stderr, "broken expectation: %s\n", finding->c_str());
    std::abort();
  }
  return 0;
}
