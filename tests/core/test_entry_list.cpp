// The plain list meets the entry list's contract (support/EntryListContract.h).
#include "operations/EntryList.h"
#include "support/EntryListContract.h"

namespace kavos::test {
namespace {

struct PlainList {
  VectorEntryList list;
  EntryList& Entries() { return list; }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Plain, EntryListContract, PlainList);

}  // namespace
}  // namespace kavos::test
