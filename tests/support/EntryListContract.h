// What every EntryList does, written once as a typed test and met by each list: the plain
// VectorEntryList (kavos_core_tests) and the window's list (kavos_tests). A suite instantiates
// it with a default-constructible type whose Entries() gives the EntryList under test.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "operations/EntryList.h"

namespace kavos::test {

template <class Holder>
class EntryListContract : public ::testing::Test {
 protected:
  EntryList& List() { return holder_.Entries(); }

  std::vector<bool> Marks() {
    std::vector<bool> marks;
    for (int i = 0; i < List().Count(); ++i) marks.push_back(List().Marked(i));
    return marks;
  }

 private:
  Holder holder_;
};

TYPED_TEST_SUITE_P(EntryListContract);

TYPED_TEST_P(EntryListContract, AppendKeepsTheOrderUnmarkedAndCutsAtTheFirstZeroByte) {
  EntryList& list = this->List();
  list.Append("A.TXT         12");
  list.Append(std::string_view("B.JPG\0after the zero", 20));
  list.Append("");
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Text(0), "A.TXT         12");
  EXPECT_EQ(list.Text(1), "B.JPG");
  EXPECT_EQ(list.Text(2), "");
  EXPECT_EQ(this->Marks(), std::vector<bool>({false, false, false}));
}

TYPED_TEST_P(EntryListContract, MarkEachGivesEveryEntryTheMarkForItsText) {
  EntryList& list = this->List();
  for (const char* text : {"A.TXT", "B.JPG", "C.TXT"}) list.Append(text);
  std::vector<std::string> asked;
  list.MarkEach([&](const std::string& text) {
    asked.push_back(text);
    return text.ends_with(".TXT");
  });
  EXPECT_EQ(asked, std::vector<std::string>({"A.TXT", "B.JPG", "C.TXT"}));
  EXPECT_EQ(this->Marks(), std::vector<bool>({true, false, true}));
  // A mark is taken away as well as given.
  list.MarkEach([](const std::string& text) { return text == "B.JPG"; });
  EXPECT_EQ(this->Marks(), std::vector<bool>({false, true, false}));
}

TYPED_TEST_P(EntryListContract, AnIndexOutsideTheListThrowsAlsoAfterClear) {
  EntryList& list = this->List();
  list.Append("A.TXT");
  list.MarkEach([](const std::string&) { return true; });
  for (int index : {-1, 1}) {
    EXPECT_THROW(list.Text(index), ListIndexOutOfBounds) << index;
    EXPECT_THROW(list.Marked(index), ListIndexOutOfBounds) << index;
  }
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_THROW(list.Text(0), ListIndexOutOfBounds) << "an entry of a list emptied meanwhile";
  list.Append("B.JPG");
  EXPECT_EQ(list.Text(0), "B.JPG");
  EXPECT_FALSE(list.Marked(0)) << "no mark outlives Clear";
}

REGISTER_TYPED_TEST_SUITE_P(EntryListContract, AppendKeepsTheOrderUnmarkedAndCutsAtTheFirstZeroByte,
                            MarkEachGivesEveryEntryTheMarkForItsText,
                            AnIndexOutsideTheListThrowsAlsoAfterClear);

}  // namespace kavos::test
