// The window's list meets the entry list's contract (support/EntryListContract.h) through the
// EntryList the engine is handed, its view following every change.
#include "support/EntryListContract.h"
#include "ui/CheckListBox.h"

namespace kavos::test {
namespace {

INSTANTIATE_TYPED_TEST_SUITE_P(Window, EntryListContract, CheckListBox);

}  // namespace
}  // namespace kavos::test
