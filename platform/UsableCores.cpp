#include "UsableCores.h"

#include <sched.h>

#include <cerrno>
#include <memory>

namespace {

constexpr int kMostCores = 1 << 16;

struct CoreSetFree {
    void operator()(cpu_set_t* cores) const { CPU_FREE(cores); }
};

}  // namespace

int UsableCores() {
    // The kernel refuses a set smaller than its own, which machines of many cores have.
    for (int size = CPU_SETSIZE; size <= kMostCores; size *= 2) {
        const std::unique_ptr<cpu_set_t, CoreSetFree> cores(CPU_ALLOC(size));
        const std::size_t bytes = CPU_ALLOC_SIZE(size);
        CPU_ZERO_S(bytes, cores.get());
        if (sched_getaffinity(0, bytes, cores.get()) == 0) {
            return CPU_COUNT_S(bytes, cores.get());
        }
        if (errno != EINVAL) {
            break;
        }
    }
    return 1;
}
