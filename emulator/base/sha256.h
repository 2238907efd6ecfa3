// SHA-256 (FIPS 180-4), fed in pieces of any size: the digest that holds a golden to its trace
// without keeping the trace.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace emu {

class Sha256 {
  public:
    Sha256();
    void update(const char* data, std::size_t size);
    // The digest of everything fed, as 64 lower-case hex digits. Ends the hashing: feed no more.
    std::string hex();

  private:
    void block(const unsigned char* data);

    std::array<std::uint32_t, 8> state_;
    std::array<unsigned char, 64> pending_{};
    std::size_t pendingSize_ = 0;
    std::uint64_t length_ = 0;  // bytes fed
};

}  // namespace emu
