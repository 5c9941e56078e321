// The file list that the operations fill and read: entries of 8-bit device
// text, each marked or unmarked, in the order they were added. VectorEntryList
// holds the list's rules once: programs and tests without a window use it
// alone, and the window's list holds one and shows what it reports.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kavos {

// A look at an entry outside the list, in the words the window's error report shows. An
// operation takes the list's count when it starts, so during one this means that the list
// changed meanwhile (an operation started at an event point emptied it): the one error that
// ends an operation as Failure::kListChanged.
class ListIndexOutOfBounds : public std::out_of_range {
 public:
  explicit ListIndexOutOfBounds(int index);
};

class EntryList {
 public:
  virtual ~EntryList() = default;

  virtual int Count() const = 0;

  // Appends an unmarked entry: the payload's EntryText (link/EntryConvention.h),
  // since the list holds zero-terminated text.
  virtual void Append(std::string_view text) = 0;
  virtual void Clear() = 0;

  // Each throws ListIndexOutOfBounds for an index outside the list: a look at
  // an entry of a list that was emptied meanwhile must fail.
  virtual const std::string& Text(int index) const = 0;
  virtual bool Marked(int index) const = 0;

  // Gives every entry the mark that `markFor(text)` returns.
  virtual void MarkEach(const std::function<bool(const std::string&)>& markFor) = 0;
};

// Throws ListIndexOutOfBounds unless 0 <= index < count.
void CheckEntryIndex(int index, int count);

// Told of each change of a VectorEntryList once it is made, so that a view of
// the list can follow it.
class EntryListObserver {
 public:
  virtual void AfterAppend(int index) = 0;
  virtual void AfterClear() = 0;
  // Every mark that changed lies within [first, last]; an unchanged mark is
  // never reported.
  virtual void AfterMarksChange(int first, int last) = 0;

 protected:
  ~EntryListObserver() = default;
};

class VectorEntryList : public EntryList {
 public:
  // `observer`, when given, must outlive the list.
  explicit VectorEntryList(EntryListObserver* observer = nullptr) : observer_(observer) {}

  int Count() const override { return static_cast<int>(entries_.size()); }
  void Append(std::string_view text) override;
  void Clear() override;
  const std::string& Text(int index) const override { return At(index).text; }
  bool Marked(int index) const override { return At(index).marked; }
  // Reports the changed marks once, as one range, so that a view of a long
  // list repaints once.
  void MarkEach(const std::function<bool(const std::string&)>& markFor) override;

  // Throws ListIndexOutOfBounds as Text does.
  void SetMarked(int index, bool marked);
  int MarkedCount() const;

 private:
  struct Entry {
    std::string text;
    bool marked = false;
  };
  const Entry& At(int index) const;

  std::vector<Entry> entries_;
  EntryListObserver* observer_;
};

}  // namespace kavos
