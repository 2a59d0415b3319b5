// Linked into test programs that feed hostile data: a regression that starts allocating
// without end then fails its test within a bounded amount of memory instead of taking the
// machine. The sanitizer build reserves vast address space for its shadow memory, so there
// its allocator's own limits take the place of the address-space limit.
#include <sys/resource.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define SCRAPLINE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCRAPLINE_ASAN 1
#endif
#endif

#if defined(SCRAPLINE_ASAN)
// Read before ASAN_OPTIONS, which may add to these but does not have to repeat them.
extern "C" const char* __asan_default_options() {
  return "hard_rss_limit_mb=1536:max_allocation_size_mb=512";
}
#else
namespace {

constexpr rlim_t ADDRESS_SPACE_BYTES = rlim_t{1536} << 20;

struct Ceiling {
  Ceiling() {
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    const rlim_t bytes =
        limit.rlim_max < ADDRESS_SPACE_BYTES ? limit.rlim_max : ADDRESS_SPACE_BYTES;
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
      std::perror("memory ceiling: setrlimit");
    }
  }
};
const Ceiling CEILING;

}  // namespace
#endif
