// The file list that the operations fill and read: entries of 8-bit device
// text, each marked or unmarked, in the order they were added. The window's
// list is one; VectorEntryList serves programs and tests without a window.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kavos {

class EntryList {
 public:
  virtual ~EntryList() = default;

  virtual int Count() const = 0;

  // Appends an unmarked entry. The list holds zero-terminated text, so a
  // payload is cut at its first zero byte.
  virtual void Append(std::string_view text) = 0;
  virtual void Clear() = 0;

  // Each throws std::out_of_range for an index outside the list: a look at an
  // entry of a list that was emptied meanwhile must fail.
  virtual const std::string& Text(int index) const = 0;
  virtual bool Marked(int index) const = 0;

  // Gives every entry the mark that `markFor(text)` returns.
  virtual void MarkEach(const std::function<bool(const std::string&)>& markFor) = 0;
};

class VectorEntryList : public EntryList {
 public:
  int Count() const override { return static_cast<int>(entries_.size()); }
  void Append(std::string_view text) override;
  void Clear() override { entries_.clear(); }
  const std::string& Text(int index) const override { return At(index).text; }
  bool Marked(int index) const override { return At(index).marked; }
  void MarkEach(const std::function<bool(const std::string&)>& markFor) override;

  void SetMarked(int index, bool marked);

 private:
  struct Entry {
    std::string text;
    bool marked = false;
  };
  const Entry& At(int index) const;

  std::vector<Entry> entries_;
};

}  // namespace kavos
