// A global's value kept when the scope begins and given back when it ends, pass or fail.
#pragma once

template <typename T>
class ValueKept {
 public:
  explicit ValueKept(T& value) : Value(value), Before(value) {}
  ~ValueKept() { Value = Before; }
  ValueKept(const ValueKept&) = delete;
  ValueKept& operator=(const ValueKept&) = delete;

 private:
  T& Value;
  const T Before;
};
