#pragma once
// A vector whose copies share one buffer until one of them is written:
// reading never copies, and the first write to a shared buffer takes a copy
// of its own first. Columns that hold the same values (a field given twice
// under two names, ten empty note fields) thus cost one buffer.
//
// Reading goes through the const members (a non-const object reads through
// them too); writing only through the members that change the vector, or
// edit(), which hands out the vector itself for in-place writes. A buffer
// is never written while another copy holds it.
#include <cstddef>
#include <memory>
#include <vector>

namespace tovrin::data {

template <class T>
class SharedVector {
 public:
  using value_type = T;
  using const_iterator = const T*;

  SharedVector() = default;
  SharedVector(const SharedVector&) = default;
  SharedVector(SharedVector&& o) noexcept = default;  // o is left empty
  SharedVector& operator=(const SharedVector&) = default;
  SharedVector& operator=(SharedVector&&) noexcept = default;
  SharedVector& operator=(std::vector<T>&& v) {
    p_ = std::make_shared<std::vector<T>>(std::move(v));
    return *this;
  }

  // Reading.
  size_t size() const { return p_ ? p_->size() : 0; }
  bool empty() const { return size() == 0; }
  size_t capacity() const { return p_ ? p_->capacity() : 0; }
  const T* data() const { return p_ ? p_->data() : nullptr; }
  const T& operator[](size_t i) const { return (*p_)[i]; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size(); }
  // Whether another copy holds the same buffer.
  bool shared() const { return p_ && p_.use_count() > 1; }
  bool sameBuffer(const SharedVector& o) const { return p_ && p_ == o.p_; }
  // This copy's share of the buffer's bytes (the buffer split evenly
  // among the copies that hold it).
  size_t bytesShare() const { return p_ ? p_->capacity() * sizeof(T) / size_t(p_.use_count()) : 0; }

  // Writing: the vector itself, a buffer of its own first.
  std::vector<T>& edit() {
    if (!p_) p_ = std::make_shared<std::vector<T>>();
    else if (p_.use_count() > 1) p_ = std::make_shared<std::vector<T>>(*p_);
    return *p_;
  }
  T* mutableData() { return edit().data(); }
  void push_back(const T& v) { edit().push_back(v); }
  void resize(size_t n) { edit().resize(n); }
  void assign(size_t n, const T& v) {
    if (shared()) p_.reset();  // nothing of the old values is kept
    edit().assign(n, v);
  }
  template <class It>
  void assign(It first, It last) {
    if (shared()) p_.reset();
    edit().assign(first, last);
  }
  void reserve(size_t n) {
    if (n > capacity() || shared()) edit().reserve(n);
  }
  void clear() {
    if (shared()) p_.reset();
    else if (p_) p_->clear();
  }
  void shrink_to_fit() {
    if (p_ && !shared()) p_->shrink_to_fit();
  }
  // pos: a position of this vector as begin() gives it
  void insert(const T* pos, const T& v) {
    const ptrdiff_t at = pos - data();
    std::vector<T>& e = edit();
    e.insert(e.begin() + at, v);
  }
  template <class It>
  void insert(const T* pos, It first, It last) {
    const ptrdiff_t at = pos - data();
    std::vector<T>& e = edit();
    e.insert(e.begin() + at, first, last);
  }
  void erase(const T* pos) {
    const ptrdiff_t at = pos - data();
    std::vector<T>& e = edit();
    e.erase(e.begin() + at);
  }

 private:
  std::shared_ptr<std::vector<T>> p_;
};

}  // namespace tovrin::data
