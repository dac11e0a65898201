// A block of bytes that ends right before a page nobody may touch: a reader that runs past the end
// of its input faults at once instead of reading whatever follows.
#pragma once
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>

class GuardedBlock {
 public:
  explicit GuardedBlock(const std::string& bytes) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const size_t page = info.dwPageSize;
    const size_t data_pages = (bytes.size() + page - 1) / page + 1;
    size_ = (data_pages + 1) * page;
    base_ = (char*)VirtualAlloc(nullptr, size_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    DWORD old;
    VirtualProtect(base_ + data_pages * page, page, PAGE_NOACCESS, &old);
    data_ = base_ + data_pages * page - bytes.size();
    memcpy(data_, bytes.data(), bytes.size());
    length_ = bytes.size();
  }
  ~GuardedBlock() { VirtualFree(base_, 0, MEM_RELEASE); }
  GuardedBlock(const GuardedBlock&) = delete;
  GuardedBlock& operator=(const GuardedBlock&) = delete;
  const char* Data() const { return data_; }
  size_t Size() const { return length_; }

 private:
  char* base_ = nullptr;
  char* data_ = nullptr;
  size_t size_ = 0, length_ = 0;
};

// Deterministic mutations of a fixture: bytes flipped, the text cut, a stretch repeated, and
// pieces that stress the readers inserted.
class Mutator {
 public:
  explicit Mutator(unsigned seed) : state_(seed) {}
  unsigned Next(unsigned n) {
    state_ = state_ * 1103515245u + 12345u;
    return n ? (state_ >> 8) % n : 0;
  }
  std::string Mutate(std::string s, const std::vector<std::string>& pieces) {
    const int edits = 1 + (int)Next(4);
    for (int e = 0; e < edits; ++e) {
      const size_t at = s.empty() ? 0 : Next((unsigned)s.size());
      switch (Next(5)) {
        case 0:
          if (!s.empty()) s[at] = (char)Next(256);
          break;
        case 1:
          s.resize(at);
          break;
        case 2: {
          const size_t n = Next(200);
          s.insert(at, s.substr(at, n));
          break;
        }
        case 3:
          s.insert(at, pieces[Next((unsigned)pieces.size())]);
          break;
        default:
          if (!s.empty()) s.erase(at, Next(40));
          break;
      }
    }
    return s;
  }

 private:
  unsigned state_;
};
