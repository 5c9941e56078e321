// The window's words for a failure's cause: Czech for every kind, with the device's address or
// the folder, and the file's name where one file failed.
#include <gtest/gtest.h>

#include "operations/ReasonWords.h"

namespace kavos {
namespace {

using namespace std::chrono_literals;

TEST(ReasonWords, EveryCauseIsCzechAndNamesWhatItConcerns) {
  // One place serves every row; the row's reason and failure decide whether the words end with the
  // device's address, the folder or neither. No expected text quotes the register file or the read
  // time-out.
  const FailurePlace place{.device = "127.0.0.1:8080",
                           .folder = "/home/eva/dl/",
                           .registerFile = "/home/eva/downloaded.txt",
                           .readTimeout = 5000ms};
  // The cause appears in the words, in parentheses, only for kUnknown; the other reasons have
  // wording of their own. An empty file means that no single file failed, which turns
  // kUnstorableName from a bad file name into a bad folder name.
  struct Case {
    Reason reason;
    Failure failure;
    std::string cause;
    std::string file;
    std::string words;
  };
  const Case cases[] = {
      {Reason::kUnstorableName, Failure::kLocal, "Invalid filename", "a.txt",
       "název souboru nelze na tomto disku použít: a.txt: /home/eva/dl/"},
      {Reason::kUnstorableName, Failure::kLocal, "Invalid filename", "",
       "neplatný název složky: /home/eva/dl/"},
      {Reason::kTooLarge, Failure::kProtocol, "larger", "big.bin",
       "soubor big.bin je větší než 1000000 B, které klient přijme"},
      {Reason::kEndlessList, Failure::kProtocol, "the device's list does not end", "",
       "seznam souborů nekončí (více než 65535 položek nebo 32 MiB textu), 127.0.0.1:8080"},
      {Reason::kUnknown, Failure::kConnection, "Network is unreachable", "",
       "chyba spojení (Network is unreachable), 127.0.0.1:8080"},
      {Reason::kUnknown, Failure::kLocal, "Too many open files", "",
       "chyba souboru (Too many open files): /home/eva/dl/"},
      {Reason::kUnknown, Failure::kLocal, "I/O error 32", "a.txt",
       "soubor a.txt nelze uložit (I/O error 32): /home/eva/dl/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    // A new Outcome for each row, so nothing carries over from the row before.
    Outcome outcome;
    outcome.Fail(c.failure, c.cause);
    // Set after Fail, so the row's reason and file are what ReasonWords sees, whatever Fail itself
    // stores.
    outcome.reason = c.reason;
    outcome.file = c.file;
    // The callback hands the bytes back unchanged, so the expected words hold the cause and names
    // exactly as given.
    EXPECT_EQ(
        ReasonWords(outcome, place, [](std::string_view bytes) { return std::string(bytes); }),
        c.words);
  }
}

}  // namespace
}  // namespace kavos
