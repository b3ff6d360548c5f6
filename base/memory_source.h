// The memory source port: the fields of the system's memory status that the sampler uses.
#pragma once

#include <cstdint>

namespace morvane {

// Sizes in bytes.
struct MemoryStatus {
    uint32_t MemoryLoad = 0;  // percent, as the system reports it
    uint64_t TotalPhys = 0;
    uint64_t AvailPhys = 0;
};

class MemorySource {
public:
    virtual ~MemorySource() = default;
    virtual MemoryStatus Query() = 0;
    virtual bool IsNT() const = 0;  // use the available/total formula rather than the reported load
};

}  // namespace morvane
